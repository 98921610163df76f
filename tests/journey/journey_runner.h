// The journey runner: the whole game end to end against the local realm.
//
// A Journey starts the realm (master, game and nation servers on ephemeral loopback ports) over
// a data folder, and runs clients of the real game on the offscreen software renderer, each
// with a director, preferences, settings, bridge and HTTP client of its own over one writable
// folder that outlives the client (so a second client of the same journey is the same phone
// started again: same preferences, same downloaded configs, same account). The file lookups and
// the texture and frame caches are the process's, as in the program, since the host layer's
// loaders use those: the journey points the file lookups at its writable folder.
//
// Driving: frames run one at a time at a fixed 1/60 s (the bridge is ticked with them, as the
// host pump does in the program); waitFor steps frames until a condition holds, within a frame
// budget, pausing briefly between frames while requests are in flight so that the budget
// counts the game's frames, not the network's latency. Screens are reached by view name (the
// full screen or an open pop-up), layout members by name and buttons by tag; a press is a real
// touch at the button's centre through the director's touch dispatcher.
//
// Touches beneath pop-ups: whenever the set of screens shown changes, every open pop-up whose
// own layer takes every touch (a cover, see engine/core/touch.h) is checked: each button drawn
// beneath it with its centre inside the pop-up's box must be served after the pop-up's layer,
// which claims and swallows there, so a tap on it changes nothing. The check reads the
// dispatcher's serving order and calls no handler: a pop-up whose own layers act on a touch's
// began (a detail pop that closes on any touch) stays for the journey. probeBeneath taps
// instead (began, then cancelled) for the covers a journey names. A leak fails the test.
//
// Screenshots: whenever the set of screens shown changes (the full screen and its open
// pop-ups), the frame just drawn is written as a PNG into the shot folder,
// "<n>_<screens>.png"; shots() lists them in order.
//
// What a journey looks at (on whenever frames are drawn, shots or not):
// - the game's log is kept per journey, journey_logs/<suite>.<test>[.<shot folder>].log under
//   the test's working folder, and a journey fails on a line that tells of a missing resource
//   (kMissingMarks, in any wording and case: a frame, texture, image, atlas, icon, text key, item
//   row, sound, font or file), unless the test
//   names it as expected (Options::expectedLog, expectLog) with its reason;
// - each set of screens shown is looked at once it has settled (shown kSettleFrames; a set
//   that leaves sooner is a passing state) and with every shootNow: a near-uniform picture
//   (nearly every pixel in a few grey levels: an empty page) fails, and so does a pop-up whose
//   panel lies largely outside the screen, unless the test names that set of screens as
//   expected (expectEmpty, expectOutside). The frame that failed is written beside the log as
//   "<log>.<n>_<screens>.png";
// - an expected fault that never happened during the run (a log part never logged among the
//   missing lines, a set of screens expected empty or outside that was never looked at so) fails
//   the journey at its end, so that an expectation cannot outlive the fault it names (unless the
//   test had already failed: a journey cut short says nothing of what it did not reach).
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/like_oo/oo_controlBase.h"
#include "realm/realm.h"
#include "tests/support/helpers.h"

namespace engine {
class HttpClient;
class Settings;
class OffscreenRenderer;
}  // namespace engine

namespace game {
class AppContext;
}

namespace host {
class ControlButton;
}

