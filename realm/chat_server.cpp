/*
 * Runs a loopback TCP chat relay on one thread that polls the listening socket, a wake pipe and
 * the client sockets. Received bytes pass from read_from through cut, which finds the frames, to
 * on_frame, which registers the sender or hands its record to relay. Relay only queues output;
 * write_to sends it at the start of the next round or when poll reports room. Closing takes two
 * steps: drop closes the descriptor, and sweep later unlinks and destroys the entry. Calls from
 * other threads leave their work behind one of two mutexes, and changes_mutex is the inner one.
 */
#include "realm/chat_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fmt/format.h>

namespace realm {
namespace {

constexpr std::string_view kHead = "<xml><content>";
constexpr std::string_view kTail = "</content></xml>";
constexpr std::string_view kOpen = "<content>";
constexpr std::string_view kClose = "</content>";

// The JSON text of a frame: "/" written as "\/", so no text can hold the closing tag.
std::string frame_text(const nlohmann::json& record) {
  // The replace handler turns invalid UTF-8 into U+FFFD; the default handler would throw in the
  // middle of a relay.
  const std::string body = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(kHead.size() + body.size() + kTail.size() + 8);
  out.append(kHead);
  for (char c : body) {
    // In dumped JSON a slash occurs only inside strings, where "\/" means the same character:
    // "a</content>" leaves as "a<\/content>" and parses back unchanged.
    if (c == '/') out.push_back('\\');
    out.push_back(c);
  }
  out.append(kTail);
  return out;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once:
    // "系统" is 6 bytes and gives 2.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

// A uid as text: a string as it stands, a whole number by its digits, anything else "".
std::string uid_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Takes 12.0 as "12" but gives "" for 12.5, a negative or NaN. Below 1e15 the cast to long
    // long is defined and a double still holds every whole number exactly.
    if (d >= 0 && d < 1e15 && d == static_cast<double>(static_cast<long long>(d))) {
      return std::to_string(static_cast<long long>(d));
    }
  }
  return "";
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

}  // namespace

// Sockets and connections are handled on the loop's thread with `mutex` held. The methods here
// don't lock `mutex` themselves: they expect the caller to hold it, and locking it again would
// deadlock.
struct ChatServer::Impl {
  struct Connection {
    int fd = -1;
    std::string in;
    std::string out;
    bool registered = false;
    std::string token;  // the hello's, kept on the server to look the sender up again
    std::string uid;
    std::string name;
    std::string guild;  // "" outside a guild
    bool closing = false;  // close once `out` is written
    std::chrono::steady_clock::time_point opened;
  };
  struct GuildChange {
    std::string uid;
    std::string guild;
    bool gone = false;  // the player is gone: its connections close
  };

  // Called with `mutex` held, so it must not call back into a ChatServer method that locks
  // `mutex`. Any lock it takes nests inside `mutex`, which is why set_guild and forget use
  // changes_mutex instead.
  PlayerOf player_of;

  // Guild changes told by set_guild, taken in by the server's thread; a leaf lock.
  std::mutex changes_mutex;
  // Applied in the order told, so the last of several changes for one uid decides its guild.
  std::vector<GuildChange> changes;
  int listen_fd = -1;
  // A pipe whose read end is polled with the sockets; a byte written to it ends the wait early.
  int wake[2] = {-1, -1};
  std::thread thread;
  bool running = false;

  mutable std::mutex mutex;  // guards everything below
  // Held by pointer so that a Connection keeps its address when the vector grows or shrinks;
  // `members` stores those addresses.
  std::vector<std::unique_ptr<Connection>> connections;
  // Work left by the test hooks, run by the loop at the start of a round with `mutex` held.
  std::vector<std::function<void()>> commands;
  std::vector<ChatRelay> relays;
  std::vector<std::string> lines;
  // The registered connections in a guild, by guild.
  std::map<std::string, std::set<Connection*>, std::less<>> members;
  std::chrono::steady_clock::time_point refuse_until{};
  std::chrono::steady_clock::time_point accept_paused_until{};
  // Set after the first failed accept so that a long shortage logs one line; the next successful
  // accept clears it.
  bool at_descriptor_limit = false;
  bool stopping = false;
  bool keep = false;  // keep `relays` and `lines` for the test hooks

