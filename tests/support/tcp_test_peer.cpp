/*
 * One thread runs io_, and after construction socket_ is touched only by handlers and posted
 * lambdas there, so it needs no lock. The test thread reads received_ under mutex_ and the flags
 * and counters as atomics. accept() leads to read(), which re-arms itself, and closeConnection()
 * arms the next accept().
 */
#include "tests/support/tcp_test_peer.h"

namespace rc_test {

using asio::ip::tcp;

TcpTestPeer::TcpTestPeer()
    : work_(asio::make_work_guard(io_)),
      acceptor_(io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
  port_ = acceptor_.local_endpoint().port();
  accept();
  thread_ = std::thread([this] { io_.run(); });
}

TcpTestPeer::~TcpTestPeer() {
  asio::post(io_, [this] {
    asio::error_code ignored;
    acceptor_.close(ignored);
    if (socket_) socket_->close(ignored);
    // Without the guard, run() returns once the cancelled handlers have finished, which lets the
    // join end.
    work_.reset();
  });
  thread_.join();
}

void TcpTestPeer::accept() {
  acceptor_.async_accept([this](const asio::error_code& ec, tcp::socket socket) {
    if (ec) return;
    {
      std::lock_guard lock(mutex_);
      received_.clear();
    }
    socket_ = std::make_unique<tcp::socket>(std::move(socket));
    clientClosed_ = false;
    // Set after received_ is cleared, so a test that sees the new connection cannot read the
    // previous one's bytes.
    connected_ = true;
    ++accepted_;
    read();
  });
}

void TcpTestPeer::read() {
  tcp::socket* s = socket_.get();
  s->async_read_some(asio::buffer(buffer_), [this, s](const asio::error_code& ec, std::size_t n) {
    if (s != socket_.get()) return;  // a connection closed meanwhile
    if (ec) {
      // An aborted read comes from closing the socket on this side, so it does not count as the
      // client's close.
      if (ec != asio::error::operation_aborted) clientClosed_ = true;
      return;
    }
    {
      std::lock_guard lock(mutex_);
      received_.append(buffer_.data(), n);
    }
    read();
  });
}

std::string TcpTestPeer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void TcpTestPeer::send(std::string bytes) {
  // Counted before posting, so allSent() stays false while this write is queued.
  ++pendingWrites_;
  asio::post(io_, [this, bytes = std::move(bytes)] {
    if (socket_) {
      asio::error_code ignored;
      asio::write(*socket_, asio::buffer(bytes), ignored);
    }
    --pendingWrites_;
  });
}

void TcpTestPeer::closeConnection() {
  asio::post(io_, [this] {
    if (!socket_) return;
    asio::error_code ignored;
    socket_->shutdown(tcp::socket::shutdown_both, ignored);
    socket_->close(ignored);
    socket_.reset();
    connected_ = false;
    accept();
  });
}

std::uint16_t TcpTestPeer::refusedPort() {
  asio::io_context io;
  tcp::acceptor probe(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return probe.local_endpoint().port();  // closed again when `probe` goes
}

}  // namespace rc_test
