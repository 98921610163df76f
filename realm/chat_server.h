// The realm's chat server: TCP on 127.0.0.1 beside the HTTP servers, speaking the chat frames
// "<xml><content>" + JSON + "</content></xml>" in both directions.
//
// A connection registers with its hello (`pzrFlag` "first"), which names its player by the
// player's secret token (`user_token`); the server looks the token up and keeps the player's
// public id and name. Frames before the hello, and a hello whose token names no player, are
// dropped. A relayed frame carries only what the server stamps from the sender's record, looked
// up again for each frame (its public id `uid`, its name, and `lv`, `head_icon`, `combat` and
// `vip`, which the chat rows and the player card show), and of the sender's own frame only its
// channel, its `msg` and, on "friend", `sendToUid` as text: so no connection speaks as another
// player or shows others a value of its own, and no token leaves the server. A connection whose
// player is gone (the realm forgot it) is closed. After each hello the connection gets a
// "system" greeting.
//
// Relaying: "world" to every registered connection (the sender too), "friend" to the
// connections of `sendToUid` and back to the sender, "gonghui" to the connections whose player
// is in the sender's guild (none when the sender has none). A connection's guild is its
// player's at the hello, kept current by set_guild; the server indexes the connections by
// guild, so a guild line costs its receivers, not a look at every connection or player. A `msg` that is not a text of at
// most 100 characters, a frame that does not decode, is no object or names another channel
// is dropped with a log line, and the connection lives on. Bounds per connection: at most
// 64 KiB waiting without a whole frame, at most 8 KiB in one frame, at most 1 MiB of output
// the peer has not read yet; past any of them the connection is closed with a log line. One
// round of the server reads at most 64 KiB from each connection, so a fast sender cannot hold
// up the others. Text outside frames is dropped. A connection that has not said a good hello
// within kChatHelloDeadline is closed. When no descriptor is left for a new connection, the
// server stops accepting for kChatAcceptBackoff (the waiting connections stay queued) rather
// than spin on a listening socket that stays readable.
//
// Test hooks: raw bytes to the connections of a uid, a frame relayed as a given player, close
// every connection, refuse connections for a while (each one is accepted and closed at once),
// and, once a test asks for them (keep_records), the log of relayed frames and the server's
// log lines; otherwise neither is kept (the lines still go to stderr). Everything is served by
// one thread of the server's own; the hooks may be called from any thread.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace realm {

inline constexpr std::size_t kChatMaxWaiting = 64 * 1024;
inline constexpr std::size_t kChatMaxFrame = 8 * 1024;
inline constexpr std::size_t kChatMaxText = 100;  // characters of a `msg`
inline constexpr std::size_t kChatMaxQueued = 1024 * 1024;  // output a peer has not read yet
inline constexpr std::size_t kChatReadPerRound = 64 * 1024;  // read from one peer per round
inline constexpr std::chrono::milliseconds kChatHelloDeadline{3000};
inline constexpr std::chrono::milliseconds kChatAcceptBackoff{100};
inline constexpr int kChatBacklog = 1024;
inline constexpr std::string_view kChatGreeting = "欢迎来到机甲世界聊天频道!";

// One relayed frame: who sent it (the stamped record) and to how many connections it went.
struct ChatRelay {
  nlohmann::json frame;
  std::size_t receivers = 0;
};

// The player a hello's token names: public id, display name and guild ("" for none), and the
// other fields receivers show, as stamped on its frames ({lv, head_icon, combat, vip}).
struct ChatPlayer {
  std::string uid;
  std::string name;
  std::string guild;
  nlohmann::json shown = nlohmann::json::object();
};

class ChatServer {
 public:
  // `player_of(token)`: the player of a token, nothing for an unknown one; called on the
  // server's thread.
  using PlayerOf = std::function<std::optional<ChatPlayer>(const std::string& token)>;
  explicit ChatServer(PlayerOf player_of);
  ~ChatServer();
  ChatServer(const ChatServer&) = delete;
  ChatServer& operator=(const ChatServer&) = delete;

  // Listens on 127.0.0.1:`port` (0: an ephemeral port); throws std::runtime_error when the
  // port cannot be bound.
  void start(std::uint16_t port = 0);
  void stop();
  int port() const { return port_; }

  // The player `uid` is now in `guild` ("" for none): its connections' guild lines go there
  // from now on. Takes only a lock of its own, never waits on the server's thread, so it may
  // be called while holding the lock `player_of` takes.
  void set_guild(const std::string& uid, std::string guild);
  // The player `uid` is gone: its connections close. Takes only the same lock as set_guild.
  void forget(const std::string& uid);

  // ---- Test hooks ----
  // Raw bytes to every connection registered as `uid`.
  void send_raw(const std::string& uid, std::string bytes);
  // Relays `frame` as if the player (uid, name) had sent it on a registered connection (a
  // guild line goes to the guild of that player's connections, none when it has none), stamped
  // with that id and name only.
  void send_as(const std::string& uid, const std::string& name, nlohmann::json frame);
  // Closes every connection.
  void close_all();
  // Accepts and at once closes every connection for the next `period`.
  void refuse_for(std::chrono::milliseconds period);
  // From now on (or no longer), keep every relayed frame and every log line for the two
  // readers below; off until a test asks.
  void keep_records(bool on = true);
  // Every relayed frame, in order, since records were kept; and the number of registered
  // connections.
  std::vector<ChatRelay> relayed() const;
  void clear_relayed();
  std::size_t registered() const;
  // The server's log lines since records were kept (every line also goes to stderr).
  std::vector<std::string> log() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace realm