  void note(std::string line) {
    std::fprintf(stderr, "realm chat: %s\n", line.c_str());
    if (keep) lines.push_back(std::move(line));
  }

  void poke() {
    const char b = 1;
    // The result is ignored on purpose: the write end is non-blocking, and if the pipe is full,
    // the unread bytes already wake the loop.
    [[maybe_unused]] ssize_t n = ::write(wake[1], &b, 1);
  }

  // Closes the descriptor but leaves the entry in `connections` and `members` until sweep. Callers
  // may therefore drop a connection while iterating over either one. An fd of -1 marks it as
  // closed, and an empty `why` closes without a log line.
  void drop(Connection& c, std::string why) {
    if (!why.empty()) note(fmt::format("connection of \"{}\" closed: {}", c.uid, why));
    if (c.fd >= 0) ::close(c.fd);
    c.fd = -1;
  }

  // Queues output for a peer; a peer that has left more than kChatMaxQueued unread is dropped
  // (it would hold the server's memory without bound).
  void queue(Connection& c, std::string_view bytes) {
    // A relay may still list a connection dropped moments earlier; its bytes are discarded here.
    if (c.fd < 0) return;
    if (c.out.size() + bytes.size() > kChatMaxQueued) {
      c.out.clear();
      drop(c, fmt::format("over {} bytes of output unread", kChatMaxQueued));
      return;
    }
    c.out.append(bytes);
  }

  // Relays a sender's frame to its receivers as the record the server makes of it (the channel,
  // the text, a private line's target, and the sender's stamped fields); gives how many got it.
  std::size_t relay(Connection* sender, const ChatPlayer& from, const nlohmann::json& frame) {
    const std::string& uid = from.uid;
    const auto flag = frame.find("pzrFlag");
    // A missing or non-text channel becomes "", which matches no branch below and is dropped as
    // not relayed.
    const std::string channel = flag != frame.end() && flag->is_string() ? flag->get<std::string>() : "";
    const auto msg = frame.find("msg");
    if (msg == frame.end() || !msg->is_string() || utf8_length(msg->get_ref<const std::string&>()) > kChatMaxText) {
      note(fmt::format("frame of \"{}\" dropped: no text or more than {} characters", uid, kChatMaxText));
      return 0;
    }
    // Starts from the looked-up fields and writes the server's own keys afterwards, so a `uid` or
    // `name` inside `shown` cannot replace the real one. Only `msg`, the channel and the target
    // are taken from the sender's frame.
    nlohmann::json record = from.shown.is_object() ? from.shown : nlohmann::json::object();
    record["pzrFlag"] = channel;
    record["msg"] = *msg;
    record["uid"] = uid;
    record["name"] = from.name;
    std::vector<Connection*> to;
    if (channel == "world") {
      for (auto& c : connections) {
        if (c->registered) to.push_back(c.get());
      }
    } else if (channel == "friend") {
      const auto target = frame.find("sendToUid");
      const std::string target_uid = target == frame.end() ? "" : uid_text(*target);
      record["sendToUid"] = target_uid;
      for (auto& c : connections) {
        // One condition covers both target and sender, so a player writing to itself gets the line
        // once on that connection. With send_as the sender is null and only the target's
        // connections match.
        if (c->registered && (c->uid == target_uid || c.get() == sender)) to.push_back(c.get());
      }
    } else if (channel == "gonghui") {
      // Applies waiting changes first, so a player who has just left the guild does not get this
      // line and one who has just joined does.
      take_guild_changes();
      // Without a sending connection, as with send_as, the guild is taken from the player's
      // registered connections.
      std::string guild = sender ? sender->guild : guild_of_connections(uid);
      if (!guild.empty()) {
        if (sender) to.push_back(sender);
        if (auto it = members.find(guild); it != members.end()) {
          for (Connection* c : it->second) {
            // The sender was added above and is normally a member too; skipping it here avoids
            // sending the line twice.
            if (c != sender) to.push_back(c);
          }
        }
      }
    } else {
      note(fmt::format("frame of \"{}\" dropped: channel \"{}\" not relayed", uid, channel));
      return 0;
    }
    const std::string text = frame_text(record);
    for (Connection* c : to) queue(*c, text);
    // The count is of connections addressed, including any that queue dropped for too much unread
    // output.
    if (keep) relays.push_back(ChatRelay{std::move(record), to.size()});
    return to.size();
  }

