/*
 * Runs the master, game and nation HTTP servers on the loopback address, with a chat server beside
 * them, over one shared world of players. Requests on any path end in serve(), which logs them,
 * looks for a waiting script and otherwise runs the handler registered for that server and
 * "method" parameter, writing the outcome as a JSON envelope. mutex_ guards the world, handlers,
 * scripts and log: it is held while a handler runs and let go during a scripted delay. start()
 * binds the servers before the chat, and stop() undoes both. World lookups by public id use an
 * index that is brought up to date when asked.
 */
#include "realm/realm.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>
#include <openssl/rand.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/http/bounded_server.h"
#include "realm/record/numbers.h"
#include "realm/rules/combat.h"
#include "realm/rules/tokens.h"

namespace realm {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kJson = "application/json";

// Handlers, listeners and the wanted ports are arrays addressed by this number, so the enumerators
// have to stay in the order master, game, nation that those arrays are filled in.
std::size_t index(Server server) { return static_cast<std::size_t>(server); }

// httplib's default also sets SO_REUSEPORT, which would let a second realm share a fixed port
// with the first and take half its requests. SO_REUSEADDR alone still allows a quick restart.
void bind_options(int sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

// Moves the members out, so the reply is spent afterwards. The optional members are left out of
// the envelope when null or empty, while status, msg and data are written each time.
std::string envelope_text(Reply& reply) {
  nlohmann::json envelope = nlohmann::json::object();
  envelope["status"] = std::move(reply.status);
  envelope["msg"] = std::move(reply.msg);
  envelope["data"] = std::move(reply.data);
  if (!reply.user_status.is_null()) envelope["user_status"] = std::move(reply.user_status);
  if (!reply.client_cache_update.is_null()) {
    envelope["_client_cache_update"] = std::move(reply.client_cache_update);
  }
  if (!reply.all_config_version.empty()) {
    envelope["all_config_version"] = std::move(reply.all_config_version);
  }
  if (!reply.client_upgrade.is_null()) envelope["client_upgrade"] = std::move(reply.client_upgrade);
  // The replace handler turns invalid UTF-8 into U+FFFD; with the default one, dump() would throw
  // on such text and the request would end as a 500.
  return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void write_scripted(Script& script, httplib::Response& out) {
  switch (script.kind) {
    case Script::Kind::status: {
      Reply reply = Reply::error(std::move(script.status), std::move(script.msg));
      out.set_content(envelope_text(reply), kJson);
      break;
    }
    case Script::Kind::http_error:
      out.status = script.http_code;
      break;
    case Script::Kind::empty_body:
      out.set_content("", kJson);
      break;
    case Script::Kind::broken_body:
      out.set_content(kBrokenBody.data(), kBrokenBody.size(), kJson);
      break;
    case Script::Kind::custom:
      out.set_content(script.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                      kJson);
      break;
    case Script::Kind::raw_body:
      out.set_content(script.text, kJson);
      break;
    // serve() sends this kind on to the real handler and does not come here with it.
    case Script::Kind::handler:
      break;
  }
}

std::string text_at(const nlohmann::json& object, const char* key) {
  const auto at = object.find(key);
  return at != object.end() && at->is_string() ? at->get<std::string>() : std::string();
}

// The id of the player's guild ("guild" {id} of the record), "" outside one.
std::string guild_id(const Player& player) {
  const auto guild = player.data.find("guild");
  return guild != player.data.end() && guild->is_object() ? text_at(*guild, "id") : std::string();
}

// What receivers of a player's chat lines show beside its id and name (the chat rows' level
// and portrait, the player card's combat and VIP level), read from its user_status: whole
// numbers, a portrait key as a number or a text, nothing for a field it lacks.
nlohmann::json chat_shown(const nlohmann::json& status) {
  // The status has to be an object, since value() throws on anything else; the caller in the
  // constructor checks that first.
  nlohmann::json shown = nlohmann::json::object();
  const std::pair<const char*, const char*> numbers[] = {{"lv", "level"}, {"combat", "combat"}, {"vip", "vip"}};
  for (const auto& [field, source] : numbers) {
    if (auto n = record_numbers::whole_if(status.value(source, nlohmann::json()))) shown[field] = *n;
  }
  const auto head = status.find("head_icon");
  if (head != status.end()) {
    if (head->is_string() && head->get_ref<const std::string&>().size() <= 16) {
      shown["head_icon"] = *head;
    } else if (auto n = record_numbers::whole_if(*head)) {
      shown["head_icon"] = *n;
    }
  }
  return shown;
}

// What a refused body is answered: the status and a line saying why.
void refuse(httplib::Response& out, int status, const char* why) {
  out.status = status;
  out.set_content(why, "text/plain");
}

}  // namespace

std::string_view server_name(Server server) {
  switch (server) {
    case Server::master: return "master";
    case Server::game: return "game";
    case Server::nation: return "nation";
  }
  return "";
}

// The shared static string lets an absent parameter be returned by reference, so callers can't
// tell it from one sent empty. For a present one the reference lives as long as the request's
// params.
const std::string& Request::param(std::string_view name) const {
  static const std::string empty;
  auto it = params.find(name);
  return it == params.end() ? empty : it->second;
}

Reply Reply::ok(nlohmann::json data) {
  Reply reply;
  reply.data = std::move(data);
  return reply;
}

Reply Reply::error(std::string status, std::string msg) {
  Reply reply;
  reply.status = std::move(status);
  reply.msg = std::move(msg);
  return reply;
}

Script Script::with_status(std::string status, std::string msg) {
  Script script;
  script.kind = Kind::status;
  script.status = std::move(status);
  script.msg = std::move(msg);
  return script;
}

Script Script::http_error(int code) {
  Script script;
  script.kind = Kind::http_error;
  script.http_code = code;
  return script;
}

Script Script::delay(int ms) { return Script{}.delayed(ms); }

Script Script::empty_body() {
  Script script;
  script.kind = Kind::empty_body;
  return script;
}

Script Script::broken_body() {
  Script script;
  script.kind = Kind::broken_body;
  return script;
}

Script Script::raw_body(std::string text) {
  Script script;
  script.kind = Kind::raw_body;
  script.text = std::move(text);
  return script;
}

Script Script::custom(nlohmann::json body) {
  Script script;
  script.kind = Kind::custom;
  script.body = std::move(body);
  return script;
}

// The thread runs on a reference to http, so it has to be joined before the listener is destroyed,
// as stop() does.
struct Realm::Listener {
  http::BoundedServer http;
  std::thread thread;
  int port = 0;
};

Realm::Realm(const std::filesystem::path& data_dir)
    : handlers_{master_handlers(), game_handlers(), nation_handlers()} {
  // A hello names its player by token; the chat knows the player by its public id, name and
  // guild (the "guild" of the player record), and serve() tells it when the guild changes.
  auto player_of = [this](const std::string& token) -> std::optional<ChatPlayer> {
    // Reads world_ under the lock serve() holds while a handler changes it. The answer is built
    // from copies, so nothing in it points into the world once the lock is gone.
    std::lock_guard lock(mutex_);
    auto it = world_.players.find(token);
    if (it == world_.players.end()) return std::nullopt;
    const nlohmann::json& data = it->second.data;
    const auto status = data.find("user_status");
    if (status == data.end() || !status->is_object()) return std::nullopt;
    const auto uid = status->find("uid");
    if (uid == status->end() || !uid->is_string()) return std::nullopt;
    std::string name = text_at(*status, "show_name");
    if (name.empty()) name = text_at(data, "name");
    return ChatPlayer{uid->get<std::string>(), std::move(name), guild_id(it->second), chat_shown(*status)};
  };
  // The chat has to exist before player_removed can be called, because that callback dereferences
  // chat_.
  chat_ = std::make_unique<ChatServer>(std::move(player_of));
  world_.player_removed = [this](const std::string& uid) { chat_->forget(uid); };
  if (!data_dir.empty()) {
    RealmData data = load_data(data_dir);
    world_.players = players_by_token(std::move(data.players));
    configs_ = std::move(data.configs);
    // A sample player that names its platform account can be logged in as a returning player.
    for (const auto& [token, player] : world_.players) {
      const auto account = player.data.find("account");
      if (account == player.data.end() || !account->is_string()) continue;
      Account& entry = world_.accounts[account->get<std::string>()];
      // Enters the player on server "1" of its account. If two players name the same account, the
      // one visited later takes the entry.
      entry.uids["1"] = token;
      entry.current_server = "1";
    }
  }
}

// A std::thread destroyed while still joinable ends the process, so the listeners are stopped and
// joined first.
Realm::~Realm() { stop(); }

// Either everything is up when this returns, or it throws after stop() has taken down what had
// been started. A wanted port of 0 asks the system for a free one; port() and url() then tell
// which.
void Realm::start(Ports ports) {
  if (running()) throw std::logic_error("realm: already running");
  {
    std::lock_guard lock(mutex_);
    // An earlier stop() leaves the flag set, and with it set scripted delays would end at once
    // after a restart.
    stopping_ = false;
  }
  const std::array<std::uint16_t, kServerCount> wanted{ports.master, ports.game, ports.nation};
  for (Server server : kServers) {
    auto listener = std::make_unique<Listener>();
    http::BoundedServer& http = listener->http;
    // Has to come before the bind below, since the options are applied to the socket as it is
    // created.
    http.set_socket_options(bind_options);
    // A GET's parameters are its query's; a POST's body is read here, within the server's
    // bound, and a form-encoded one adds its parameters after the query's.
    http.Get(".*", [this, server](const httplib::Request& in, httplib::Response& out) {
      serve(server, in, std::string(), Params(in.params.begin(), in.params.end()), out);
    });
    http.Post(".*", [this, server](const httplib::Request& in, httplib::Response& out,
                                   const httplib::ContentReader& reader) {
      http::Body body = http::read_body(in, out, reader);
      if (body.outcome == http::Body::Outcome::too_large) {
        return refuse(out, 413, "the body is over the server's limit");
      }
      if (body.outcome == http::Body::Outcome::broken) return refuse(out, 400, "the body could not be read");
      httplib::Params params = in.params;
      // rfind with position 0 is a prefix test, so a header such as
      // "application/x-www-form-urlencoded; charset=UTF-8" matches too.
      if (in.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
        httplib::detail::parse_query_text(body.text, params);
      }
      serve(server, in, std::move(body.text), Params(params.begin(), params.end()), out);
    });
    http.set_exception_handler([server](const httplib::Request& in, httplib::Response& out,
                                        std::exception_ptr error) {
      std::string what = "unknown error";
      try {
        // Rethrowing is the way to get at the message behind an exception_ptr; something not
        // derived from std::exception keeps the text "unknown error".
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      std::fprintf(stderr, "realm: %s server, %s: %s\n", server_name(server).data(),
                   in.target.c_str(), what.c_str());
      out.status = 500;
      out.set_content(what, "text/plain");
    });

    const int want = wanted[index(server)];
    const int port = want == 0 ? http.bind_to_any_port(kHost)
                               : (http.bind_to_port(kHost, want) ? want : -1);
    if (port < 0) {
      // Takes down the servers started in earlier rounds. The current listener is not stored yet
      // and has no thread, so it goes away as the exception unwinds.
      stop();
      throw std::runtime_error(fmt::format("realm: cannot listen for the {} server on {}:{}",
                                           server_name(server), kHost, want));
    }
    http.widen_backlog();
    listener->port = port;
    // The captured reference stays good after the unique_ptr is moved into listeners_, because the
    // Listener itself stays at its place on the heap.
    listener->thread = std::thread([&http] { http.listen_after_bind(); });
    // stop() before the loop runs would be lost, so wait for it.
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    listeners_[index(server)] = std::move(listener);
  }
  try {
    chat_->start(ports.chat);
  } catch (...) {
    stop();
    throw;
  }
  std::lock_guard lock(mutex_);
  // Set after the loop, as a game port of 0 becomes a real number only once bound.
  world_.game_url = url(Server::game);
}

// The flag and the notify wake requests sleeping in a scripted delay, which would otherwise hold
// up the joins. The lock is dropped before joining, because a request still in progress needs it
// to finish. All servers are told to stop before the first join, and emptied slots make a repeated
// call skip them.
void Realm::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_cv_.notify_all();
  for (auto& listener : listeners_) {
    if (listener) listener->http.stop();
  }
  for (auto& listener : listeners_) {
    if (!listener) continue;
    listener->thread.join();
    listener.reset();
  }
  if (chat_) chat_->stop();
}

// Gives 0 for a server that is not listening, which url() turns into an empty string.
int Realm::port(Server server) const {
  const auto& listener = listeners_[index(server)];
  return listener ? listener->port : 0;
}

std::string Realm::url(Server server) const {
  const int bound = port(server);
  return bound ? fmt::format("http://{}:{}", kHost, bound) : std::string();
}

void Realm::set_handler(Server server, std::string method, Handler handler) {
  std::lock_guard lock(mutex_);
  // Copies the name before the next line moves it away. The mark is what later tells serve() that
  // this handler was installed here and did not come from the built-in tables.
  installed_.insert(ScriptKey{server, method});
  handlers_[index(server)].insert_or_assign(std::move(method), std::move(handler));
}

void Realm::advance_clock(double seconds) {
  std::lock_guard lock(mutex_);
  // The qualifier is needed: unqualified, the name would find this member function instead of the
  // free one.
  realm::advance_clock(world_, seconds);
}

// One-time scripts queue up in order, while a persistent one replaces the persistent script set
// before it for the same server and method.
void Realm::script(Server server, std::string method, Script script) {
  std::lock_guard lock(mutex_);
  ScriptQueue& queue = scripts_[ScriptKey{server, std::move(method)}];
  if (script.persistent) {
    queue.persistent = std::move(script);
  } else {
    queue.once.push_back(std::move(script));
  }
}

void Realm::clear_scripts() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

// Hands out a copy made under the lock, so the caller can read it while new requests are being
// logged.
std::vector<Request> Realm::requests() const {
  std::lock_guard lock(mutex_);
  return log_.entries();
}

void Realm::clear_requests() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

// The caller holds mutex_. The first one-time script whose parameter condition fits is removed and
// returned; those passed over keep their place. With A waiting for uid=1 and then an unconditional
// B, a request with uid=2 takes B and leaves A. When none fits, a copy of the persistent script is
// returned, if there is one.
std::optional<Script> Realm::take_script(Server server, const Request& request) {
  if (scripts_.empty()) return std::nullopt;
  auto it = scripts_.find(ScriptKey{server, request.method});
  if (it == scripts_.end()) return std::nullopt;
  ScriptQueue& queue = it->second;
  for (auto s = queue.once.begin(); s != queue.once.end(); ++s) {
    if (!s->only_param.empty() && request.param(s->only_param) != s->only_value) continue;
    Script script = std::move(*s);
    // The erase invalidates the loop's iterator, so the script is moved out beforehand and the
    // function returns right after.
    queue.once.erase(s);
    return script;
  }
  return queue.persistent;
}

// Finds or creates the player. A new one has no public id yet, so its token waits in unindexed_,
// and counting it in accounted_ keeps by_uid() from taking the larger map for an outside change.
Player& World::player(const std::string& token) {
  auto [it, inserted] = players.try_emplace(token);
  if (inserted) {
    it->second.token = token;
    unindexed_.push_back(token);
    ++accounted_;
  }
  return it->second;
}

namespace {

// Points into the player's own data and is good until that changes; null when the id is missing,
// empty or not a string.
const std::string* public_id(const Player& player) {
  const auto status = player.data.find("user_status");
  if (status == player.data.end() || !status->is_object()) return nullptr;
  const auto id = status->find("uid");
  if (id == status->end() || !id->is_string() || id->get_ref<const std::string&>().empty()) return nullptr;
  return &id->get_ref<const std::string&>();
}

}  // namespace

void World::index_players() {
  uid_index_.clear();
  unindexed_.clear();
  for (const auto& [token, player] : players) {
    if (const std::string* id = public_id(player)) {
      // If two players carry the same public id, the one met first in the map's order keeps the
      // entry.
      uid_index_.try_emplace(*id, token);
    } else {
      unindexed_.push_back(token);
    }
  }
  accounted_ = players.size();
}

// Moves waiting players into the index once their id is set. Tokens of players since removed are
// dropped, and those still without an id go on waiting.
void World::index_pending() {
  std::erase_if(unindexed_, [this](const std::string& token) {
    const auto it = players.find(token);
    if (it == players.end()) return true;
    const std::string* id = public_id(it->second);
    if (!id) return false;
    uid_index_.try_emplace(*id, token);
    return true;
  });
}

// The first attempt takes the cheap way, looking just at waiting players, unless the map's size
// differs from accounted_. If 3 players were counted and one was erased directly from the map, 2
// against 3 forces a full rebuild. An entry that turns out stale leads to a second attempt, which
// rebuilds in any case.
Player* World::by_uid(std::string_view uid) {
  if (uid.empty()) return nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt > 0 || players.size() != accounted_) {
      index_players();
    } else {
      index_pending();
    }
    const auto at = uid_index_.find(uid);
    if (at == uid_index_.end()) return nullptr;
    const auto it = players.find(at->second);
    if (it != players.end()) {
      const std::string* id = public_id(it->second);
      // The entry was made earlier, and the player's id may have changed since, so the id is
      // compared again before the player is handed out.
      if (id && *id == uid) return &it->second;
    }
    // The indexed player is gone or another took its place: index every player anew.
  }
  return nullptr;
}

