// The realm as a hostile client meets it: requests through the request parser (httplib's query
// and form decoding, as the servers use it) to the handler tables of the three servers, over
// the shipped sample realm. Each input is a few requests, one a line:
//   <g|m|n> <query>[<TAB><form body>]
// for the game, master or nation server; a "method" of the form "#N" names the N-th method of
// that server's table (so every method is reached without a dictionary). The requests of one
// input run in order on a fresh copy of the sample players.
//
// Checks: no crash and no sanitizer report (a handler's exception is the realm's HTTP 500, not
// a fault); a refused or failed request leaves every player, account and shared part as it was;
// the reply envelope serialises; a request never leaves a player behind for a token the
// realm did not hold (only the master's "new_user" adds players), and the realm's own methods
// never hand such a token a player.
#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/rules/tokens.h"
#include "realm/rules/undo.h"

namespace {

struct Sample {
  realm::RealmData data;
  std::map<std::string, realm::Player, std::less<>> players;  // by token, as the realm holds them
  realm::HandlerTable tables[realm::kServerCount];
  std::vector<std::string> names[realm::kServerCount];
};

const Sample& sample() {
  static const Sample s = [] {
    Sample out;
    out.data = realm::load_data(RC_REALM_DATA_DIR);
    out.players = realm::players_by_token(out.data.players);
    out.tables[0] = realm::master_handlers();
    out.tables[1] = realm::game_handlers();
    out.tables[2] = realm::nation_handlers();
    for (std::size_t i = 0; i < realm::kServerCount; ++i)
      for (const auto& [name, handler] : out.tables[i]) out.names[i].push_back(name);
    return out;
  }();
  return s;
}

void answer(const Sample& s, realm::World& world, std::size_t server, std::string_view line) {
  const std::size_t tab = line.find('\t');
  const std::string query(line.substr(0, tab));
  const std::string body(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));

  realm::Request request;
  request.server = realm::kServers[server];
  request.verb = body.empty() ? "GET" : "POST";
  request.path = "/api/";
  httplib::Params params;
  httplib::detail::parse_query_text(query, params);
  if (!body.empty()) httplib::detail::parse_query_text(body, params);
  request.params = realm::Params(params.begin(), params.end());
  request.query = query;
  request.body = body;
  request.method = request.param("method");
  if (request.method.size() > 1 && request.method[0] == '#') {
    std::size_t n = 0;
    for (char c : request.method.substr(1)) n = (n * 10 + static_cast<std::size_t>(c - '0')) % 100000;
    const std::vector<std::string>& names = s.names[server];
    if (!names.empty()) request.method = names[n % names.size()];
  }
  request.configs = &s.data.configs;
  request.world = &world;

  const auto handler = s.tables[server].find(request.method);
  if (handler == s.tables[server].end()) return;  // the realm's "unknown_method" answer
  const std::string& token = request.param("user_token");
  const bool known = world.players.count(token) != 0;
  const std::size_t players = world.players.size();
  // What a refused or failed request must leave as it was (realm/rules/undo.h).
  auto kept = [&world] {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [t, player] : world.players) out["players"][t] = player.data;
    for (const auto& [name, account] : world.accounts) out["accounts"][name] = account.uids;
    out["guilds"] = world.guilds;
    out["nation_war"] = world.nation_war;
    out["world_boss"] = world.world_boss;
    return out;
  };
  const nlohmann::json before = kept();
  realm::Reply reply;
  try {
    reply = realm::answer_whole(handler->second, request, world, false);
  } catch (const std::exception&) {
    if (kept() != before) __builtin_trap();  // a failed request kept a change
    return;  // the realm's HTTP 500
  }
  if (reply.status != "0" && !reply.keeps_upkeep && kept() != before) __builtin_trap();  // a refusal kept a change
  nlohmann::json envelope = {{"status", reply.status}, {"msg", reply.msg}, {"data", reply.data}};
  if (!reply.user_status.is_null()) envelope["user_status"] = reply.user_status;
  if (!reply.client_cache_update.is_null()) envelope["_client_cache_update"] = reply.client_cache_update;
  (void)envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  const bool makesPlayers = request.server == realm::Server::master && request.method == "new_user";
  if (!known && world.players.count(token) != 0) __builtin_trap();  // a player for a stranger
  if (!makesPlayers && world.players.size() > players) __builtin_trap();
  if (!known && request.server != realm::Server::master && request.method != "ping" &&
      reply.status != realm::kUnknownTokenStatus)
    __builtin_trap();  // a realm method acted for a token the realm did not hold
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const Sample& s = sample();
  realm::World world;
  world.players = s.players;
  world.clock.fix(1798171200);  // noon of the sample's day
  realm::nation_war_fix_clock(world, 1000);

  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int lines = 0; lines < 16 && !input.empty(); ++lines) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.size() < 2 || line[1] != ' ') continue;
    const std::size_t server = line[0] == 'm' ? 0 : line[0] == 'n' ? 2 : 1;
    answer(s, world, server, line.substr(2));
  }
  return 0;
}
