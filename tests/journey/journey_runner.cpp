/*
 * Runs the game client inside a test process against a local realm server and plays it by injected
 * touches, one fixed time step at a time. startClient builds a fresh Client, and from then on
 * frame() is the clock: it steps the game, notices when the set of open screens changes, and then
 * checks touch order, takes a shot and starts the countdown to a look at the picture. waitFor and
 * the longer gestures are loops over frame(). What was expected and what was met gathers over the
 * whole journey, and the destructor stops the client, then the realm, and only then judges the log
 * and the expectations left over.
 */
#include "tests/journey/journey_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <deque>
#include <fstream>
#include <set>
#include <thread>

#include <SDL_keycode.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/event_pump.h"
#include "engine/render/clipping_rect_node.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/shared/network.h"
#include "host/anim/layout_node.h"
#include "host/base/ndk_helper.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "host/ui/scroll_view.h"
#include "rc_paths.h"

namespace journey {

namespace {

// Simulated seconds per frame, whatever the wall clock says: 300 frames are five seconds of game
// time even if they run in a fraction of that.
constexpr float kFrame = 1.0f / 60.0f;

// Counts a journey's finger down for the span of a gesture that runs frames meanwhile.
struct FingersDown {
  // A count and not a flag, so that gestures may nest; the destructor also covers the early
  // returns, as when hold() finds no node to touch.
  explicit FingersDown(int& n) : n_(n) { ++n_; }
  ~FingersDown() { --n_; }
  int& n_;
};

// Every node below `root`, breadth first, until `visit` gives true; that node, or nothing.
engine::NodePtr findNode(const engine::NodePtr& root, const std::function<bool(const engine::NodePtr&)>& visit) {
  if (!root) return nullptr;
  std::deque<engine::NodePtr> queue{root};
  while (!queue.empty()) {
    engine::NodePtr node = std::move(queue.front());
    queue.pop_front();
    // A visitor that gives false throughout turns the search into a walk over the whole tree,
    // which buttonsBeneath uses to collect.
    if (visit(node)) return node;
    for (const engine::NodePtr& child : node->getChildren()) queue.push_back(child);
  }
  return nullptr;
}

// A file-name form of the screens shown: "game_login_scene+pops_quorath_story".
std::string fileName(std::string text) {
  // Only '/' and '.' are replaced and the '+' between screens stays. look() compares the expected
  // sets with this form, so a screen name holding a dot must be expected with an underscore.
  for (char& c : text) {
    if (c == '/' || c == '.') c = '_';
  }
  return text;
}

// A picture is near-uniform (an empty page) when this many grey levels hold this share of its
// pixels: a flat background with a button or a title on it, and nothing else.
constexpr int kUniformLevels = 4;
// On the 960 x 640 screen 480 x 320 = 153600 pixels are sampled, so 152832 must fall in the four
// levels: 768 stray samples still count as an empty page, 769 do not.
constexpr double kUniformShare = 0.995;

// The pixels of an ARGB8888 picture by grey level, every second pixel of every second row.
bool nearUniform(const std::uint32_t* pixels, int width, int height, int pitchPixels) {
  std::array<long, 256> levels{};
  long total = 0;
  for (int y = 0; y < height; y += 2) {
    for (int x = 0; x < width; x += 2) {
      const std::uint32_t p = pixels[long(y) * pitchPixels + x];
      const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // The weights add up to 1000, so white gives exactly 255 and the index stays within the
      // table.
      ++levels[(r * 299 + g * 587 + b * 114) / 1000];
      ++total;
    }
  }
  // Sorting loses which grey each count belonged to; only the sizes matter, so the four fullest
  // levels need not be neighbours.
  std::sort(levels.begin(), levels.end(), std::greater<>());
  long top = 0;
  for (int i = 0; i < kUniformLevels; ++i) top += levels[i];
  // Without the check on total a picture of no pixels would pass as uniform, since 0 >= 0 holds.
  return total > 0 && double(top) >= kUniformShare * double(total);
}

// A pop-up's panel counts as drawn outside the screen when a picture of at least this share of
// the screen has less than this share of itself inside it.
constexpr float kPanelShare = 0.02f;
// On this screen a picture counts from 0.02 * 960 * 640 = 12288 square units. A 600 x 300 panel
// centred on the top edge has 90000 of its 180000 inside, a share of 0.5, and is reported.
constexpr float kInsideShare = 0.75f;

// The first picture of the tree (sprites and nine-patch panels, outside scrolled and clipped
// contents) that lies largely outside the screen, as "<name or type> at (x, y) w x h"; "" when
// none.
std::string drawnOutside(const engine::NodePtr& root) {
  const float screenW = 960, screenH = 640;
  std::string found;
  std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& node) {
    // A hidden or fully transparent node is left out with all it holds. Once something is found,
    // each pending call returns here, so the first picture in drawing-tree order is the one named.
    if (!found.empty() || !node || !node->isVisible() || node->getDisplayedOpacity() == 0) return;
    const bool picture = dynamic_cast<engine::Sprite*>(node.get()) || dynamic_cast<engine::Scale9Sprite*>(node.get());
    if (picture) {
      const engine::Size size = node->getContentSize();
      const engine::AffineTransform t = node->nodeToWorldTransform();
      // The box around the four transformed corners, so a turned, scaled or mirrored picture is
      // measured by the upright rectangle it spans on the screen.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (engine::Vec2 c : {engine::Vec2{0, 0}, engine::Vec2{size.width, 0}, engine::Vec2{0, size.height},
                             engine::Vec2{size.width, size.height}}) {
        const engine::Vec2 w = t.apply(c);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
      }
      const float area = (x1 - x0) * (y1 - y0);
      // Held at zero because a picture beyond a corner has a negative overlap both ways, and the
      // product of the two would pass for a positive area inside.
      const float inW = std::max(0.f, std::min(x1, screenW) - std::max(x0, 0.f));
      const float inH = std::max(0.f, std::min(y1, screenH) - std::max(y0, 0.f));
      if (area >= kPanelShare * screenW * screenH && inW * inH < kInsideShare * area) {
        found = fmt::format("{} at ({:.0f}, {:.0f}) {:.0f} x {:.0f}",
                            node->getName().empty() ? "a picture" : node->getName(), x0, y0, x1 - x0, y1 - y0);
        return;
      }
    }
    // What a scroll view or a clipping node holds may lie outside: it is cut to its window.
    if (dynamic_cast<host::ScrollView*>(node.get()) || dynamic_cast<engine::ClippingRectNode*>(node.get())) return;
    for (const engine::NodePtr& child : node->getChildren()) walk(child);
  };
  walk(root);
  return found;
}

