// A real HTTP server on 127.0.0.1 for tests: cpp-httplib on an ephemeral port, serving from its
// own threads. Add routes through routes() before start().
//
//   rc_test::LoopbackHttpServer server;
//   server.routes().Get("/ping", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("pong", "text/plain");
//   });
//   server.start();
//   client.get(server.url("/ping"), "ping", ...);
//
// Destroy HTTP clients before the server: an idle kept-alive connection holds a server thread
// until it closes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include <httplib.h>

namespace rc_test {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();  // bound, not yet serving
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  httplib::Server& routes() { return server_; }
  // Serves from a thread of its own; returns once requests are accepted.
  void start();
  void stop();

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(std::string_view path = {}) const;

 private:
  httplib::Server server_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace rc_test
