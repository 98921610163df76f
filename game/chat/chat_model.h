// `chat_model`: the chat connection of a run, one object of the application context (so a
// reload starts it fresh and the kept sender never passes to the next account).
//
// It holds the TCP connection to the chat server while the chat pop is open, sends the
// player's messages (see ChatSender in chat_frame.h), cuts the incoming stream into records
// (ChatReceiver), keeps the last 20 of each channel and announces new ones on the event bus as
// "data_changed" with the channel's name, once per channel per received chunk.
//
// The connection is a `ChatSocket`: the engine's TcpClient to settings `chat_host` (default
// the local realm, 127.0.0.1) and `chat_port` (9998), ticked every 0.05 s, 3 s to connect, no
// retry of its own; it posts its five events on the bus, each under its own name (kTcp*), with
// the number of the client that raised it. The model answers only events of the client it
// holds now: one of a client it has dropped reaches nobody.
//
// States: idle (start, after destroy), connecting, connected (hello sent), waiting to
// reconnect. startUp from idle or waiting empties the lists and connects; a failed connect or a
// lost connection tears it down and starts again after 20 s on the bus timer "model_reconnect";
// destroy closes the connection, cancels a pending reconnect and leaves empty "world",
// "league" and "friend" lists. Sending while not connected drops the message without notice.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/tcp_client.h"
#include "game/chat/chat_frame.h"
#include "game/shared/event_dispatcher.h"

namespace engine {
class Scheduler;
}

namespace game {
class AppContext;
}

namespace game::chat {

inline constexpr const char* kDataChanged = "data_changed";
inline constexpr const char* kReconnectTimer = "model_reconnect";
inline constexpr double kReconnectDelay = 20.0;
inline constexpr float kPollPeriod = 0.05f;
inline constexpr double kConnectTimeout = 3.0;
inline constexpr int kDefaultChatPort = 9998;
inline constexpr const char* kDefaultChatHost = "127.0.0.1";

// The socket's events on the bus, in the order the model registers them.
inline constexpr const char* kTcpData = "chat_tcp_data";
inline constexpr const char* kTcpClose = "chat_tcp_close";
inline constexpr const char* kTcpClosed = "chat_tcp_closed";
inline constexpr const char* kTcpConnected = "chat_tcp_connected";
inline constexpr const char* kTcpConnectFailure = "chat_tcp_connect_failure";

// The game-side TCP client: the engine's client ticked on the scheduler, its events posted on
// the bus as {"client": the number given, "data": the received text}. Dropping it unschedules
// the tick and closes the connection without an event.
class ChatSocket {
 public:
  ChatSocket(engine::Scheduler& scheduler, EventDispatcher& events, std::uint64_t number);
  ~ChatSocket();
  ChatSocket(const ChatSocket&) = delete;
  ChatSocket& operator=(const ChatSocket&) = delete;

  void connect(const std::string& host, std::uint16_t port);
  bool send(std::string_view bytes);
  bool isConnected() const { return client_.isConnected(); }
  void close() { client_.close(); }

 private:
  void post(const char* name, std::string_view data = {});

  engine::Scheduler& scheduler_;
  EventDispatcher& events_;
  std::uint64_t number_;
  engine::TcpClient client_;
  std::uint64_t tickId_ = 0;
};

class ChatModel final : public EventListener, public std::enable_shared_from_this<ChatModel> {
 public:
  explicit ChatModel(AppContext& ctx);
  ~ChatModel() override;

  // Opens the connection unless one is at work (connecting or connected).
  void startUp();
  // Sends one message; every argument may be absent (no channel: the hello, "first").
  void sendMsg(const std::optional<std::string>& channel = std::nullopt,
               const std::optional<std::string>& text = std::nullopt, const json& toUid = nullptr,
               const std::optional<std::string>& toName = std::nullopt);
  // The list of a channel (made empty on first access).
  const json& getDataByChannel(std::string_view channel) { return receiver_.list(channel); }
  bool isOnWork() const { return onWork_; }
  void destroy();

  // The bus calls this for the socket's events and the reconnect timer.
  void onUpdateEvent(const std::string& name, const json& data) override;

  // Whether a socket is held (for tests) and the record it sends from.
  bool hasSocket() const { return socket_ != nullptr; }
  const json& outgoing() const { return sender_.record(); }
  ChatReceiver& receiver() { return receiver_; }

 private:
  void sayHello() { sendMsg(); }
  void handleData(std::string_view chunk);
  void notify(const std::string& name, json data);
  void reset();

  AppContext& ctx_;
  ChatReceiver receiver_;
  ChatSender sender_;
  std::unique_ptr<ChatSocket> socket_;
  std::uint64_t clientNumber_ = 0;
  bool onWork_ = false;
};

}  // namespace game::chat
