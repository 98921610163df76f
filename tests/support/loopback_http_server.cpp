/*
 * The constructor binds the port and start() listens on it later, so url() already works while
 * routes are still being added.
 */
#include "tests/support/loopback_http_server.h"

#include <chrono>
#include <stdexcept>

namespace rc_test {

LoopbackHttpServer::LoopbackHttpServer() {
  server_.set_keep_alive_timeout(1);
  server_.set_keep_alive_max_count(100000);  // the default closes a connection every 5 requests
  server_.set_tcp_nodelay(true);  // headers and body go out as separate writes
  int port = server_.bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("cannot bind a loopback HTTP port");
  port_ = static_cast<std::uint16_t>(port);
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::start() {
  // listen_after_bind blocks until the server stops, hence the separate thread.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackHttpServer::stop() {
  // Without a running thread there is nothing to join, so the destructor may follow an explicit
  // stop() or a server never started.
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::string LoopbackHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace rc_test
