// The realm under load, in-process on loopback: the 200-client mix of its load test
// (tests/realm/load/load_mix.h) with requests/s and p50/p99 latency; 4,000 new players made one
// after another; 40 bodies of 5 MiB; 60,000 ordinary requests (three times what the request
// log holds); and 10 guild chat lines among 500 chat connections of a realm of 4,000 players. Each reports the process's resident memory before and after (MB).
// Beside a crowd: the same mix with 1,000 or 1,500 idle, or 1,500 dribbling, connections held
// on the game server (tests/realm/load/idle_crowd.h), its row with no crowd the empty-server
// reference of the same run; and clients that keep their connection 1 s after each reply,
// beside clients that close at once.
//   build/release/bench/realm_load_bench
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/loose.h"
#include "realm/realm.h"
#include "tests/realm/load/idle_crowd.h"
#include "tests/realm/load/load_mix.h"
#include "tests/support/sample_tokens.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The second field of /proc/self/statm counts resident pages, so the result is that count times
// the page size, over 1 MiB: 25,600 pages of 4,096 bytes give 100. Where the file cannot be read,
// both counts stay 0 and so does the result.
double rss_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Opens a client for one request and throws when no reply comes or its status is not 200, which
// ends the benchmark instead of skewing its figures. A refusal sent with status 200 passes
// through, so callers that care must look into the JSON.
json get_json(const std::string& base, const std::string& target) {
  httplib::Client cli(base);
  // The target goes out as written, so callers must pass a query string that needs no further
  // escaping.
  cli.set_url_encode(false);
  cli.set_read_timeout(60);
  const auto r = cli.Get(target);
  if (!r || r->status != 200) throw std::runtime_error("request failed: " + target);
  return json::parse(r->body);
}

// A player made by the platform road; its token.
std::string new_player(const realm::Realm& realm, const std::string& account) {
  // The first reply is thrown away; the uid in the second is what callers send as user_token. A
  // reply without a string uid makes get throw, so a refused account stops the run here.
  const std::string master = realm.url(realm::Server::master);
  get_json(master, "/?method=get_user_server_list&account=" + account);
  return get_json(master, "/?method=new_user&server_name=1&account=" + account)["data"]["uid"].get<std::string>();
}

