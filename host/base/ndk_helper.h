// NDKHelper: the message bridge between the game and the phone's native kits (login, payment,
// reporting). On the desktop there are no kits: this bridge answers in their place.
//
// Messages go out as a name plus JSON text, with an optional reply handler that receives the
// reply as JSON text. Broadcasts come in by name to every listener of that name. Replies and
// broadcasts are never delivered inside the call that caused them: they wait for the next
// tick(dt), which the frame loop calls once per frame, and run there in the order they became
// due. Something queued while a tick delivers waits for the following tick.
//
// Owners: a handler or listener may be tied to an owner (any shared_ptr, typically the screen
// that registered it). Only a weak reference is kept; once the owner is gone the handler never
// runs and is dropped. Handlers given no owner run as long as they are registered.
//
// What the desktop bridge answers:
//   "logIn"            {"uid": id}: the setting "bridge_account_id", else the id kept in the
//                      preferences under "bridge_account_id", made fresh (random) and stored
//                      there on first use.
//   "userLogout"       kept as a registration and never answered by itself: the platform
//                      logout it waits for does not exist here (triggerLogout() stands in).
//   "playVelkorVideo"  no video exists: "videoCompleted" is broadcast once the video's
//                      time (the setting "bridge_video_delay", seconds, default 0.5) has
//                      passed.
//   "exitGame"         runs the exit hook at once; without one, stops the shared director's
//                      frame loop.
//   anything else      as a build without native side: a message with a reply handler is
//                      answered "\"none\"" (the JSON text of the string "none"), one without
//                      goes nowhere. This covers "resetUser" and the payment and reporting
//                      messages (and a reply handler given to "playVelkorVideo" or "exitGame").
// The launch video: "videoCompleted" is also broadcast once, bridge_video_delay seconds after
// the bridge starts (its construction, or restart()).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Settings;
class UserDefault;
}  // namespace engine

namespace host {

class NDKHelper {
 public:
  using ReplyHandler = std::function<void(const std::string& replyJson)>;
  using Listener = std::function<void(const std::string& payload)>;
  using ListenerId = std::uint64_t;
  using Owner = std::shared_ptr<const void>;

  static constexpr double kDefaultVideoDelay = 0.5;

  // The process-wide bridge; resetShared() replaces it by a fresh one (tests).
  static NDKHelper& shared();
  static void resetShared();

  // A bridge reading the given settings and preferences; null means the shared instances,
  // looked up at each use.
  explicit NDKHelper(engine::Settings* settings = nullptr, engine::UserDefault* prefs = nullptr);
  ~NDKHelper();
  NDKHelper(const NDKHelper&) = delete;
  NDKHelper& operator=(const NDKHelper&) = delete;

  // Sends one message. `reply`, when given, receives the answer on a later tick, if there is
  // one and `owner` (when given) is still alive then.
  void sendMessageToNative(std::string_view name, std::string_view json, ReplyHandler reply = {},
                           const Owner& owner = nullptr);
  // Registers a listener for the broadcast `name` (an empty name registers nothing and gives
  // 0). The id removes it again.
  ListenerId listenNativeMessage(std::string_view name, Listener listener,
                                 const Owner& owner = nullptr);
  void removeListener(ListenerId id);

  // Advances the bridge's clock by dt seconds and delivers what is due.
  void tick(float dt);

  // Forgets every listener, every pending reply or broadcast and every "userLogout"
  // registration; nothing registered before runs afterwards.
  void clear();
  // clear(), then starts over as at launch: the launch video's "videoCompleted" is armed again.
  void restart();

  // The hook "exitGame" runs in place of stopping engine::Director::shared().
  void setExitHook(std::function<void()> hook) { exitHook_ = std::move(hook); }
  // Sees every message sent (name and JSON text) before the bridge acts on it; for tests and
  // development traces. None by default.
  using SendObserver = std::function<void(std::string_view name, std::string_view json)>;
  void setSendObserver(SendObserver observer) { sendObserver_ = std::move(observer); }

  // Stand-ins for the native side, for tests and development:
  // answers every live "userLogout" registration with `payload` on the next tick;
  void triggerLogout(std::string_view payload = "{}");
  // delivers a broadcast to the listeners of `name` on the next tick.
  void broadcast(std::string_view name, std::string_view payload = "{}");

  // Seconds the bridge has been ticked since it started.
  double time() const { return now_; }
  // Replies and broadcasts waiting for a tick.
  std::size_t pendingCount() const { return queue_.size(); }
  // The account id "logIn" answers with (made and stored when needed).
  std::string accountId();

 private:
  struct ListenerEntry {
    ListenerId id;
    std::string name;
    Listener fn;
    std::weak_ptr<const void> owner;
    bool owned;
    bool removed = false;
  };
  struct Registration {
    ReplyHandler fn;
    std::weak_ptr<const void> owner;
    bool owned;
  };
  enum class Kind { Reply, Broadcast };
  struct Delivery {
    double due;
    std::uint64_t seq;
    Kind kind;
    std::string text;  // reply JSON, or broadcast payload
    std::string name;  // broadcast name
    ReplyHandler reply;
    std::weak_ptr<const void> owner;
    bool owned;
  };

  engine::Settings& settings() const;
  engine::UserDefault& prefs() const;
  double videoDelay() const;
  void queueReply(ReplyHandler fn, const std::weak_ptr<const void>& owner, bool owned,
                  std::string text);
  void queueBroadcast(std::string name, std::string payload, double due);
  void deliverBroadcast(const std::string& name, const std::string& payload);

  engine::Settings* settings_;
  engine::UserDefault* prefs_;
  std::function<void()> exitHook_;
  SendObserver sendObserver_;
  std::vector<std::shared_ptr<ListenerEntry>> listeners_;
  std::vector<Registration> logoutRegistrations_;
  std::vector<Delivery> queue_;
  double now_ = 0;
  std::uint64_t nextSeq_ = 0;
  ListenerId nextListenerId_ = 1;
  std::uint64_t generation_ = 0;  // bumped by clear(): stops a delivery batch in progress
};

}  // namespace host