std::string World::new_token() {
  for (;;) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("realm: no random bytes");
    std::string token;
    // Two digits for each byte, with a leading zero where needed: 10 becomes "0a", so 16 bytes
    // give 32 characters.
    for (unsigned char b : bytes) token += fmt::format("{:02x}", b);
    // Checked against the present players but not reserved; the token counts as taken once a
    // player is stored under it.
    if (players.count(token) == 0) return token;
  }
}

void Realm::seed(std::uint32_t value) {
  std::lock_guard lock(mutex_);
  // Affects what is drawn from world_.rng. Tokens come from RAND_bytes and stay unpredictable
  // under a fixed seed.
  world_.rng.seed(value);
}

// Runs on the HTTP server's threads, so several calls may be under way at once. mutex_ is taken
// twice, first for the log and script, then for the handler, and other requests may change the
// world in between.
void Realm::serve(Server server, const httplib::Request& in, std::string body, Params params,
                  httplib::Response& out) {
  Request request;
  request.server = server;
  request.verb = in.method;
  request.path = in.path;
  request.params = std::move(params);
  // Keeps the query as it was sent, still encoded: the target "/x?a=1" gives "a=1".
  if (auto mark = in.target.find('?'); mark != std::string::npos) {
    request.query = in.target.substr(mark + 1);
  }
  request.body = std::move(body);
  request.method = request.param("method");
  request.configs = &configs_;
  request.world = &world_;

  std::optional<Script> script;
  {
    std::unique_lock lock(mutex_);
    // Logged ahead of the script lookup, so requests() also shows those answered by a script.
    log_.add(request);
    script = take_script(server, request);
    if (script && script->delay_ms > 0) {
      // Waiting releases the lock, so other requests go on meanwhile. The predicate covers
      // spurious wakeups and ends the wait at once when stop() has set the flag, even before the
      // wait began.
      stop_cv_.wait_for(lock, std::chrono::milliseconds(script->delay_ms),
                        [this] { return stopping_; });
    }
  }
  // A script of kind handler may have added its delay and now falls through to the real handler.
  // Others are written without the lock, since the script is this call's own copy.
  if (script && script->kind != Script::Kind::handler) {
    write_scripted(*script, out);
    return;
  }

  Reply reply;
  {
    std::lock_guard lock(mutex_);
    const HandlerTable& table = handlers_[index(server)];
    if (auto it = table.find(request.method); it != table.end()) {
      // The chat relays guild lines by the guild it was told at the hello and since: a
      // handler that moves its player to another guild (or out of one) is told on to it.
      const std::string& token = request.param("user_token");
      const auto player = world_.players.find(token);
      // Taken as a copy before the handler runs, because the handler may change or remove the
      // player this is read from.
      const std::string guild_before = player == world_.players.end() ? std::string() : guild_id(player->second);
      reply = answer_for_token(it->second, request, world_,
                               installed_.count(ScriptKey{server, request.method}) != 0);
      // Looked up anew, as the handler may have created or removed the player under this token.
      if (const auto now = world_.players.find(token); now != world_.players.end()) {
        // The combat value follows what the request changed (a refusal changed nothing).
        if (reply.status == "0") refresh_combat(now->second, reply);
        std::string guild_after = guild_id(now->second);
        const auto status = now->second.data.find("user_status");
        // The chat hears of a change, including a move to "" on leaving a guild; an unchanged
        // guild causes no call.
        if (guild_after != guild_before && status != now->second.data.end() && status->is_object()) {
          const std::string uid = text_at(*status, "uid");
          if (!uid.empty()) chat_->set_guild(uid, std::move(guild_after));
        }
      }
    } else {
      // An unknown method is answered inside the envelope with its own status, not as an HTTP
      // error.
      reply = Reply::error(std::string(kUnknownMethodStatus),
                           fmt::format("unknown method \"{}\" on the {} server", request.method,
                                       server_name(server)));
    }
  }
  // The reply belongs to this call alone, so turning it into text needs no lock and does not hold
  // up other requests.
  out.set_content(envelope_text(reply), kJson);
}

}  // namespace realm