// The figures come from the mix's own clock and counts, not from the library's timing of the loop.
// f is overwritten by each run, so the counters show the last one.
void BM_Realm200ClientMix(benchmark::State& state) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  // Read after start, so the memory of a started realm is already in the first figure and the
  // difference shows what the load added.
  const double before = rss_mb();
  realm_load::Figures f;
  int run = 0;
  for (auto _ : state) {
    // The last argument changes with the run (b0, b1, ...), so two runs on the same realm do not
    // pass the same one.
    f = realm_load::run(realm.url(realm::Server::master), realm.url(realm::Server::game), 200,
                        std::chrono::milliseconds(5000), "b" + std::to_string(run++));
  }
  state.counters["requests_per_s"] = static_cast<double>(f.requests) / f.seconds;
  state.counters["p50_ms"] = f.percentile(0.50);
  state.counters["p99_ms"] = f.percentile(0.99);
  state.counters["max_ms"] = f.percentile(1.0);
  state.counters["errors"] = static_cast<double>(f.errors);
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = rss_mb();
  realm.stop();
}
// One iteration, since the library would otherwise repeat the run to fill its minimum time. Real
// time, because the work is done on other threads and the main thread's CPU time would miss it.
BENCHMARK(BM_Realm200ClientMix)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 200-client mix beside range(0) connections of kind range(1) (0 idle, 1 dribbling) held on
// the game server; range(0) == 0 is the empty server.
void BM_Realm200ClientMixBesideACrowd(benchmark::State& state) {
  // Both ends of a loopback connection live in this process, so a crowd of 1,500 takes about 3,000
  // descriptors before the mix opens its own. The limit has to be raised before that.
  realm_load::raise_descriptor_limit();
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  const auto crowd_size = static_cast<std::size_t>(state.range(0));
  const auto kind = state.range(1) == 0 ? realm_load::IdleCrowd::Kind::idle : realm_load::IdleCrowd::Kind::dribbling;
  realm_load::Figures f;
  std::size_t reopened = 0;
  int run = 0;
  for (auto _ : state) {
    // The crowd lives for one iteration: it is built before the mix starts and destroyed after it
    // ends. With size 0 the optional stays empty and the mix runs alone.
    std::optional<realm_load::IdleCrowd> crowd;
    if (crowd_size > 0) crowd.emplace(realm.port(realm::Server::game), crowd_size, kind);
    f = realm_load::run(realm.url(realm::Server::master), realm.url(realm::Server::game), 200,
                        std::chrono::milliseconds(5000), "c" + std::to_string(run++));
    // Must be read while the crowd still exists, as it is destroyed at the end of this iteration.
    // Without a crowd the counter stays 0.
    if (crowd) reopened = crowd->reopened();
  }
  state.counters["requests_per_s"] = static_cast<double>(f.requests) / f.seconds;
  state.counters["p50_ms"] = f.percentile(0.50);
  state.counters["p99_ms"] = f.percentile(0.99);
  state.counters["max_ms"] = f.percentile(1.0);
  state.counters["errors"] = static_cast<double>(f.errors);
  state.counters["crowd_reopened"] = static_cast<double>(reopened);
  realm.stop();
}
BENCHMARK(BM_Realm200ClientMixBesideACrowd)
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({1500, 0})
    ->Args({1500, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 100 clients asking cards.open over and over for 3 s, each closing its connection range(0) ms
// after it has read the reply (a closer thread keeps the connections until then).
void BM_RealmClientsClosingAfterTheirReply(benchmark::State& state) {
  realm_load::raise_descriptor_limit();
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  const std::chrono::milliseconds keep(state.range(0));
  const int port = realm.port(realm::Server::game);
  // Built once and only read by the client threads. It does not ask the server to close, so the
  // end of a reply has to be found by its length, not by waiting for the connection to end.
  const std::string request = std::string("GET /api/?method=cards.open&user_token=") + rc_test::kSampleToken +
                              " HTTP/1.1\r\nHost: x\r\n\r\n";
  // Guards to_close and latencies while the threads run.
  std::mutex mutex;
  std::deque<std::pair<Clock::time_point, int>> to_close;
  std::atomic<bool> on{true};
  std::atomic<std::size_t> answered{0};
  std::atomic<std::size_t> failed{0};
  std::vector<double> latencies;
  double seconds = 0;
  for (auto _ : state) {
    // Takes the due descriptors out under the lock but closes them after letting it go, so clients
    // do not wait on the closing. It wakes about every 5 ms, so even with a keep of 0 a connection
    // can outlive its reply by that much.
    std::thread closer([&] {
      while (on) {
        std::vector<int> due;
        {
          std::lock_guard lock(mutex);
          while (!to_close.empty() && to_close.front().first <= Clock::now()) {
            due.push_back(to_close.front().second);
            to_close.pop_front();
          }
        }
        for (int fd : due) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    const auto start = Clock::now();
    // Checked before a request begins, not during it: one sent just before the end is still
    // finished, so the run can last longer than 3 s.
    const auto end = start + std::chrono::seconds(3);
    std::vector<std::thread> clients;
    for (int i = 0; i < 100; ++i) {
      clients.emplace_back([&] {
        std::vector<double> mine;
        while (Clock::now() < end) {
          const auto sent = Clock::now();
          const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
          sockaddr_in addr{};
          addr.sin_family = AF_INET;
          addr.sin_port = htons(static_cast<std::uint16_t>(port));
          addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
          if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            if (fd >= 0) ::close(fd);
            ++failed;
            continue;
          }
          ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
          // The reply is whole once its body has the length its head gave.
          std::string reply;
          // npos stands for a length not yet known; being the largest size_t, it keeps the loop
          // reading until the head has been parsed.
          std::size_t whole = std::string::npos;
          char buf[16384];
          while (reply.size() < whole) {
            pollfd p{fd, POLLIN, 0};
            // Ten seconds without data, a closed connection or an error leaves the loop with the
            // reply shorter than whole, which is counted as failed below.
            if (::poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            reply.append(buf, static_cast<std::size_t>(n));
            const std::size_t head_end = reply.find("\r\n\r\n");
            const std::size_t length_at = reply.find("Content-Length: ");
            // The header must lie before the blank line, so the same words inside a body are not
            // taken for it. Once whole is set, the head is not parsed again.
            if (whole == std::string::npos && head_end != std::string::npos && length_at < head_end) {
              // 16 is the length of "Content-Length: ". With the header at 17 and its line end at
              // 37, the digits start at 33 and there are 37 - 33 = 4 of them.
              const std::size_t digits = reply.find("\r\n", length_at) - (length_at + 16);
              const auto length = engine::loose::toNumber(std::string_view(reply).substr(length_at + 16, digits));
              // The 4 skips the blank line's "\r\n\r\n": a head ending at 60 with a length of 100
              // makes the reply whole at 164 bytes. A length that cannot be read counts as 0.
              whole = head_end + 4 + static_cast<std::size_t>(engine::loose::wholeNumber(length.value_or(0), 0));
            }
          }
          if (reply.size() >= whole && reply.rfind("HTTP/1.1 200", 0) == 0) {
            ++answered;
            // The latency runs from before the socket was made to the last byte of the reply, so
            // connecting is part of it. Failed requests leave no sample.
            mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
          } else {
            ++failed;
          }
          std::lock_guard lock(mutex);
          // Hands the descriptor over to the closer, for failed replies too. The time is taken
          // under the lock and keep is the same for all clients, so the queue stays ordered by due
          // time and the closer need only look at its front.
          to_close.emplace_back(Clock::now() + keep, fd);
        }
        std::lock_guard lock(mutex);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
      });
    }
    for (std::thread& t : clients) t.join();
    // Taken after the joins, so requests that ran past the 3 s count in the time as they do in the
    // answers.
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The closer is stopped only after the clients have joined. What is left, with a keep of 1,000
    // ms about the last second's connections, is then closed here without the lock, as no other
    // thread uses the queue.
    on = false;
    closer.join();
    for (const auto& [when, fd] : to_close) ::close(fd);
    to_close.clear();
  }
  std::sort(latencies.begin(), latencies.end());
  // Picks a sample from the sorted list, rounding the index down: the median of 200 samples is at
  // 0.5 * 199 = 99.5, so index 99. The empty case comes first because size() - 1 would wrap round.
  auto at = [&](double p) {
    return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
  };
  state.counters["requests_per_s"] = static_cast<double>(answered) / seconds;
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["failed"] = static_cast<double>(failed);
  realm.stop();
}
BENCHMARK(BM_RealmClientsClosingAfterTheirReply)->Arg(0)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Thousands of players from one address on purpose: past the new-account bounds of a realm.
void widen_fresh_accounts(realm::Realm& realm) {
  // Has to be called before the first player is made; the largest caller here makes 4,000, far
  // below 100,000.
  realm.bound_fresh_accounts({.per_client = 100000, .refill_seconds = 0, .total = 100000});
}

void BM_RealmNewPlayers(benchmark::State& state) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  widen_fresh_accounts(realm);
  const double before = rss_mb();
  const int players = static_cast<int>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < players; ++i) new_player(realm, "new-" + std::to_string(i));
    // Covers both requests that new_player sends, so players_per_s is the rate of the whole road,
    // not of new_user alone.
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["players_per_s"] = players / seconds;
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = rss_mb();
  realm.stop();
}
BENCHMARK(BM_RealmNewPlayers)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A flood of fresh names from one client under the realm's own new-account bounds: the players
// made stop at the client's allowance, the rest are refused, and memory stays near its start.
void BM_RealmFreshNameFlood(benchmark::State& state) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  const double before = rss_mb();
  const int asked = static_cast<int>(state.range(0));
  const std::string master = realm.url(realm::Server::master);
  int made = 0;
  int refused = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < asked; ++i) {
      // Asks new_user directly, without the server list and without new_player, which would throw
      // on a reply that has no uid. Refusals must arrive with HTTP 200 to be counted by their
      // status field.
      const json reply = get_json(master, "/?method=new_user&server_name=1&account=flood-" + std::to_string(i));
      (reply["status"] == "0" ? made : refused) += 1;
    }
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["made"] = made;
  state.counters["refused"] = refused;
  state.counters["seconds"] = seconds;
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = rss_mb();
  realm.stop();
}
BENCHMARK(BM_RealmFreshNameFlood)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RealmBodyFlood(benchmark::State& state) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  const double before = rss_mb();
  // 5 << 20 is 5,242,880 bytes; the 40 posts send up to 200 MiB in all, one after another.
  const std::string body(5 << 20, 'x');
  int refused = 0;
  for (auto _ : state) {
    for (int i = 0; i < 40; ++i) {
      httplib::Client cli(realm.url(realm::Server::game));
      const auto r = cli.Post("/api/?method=ping", body, "application/octet-stream");
      // A connection cut before a reply counts as refused just like a status other than 200.
      refused += !r || r->status != 200;
    }
  }
  state.counters["refused"] = refused;
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = rss_mb();
  realm.stop();
}
BENCHMARK(BM_RealmBodyFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ordinary requests, many more than the request log holds: memory must level off.
void BM_RealmManyRequests(benchmark::State& state) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  const double before = rss_mb();
  const int total = static_cast<int>(state.range(0));
  constexpr int kThreads = 8;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        // 60,000 over 8 threads is 7,500 each. The division drops a remainder, so the argument
        // should be a multiple of 8 for the rate, which uses total, to hold.
        for (int i = 0; i < total / kThreads; ++i) {
          httplib::Client cli(realm.url(realm::Server::game));
          cli.Post("/api/?method=ping", "method=ping&filler=" + std::string(200, 'f'), "application/x-www-form-urlencoded");
        }
      });
    }
    for (std::thread& t : threads) t.join();
  }
  state.counters["requests_per_s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = rss_mb();
  realm.stop();
}
BENCHMARK(BM_RealmManyRequests)->Arg(60000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A loopback chat connection that says its hello.
struct ChatConn {
  // -1 means there is no socket to close.
  int fd = -1;
  std::string in;
  ChatConn(int port, const std::string& token) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("chat connect");
    send(json{{"pzrFlag", "first"}, {"user_token", token}});
  }
  // Leaves -1 in the source so that its destructor does not close the socket now owned here. The
  // vector of connections needs this when it grows and moves its elements.
  ChatConn(ChatConn&& o) noexcept : fd(o.fd), in(std::move(o.in)) { o.fd = -1; }
  ~ChatConn() {
    if (fd >= 0) ::close(fd);
  }
  void send(const json& record) {
    const std::string bytes = "<xml><content>" + record.dump() + "</content></xml>";
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  // Reads what has already arrived without waiting and adds it to in. It returns when nothing is
  // left, and equally when the peer has closed or an error occurs, so the caller needs its own
  // deadline.
  void drain() {
    char buf[16384];
    for (;;) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n <= 0) return;
      in.append(buf, static_cast<std::size_t>(n));
    }
  }
};