// A test "Suite.Name" gives "Suite_Name". Journeys within one test share the name unless their
// shot folders tell them apart.
std::string journeyName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "journey";
  return fileName(std::string(info->test_suite_name()) + "." + info->name());
}

}  // namespace

constexpr int kJourneyBattleSeed = 2;

// The live buttons drawn beneath `cover` whose centre lies inside its box, with their centres in
// world space: what a finger on the cover would otherwise reach.
std::vector<std::pair<std::shared_ptr<host::ControlButton>, engine::Vec2>> buttonsBeneath(engine::Scene& scene,
                                                                                          const engine::NodePtr& cover) {
  // The bounding box is in the space of the cover's parent, so each button's world centre is
  // brought into that space before the test; a cover without a parent is compared in world space
  // directly.
  const engine::Rect box = cover->boundingBox();
  engine::Node* parent = cover->getParent();
  std::vector<std::pair<std::shared_ptr<host::ControlButton>, engine::Vec2>> found;
  findNode(scene.shared_from_this(), [&](const engine::NodePtr& node) {
    auto b = std::dynamic_pointer_cast<host::ControlButton>(node);
    if (!b || !b->isVisibleInTree() || !b->isEnabled() || !b->isTouchEnabled()) return false;
    if (!engine::liesBeneath(*b, *cover)) return false;
    const engine::Size size = b->getContentSize();
    const engine::Vec2 centre = b->convertToWorldSpace({size.width / 2, size.height / 2});
    if (box.containsPoint(parent ? parent->convertToNodeSpace(centre) : centre)) found.emplace_back(b, centre);
    return false;
  });
  return found;
}

// Calls `fn(name, root view)` for each open control under the root control (every alias of an
// aliased name), skipping controls without a view.
template <typename Fn>
void forEachOpenView(const game::controlBase& root, Fn&& fn) {
  // The child table is walked in place, so `fn` must not open or close controls; callers that do
  // more than look gather the views first. Every alias comes under the shared name, not under its
  // own.
  for (const auto& [name, entry] : root.m_chilrenList) {
    std::vector<game::ControlPtr> controls;
    if (auto single = std::get_if<game::ControlPtr>(&entry)) controls.push_back(*single);
    else
      for (const auto& [alias, c] : std::get<game::AliasTable>(entry)) controls.push_back(c);
    for (const game::ControlPtr& c : controls) {
      if (!c || !c->m_view) continue;
      if (engine::NodePtr view = c->m_view->getRootView()) fn(name, view);
    }
  }
}

