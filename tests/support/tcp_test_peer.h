// The far end of a TCP connection for tests: listens on 127.0.0.1 (ephemeral port), accepts
// one connection at a time and works on a thread of its own, so the test thread stays free to
// tick the client under test. Queries never block; pair them with rc_test::pumpUntil.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <asio.hpp>

namespace rc_test {

class TcpTestPeer {
 public:
  TcpTestPeer();
  ~TcpTestPeer();
  TcpTestPeer(const TcpTestPeer&) = delete;
  TcpTestPeer& operator=(const TcpTestPeer&) = delete;

  std::uint16_t port() const { return port_; }

  bool connected() const { return connected_; }
  // Connections accepted so far.
  int acceptedCount() const { return accepted_; }
  // Everything the client sent on the current connection.
  std::string received() const;
  // The client closed its end of the current connection.
  bool clientClosed() const { return clientClosed_; }

  // Writes `bytes` in one write on the peer's thread; writes and closes keep their order.
  void send(std::string bytes);
  // True once every queued write has been written to the socket.
  bool allSent() const { return pendingWrites_ == 0; }
  // Closes the current connection after the queued writes and accepts the next one.
  void closeConnection();

  // A loopback port on which nothing listens (a connection there is refused).
  static std::uint16_t refusedPort();

 private:
  void accept();
  void read();

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::ip::tcp::acceptor acceptor_;
  std::unique_ptr<asio::ip::tcp::socket> socket_;
  std::uint16_t port_ = 0;
  std::array<char, 4096> buffer_{};

  mutable std::mutex mutex_;
  std::string received_;
  std::atomic<bool> connected_{false};
  std::atomic<bool> clientClosed_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> pendingWrites_{0};
  std::thread thread_;
};

}  // namespace rc_test