namespace journey {

struct Options {
  // The realm's data folder (the sample realm by default).
  std::filesystem::path realmData = RC_REALM_DATA_DIR;
  // Where the screenshots go; empty: none are written.
  std::filesystem::path shotDir;
  // Draw every frame on the offscreen renderer (needed for screenshots).
  bool render = true;
  // The platform account the login kit answers with; empty: a fresh one per writable folder.
  // kSampleAccount logs in the sample realm's returning player 10001.
  std::string account;
  // Settings every client starts with, beside the realm's addresses (for example a long
  // "bridge_video_delay" that holds the launch video back).
  std::map<std::string, nlohmann::json> settings;
  // Probe the buttons beneath every open pop-up that takes every touch (see the header).
  bool probeBeneath = true;
  // Parts of log lines this journey is known to show among the missing resources (each named
  // with its reason where the test sets it).
  std::vector<std::string> expectedLog = {};
};

// Log lines that tell of a missing resource (a frame, texture, image, atlas, icon, text key,
// item row, sound, font, map or animation file), in any wording the loaders use, compared
// without regard to case; a journey fails on one it does not expect. kNotMissingMarks are the
// lines that carry such a word and tell of no resource (the machine's audio device).
inline constexpr const char* kMissingMarks[] = {
    "no frame",      "no text",        "not found",      "missing",        "with null src",
    "couldn't open", "could not open", "cannot open",    "cannot load",    "can't load",
    "cannot read",   "cannot parse",   "failed to load", "no such file",   "dont have resouce"};
inline constexpr const char* kNotMissingMarks[] = {"the audio device"};
bool isMissingLine(std::string_view line);

// The platform account of the sample realm's player 10001 (a returning player at level 12).
inline constexpr const char* kSampleAccount = "sample_10001";

// The screenshot folder of a journey: journey_shots/<name> under the test's working folder.
std::filesystem::path shotDir(std::string_view name);
// The methods the realm's game server received, in arrival order.
std::vector<std::string> gameMethods(const realm::Realm& realm);
// How many times the game server received `method`.
long gameCalls(const realm::Realm& realm, std::string_view method);

class Journey {
 public:
  explicit Journey(Options options = {});
  ~Journey();
  Journey(const Journey&) = delete;
  Journey& operator=(const Journey&) = delete;

  realm::Realm& realm() { return realm_; }
  // The client's writable folder (kept across clients), ending in "/".
  const std::string& writableDir() const { return writable_; }

  // Starts a client: fresh engine services over the writable folder, the game's context with
  // the realm's addresses, then the game's entry (start-up opens the login screen).
  void startClient();
  // Drops the client (its context, its pending requests, its scene).
  void stopClient();
  game::AppContext& ctx();

  // One frame; gives false when the game asked to end (exitGame).
  bool frame();
  // Steps frames until `done` holds, at most `budget` frames; `each` runs after every frame.
  // False (with the reason added to the test's failure output) when the budget ran out.
  bool waitFor(const std::function<bool()>& done, int budget, std::string_view what,
               const std::function<void()>& each = {});
  std::uint64_t frames() const { return frames_; }

  // The view name of the full screen ("" before the first one).
  std::string screen() const;
  // Whether a pop-up of that view name is open on the full screen.
  bool hasPop(std::string_view name) const;
  // The control of a view name: the full screen, else the first open pop-up of that name.
  game::ControlPtr control(std::string_view view) const;
  // A member of the view's layout by name; nothing when the view or the member is missing.
  engine::NodePtr member(std::string_view view, std::string_view name) const;
  template <class T>
  std::shared_ptr<T> member(std::string_view view, std::string_view name) const {
    return std::dynamic_pointer_cast<T>(member(view, name));
  }
  // The view's button with the tag; nothing when missing.
  std::shared_ptr<host::ControlButton> button(std::string_view view, int tag) const;
  // Touches the centre of the view's button with the tag (began, then ended); false when the
  // button is missing or hidden.
  bool press(std::string_view view, int tag);
  // The open pop-up drawn on top (shown and in the running scene), or "".
  std::string topPop() const;
  // While the pop-up on top is one of `pops`, presses its button and waits for it to close, as
  // a player closes stacked pops from the top down; false when one does not close.
  bool closeFromTop(std::initializer_list<std::pair<const char*, int>> pops);
  // Touches the centre of any node (began, then ended); false when it is missing or hidden.
  bool tap(const engine::NodePtr& node);
  // Gestures at design points, a frame after each step. Finger ids: 1 (press, taps, drag and the
  // pinch's first finger) and 2 (the pinch's second finger).
  void tapAt(engine::Vec2 at);
  // One finger from `from` to `to` in `steps` equal moves.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 6);
  // Two fingers land at a0 and b0 (in that order) and move to a1 and b1 in `steps` equal steps,
  // each step moving the first finger, then the second, as a phone reports them; then both lift.
  void pinch(engine::Vec2 a0, engine::Vec2 b0, engine::Vec2 a1, engine::Vec2 b1, int steps = 6);
  // Types into the edit box under the view's layout member (a touch on the box, the text as
  // the keyboard sends it, then the return key); false when there is no box there.
  bool type(std::string_view view, std::string_view member, const std::string& text);
  // The client's settings, for changes in the middle of a run.
  engine::Settings& settings();
  // The world centre of a member of the view's layout; nothing when it is missing.
  std::optional<engine::Vec2> centreOf(std::string_view view, std::string_view name) const;
  // A tap (began, then ended) at the centre of a member; false when it is missing or hidden.
  bool touch(std::string_view view, std::string_view name);
  // A drag from the centre of one member to the centre of another, moving in `steps` equal
  // steps with a frame after each; false when either is missing.
  bool drag(std::string_view view, std::string_view from, std::string_view to, int steps = 6);
  // A touch held still on a member for that many frames before it ends.
  bool hold(std::string_view view, std::string_view name, int frames);