// One run of the game: its own engine services, renderer, HTTP client and context.
struct Journey::Client {
  // Settings must be in place before the context is made and gameMain runs, which is why they are
  // all written here and not in startClient.
  Client(const std::string& writable, const realm::Realm& realm, bool render, const std::string& account,
         const std::map<std::string, nlohmann::json>& extra)
      : files(engine::FileUtils::shared()), prefs(writable + "UserDefault.json") {
    // Every fight of a journey draws from one fixed seed, so a journey that fights to a win
    // wins on every run (a journey's own setting replaces it).
    settings.set("test_battle_seed", kJourneyBattleSeed);
    // After the seed, so that a journey can replace it, but before the server addresses below,
    // which a journey's own settings therefore cannot change.
    for (const auto& [key, value] : extra) settings.set(key, value);
    // The process's file lookups are the client's, as in the program (the host layer's loaders
    // use them): the writable folder first, then the shipped and generated resources.
    files.setWritablePath(writable);
    files.setResourcePaths({RC_RES_DIR, RC_GEN_RES_DIR});
    // The file lookup is shared by the process, so paths remembered from an earlier client, with
    // another writable folder, must be forgotten.
    files.purgeCachedEntries();
    settings.set("master_url", realm.url(realm::Server::master));
    settings.set("logic_url", realm.url(realm::Server::game));
    settings.set("world_war_url", realm.url(realm::Server::nation));
    settings.set("nation_war_dev_url", realm.url(realm::Server::nation));
    settings.set("chat_port", realm.chat_port());
    if (!account.empty()) settings.set("bridge_account_id", account);
    if (render) {
      // Without rendering the director has no renderer, and frame() then takes no shots and looks
      // at no pages; the touch order checks still run.
      renderer = std::make_unique<engine::OffscreenRenderer>(960, 640);
      director.setRenderer(renderer.get());
    }
  }
  ~Client() {
    ctx.reset();  // before the HTTP client its request layer polls
    http.cancelAll();
    // The renderer is declared after the director and so is destroyed before it; the director must
    // not be left holding its pointer.
    director.setRenderer(nullptr);
  }

  engine::Director director;
  engine::Settings settings;
  engine::FileUtils& files;
  engine::UserDefault prefs;
  engine::AudioEngine audio;
  // The process's caches, as in the program: the layout loader and the animations load their
  // frames there.
  engine::TextureCache& textures = engine::TextureCache::shared();
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  // Holds pointers to the settings and preferences, so it must stay declared after both: members
  // are destroyed in reverse order.
  host::NDKHelper bridge{&settings, &prefs};
  engine::HttpClient http;
  std::unique_ptr<engine::OffscreenRenderer> renderer;
  std::unique_ptr<game::AppContext> ctx;
};

// realm_ is built from options_, not from the moved argument, so the class must declare options_
// ahead of realm_.
Journey::Journey(Options options) : options_(std::move(options)), realm_(options_.realmData) {
  writable_ = dir_.file("writable") + "/";
  std::string logName = journeyName();
  if (!options_.shotDir.empty()) logName += "." + options_.shotDir.filename().string();
  logFile_ = std::filesystem::current_path() / "journey_logs" / (logName + ".log");
  std::filesystem::create_directories(logFile_.parent_path());
  // A journey in the same test with the same name starts the log anew, so the file kept at the end
  // is that of the last one.
  std::filesystem::remove(logFile_);
  // Started before any client exists, since a Client reads the realm's addresses and chat port as
  // it is built.
  realm_.start();
  if (!options_.shotDir.empty()) {
    // The whole folder is deleted, so shotDir must name one that belongs to this journey alone.
    std::filesystem::remove_all(options_.shotDir);
    std::filesystem::create_directories(options_.shotDir);
  }
}

Journey::~Journey() {
  // The client goes first because it may still be talking to the realm. finish() comes last so
  // that lines logged while both shut down are kept and judged too.
  stopClient();
  realm_.stop();
  finish();
}

