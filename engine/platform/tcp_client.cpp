#include "engine/platform/tcp_client.h"

#include <array>
#include <chrono>

#include <asio.hpp>

namespace engine {

// Every Asio handler runs inside io.poll(), which only tick() calls while holding a strong
// reference to the Impl, so the handlers may use `this`. Each connection attempt has an id;
// handlers of an attempt that was closed meanwhile find a different id and do nothing.
struct TcpClient::Impl {
  asio::io_context io;
  asio::ip::tcp::socket socket{io};
  asio::ip::tcp::resolver resolver{io};
  asio::steady_timer timer{io};

  State state = State::Idle;
  std::uint64_t attempt = 0;
  double connectTimeout = 3.0;
  std::size_t receiveLimit = std::size_t{1} << 20;

  std::array<char, 16 * 1024> readBuffer{};
  std::string inbox;    // received during this tick, not yet handed over
  std::string writing;  // the bytes of the write in flight
  std::string queued;   // bytes sent while a write was in flight
  bool writeInFlight = false;

  Listener listener;
  Listener nextListener;  // set while an event is being delivered
  bool listenerChanged = false;
  int delivering = 0;
  bool detached = false;  // the owner is gone: no more events

  void emit(TcpEventKind kind, std::string_view data = {}, std::string_view message = {}) {
    if (detached || !listener) return;
    ++delivering;
    listener(TcpEvent{kind, data, message});
    --delivering;
    if (delivering == 0 && listenerChanged) {
      listener = std::move(nextListener);
      nextListener = nullptr;
      listenerChanged = false;
    }
  }

  void setListener(Listener l) {
    if (delivering > 0) {
      nextListener = std::move(l);
      listenerChanged = true;
    } else {
      listener = std::move(l);
    }
  }

  // Ends the current attempt or connection without any event.
  void shutdown() {
    ++attempt;
    state = State::Idle;
    asio::error_code ignored;
    timer.cancel();
    resolver.cancel();
    socket.close(ignored);
    inbox.clear();
    queued.clear();
    writeInFlight = false;
  }

  // Close, then `kind` unless the listener started something new on Close.
  void fail(TcpEventKind kind, std::string_view message) {
    shutdown();
    const std::uint64_t closed = attempt;
    emit(TcpEventKind::Close);
    if (!detached && attempt == closed) emit(kind, {}, message);
  }

  void closeByOwner() {
    if (state == State::Idle) return;
    shutdown();
    emit(TcpEventKind::Close);
  }

  void deliverInbox() {
    if (inbox.empty()) return;
    // The listener may close (clearing the inbox) while it reads the bytes: hand over a
    // buffer of its own, and take its storage back afterwards.
    std::string chunk;
    chunk.swap(inbox);
    emit(TcpEventKind::Data, chunk);
    if (inbox.empty()) {
      chunk.clear();
      inbox.swap(chunk);
    }
  }

  void connect(std::string host, std::uint16_t port) {
    if (state != State::Idle) {
      shutdown();
      const std::uint64_t closed = attempt;
      emit(TcpEventKind::Close);
      if (detached || attempt != closed) return;
    }
    const std::uint64_t id = ++attempt;
    state = State::Connecting;
    timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(connectTimeout)));
    timer.async_wait([this, id](const asio::error_code& ec) {
      if (ec || id != attempt || state != State::Connecting) return;
      fail(TcpEventKind::ConnectFailure, "not connected within the connect timeout");
    });

    asio::error_code ec;
    asio::ip::address address = asio::ip::make_address(host, ec);
    if (!ec) {
      socket.async_connect(asio::ip::tcp::endpoint(address, port),
                           [this, id](const asio::error_code& e) { onConnect(id, e); });
      return;
    }
    resolver.async_resolve(
        host, std::to_string(port),
        [this, id](const asio::error_code& e, const asio::ip::tcp::resolver::results_type& found) {
          if (id != attempt) return;
          if (e) {
            fail(TcpEventKind::ConnectFailure, e.message());
            return;
          }
          asio::async_connect(socket, found,
                              [this, id](const asio::error_code& e2, const asio::ip::tcp::endpoint&) {
                                onConnect(id, e2);
                              });
        });
  }

  void onConnect(std::uint64_t id, const asio::error_code& ec) {
    if (id != attempt) return;
    if (ec) {
      fail(TcpEventKind::ConnectFailure, ec.message());
      return;
    }
    timer.cancel();
    state = State::Connected;
    asio::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    read(id);
    emit(TcpEventKind::Connected);
  }

  void read(std::uint64_t id) {
    socket.async_read_some(asio::buffer(readBuffer),
                           [this, id](const asio::error_code& ec, std::size_t n) {
                             onRead(id, ec, n);
                           });
  }

  void onRead(std::uint64_t id, const asio::error_code& ec, std::size_t n) {
    if (id != attempt) return;
    if (!ec) {
      inbox.append(readBuffer.data(), n);
      if (inbox.size() > receiveLimit) {
        fail(TcpEventKind::Error, "more than the receive limit arrived at once");
        return;
      }
      read(id);
      return;
    }
    // The peer ended the connection (or it broke): hand over what came before it.
    deliverInbox();
    if (detached || id != attempt) return;
    fail(TcpEventKind::Closed, ec == asio::error::eof ? "the peer closed the connection"
                                                      : ec.message());
  }

  bool send(std::string_view bytes) {
    if (state != State::Connected) return false;
    queued.append(bytes);
    if (!writeInFlight) write();
    return true;
  }

  void write() {
    writing.swap(queued);
    queued.clear();
    writeInFlight = true;
    const std::uint64_t id = attempt;
    asio::async_write(socket, asio::buffer(writing), [this, id](const asio::error_code& ec, std::size_t) {
      if (id != attempt) return;
      writeInFlight = false;
      if (ec) {
        fail(TcpEventKind::Closed, ec.message());
        return;
      }
      writing.clear();
      if (!queued.empty()) write();
    });
  }

  void tick() {
    if (io.stopped()) io.restart();
    io.poll();
    if (!detached) deliverInbox();
  }
};

TcpClient::TcpClient() : impl_(std::make_shared<Impl>()) {}

TcpClient::~TcpClient() {
  impl_->detached = true;
  impl_->shutdown();
}

void TcpClient::setListener(Listener listener) { impl_->setListener(std::move(listener)); }
void TcpClient::setConnectTimeout(double seconds) { impl_->connectTimeout = seconds; }
void TcpClient::setReceiveLimit(std::size_t bytes) { impl_->receiveLimit = bytes; }

void TcpClient::connect(std::string host, std::uint16_t port) {
  std::shared_ptr<Impl> self = impl_;  // the listener may destroy this client
  self->connect(std::move(host), port);
}

bool TcpClient::send(std::string_view bytes) {
  std::shared_ptr<Impl> self = impl_;
  return self->send(bytes);
}

void TcpClient::close() {
  std::shared_ptr<Impl> self = impl_;
  self->closeByOwner();
}

TcpClient::State TcpClient::state() const { return impl_->state; }

void TcpClient::tick() {
  std::shared_ptr<Impl> self = impl_;
  self->tick();
}

}  // namespace engine