  // Moves the connection between the guild sets; "" takes it out of the index. A guild's set is
  // erased with its last member, so the map holds only guilds with connections.
  void join_guild(Connection& c, std::string guild) {
    if (c.guild == guild) return;
    if (!c.guild.empty()) {
      if (auto it = members.find(c.guild); it != members.end()) {
        it->second.erase(&c);
        if (it->second.empty()) members.erase(it);
      }
    }
    c.guild = std::move(guild);
    if (!c.guild.empty()) members[c.guild].insert(&c);
  }

  // The guild of a player's registered connections, "" when it has none.
  std::string guild_of_connections(const std::string& uid) const {
    for (const auto& c : connections) {
      if (c->registered && c->uid == uid) return c->guild;
    }
    return "";
  }

  void take_guild_changes() {
    std::vector<GuildChange> taken;
    {
      // Only the swap happens under the lock, so a thread calling set_guild or forget waits very
      // briefly even when many changes are applied.
      std::lock_guard lock(changes_mutex);
      taken.swap(changes);
    }
    for (GuildChange& change : taken) {
      for (auto& c : connections) {
        // Connections still waiting for their hello are skipped; they get their guild from the
        // lookup when they register.
        if (!c->registered || c->uid != change.uid) continue;
        if (change.gone) {
          c->out.clear();
          drop(*c, "its player is gone");
        } else {
          join_guild(*c, change.guild);
        }
      }
    }
  }

  // Closes the connections gone quiet without a hello, and forgets the closed ones.
  void sweep() {
    const auto now = std::chrono::steady_clock::now();
    for (auto& c : connections) {
      if (c->fd >= 0 && !c->registered && now - c->opened > kChatHelloDeadline) {
        drop(*c, fmt::format("no hello within {} ms", kChatHelloDeadline.count()));
      }
    }
    std::erase_if(connections, [this](const std::unique_ptr<Connection>& c) {
      if (c->fd >= 0) return false;
      // Must come before the entry is destroyed, or `members` would keep a dangling pointer.
      join_guild(*c, "");
      return true;
    });
  }

  void on_frame(Connection& c, std::string_view body) {
    if (c.fd < 0) return;  // closed by an earlier frame of the same read
    // Parsing with exceptions off gives a discarded value for malformed text, which the next check
    // rejects.
    nlohmann::json record = nlohmann::json::parse(body, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
      note(fmt::format("frame of \"{}\" dropped: not a JSON object", c.uid));
      return;
    }
    const auto flag = record.find("pzrFlag");
    const bool hello = flag != record.end() && flag->is_string() && *flag == "first";
    if (!c.registered) {
      if (!hello) {
        note("frame before the hello dropped");
        return;
      }
      const auto token = record.find("user_token");
      const std::string key = token != record.end() && token->is_string() ? token->get<std::string>() : "";
      std::optional<ChatPlayer> who = key.empty() || !player_of ? std::nullopt : player_of(key);
      // A failed hello leaves the connection open and unregistered, so the client may try again
      // until the hello deadline.
      if (!who || who->uid.empty()) {
        note(key.empty() ? "hello without a token dropped" : "hello with an unknown token dropped");
        return;
      }
      c.token = key;
      c.uid = std::move(who->uid);
      c.name = std::move(who->name);
      // Set before the changes are taken in, because take_guild_changes passes over unregistered
      // connections.
      c.registered = true;
      join_guild(c, std::move(who->guild));
      // A change told while the hello was being looked up is taken in after it.
      take_guild_changes();
      nlohmann::json greeting = {{"pzrFlag", "system"}, {"name", "系统"}, {"uid", "0"},
                                 {"msg", std::string(kChatGreeting)}};
      queue(c, frame_text(greeting));
      return;
    }
    if (hello) {
      note(fmt::format("second hello of \"{}\" dropped", c.uid));
      return;
    }
    // The sender as its record stands now (a level or a portrait changed since the hello).
    std::optional<ChatPlayer> who = player_of ? player_of(c.token) : std::nullopt;
    // Also closes the connection when the token now names a different player, so a connection
    // keeps one uid for its whole life.
    if (!who || who->uid != c.uid) {
      c.out.clear();
      drop(c, "its player is gone");
      return;
    }
    c.name = who->name;
    // A guild line uses the connection's own `guild`, not the one just looked up; that field moves
    // through take_guild_changes.
    relay(&c, *who, record);
  }