bool isMissingLine(std::string_view line) {
  std::string lower(line);
  // Through unsigned char, because tolower is undefined for the negative values a plain char may
  // have in non-ASCII text.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto holds = [&](const char* mark) {
    std::string m(mark);
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(m) != std::string::npos;
  };
  // One missing mark is enough to report a line, and one of the other marks is enough to clear it
  // again, whatever else it holds. Both lists match in any letter case.
  return std::any_of(std::begin(kMissingMarks), std::end(kMissingMarks), holds) &&
         std::none_of(std::begin(kNotMissingMarks), std::end(kNotMissingMarks), holds);
}

void Journey::finish() {
  {
    // The inner block closes the file before a failure below sends the reader to it.
    std::ofstream out(logFile_, std::ios::binary);
    for (const std::string& line : log_.lines()) out << line << '\n';
  }
  // Whether the test had failed before the journey's own checks: a journey cut short cannot tell
  // which of its expected faults were stale.
  const bool failedBefore = ::testing::Test::HasFailure();
  std::vector<std::string> faults;
  std::set<std::string> seen, logMet;
  for (const std::string& line : log_.lines()) {
    if (!isMissingLine(line)) continue;
    bool expected = false;
    // No break on a match: one line may fulfil several expected parts, and each must be noted or
    // it would be reported as never logged. Unlike the marks, these parts match with their letter
    // case.
    for (const std::string& part : options_.expectedLog) {
      if (line.find(part) == std::string::npos) continue;
      expected = true;
      logMet.insert(part);
    }
    // The same line logged again counts once, so the number reported is of distinct lines; the
    // text lists the first 30 of them.
    if (!expected && seen.insert(line).second) faults.push_back(line);
  }
  if (!faults.empty()) {
    std::string text;
    for (size_t i = 0; i < faults.size() && i < 30; ++i) text += "\n  " + faults[i];
    ADD_FAILURE() << "journey: the game logged " << faults.size() << " missing resource line(s)"
                  << " (log: " << logFile_.string() << "):" << text;
  }
  // Read before the missing lines were reported, so these alone do not hide stale expectations. A
  // failure from look() came earlier and does, as does one from an earlier journey in the same
  // test.
  if (failedBefore) return;
  // An expected fault that never showed is stale (the fault was mended): the test must drop it.
  std::string stale;
  for (const std::string& part : options_.expectedLog)
    if (!logMet.count(part)) stale += "\n  log line with \"" + part + "\" never logged";
  for (const std::string& screens : expectedEmpty_)
    if (!metEmpty_.count(screens)) stale += "\n  \"" + screens + "\" never looked at as an empty page";
  for (const std::string& screens : expectedOutside_)
    if (!metOutside_.count(screens)) stale += "\n  \"" + screens + "\" never looked at with a pop-up outside the screen";
  if (!stale.empty())
    ADD_FAILURE() << "journey: expected faults that never happened (mended? drop the expectation; log: "
                  << logFile_.string() << "):" << stale;
}

void Journey::startClient() {
  // A second start acts like closing and reopening the program: the realm and the writable folder
  // stay, so the new client meets the same server state and the same preferences file.
  stopClient();
  exited_ = false;
  // Forgetting both sets makes the first screens of the new client count as a change, even when
  // the old client ended on the same ones.
  shown_.clear();
  probed_.clear();
  client_ = std::make_unique<Client>(writable_, realm_, options_.render, options_.account, options_.settings);
  Client& c = *client_;
  // The hook only sets a flag, as it may be called from within a frame; the client lives on until
  // stopClient, while frame() starts giving false.
  c.bridge.setExitHook([this] { exited_ = true; });
  c.ctx = std::make_unique<game::AppContext>(game::EngineServices{
      c.director, c.files, c.prefs, c.settings, c.audio, c.textures, c.frames, c.bridge});
  game::installNetwork(*c.ctx, &c.http);
  // No frame is run here: the caller must step or wait before the first screens can be expected.
  game::gameMain(*c.ctx);
}

void Journey::stopClient() {
  // Drops a pending look, which would otherwise be counted down on the next client's frames.
  settleLeft_ = 0;
  client_.reset();
}

// Needs a started client, and the reference is good only until stopClient or the next startClient.
game::AppContext& Journey::ctx() { return *client_->ctx; }

