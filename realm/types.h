// The vocabulary of the local realm: which server a request reached, the request as a handler
// sees it, the reply a handler gives, and the per-player state it works on.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "realm/passwords.h"
#include "realm/rules/clock.h"

namespace realm {

// The HTTP servers of the realm. The chat server speaks TCP, not HTTP, and is not one of these;
// it will get a listener of its own in Realm.
enum class Server { master, game, nation };
inline constexpr std::size_t kServerCount = 3;
inline constexpr std::array<Server, kServerCount> kServers{Server::master, Server::game,
                                                           Server::nation};

// "master", "game" or "nation".
std::string_view server_name(Server server);

// Decoded parameters by name; a name sent twice keeps both values in arrival order.
using Params = std::multimap<std::string, std::string, std::less<>>;
// Config tables by name (the file name without ".config"), each one JSON object.
using ConfigTables = std::map<std::string, nlohmann::json, std::less<>>;

struct World;

struct Request {
  Server server = Server::game;
  std::string verb;    // "GET" or "POST"
  std::string path;    // the URL path, e.g. "/api/"
  std::string method;  // the "method" parameter, "" when absent
  Params params;       // from the query string, then from a form-encoded body
  std::string query;   // the query string as sent (still percent-encoded)
  std::string body;    // the body as sent
  // The realm's config tables; valid while the realm that served the request lives.
  const ConfigTables* configs = nullptr;
  // The realm-wide state (accounts, every player); valid while the realm that served the
  // request lives, and only inside the handler (handlers run one at a time).
  World* world = nullptr;

  // The first value of a parameter, or "" when it is absent.
  const std::string& param(std::string_view name) const;
  bool has(std::string_view name) const { return params.find(name) != params.end(); }
};

// One reply, written as the envelope {"status", "msg", "data"[, "user_status"]
// [, "_client_cache_update"][, "all_config_version"][, "client_upgrade"]}.
struct Reply {
  std::string status = "0";
  std::string msg;
  nlohmann::json data = nlohmann::json::object();
  nlohmann::json user_status;          // null: left out of the envelope
  nlohmann::json client_cache_update;  // null: left out; sent as "_client_cache_update"
  std::string all_config_version;      // "": left out; the version of the whole config set
  nlohmann::json client_upgrade;       // null: left out; {"msg", "url"} asks for an update

  static Reply ok(nlohmann::json data = nlohmann::json::object());
  static Reply error(std::string status, std::string msg);
};

// A player's state, kept in memory for the realm's lifetime and keyed by "user_token". The
// token is the player's secret: other players see only the public id (`user_status.uid`).
struct Player {
  std::string token;
  // The sample player's record from the data folder, or {} for a token the realm did not know.
  nlohmann::json data = nlohmann::json::object();
};

// A master-server account: the salted hash of its password (empty for an account of the
// platform login kit), its player on each game server, and the server it played on last.
struct Account {
  PasswordHash passwd;
  std::map<std::string, std::string, std::less<>> uids;  // server id -> player token
  std::string current_server;
};

// What every server of one realm shares: the players by token, the master server's accounts,
// and where the game server listens.
struct World {
  std::map<std::string, Player, std::less<>> players;    // by "user_token"
  std::map<std::string, Account, std::less<>> accounts;  // by account name
  std::string game_url;  // "http://127.0.0.1:PORT" of the game server while running
  std::uint64_t next_uid = 20001;  // the next player id create_user gives
  // The version of each config table, computed on first use (the tables never change).
  nlohmann::json config_versions;
  // The realm's draws (item boxes, shop slots): seeded, so a test sees the same draws each run.
  std::mt19937 rng{20261228u};
  // The world boss every player fights (handlers_activity.cpp): drawn on first use.
  nlohmann::json world_boss;
  // The nation war's cities, players and battles (handlers_nation.cpp): made on first use.
  nlohmann::json nation_war;
  // The guilds of the server (handlers_guild.cpp): the sample guilds, made on first use.
  nlohmann::json guilds;
  // The realm's clock, which the daily counters read their day from (realm/rules/clock.h).
  RealmClock clock;
  // Told the public id of a player the realm forgets (clear_user), while the handler runs: the
  // realm closes its chat connections. May be empty (handler tests).
  std::function<void(const std::string& uid)> player_removed;

  // The player of a token, made (empty) on first use.
  Player& player(const std::string& token);
  // The player whose public id (`user_status.uid`) is `uid`, or nullptr; through an index of
  // the public ids, not a walk of every player. A public id once given never changes; the
  // index takes in the players made by player() since the last look-up (and those still
  // without an id), and is made anew when `players` has changed behind it (a player erased,
  // the table replaced).
  Player* by_uid(std::string_view uid);
  // A fresh opaque token: 128 random bits from the system's entropy source as hex, never a
  // token already given. Tokens are secrets, so they do not come from the seeded draws.
  std::string new_token();

 private:
  void index_players();
  void index_pending();
  std::map<std::string, std::string, std::less<>> uid_index_;  // public id -> token
  std::vector<std::string> unindexed_;  // tokens of players made since, or without an id yet
  std::size_t accounted_ = 0;           // the players the index and `unindexed_` account for
};

// Handlers run one at a time (the realm serialises them), so they may change the player freely.
using Handler = std::function<Reply(const Request&, Player&)>;
using HandlerTable = std::map<std::string, Handler, std::less<>>;

}  // namespace realm