  // Cuts the connection's buffer into frames; false when the connection must close.
  bool cut(Connection& c) {
    std::size_t head = 0;
    bool ok = true;
    for (;;) {
      // Only the content tags delimit a frame. The surrounding xml tags are skipped like any other
      // text outside one.
      const std::size_t open = c.in.find(kOpen, head);
      if (open == std::string::npos) {
        // Keep a tail that may start an opening tag.
        std::size_t keep = 0;
        // Tries the longest possible partial tag first. With "abc<con" left, n runs from 7 down to
        // 4, where "<con" matches, so 4 bytes stay for the next read and "abc" is discarded.
        for (std::size_t n = std::min(c.in.size() - head, kOpen.size() - 1); n > 0; --n) {
          if (std::string_view(c.in).substr(c.in.size() - n) == kOpen.substr(0, n)) {
            keep = n;
            break;
          }
        }
        head = c.in.size() - keep;
        break;
      }
      head = open;
      const std::size_t body = open + kOpen.size();
      const std::size_t close = c.in.find(kClose, body);
      if (close == std::string::npos) {
        if (c.in.size() - body > kChatMaxFrame) {
          drop(c, fmt::format("a frame over {} bytes", kChatMaxFrame));
          ok = false;
        } else if (c.in.size() - head > kChatMaxWaiting) {
          drop(c, fmt::format("over {} bytes waiting", kChatMaxWaiting));
          ok = false;
        }
        break;
      }
      if (close - body > kChatMaxFrame) {
        drop(c, fmt::format("a frame over {} bytes", kChatMaxFrame));
        ok = false;
        break;
      }
      // The body is a view into c.in, so the buffer must not change during this call; consumed
      // bytes are erased once, after the loop.
      on_frame(c, std::string_view(c.in).substr(body, close - body));
      head = close + kClose.size();
    }
    if (ok) c.in.erase(0, head);
    return ok;
  }