bool Journey::frame() {
  if (!client_) return false;
  // Director and bridge advance by the same step, so timers on either side agree. Giving false
  // means there is no client or the game asked to exit.
  client_->director.step(kFrame);
  client_->bridge.tick(kFrame);
  ++frames_;
  // Not while a journey's own finger is down: the probe's touch would cancel its press.
  if (options_.probeBeneath && fingersDown_ == 0) {
    std::string now = signature();
    // Kept apart from shown_: a change during a gesture is shot at once, but its probe waits for
    // the first frame with no finger down.
    if (now != probed_) {
      probed_ = std::move(now);
      probePops();
    }
  }
  if (options_.render && client_->renderer) {
    std::string now = signature();
    if (now != shown_) {
      shown_ = std::move(now);
      if (!options_.shotDir.empty()) shoot();
      // A set that leaves before it settled (a loading frame, a scene waiting for its pop-up)
      // is a passing state, not a page the player reads: only settled sets are looked at.
      settleLeft_ = kSettleFrames;
    }
    // The frame of the change counts as the first of kSettleFrames, and any further change starts
    // the count again. The countdown stops at zero, so each showing of a set is looked at once.
    if (settleLeft_ > 0 && --settleLeft_ == 0) look();
  }
  return !exited_;
}

void Journey::look() {
  if (!client_ || !client_->renderer) return;
  SDL_Surface* s = client_->renderer->surface();
  if (!s) return;
  const std::string screens = fileName(shown_);
  // SDL gives the row pitch in bytes, while nearUniform steps in pixels of four bytes.
  const bool uniform = nearUniform(static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
  std::string outside;
  // Only the controls below the root are measured; the scene's own pictures may reach past the
  // screen. For an aliased name, control() gives the first alias alone.
  if (const game::ControlPtr& root = client_->ctx ? client_->ctx->framework.static_rootControl : nullptr) {
    for (const auto& [name, entry] : root->m_chilrenList) {
      game::ControlPtr pop = control(name);
      if (!pop || !pop->m_view) continue;
      if (std::string where = drawnOutside(pop->m_view->getRootView()); !where.empty()) {
        outside = name + ": " + where;
        break;
      }
    }
  }
  auto named = [&](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), screens) != list.end();
  };
  // Both findings are noted as met before a fault is chosen, so a set expected to be empty and to
  // hang outside fulfils both in one look.
  if (uniform && named(expectedEmpty_)) metEmpty_.insert(screens);
  if (!outside.empty() && named(expectedOutside_)) metOutside_.insert(screens);
  std::string fault;
  // One fault is reported per look, the empty page first; a pop-up outside comes up only if the
  // page is not empty or was expected to be.
  if (uniform && !named(expectedEmpty_)) fault = "an empty page (nearly every pixel in a few grey levels)";
  else if (!outside.empty() && !named(expectedOutside_)) fault = "a pop-up drawn outside the screen: " + outside;
  if (fault.empty()) return;
  // The frame looked at, beside the log.
  const std::filesystem::path path =
      logFile_.string() + fmt::format(".{:02}_{}.png", ++faultShots_, screens.empty() ? "empty" : screens);
  client_->renderer->savePng(path.string());
  ADD_FAILURE() << "journey: \"" << screens << "\" shows " << fault << " (frame " << frames_ << ": " << path.string()
                << ")";
}

