// The realm's load mix, for its load test and its benchmark: many clients at once over loopback
// HTTP, each on an account and a player of its own, each checking its own state on every reply.
//
// A client signs in by the platform road (the master's server list, then its player), then goes
// round until the run ends: "cards.open" (its own public id and name, never another's), a guild
// founded under a name of its own, found by that name with one member, left, and no longer found.
// Any reply that is no 200 envelope with status "0", or that shows another client's state or a
// lost change, counts as an error, the first few described.
#pragma once
#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace realm_load {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Figures {
  std::size_t clients = 0;
  std::size_t signed_in = 0;
  std::size_t requests = 0;  // in the rounds (the sign-ins are not counted)
  std::size_t errors = 0;
  std::size_t rounds = 0;
  std::size_t idle_clients = 0;  // clients that finished no round
  std::vector<double> latencies_ms;
  std::vector<std::string> faults;  // the first few errors, described
  double seconds = 0;               // the rounds' wall time

  double percentile(double p) const {
    if (latencies_ms.empty()) return 0;
    std::vector<double> sorted = latencies_ms;
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
  }
};

inline std::string encoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

class Client {
 public:
  Client(std::string master, std::string game, std::string run, int id)
      : master_(std::move(master)), game_(std::move(game)), run_(std::move(run)), id_(id),
        name_(fmt::format("{}-{}", run_, id_)) {}

  // The platform road: the account's server list, then its player, then the first download
  // (which gives the public id every later reply must carry).
  bool sign_in() {
    const std::string account = encoded("load-" + name_);
    if (!call(master_, "get_user_server_list&account=" + account)) return false;
    const auto made = call(master_, "new_user&server_name=1&account=" + account + "&show_name=" + encoded(name_));
    if (!made) return false;
    token_ = made->value(json::json_pointer("/data/uid"), std::string());
    if (token_.empty()) return fault("new_user gave no token");
    const auto opened = call(game_, "cards.open&user_token=" + token_);
    if (!opened) return false;
    uid_ = opened->value(json::json_pointer("/user_status/uid"), std::string());
    if (uid_.empty()) return fault("cards.open gave no public id");
    counting_ = true;  // the figures are the rounds'
    return check_own(*opened);
  }

  bool round() {
    const auto opened = call(game_, "cards.open&user_token=" + token_);
    if (!opened || !check_own(*opened)) return false;
    const std::string guild = fmt::format("{}-{}", name_, rounds_);
    const auto made = call(game_, "guild.create&icon=1&name=" + encoded(guild) + "&user_token=" + token_);
    if (!made) return false;
    const json& row = made->value(json::json_pointer("/data/guild"), json::object());
    if (row.value("name", "") != guild || row.value("player_count", -1) != 1) {
      return fault("guild.create answered " + row.dump());
    }
    const auto found = call(game_, "guild.one&ass_id=" + encoded(guild) + "&user_token=" + token_);
    if (!found) return false;
    const json& seen = found->value(json::json_pointer("/data/guild"), json::object());
    if (seen.value("id", "") != row.value("id", "?") || seen.value("player_count", -1) != 1) {
      return fault("guild.one found " + seen.dump() + " for " + row.dump());
    }
    if (!call(game_, "guild.quit&user_token=" + token_)) return false;
    const auto gone = call(game_, "guild.one&ass_id=" + encoded(guild) + "&user_token=" + token_);
    if (!gone) return false;
    if (gone->contains(json::json_pointer("/data/guild"))) return fault("a guild left empty is still found");
    ++rounds_;
    return true;
  }

  std::size_t rounds() const { return rounds_; }
  std::size_t requests() const { return requests_; }
  std::size_t errors() const { return errors_; }
  const std::vector<double>& latencies() const { return latencies_; }
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  bool fault(std::string what) {
    ++errors_;
    if (faults_.size() < 3) faults_.push_back(fmt::format("client {}: {}", id_, what));
    return false;
  }

  bool check_own(const json& reply) {
    const json& status = reply.value("user_status", json::object());
    if (status.value("uid", "") != uid_ || status.value("show_name", "") != name_) {
      return fault("cards.open showed " + status.value("uid", "?") + " " + status.value("show_name", "?"));
    }
    return true;
  }

  // One request (a connection of its own: the realm closes each after its reply), its
  // envelope when it is a success.
  std::optional<json> call(const std::string& base, const std::string& query) {
    httplib::Client cli(base);
    cli.set_url_encode(false);
    cli.set_connection_timeout(10);
    cli.set_read_timeout(10);
    const auto start = Clock::now();
    const auto result = cli.Get("/api/?method=" + query);
    if (counting_) {
      latencies_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      ++requests_;
    }
    if (!result) {
      fault(query.substr(0, query.find('&')) + ": " + httplib::to_string(result.error()));
      return std::nullopt;
    }
    if (result->status != 200) {
      fault(fmt::format("{}: HTTP {}", query.substr(0, query.find('&')), result->status));
      return std::nullopt;
    }
    json body = json::parse(result->body, nullptr, false);
    if (!body.is_object() || body.value("status", "") != "0") {
      fault(query.substr(0, query.find('&')) + ": " + result->body.substr(0, 200));
      return std::nullopt;
    }
    return body;
  }

  std::string master_;
  std::string game_;
  std::string run_;
  int id_;
  std::string name_;
  std::string token_;
  std::string uid_;
  bool counting_ = false;
  std::size_t rounds_ = 0;
  std::size_t requests_ = 0;
  std::size_t errors_ = 0;
  std::vector<double> latencies_;
  std::vector<std::string> faults_;
};

// `clients` clients at once: all sign in, then all go round together for `duration` (a client
// stops at its first error). `run` keeps the accounts and guild names of one run apart from
// another's on the same realm; it must be short (a guild name has at most 20 characters).
inline Figures run(const std::string& master, const std::string& game, int clients,
                   std::chrono::milliseconds duration, const std::string& run) {
  std::vector<Client> all;
  all.reserve(static_cast<std::size_t>(clients));
  for (int i = 0; i < clients; ++i) all.emplace_back(master, game, run, i);

  std::mutex mutex;
  std::condition_variable cv;
  int ready = 0;
  Clock::time_point go{};
  Clock::time_point end{};
  std::atomic<std::size_t> signed_in{0};
  std::vector<std::thread> threads;
  for (Client& client : all) {
    threads.emplace_back([&] {
      const bool in = client.sign_in();
      signed_in += in ? 1 : 0;
      {
        std::unique_lock lock(mutex);
        if (++ready == clients) {
          go = Clock::now();
          end = go + duration;
          cv.notify_all();
        } else {
          cv.wait(lock, [&] { return ready == clients; });
        }
      }
      if (!in) return;
      while (Clock::now() < end) {
        if (!client.round()) return;
      }
    });
  }
  for (std::thread& t : threads) t.join();

  Figures f;
  f.clients = static_cast<std::size_t>(clients);
  f.signed_in = signed_in;
  f.seconds = std::chrono::duration<double>(Clock::now() - go).count();
  for (const Client& c : all) {
    f.requests += c.requests();
    f.errors += c.errors();
    f.rounds += c.rounds();
    f.idle_clients += c.rounds() == 0 ? 1 : 0;
    f.latencies_ms.insert(f.latencies_ms.end(), c.latencies().begin(), c.latencies().end());
    for (const std::string& fault : c.faults()) {
      if (f.faults.size() < 10) f.faults.push_back(fault);
    }
  }
  return f;
}

}  // namespace realm_load