  void accept_all() {
    for (;;) {
      // The listening socket is non-blocking, so the loop takes every waiting connection and ends
      // when accept has none left.
      const int fd = ::accept(listen_fd, nullptr, nullptr);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
          // The connection stays queued and the listening socket readable: wait for a
          // descriptor to come free instead of asking again at once.
          accept_paused_until = std::chrono::steady_clock::now() + kChatAcceptBackoff;
          if (!at_descriptor_limit) note("no descriptor left for a new connection: accepting again later");
          at_descriptor_limit = true;
        }
        return;
      }
      at_descriptor_limit = false;
      if (std::chrono::steady_clock::now() < refuse_until) {
        ::close(fd);
        note("connection refused for a while");
        continue;
      }
      set_nonblocking(fd);
      int yes = 1;
      // Turns off Nagle's algorithm so that short chat frames are not held back to be joined with
      // later ones.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      c->opened = std::chrono::steady_clock::now();
      // Not in the poll list of the current round; its first read comes in the next one.
      connections.push_back(std::move(c));
    }
  }

  void read_from(Connection& c) {
    char buf[16 * 1024];
    for (std::size_t taken = 0; taken < kChatReadPerRound;) {
      const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
      if (n > 0) {
        taken += static_cast<std::size_t>(n);
        c.in.append(buf, static_cast<std::size_t>(n));
        // The limit is 64 + 8 + 16 = 88 KiB. Cutting here removes whole frames and keeps the
        // buffer from growing through the rest of the round.
        if (c.in.size() > kChatMaxWaiting + kChatMaxFrame + sizeof buf) {
          // Far past both bounds: cut what there is now before reading on.
          if (!cut(c)) return;
        }
        continue;
      }
      if (n == 0) {
        drop(c, "");
        return;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      drop(c, "read failed");
      return;
    }
    cut(c);
  }

  void write_to(Connection& c) {
    while (c.fd >= 0 && !c.out.empty()) {
      // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE,
      // which would by default end the process.
      const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
      if (n > 0) {
        c.out.erase(0, static_cast<std::size_t>(n));
        continue;
      }
      // The socket is full; the rest stays in `out`, and the loop asks poll for POLLOUT until it
      // is gone.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      drop(c, "write failed");
      return;
    }
    if (c.fd >= 0 && c.closing && c.out.empty()) drop(c, "");
  }

  void loop() {
    std::vector<pollfd> fds;
    bool paused = false;
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        for (auto& command : commands) command();
        commands.clear();
        take_guild_changes();
        // Sends what the last round and the commands queued before the poll list is built, so only
        // peers with output left over ask for POLLOUT.
        for (auto& c : connections) write_to(*c);
        // Runs before the list is built, so closed entries are not polled.
        sweep();
        fds.clear();
        paused = std::chrono::steady_clock::now() < accept_paused_until;
        // While accepting is paused the socket asks for no events; a waiting connection would
        // otherwise end every poll at once.
        fds.push_back(pollfd{listen_fd, static_cast<short>(paused ? 0 : POLLIN), 0});
        fds.push_back(pollfd{wake[0], POLLIN, 0});
        for (auto& c : connections) {
          fds.push_back(pollfd{c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
        }
      }
      // Waits without holding `mutex`, so other threads can get in. The 200 ms limit also bounds
      // how long a guild change, which does not poke, and the hello deadline wait for a round.
      if (::poll(fds.data(), fds.size(), paused ? static_cast<int>(kChatAcceptBackoff.count()) : 200) < 0 &&
          errno != EINTR) {
        break;
      }
      std::lock_guard lock(mutex);
      if (fds[1].revents & POLLIN) {
        char sink[64];
        while (::read(wake[0], sink, sizeof sink) > 0) {
        }
      }
      // Accepting comes before the reads, which may close connections. A descriptor number freed
      // by a read therefore cannot go to a new connection and match an old poll entry in this
      // round.
      if (fds[0].revents & POLLIN) accept_all();
      // Slots 0 and 1 are the listening socket and the wake pipe.
      for (std::size_t i = 2; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        for (auto& c : connections) {
          // Matched by descriptor, since a connection dropped earlier in this round now has -1 and
          // must be passed over.
          if (c->fd != fds[i].fd) continue;
          // Hang-ups and errors go to read_from too, where recv reports the end or the failure and
          // the connection is dropped.
          if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) read_from(*c);
          if (c->fd >= 0 && (fds[i].revents & POLLOUT)) write_to(*c);
          break;
        }
      }
    }
    std::lock_guard lock(mutex);
    for (auto& c : connections) drop(*c, "");
    connections.clear();
    members.clear();
  }
};

ChatServer::ChatServer(PlayerOf player_of) : impl_(std::make_unique<Impl>()) {
  impl_->player_of = std::move(player_of);
}

ChatServer::~ChatServer() { stop(); }