bool Journey::waitFor(const std::function<bool()>& done, int budget, std::string_view what,
                      const std::function<void()>& each) {
  // The condition is tested before the first frame, so a state already reached costs none, and
  // `each` runs after every frame that did not end the game.
  for (int i = 0; i < budget; ++i) {
    if (done()) return true;
    if (!frame()) break;
    if (each) each();
    auto net = client_ ? std::dynamic_pointer_cast<game::Network>(client_->ctx->network) : nullptr;
    // Frames can run far faster than a reply arrives, so a waiting request would use up the
    // budget. With one pending, 300 frames last at least 60 ms of real time.
    if (net && net->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Catches what the last frame brought about, including the one in which the game exited.
  if (done()) return true;
  ADD_FAILURE() << "journey: " << what << " did not happen within " << budget
                << " frames (now on \"" << signature() << "\")";
  return false;
}

std::string Journey::screen() const {
  if (!client_ || !client_->ctx) return "";
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  return root && root->m_model ? root->m_model->getName() : "";
}

bool Journey::hasPop(std::string_view name) const {
  if (!client_ || !client_->ctx) return false;
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  return root && root->hasChild(name);
}

game::ControlPtr Journey::control(std::string_view view) const {
  if (!client_ || !client_->ctx) return nullptr;
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  if (!root) return nullptr;
  // The scene's own name gives the root control, so callers address the scene and its pop-ups
  // alike.
  if (root->m_model && root->m_model->getName() == view) return root;
  auto it = root->m_chilrenList.find(view);
  if (it == root->m_chilrenList.end()) return nullptr;
  if (auto single = std::get_if<game::ControlPtr>(&it->second)) return *single;
  // An aliased name stands for several controls; the first of its table is given, or nothing if
  // the table is empty.
  const auto& aliases = std::get<game::AliasTable>(it->second);
  return aliases.empty() ? nullptr : aliases.begin()->second;
}

engine::NodePtr Journey::member(std::string_view view, std::string_view name) const {
  game::ControlPtr c = control(view);
  if (!c || !c->m_view) return nullptr;
  engine::NodePtr found;
  findNode(c->m_view->getRootView(), [&](const engine::NodePtr& node) {
    // Each layout keeps its own table of names, so nested ones are asked too; breadth first, the
    // outermost layout that knows the name wins. The member is returned, not the layout at which
    // the search stopped.
    if (auto layout = std::dynamic_pointer_cast<host::LayoutNode>(node)) found = layout->getMember(name);
    return found != nullptr;
  });
  return found;
}

std::shared_ptr<host::ControlButton> Journey::button(std::string_view view, int tag) const {
  game::ControlPtr c = control(view);
  if (!c || !c->m_view) return nullptr;
  return std::dynamic_pointer_cast<host::ControlButton>(
      findNode(c->m_view->getRootView(), [tag](const engine::NodePtr& node) {
        // The tag alone is not enough, since a node of another type may carry the same one.
        return node->getTag() == tag && dynamic_cast<host::ControlButton*>(node.get()) != nullptr;
      }));
}

bool Journey::press(std::string_view view, int tag) {
  std::shared_ptr<host::ControlButton> b = button(view, tag);
  if (!b || !b->isVisible()) return false;
  const engine::Size size = b->getContentSize();
  const engine::Vec2 at = b->convertToWorldSpace({size.width / 2, size.height / 2});
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  // The touch goes through the dispatcher, so whatever covers the button may take it: true means
  // that it was sent, not that the button acted. No frame runs here, so the caller must step or
  // wait to see the result.
  touches.touchBegan(1, at);
  touches.touchEnded(1, at);
  return true;
}

bool Journey::tap(const engine::NodePtr& node) {
  if (!node || !node->isVisible() || !client_) return false;
  const engine::Size size = node->getContentSize();
  const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  touches.touchBegan(1, at);
  touches.touchEnded(1, at);
  return true;
}

// Takes a world position and, unlike tap() and press(), runs one frame after the release.
void Journey::tapAt(engine::Vec2 at) {
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  touches.touchBegan(1, at);
  touches.touchEnded(1, at);
  frame();
}

void Journey::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
  FingersDown down(fingersDown_);
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  touches.touchBegan(1, from);
  frame();
  // At least one step, which keeps the division below from zero. Four steps from x = 100 to x =
  // 300 move to 150, 200, 250 and 300, and with the first and last frame the gesture takes six.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    touches.touchMoved(1, from + (to - from) * (float(i) / float(steps)));
    frame();
  }
  touches.touchEnded(1, to);
  frame();
}

void Journey::pinch(engine::Vec2 a0, engine::Vec2 b0, engine::Vec2 a1, engine::Vec2 b1, int steps) {
  FingersDown down(fingersDown_);
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  touches.touchBegan(1, a0);
  touches.touchBegan(2, b0);
  frame();
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    const float f = float(i) / float(steps);
    // Both fingers move before the frame runs, so the game never draws a pinch with only one of
    // them moved.
    touches.touchMoved(1, a0 + (a1 - a0) * f);
    touches.touchMoved(2, b0 + (b1 - b0) * f);
    frame();
  }
  touches.touchEnded(2, b1);
  touches.touchEnded(1, a1);
  frame();
}