  // Probes every button drawn beneath `cover` whose centre lies inside the cover's box: a
  // touch there (began, then cancelled) must be claimed by nothing beneath the cover; each
  // leak is a test failure naming `what`. Gives the number of buttons probed.
  int probeBeneath(const engine::NodePtr& cover, std::string_view what);
  // The same without a touch: every such button is served after `cover` (the dispatcher's
  // serving order, no handler called); each one served first is a test failure naming `what`.
  // Gives the number of buttons checked.
  int checkServedAfter(const engine::NodePtr& cover, std::string_view what);
  // Lines of the engine log that contain `part`, since the journey began.
  int logCount(std::string_view part) const { return log_.count(part); }
  // Every line of the engine log since the journey began.
  const std::vector<std::string>& logLines() const { return log_.lines(); }
  const std::vector<std::filesystem::path>& shots() const { return shots_; }
  // Writes the frame just drawn as a shot now, for a change on a screen that shows no new
  // screen (an avatar that walked on the same map, say); the frame is looked at as well.
  void shootNow() {
    shoot();
    look();
  }

  // A log line with `part` is expected on this journey (a known missing picture or text).
  void expectLog(std::string part) { options_.expectedLog.push_back(std::move(part)); }
  // The set of screens `screens` (the full screen's view name, then "+" and each open
  // pop-up's, written as in the shots' names: "/" and "." as "_") is expected to look empty,
  // or to have a pop-up drawn past the screen's edge: a known fault of that screen.
  void expectEmpty(std::string screens) { expectedEmpty_.push_back(std::move(screens)); }
  void expectOutside(std::string screens) { expectedOutside_.push_back(std::move(screens)); }
  // Where this journey's log is written.
  std::filesystem::path logFile() const { return logFile_; }

  // Frames a new set of screens is given to settle before it is looked at.
  static constexpr int kSettleFrames = 20;

 private:
  struct Client;
  std::string signature() const;
  void shoot();
  // The check of every open pop-up that takes every touch (checkServedAfter).
  void probePops();
  // Looks at the frame just drawn: near-uniform, pop-ups drawn outside the screen.
  void look();
  void finish();

  Options options_;
  rc_test::LogCapture log_;
  rc_test::TempDir dir_;
  std::string writable_;
  realm::Realm realm_;
  std::unique_ptr<Client> client_;
  std::uint64_t frames_ = 0;
  std::string shown_;
  std::string probed_;  // the screens shown at the last probe
  int fingersDown_ = 0;  // gestures in progress that run frames
  std::vector<std::filesystem::path> shots_;
  bool exited_ = false;
  // Frames the set of screens shown has left to settle before it is looked at.
  int settleLeft_ = 0;
  std::vector<std::string> expectedEmpty_, expectedOutside_;
  // The expected sets of screens that were looked at and showed their fault.
  std::set<std::string> metEmpty_, metOutside_;
  std::filesystem::path logFile_;
  int faultShots_ = 0;
};

}  // namespace journey
