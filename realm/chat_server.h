// The realm's chat server: TCP on 127.0.0.1 beside the HTTP servers, speaking the chat frames
// "<xml><content>" + JSON + "</content></xml>" in both directions.
//
// A connection registers with its hello (`pzrFlag` "first"), whose `uid` and `name` it keeps;
// frames before the hello are dropped. The server stamps the hello's `uid` and `name` on every
// frame it relays, so no connection speaks as another player. The frames carry no credential:
// the hello's uid is believed as it stands, which is all this format allows. After each hello
// the connection gets a "system" greeting.
//
// Relaying: "world" to every registered connection (the sender too), "friend" to the
// connections of `sendToUid` and back to the sender, "gonghui" to the connections whose player
// is in the sender's guild (none when the sender has none). A `msg` that is not a text of at
// most 100 characters, a frame that does not decode, is no object or names another channel
// is dropped with a log line, and the connection lives on. Bounds per connection: at most
// 64 KiB waiting without a whole frame, at most 8 KiB in one frame; past either the connection
// is closed with a log line. Text outside frames is dropped.
//
// Test hooks: raw bytes to the connections of a uid, a frame relayed as a given player, close
// every connection, refuse connections for a while (each one is accepted and closed at once),
// and the log of relayed frames. Everything is served by one thread of the server's own; the
// hooks may be called from any thread.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace realm {

inline constexpr std::size_t kChatMaxWaiting = 64 * 1024;
inline constexpr std::size_t kChatMaxFrame = 8 * 1024;
inline constexpr std::size_t kChatMaxText = 100;  // characters of a `msg`
inline constexpr std::string_view kChatGreeting = "欢迎来到机甲世界聊天频道!";

// One relayed frame: who sent it (the stamped record) and to how many connections it went.
struct ChatRelay {
  nlohmann::json frame;
  std::size_t receivers = 0;
};

class ChatServer {
 public:
  // `guild_of(uid)`: the guild of a player, "" for none. Called on the server's thread.
  using GuildOf = std::function<std::string(const std::string& uid)>;
  explicit ChatServer(GuildOf guild_of = {});
  ~ChatServer();
  ChatServer(const ChatServer&) = delete;
  ChatServer& operator=(const ChatServer&) = delete;

  // Listens on 127.0.0.1:`port` (0: an ephemeral port); throws std::runtime_error when the
  // port cannot be bound.
  void start(std::uint16_t port = 0);
  void stop();
  int port() const { return port_; }

  // ---- Test hooks ----
  // Raw bytes to every connection registered as `uid`.
  void send_raw(const std::string& uid, std::string bytes);
  // Relays `frame` as if the player (uid, name) had sent it on a registered connection.
  void send_as(const std::string& uid, const std::string& name, nlohmann::json frame);
  // Closes every connection.
  void close_all();
  // Accepts and at once closes every connection for the next `period`.
  void refuse_for(std::chrono::milliseconds period);
  // Every relayed frame, in order; and the number of registered connections.
  std::vector<ChatRelay> relayed() const;
  void clear_relayed();
  std::size_t registered() const;
  // The server's log lines (also written to stderr).
  std::vector<std::string> log() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace realm