std::optional<engine::Vec2> Journey::centreOf(std::string_view view, std::string_view name) const {
  engine::NodePtr n = member(view, name);
  // A node under a hidden parent has no centre to touch, so gestures by name refuse it before any
  // finger goes down.
  if (!n || !n->isVisibleInTree()) return std::nullopt;
  const engine::Size size = n->getContentSize();
  return n->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool Journey::touch(std::string_view view, std::string_view name) { return hold(view, name, 0); }

bool Journey::hold(std::string_view view, std::string_view name, int frames) {
  FingersDown down(fingersDown_);
  std::optional<engine::Vec2> at = centreOf(view, name);
  if (!at) return false;
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  touches.touchBegan(1, *at);
  // The position was taken once, so the finger stays put even if the node moves. 60 frames hold
  // for a second of game time; none at all is the plain tap of touch().
  for (int i = 0; i < frames; ++i) frame();
  touches.touchEnded(1, *at);
  return true;
}

bool Journey::drag(std::string_view view, std::string_view from, std::string_view to, int steps) {
  FingersDown down(fingersDown_);
  // Both ends are measured before the finger goes down: in a list that scrolls along, the target
  // would otherwise move away with it.
  std::optional<engine::Vec2> a = centreOf(view, from), b = centreOf(view, to);
  // Fewer than one step is refused here, where the drag between positions raises it to one. This
  // form also leaves the frame after the release to the caller.
  if (!a || !b || steps < 1) return false;
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  touches.touchBegan(1, *a);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    touches.touchMoved(1, {a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t});
    frame();
  }
  touches.touchEnded(1, *b);
  return true;
}

bool Journey::type(std::string_view view, std::string_view name, const std::string& text) {
  engine::NodePtr holder = member(view, name);
  std::shared_ptr<host::EditBox> box;
  if (holder) {
    for (const auto& child : holder->getChildren()) {
      // Only the direct children of the named member are looked at, and the last edit box among
      // them is used.
      if (auto found = std::dynamic_pointer_cast<host::EditBox>(child)) box = found;
    }
  }
  if (!box || !tap(box)) return false;
  host::TextInputRouter& keyboard = host::TextInputRouter::shared();
  // The tap must have given this box the keyboard at once; otherwise the text would go to
  // whichever box holds it.
  if (keyboard.focused() != box) return false;
  keyboard.deliver({engine::TextInputEvent::Kind::Text, text, 0});
  keyboard.deliver({engine::TextInputEvent::Kind::Key, "", SDLK_RETURN});
  return true;
}

engine::Settings& Journey::settings() { return client_->settings; }

int Journey::probeBeneath(const engine::NodePtr& cover, std::string_view what) {
  if (!client_ || !cover || !cover->isRunning() || !cover->isVisibleInTree()) return 0;
  engine::Scene* scene = client_->director.getRunningScene();
  if (!scene) return 0;
  std::vector<std::shared_ptr<host::ControlButton>> beneath;
  // Gathered before the first touch, since a handler reached by a probe may change the tree during
  // the walk.
  for (const auto& [b, centre] : buttonsBeneath(*scene, cover)) beneath.push_back(b);
  constexpr int kProbe = 97;  // a finger of its own, apart from the journeys' 1 and 2
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  for (const auto& b : beneath) {
    const engine::Size size = b->getContentSize();
    const engine::Vec2 at = b->convertToWorldSpace({size.width / 2, size.height / 2});
    touches.touchBegan(kProbe, at);
    // Claims are read while the finger is down, and the touch is then cancelled, not ended, so
    // that no button takes it for a finished press.
    std::vector<const engine::Node*> claimed = touches.claimingNodes(kProbe);
    touches.touchCancelled(kProbe, at);
    for (const engine::Node* n : claimed) {
      // A claim by the cover itself or by something above it is as wanted; only a handler beneath
      // fails, once per button.
      if (n != cover.get() && engine::liesBeneath(*n, *cover)) {
        ADD_FAILURE() << "journey: a touch on the button " << b->getTag() << " \"" << b->getName()
                      << "\" beneath " << what << " at (" << at.x << ", " << at.y
                      << ") reached a handler beneath it (now on \"" << signature() << "\")";
        break;
      }
    }
  }
  return static_cast<int>(beneath.size());
}

std::string Journey::topPop() const {
  if (!client_ || !client_->ctx) return "";
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  if (!root) return "";
  std::string topName;
  engine::NodePtr top;
  forEachOpenView(*root, [&](const std::string& name, const engine::NodePtr& view) {
    if (!view->isRunning() || !view->isVisibleInTree()) return;
    // The view drawn last is the one on top, whatever the key order of the table; views hidden or
    // not running are passed over.
    if (!top || engine::drawnBefore(*top, *view)) {
      top = view;
      topName = name;
    }
  });
  return topName;
}

