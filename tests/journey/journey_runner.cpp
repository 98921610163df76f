#include "tests/journey/journey_runner.h"

#include <algorithm>
#include <deque>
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
#include "engine/render/sdl_renderer.h"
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
#include "rc_paths.h"

namespace journey {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts a journey's finger down for the span of a gesture that runs frames meanwhile.
struct FingersDown {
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
    if (visit(node)) return node;
    for (const engine::NodePtr& child : node->getChildren()) queue.push_back(child);
  }
  return nullptr;
}

// A file-name form of the screens shown: "game_login_scene+pops_quorath_story".
std::string fileName(std::string text) {
  for (char& c : text) {
    if (c == '/' || c == '.') c = '_';
  }
  return text;
}

}  // namespace

// One run of the game: its own engine services, renderer, HTTP client and context.
struct Journey::Client {
  Client(const std::string& writable, const realm::Realm& realm, bool render, const std::string& account,
         const std::map<std::string, nlohmann::json>& extra)
      : files(engine::FileUtils::shared()), prefs(writable + "UserDefault.json") {
    for (const auto& [key, value] : extra) settings.set(key, value);
    // The process's file lookups are the client's, as in the program (the host layer's loaders
    // use them): the writable folder first, then the shipped and generated resources.
    files.setWritablePath(writable);
    files.setResourcePaths({RC_RES_DIR, RC_GEN_RES_DIR});
    files.purgeCachedEntries();
    settings.set("master_url", realm.url(realm::Server::master));
    settings.set("logic_url", realm.url(realm::Server::game));
    settings.set("world_war_url", realm.url(realm::Server::nation));
    settings.set("nation_war_dev_url", realm.url(realm::Server::nation));
    settings.set("chat_port", realm.chat_port());
    if (!account.empty()) settings.set("bridge_account_id", account);
    if (render) {
      renderer = std::make_unique<engine::OffscreenRenderer>(960, 640);
      director.setRenderer(renderer.get());
    }
  }
  ~Client() {
    ctx.reset();  // before the HTTP client its request layer polls
    http.cancelAll();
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
  host::NDKHelper bridge{&settings, &prefs};
  engine::HttpClient http;
  std::unique_ptr<engine::OffscreenRenderer> renderer;
  std::unique_ptr<game::AppContext> ctx;
};

Journey::Journey(Options options) : options_(std::move(options)), realm_(options_.realmData) {
  writable_ = dir_.file("writable") + "/";
  realm_.start();
  if (!options_.shotDir.empty()) {
    std::filesystem::remove_all(options_.shotDir);
    std::filesystem::create_directories(options_.shotDir);
  }
}

Journey::~Journey() {
  stopClient();
  realm_.stop();
}

void Journey::startClient() {
  stopClient();
  exited_ = false;
  shown_.clear();
  probed_.clear();
  client_ = std::make_unique<Client>(writable_, realm_, options_.render, options_.account, options_.settings);
  Client& c = *client_;
  c.bridge.setExitHook([this] { exited_ = true; });
  c.ctx = std::make_unique<game::AppContext>(game::EngineServices{
      c.director, c.files, c.prefs, c.settings, c.audio, c.textures, c.frames, c.bridge});
  game::installNetwork(*c.ctx, &c.http);
  game::gameMain(*c.ctx);
}

void Journey::stopClient() { client_.reset(); }

game::AppContext& Journey::ctx() { return *client_->ctx; }

bool Journey::frame() {
  if (!client_) return false;
  client_->director.step(kFrame);
  client_->bridge.tick(kFrame);
  ++frames_;
  // Not while a journey's own finger is down: the probe's touch would cancel its press.
  if (options_.probeBeneath && fingersDown_ == 0) {
    std::string now = signature();
    if (now != probed_) {
      probed_ = std::move(now);
      probePops();
    }
  }
  if (!options_.shotDir.empty() && options_.render) {
    std::string now = signature();
    if (now != shown_) {
      shown_ = std::move(now);
      shoot();
    }
  }
  return !exited_;
}

bool Journey::waitFor(const std::function<bool()>& done, int budget, std::string_view what,
                      const std::function<void()>& each) {
  for (int i = 0; i < budget; ++i) {
    if (done()) return true;
    if (!frame()) break;
    if (each) each();
    auto net = client_ ? std::dynamic_pointer_cast<game::Network>(client_->ctx->network) : nullptr;
    if (net && net->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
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
  if (root->m_model && root->m_model->getName() == view) return root;
  auto it = root->m_chilrenList.find(view);
  if (it == root->m_chilrenList.end()) return nullptr;
  if (auto single = std::get_if<game::ControlPtr>(&it->second)) return *single;
  const auto& aliases = std::get<game::AliasTable>(it->second);
  return aliases.empty() ? nullptr : aliases.begin()->second;
}

engine::NodePtr Journey::member(std::string_view view, std::string_view name) const {
  game::ControlPtr c = control(view);
  if (!c || !c->m_view) return nullptr;
  engine::NodePtr found;
  findNode(c->m_view->getRootView(), [&](const engine::NodePtr& node) {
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
        return node->getTag() == tag && dynamic_cast<host::ControlButton*>(node.get()) != nullptr;
      }));
}

bool Journey::press(std::string_view view, int tag) {
  std::shared_ptr<host::ControlButton> b = button(view, tag);
  if (!b || !b->isVisible()) return false;
  const engine::Size size = b->getContentSize();
  const engine::Vec2 at = b->convertToWorldSpace({size.width / 2, size.height / 2});
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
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
  for (int i = 0; i < frames; ++i) frame();
  touches.touchEnded(1, *at);
  return true;
}

bool Journey::drag(std::string_view view, std::string_view from, std::string_view to, int steps) {
  FingersDown down(fingersDown_);
  std::optional<engine::Vec2> a = centreOf(view, from), b = centreOf(view, to);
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
      if (auto found = std::dynamic_pointer_cast<host::EditBox>(child)) box = found;
    }
  }
  if (!box || !tap(box)) return false;
  host::TextInputRouter& keyboard = host::TextInputRouter::shared();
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
  engine::Rect box = cover->boundingBox();
  engine::Node* parent = cover->getParent();
  std::vector<std::shared_ptr<host::ControlButton>> beneath;
  findNode(scene->shared_from_this(), [&](const engine::NodePtr& node) {
    auto b = std::dynamic_pointer_cast<host::ControlButton>(node);
    if (!b || !b->isVisibleInTree() || !b->isEnabled() || !b->isTouchEnabled()) return false;
    if (!engine::liesBeneath(*b, *cover)) return false;
    const engine::Size size = b->getContentSize();
    const engine::Vec2 centre = b->convertToWorldSpace({size.width / 2, size.height / 2});
    if (box.containsPoint(parent ? parent->convertToNodeSpace(centre) : centre)) beneath.push_back(b);
    return false;
  });
  constexpr int kProbe = 97;  // a finger of its own, apart from the journeys' 1 and 2
  engine::TouchDispatcher& touches = client_->director.getTouchDispatcher();
  for (const auto& b : beneath) {
    const engine::Size size = b->getContentSize();
    const engine::Vec2 at = b->convertToWorldSpace({size.width / 2, size.height / 2});
    touches.touchBegan(kProbe, at);
    std::vector<const engine::Node*> claimed = touches.claimingNodes(kProbe);
    touches.touchCancelled(kProbe, at);
    for (const engine::Node* n : claimed) {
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

void Journey::probePops() {
  if (!client_ || !client_->ctx) return;
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  if (!root) return;
  std::vector<std::pair<std::string, engine::NodePtr>> covers;
  for (const auto& [name, entry] : root->m_chilrenList) {
    std::vector<game::ControlPtr> controls;
    if (auto single = std::get_if<game::ControlPtr>(&entry)) controls.push_back(*single);
    else
      for (const auto& [alias, c] : std::get<game::AliasTable>(entry)) controls.push_back(c);
    for (const game::ControlPtr& c : controls) {
      if (!c || !c->m_view) continue;
      engine::NodePtr view = c->m_view->getRootView();
      auto* layer = dynamic_cast<engine::Layer*>(view.get());
      if (layer && layer->isTouchEnabled() && layer->isCoversBeneath()) covers.emplace_back(name, view);
    }
  }
  for (const auto& [name, view] : covers) probeBeneath(view, "the pop-up \"" + name + "\"");
}

std::string Journey::signature() const {
  std::string out = screen();
  if (!client_ || !client_->ctx) return out;
  const game::ControlPtr& root = client_->ctx->framework.static_rootControl;
  if (!root) return out;
  for (const auto& [name, entry] : root->m_chilrenList) out += "+" + name;  // key order
  return out;
}

void Journey::shoot() {
  if (!client_ || !client_->renderer) return;
  std::filesystem::path path =
      options_.shotDir / fmt::format("{:02}_{}.png", shots_.size() + 1, fileName(shown_.empty() ? "empty" : shown_));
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
    if (r.server == realm::Server::game) out.push_back(r.method);
  }
  return out;
}

long gameCalls(const realm::Realm& realm, std::string_view method) {
  const std::vector<std::string> methods = gameMethods(realm);
  return std::count(methods.begin(), methods.end(), method);
}

}  // namespace journey
