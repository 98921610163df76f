// A TCP client over Asio, driven by tick() from the scheduler: connecting, sending and
// receiving never block, and every event reaches the listener from inside tick() (or, for
// Close, from inside close()). Reconnecting is the caller's business.
//
// Events:
//  - Connected: the connection is up.
//  - Data: bytes arrived; `data` holds every byte received during this tick (valid only
//    during the call).
//  - Close: the client was closed, by its owner (close()) or because a connection attempt
//    failed or a working connection was lost; it always comes first in those cases.
//  - Closed: after Close, the peer ended a working connection (or it broke).
//  - ConnectFailure: after Close, no connection was made (refused, unreachable, name not
//    found, or not connected within the connect timeout, 3 s unless set).
//  - Error: after Close, the client dropped the connection itself because more than the
//    receive limit (1 MiB unless set) arrived before it could hand the bytes over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class TcpEventKind { Connected, Data, Close, Closed, ConnectFailure, Error };

struct TcpEvent {
  TcpEventKind kind;
  std::string_view data;     // Data: the received bytes
  std::string_view message;  // Closed, ConnectFailure, Error: what happened
};

class TcpClient {
 public:
  using Listener = std::function<void(const TcpEvent&)>;
  enum class State { Idle, Connecting, Connected };

  TcpClient();
  // Closes the connection without any event; the listener is never called again.
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // The listener may send, close, connect again or destroy this client from any event.
  void setListener(Listener listener);
  void setConnectTimeout(double seconds);
  void setReceiveLimit(std::size_t bytes);

  // Starts connecting (closing a current connection first, with its Close event).
  void connect(std::string host, std::uint16_t port);
  // Queues bytes for sending; false (and nothing sent) when not connected.
  bool send(std::string_view bytes);
  // Closes a connecting or connected client and reports Close; an idle client stays silent.
  void close();

  State state() const;
  bool isConnected() const { return state() == State::Connected; }

  // Runs whatever the socket has ready, without blocking, and reports the events.
  void tick();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine
