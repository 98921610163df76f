// The local realm: the master, game and nation-war servers on loopback HTTP ports, serving a
// data folder with per-player state in memory.
//
// Every request is routed by its "method" parameter (the path is recorded, not routed on: the
// same method name means the same thing under "/api/", "/login/" or "/") to the handler table
// of the server it reached, for GET and POST alike. The answer is the reply envelope
//   {"status", "msg", "data"[, "user_status"][, "_client_cache_update"]
//    [, "all_config_version"][, "client_upgrade"]}
// with HTTP 200. A method the server has no handler for answers status "unknown_method"
// (kUnknownMethodStatus) and a msg naming the method and the server: a plain failure status
// for the client, neither success nor one of the statuses that end the application.
//
// Test hooks: a scripted reply replaces the handler's for a method (once or persistently), and
// the requests received are logged in arrival order (the newest ones, bounded: see
// realm/http/request_log.h). All of it is thread-safe: each server handles its requests on workers of
// its own.
//
// The servers bound what one connection may cost (realm/http/bounded_server.h): a body over
// http::kMaxRequestBody is refused with HTTP 413 and never logged nor handled, a request must
// arrive within a deadline, a connection holds a worker only once its request is all there (idle
// and slow clients hold none), and the listening backlog is sized for a few hundred clients at
// once.
//
// Handlers run one at a time under the realm's one lock, and nothing slow runs under it: a
// request applies whole or changes nothing (realm/rules/undo.h), and password hashing happens
// between two turns of the lock (realm/passwords.h). A failed request's line in the error
// output masks its token and password (http::without_secrets).
#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "realm/chat_server.h"
#include "realm/http/request_log.h"
#include "realm/types.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace realm {

inline constexpr std::string_view kUnknownMethodStatus = "unknown_method";
// The body of a broken scripted reply: an envelope cut off in the middle.
inline constexpr std::string_view kBrokenBody = R"({"status": "0", "msg": "", "data": {"us)";

// A reply a test puts in place of the handler's.
struct Script {
  enum class Kind {
    handler,      // the handler's own reply (with delay_ms: a slow server)
    status,       // the envelope with `status`, `msg` and an empty "data"
    http_error,   // HTTP `http_code` with an empty body
    empty_body,   // HTTP 200 with an empty body
    broken_body,  // HTTP 200 with kBrokenBody
    custom,       // HTTP 200 with `body` as the whole reply
    raw_body,     // HTTP 200 with `text` as the whole body (need not be JSON)
  };
  Kind kind = Kind::handler;
  std::string status;
  std::string msg;
  int http_code = 0;
  nlohmann::json body;
  std::string text;
  int delay_ms = 0;         // waited before answering (cut short by Realm::stop)
  bool persistent = false;  // false: used by one request, then gone
  // A one-time script with a parameter set is taken only by a request whose parameter
  // `only_param` is `only_value` (say, the download of one config table).
  std::string only_param;
  std::string only_value;

  static Script with_status(std::string status, std::string msg = {});
  static Script http_error(int code);
  static Script delay(int ms);
  static Script empty_body();
  static Script broken_body();
  static Script custom(nlohmann::json body);
  static Script raw_body(std::string text);

  Script& delayed(int ms) {
    delay_ms = ms;
    return *this;
  }
  Script& always() {
    persistent = true;
    return *this;
  }
  Script& only_for(std::string param, std::string value) {
    only_param = std::move(param);
    only_value = std::move(value);
    return *this;
  }
};

// The ports to listen on; 0 asks for an ephemeral port.
struct Ports {
  std::uint16_t master = 0;
  std::uint16_t game = 0;
  std::uint16_t nation = 0;
  std::uint16_t chat = 0;  // the chat server (TCP)
};

// start, stop, running, port and url belong to the thread that owns the realm; everything
// else may be called from any thread.
class Realm {
 public:
  // Loads the data folder (see data.h); an empty path means no players and no config tables.
  explicit Realm(const std::filesystem::path& data_dir = {});
  ~Realm();
  Realm(const Realm&) = delete;
  Realm& operator=(const Realm&) = delete;

  // Listens on 127.0.0.1 and returns once every server accepts connections. Throws
  // std::runtime_error (with nothing left listening) when a port cannot be bound, and
  // std::logic_error when already running. A stopped realm may start again.
  void start(Ports ports = {});
  // Closes every port, cutting short scripted delays; waits for the serving threads.
  void stop();
  bool running() const { return listeners_[0] != nullptr; }

  // The bound port and "http://127.0.0.1:PORT"; 0 and "" while stopped.
  int port(Server server) const;
  std::string url(Server server) const;

  // The chat server (TCP) and its bound port (0 while stopped).
  ChatServer& chat() { return *chat_; }
  int chat_port() const { return chat_->port(); }

  // Adds or replaces the handler of a method. An installed handler is handed a player for any
  // token, made on first use (the realm's own methods refuse a token it does not know:
  // realm/rules/tokens.h).
  void set_handler(Server server, std::string method, Handler handler);

  // Moves the realm's clock on by `seconds` (the day boundary of every daily counter).
  void advance_clock(double seconds);

  // Scripted replies. For each (server, method) the next request takes the oldest one-time
  // script it matches (see Script::only_for), else the persistent one (a new persistent script replaces the last), else the
  // handler. Scripts work for methods without a handler too.
  void script(Server server, std::string method, Script script);
  void clear_scripts();

  // The requests received, in arrival order: the newest ones the log holds.
  std::vector<Request> requests() const;
  void clear_requests();

  const ConfigTables& configs() const { return configs_; }

  // The master server's bounds on accounts made for fresh names (realm/rules/fresh_accounts.h);
  // a benchmark that makes thousands of players widens them.
  void bound_fresh_accounts(FreshAccountBounds bounds);

  // Seeds the one generator behind the realm's random choices (drops, draws, rob targets),
  // which serves them in request order; the default seed is fixed, so runs repeat.
  void seed(std::uint32_t value);

 private:
  struct Listener;
  struct ScriptQueue {
    std::deque<Script> once;
    std::optional<Script> persistent;
  };
  using ScriptKey = std::pair<Server, std::string>;

  // Answers a request whose body is read (within the servers' bound) and whose parameters are
  // decoded.
  void serve(Server server, const httplib::Request& in, std::string body, Params params,
             httplib::Response& out);
  std::optional<Script> take_script(Server server, const Request& request);

  ConfigTables configs_;  // read-only after construction: no lock

  mutable std::mutex mutex_;  // guards everything below
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::array<HandlerTable, kServerCount> handlers_;
  World world_;  // the players, the accounts, the game server's address
  std::map<ScriptKey, ScriptQueue> scripts_;
  std::set<ScriptKey> installed_;  // methods whose handler a test set
  http::RequestLog log_;

  std::array<std::unique_ptr<Listener>, kServerCount> listeners_;
  // The chat server: its own listener and thread beside the HTTP ones.
  std::unique_ptr<ChatServer> chat_;
};

}  // namespace realm