void ChatServer::start(std::uint16_t port) {
  if (impl_->running) return;
  Impl& s = *impl_;
  s.listen_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  setsockopt(s.listen_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(s.listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(s.listen_fd, kChatBacklog) != 0) {
    ::close(s.listen_fd);
    s.listen_fd = -1;
    throw std::runtime_error(fmt::format("realm: cannot listen for the chat server on 127.0.0.1:{}", port));
  }
  socklen_t len = sizeof addr;
  // Reads back the bound address, because port 0 lets the system choose the port.
  getsockname(s.listen_fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  set_nonblocking(s.listen_fd);
  if (::pipe(s.wake) != 0) throw std::runtime_error("realm: chat server cannot make its wake pipe");
  set_nonblocking(s.wake[0]);
  set_nonblocking(s.wake[1]);
  {
    std::lock_guard lock(s.mutex);
    // Cleared so that the server can be started again after a stop.
    s.stopping = false;
  }
  s.running = true;
  s.thread = std::thread([&s] { s.loop(); });
}

void ChatServer::stop() {
  Impl& s = *impl_;
  if (!s.running) return;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  // Wakes the loop so that it sees `stopping` at once. The lock is already released, since the
  // loop needs it to finish, and the descriptors are closed only after the join because the thread
  // uses them until then.
  s.poke();
  s.thread.join();
  ::close(s.listen_fd);
  ::close(s.wake[0]);
  ::close(s.wake[1]);
  s.listen_fd = s.wake[0] = s.wake[1] = -1;
  s.running = false;
  port_ = 0;
}

void ChatServer::set_guild(const std::string& uid, std::string guild) {
  std::lock_guard lock(impl_->changes_mutex);
  // Does not wake the loop; the change is taken in at the next round, or sooner by a guild line or
  // a hello.
  impl_->changes.push_back(Impl::GuildChange{uid, std::move(guild)});
}

void ChatServer::forget(const std::string& uid) {
  {
    std::lock_guard lock(impl_->changes_mutex);
    impl_->changes.push_back(Impl::GuildChange{uid, "", true});
  }
}

void ChatServer::send_raw(const std::string& uid, std::string bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->commands.push_back([this, uid, bytes = std::move(bytes)] {
    for (auto& c : impl_->connections) {
      if (c->registered && c->uid == uid) impl_->queue(*c, bytes);
    }
  });
  // Before start there is no pipe to write to; the command stays queued and runs in the first
  // round.
  if (impl_->running) impl_->poke();
}

void ChatServer::send_as(const std::string& uid, const std::string& name, nlohmann::json frame) {
  std::lock_guard lock(impl_->mutex);
  impl_->commands.push_back([this, uid, name, frame = std::move(frame)]() mutable {
    if (!frame.is_object()) return;
    impl_->relay(nullptr, ChatPlayer{uid, name, "", nlohmann::json::object()}, frame);
  });
  if (impl_->running) impl_->poke();
}

void ChatServer::close_all() {
  std::lock_guard lock(impl_->mutex);
  impl_->commands.push_back([this] {
    for (auto& c : impl_->connections) {
      c->closing = true;
      // A connection with output left is closed by write_to once the last byte is sent.
      if (c->out.empty()) impl_->drop(*c, "");
    }
  });
  if (impl_->running) impl_->poke();
}

void ChatServer::refuse_for(std::chrono::milliseconds period) {
  std::lock_guard lock(impl_->mutex);
  impl_->refuse_until = std::chrono::steady_clock::now() + period;
}

void ChatServer::keep_records(bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->keep = on;
}

std::vector<ChatRelay> ChatServer::relayed() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->relays;
}

void ChatServer::clear_relayed() {
  std::lock_guard lock(impl_->mutex);
  impl_->relays.clear();
}

std::size_t ChatServer::registered() const {
  std::lock_guard lock(impl_->mutex);
  std::size_t n = 0;
  // A dropped connection stays listed until the next sweep, so the descriptor is checked as well.
  for (auto& c : impl_->connections) n += c->registered && c->fd >= 0 ? 1 : 0;
  return n;
}

std::vector<std::string> ChatServer::log() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lines;
}

}  // namespace realm