void BM_RealmGuildChatLines(benchmark::State& state) {
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  widen_fresh_accounts(realm);
  const double before = rss_mb();
  constexpr int kPlayers = 4000;
  constexpr int kConnections = 500;
  constexpr int kMembers = 30;
  std::vector<std::string> tokens;
  // The index ties everything together: token 0 creates the guild, 1 to 29 are sent to guild.one,
  // 0 to 499 get a chat connection, and 3999 stays outside the chat.
  for (int i = 0; i < kPlayers; ++i) tokens.push_back(new_player(realm, "chat-" + std::to_string(i)));
  const std::string game = realm.url(realm::Server::game);
  const json made = get_json(game, "/api/?method=guild.create&icon=1&name=bench&user_token=" + tokens[0]);
  const std::string gid = made["data"]["guild"]["id"].get<std::string>();
  for (int i = 1; i < kMembers; ++i) get_json(game, "/api/?method=guild.one&guild_id=" + gid + "&user_token=" + tokens[i]);
  std::vector<ChatConn> conns;
  for (int i = 0; i < kConnections; ++i) conns.emplace_back(realm.chat_port(), tokens[i]);
  while (realm.chat().registered() < kConnections) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  double open_ms = 0;
  for (auto _ : state) {
    for (auto& c : conns) c.in.clear();
    for (int i = 0; i < 10; ++i) conns[0].send(json{{"pzrFlag", "gonghui"}, {"msg", "line " + std::to_string(i)}});
    // One download asked meanwhile, as a player outside the chat would.
    const auto asked = Clock::now();
    get_json(game, "/api/?method=cards.open&user_token=" + tokens[kPlayers - 1]);
    open_ms = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
    const auto end = Clock::now() + std::chrono::seconds(120);
    // Waits for the last line at connection 29, the last of the 30 guild tokens. All 500
    // connections are drained meanwhile, so unread data does not pile up in their sockets.
    while (conns[kMembers - 1].in.find("line 9") == std::string::npos && Clock::now() < end) {
      for (auto& c : conns) c.drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Tells arrival from the 120 s deadline, so lost lines end the run instead of passing as a
    // slow one.
    if (conns[kMembers - 1].in.find("line 9") == std::string::npos) throw std::runtime_error("guild lines lost");
  }
  state.counters["cards_open_meanwhile_ms"] = open_ms;
  state.counters["rss_before_mb"] = before;
  state.counters["rss_after_mb"] = rss_mb();
  // Closes the client ends before the realm stops.
  conns.clear();
  realm.stop();
}
BENCHMARK(BM_RealmGuildChatLines)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
