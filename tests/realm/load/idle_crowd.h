// A crowd of loopback connections to one port that never finish a request, held for the load
// test and its benchmark: idle ones send nothing, dribbling ones send a request line and then a
// header line now and then. A connection the server closes is opened again, so the crowd stays
// its size until it is destroyed. Also: the process's descriptor limit raised to its hard limit,
// since the crowd and the server's side of it take two descriptors a connection.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>

namespace realm_load {

// Raises the soft descriptor limit to the hard one; the soft limit now.
inline std::size_t raise_descriptor_limit() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 0;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
  }
  return static_cast<std::size_t>(files.rlim_cur);
}

class IdleCrowd {
 public:
  enum class Kind { idle, dribbling };

  IdleCrowd(int port, std::size_t size, Kind kind) : port_(port), kind_(kind) {
    fds_.reserve(size);
    for (std::size_t i = 0; i < size; ++i) fds_.push_back(open());
    thread_ = std::thread([this] { keep(); });
  }
  ~IdleCrowd() {
    on_ = false;
    thread_.join();
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  IdleCrowd(const IdleCrowd&) = delete;
  IdleCrowd& operator=(const IdleCrowd&) = delete;

  // Connections opened again after the server closed them; and those that could not be opened.
  std::size_t reopened() const { return reopened_.load(); }
  std::size_t failed() const { return failed_.load(); }

 private:
  int open() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
      ++failed_;
      return -1;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      ++failed_;
      return -1;
    }
    if (kind_ == Kind::dribbling) say(fd, "GET /api/?method=cards.open HTTP/1.1\r\n");
    return fd;
  }

  static void say(int fd, std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }

  // Every 20 ms: the connections the server closed are opened again; every 200 ms a dribbling
  // connection sends one more header line.
  void keep() {
    std::vector<pollfd> polled;
    auto next_line = std::chrono::steady_clock::now();
    while (on_) {
      polled.clear();
      for (int fd : fds_) polled.push_back(pollfd{fd, POLLIN, 0});
      ::poll(polled.data(), polled.size(), 20);
      for (std::size_t i = 0; i < fds_.size() && on_; ++i) {
        if (fds_[i] >= 0 && !(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char sink[512];
        if (fds_[i] >= 0 && ::recv(fds_[i], sink, sizeof sink, MSG_DONTWAIT) > 0) continue;  // a reply: read on
        if (fds_[i] >= 0) ::close(fds_[i]);
        fds_[i] = open();
        ++reopened_;
      }
      if (kind_ == Kind::dribbling && std::chrono::steady_clock::now() >= next_line) {
        for (int fd : fds_) {
          if (fd >= 0) say(fd, "X-Slow: 1\r\n");
        }
        next_line += std::chrono::milliseconds(200);
      }
    }
  }

  const int port_;
  const Kind kind_;
  std::vector<int> fds_;
  std::atomic<bool> on_{true};
  std::atomic<std::size_t> reopened_{0};
  std::atomic<std::size_t> failed_{0};
  std::thread thread_;
};

}  // namespace realm_load