// Ends with true at the first top view that is not listed, or when none is left, so a listed
// pop-up beneath an unlisted one stays open. A button that cannot be pressed gives false without a
// test failure; a pop-up that stays open also adds one.
bool Journey::closeFromTop(std::initializer_list<std::pair<const char*, int>> pops) {
  for (;;) {
    const std::string top = topPop();
    auto it = std::find_if(pops.begin(), pops.end(), [&](const auto& p) { return top == p.first; });
    if (it == pops.end()) return true;
    if (!press(top, it->second)) return false;
    if (!waitFor([&] { return !hasPop(top); }, 300, top + " closed")) return false;
  }
}

int Journey::checkServedAfter(const engine::NodePtr& cover, std::string_view what) {
  if (!client_ || !cover || !cover->isRunning() || !cover->isVisibleInTree()) return 0;
  engine::Scene* scene = client_->director.getRunningScene();
  if (!scene) return 0;
  // Reads the dispatcher's serving order and sends no touch, so no handler runs, unlike
  // probeBeneath.
  const std::vector<const engine::Node*> order = client_->director.getTouchDispatcher().servingNodes();
  const auto coverAt = std::find(order.begin(), order.end(), cover.get());
  if (coverAt == order.end()) return 0;  // its layer takes no touch
  int checked = 0;
  for (const auto& [b, centre] : buttonsBeneath(*scene, cover)) {
    ++checked;
    // The search ends at the cover: a button found before it would get a touch first, while one
    // behind it, or not in the order at all, gives coverAt and passes.
    if (std::find(order.begin(), coverAt, b.get()) != coverAt)
      ADD_FAILURE() << "journey: the button " << b->getTag() << " \"" << b->getName() << "\" beneath " << what
                    << " at (" << centre.x << ", " << centre.y << ") is served before it (now on \"" << signature()
                    << "\")";
  }
  return checked;
}

void Journey::probePops() {
  if (!client_ || !client_->ctx) return;
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  if (!root) return;
  std::vector<std::pair<std::string, engine::NodePtr>> covers;
  forEachOpenView(*root, [&](const std::string& name, const engine::NodePtr& view) {
    auto* layer = dynamic_cast<engine::Layer*>(view.get());
    // Only a layer that takes touches and declares that it covers what lies beneath is held to the
    // rule; other views may let touches through.
    if (layer && layer->isTouchEnabled() && layer->isCoversBeneath()) covers.emplace_back(name, view);
  });
  for (const auto& [name, view] : covers) checkServedAfter(view, "the pop-up \"" + name + "\"");
}

std::string Journey::signature() const {
  std::string out = screen();
  if (!client_ || !client_->ctx) return out;
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  if (!root) return out;
  // Opening order leaves no trace: "blank+blank_pop" is the same set however it came about.
  // Aliases share one name, so a second alias opening is no change and brings no new shot, probe
  // or look.
  for (const auto& [name, entry] : root->m_chilrenList) out += "+" + name;  // key order
  return out;
}

void Journey::shoot() {
  if (!client_ || !client_->renderer) return;
  std::filesystem::path path =
      options_.shotDir / fmt::format("{:02}_{}.png", shots_.size() + 1, fileName(shown_.empty() ? "empty" : shown_));
  // The number is that of the shots saved so far plus one, so a failed save leaves no gap. The
  // shot shows the frame of the change itself, before the screens settle.
  if (client_->renderer->savePng(path.string())) {
    shots_.push_back(std::move(path));
  } else {
    ADD_FAILURE() << "journey: screenshot failed: " << path;
  }
}

std::filesystem::path shotDir(std::string_view name) {
  return std::filesystem::current_path() / "journey_shots" / std::string(name);
}

std::vector<std::string> gameMethods(const realm::Realm& realm) {
  std::vector<std::string> out;
  for (const realm::Request& r : realm.requests()) {
    // Kept in the order of the realm's list with repeats, so a journey can check both the sequence
    // and the number of calls; requests to the other servers are left out.
    if (r.server == realm::Server::game) out.push_back(r.method);
  }
  return out;
}

long gameCalls(const realm::Realm& realm, std::string_view method) {
  const std::vector<std::string> methods = gameMethods(realm);
  // The whole list is counted since the realm's record began, so a test of one step compares the
  // count before and after it.
  return std::count(methods.begin(), methods.end(), method);
}

}  // namespace journey
