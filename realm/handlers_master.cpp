// The master server (accounts, server list, config download): method name -> handler.
//
// The realm has one game server, id "1". An account is made by the platform road the first
// time its server list is asked for (no password), or by "register" (with one); its player on
// the game server is made by "new_user". Each player gets two names: a public id, a number
// counting up from World::next_uid (skipping any id the data folder already holds), which
// other players see; and a token, an opaque random secret that only its own client is given
// (as the server list's and "new_user"'s `uid`) and that every game request carries.
//
// Whose token a request may learn: the platform road ("get_user_server_list", "new_user"
// without a password) names its account by the platform kit's user id alone, so it serves
// accounts of that kit only. An account made by "register" hands out its player's token, or
// has its player made, only for its password: "login" and "register" answer with the server
// list, and "new_user" on such an account takes the password as "login" does (the manual road
// sends it in the body). A request naming another's password account without it learns
// nothing and changes nothing.
//
// Config versions: each table's version is a hash of its JSON text, so a table whose content
// changes gets a new version and one that stays the same keeps it.
#include <cstdint>

#include <fmt/format.h>

#include "realm/handlers.h"
#include "realm/request/names.h"

namespace realm {
namespace {

using nlohmann::json;

constexpr std::string_view kServerId = "1";
constexpr std::string_view kServerName = "本地服";

// 64-bit FNV-1a of the text.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string hex(std::uint64_t value) { return fmt::format("{:016x}", value); }

const json& config_versions(const Request& request) {
  World& world = *request.world;
  if (world.config_versions.is_null()) {
    world.config_versions = json::object();
    for (const auto& [name, table] : *request.configs) {
      world.config_versions[name] = hex(fnv1a(table.dump()));
    }
  }
  return world.config_versions;
}

// The version of the whole set: a hash over every name and version.
std::string all_config_version(const json& versions) {
  std::uint64_t hash = fnv1a("");
  for (const auto& [name, version] : versions.items()) {
    hash = fnv1a(name, hash);
    hash = fnv1a(version.get_ref<const std::string&>(), hash);
  }
  return hex(hash);
}

// The server records offered to an account: the realm's one game server, with the account's
// player there ("" while it has none).
json server_list(const World& world, const Account& account) {
  auto uid = account.uids.find(kServerId);
  json record = {{"server", kServerId},
                 {"server_name", kServerName},
                 {"domain", world.game_url},
                 {"status", "1"},
                 {"uid", uid == account.uids.end() ? std::string() : uid->second}};
  return json::array({std::move(record)});
}

json list_reply(const World& world, const Account& account) {
  return {{"server_list", server_list(world, account)},
          {"current_server", account.current_server.empty() ? std::string(kServerId)
                                                            : account.current_server}};
}

// A new player's state: level 1 of the faction, one starter card in the first position, the
// campaign open on the faction's first chapter.
json new_player(const Request& request, const std::string& uid, int role, const std::string& show_name) {
  const std::string card_id = fmt::format("1010-{}-a00000", uid);
  json card = {{"id", card_id},
               {"c_id", 1010},
               {"character_id", 1},
               {"name", "雷霆"},
               {"level", 1},
               {"exp", 0},
               {"pos", "0"},
               {"quality", 5},
               {"is_chosen", 0},
               {"strengthen_attrs", {{"atk", 0}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}}},
               {"attrs", {{"atk", 500}, {"hp", 2500}, {"pdef", 250}, {"mdef", 250}, {"speed", 101}}},
               {"s_1", {{"avail", 2}, {"lv", 1}}},
               {"s_2", {{"avail", 1}, {"lv", 1}}},
               {"cards_hist", json::array()},
               {"exp_hist", 0},
               {"money_hist", 0}};
  json equip_pos = json::object();
  for (int pos = 0; pos < 9; ++pos) equip_pos[std::to_string(pos)] = json::array({0, 0, 0, 0, 0, 0});
  json cards_open = {
      // Every assistant position locked: they open at their `assistant_lv` (realm/rules/player_level.h).
      {"assistant", {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}},
      {"alignment", {card_id, "0", "0", "-1", "-1", "-1", "-1", "-1", "-1"}},
      {"equip_pos", std::move(equip_pos)},
      {"equip_sort", json::object()},
      {"formation", {{"own", {{"1", card_id}}}, {"list", {1}}}},
      {"items", json::object()},
      {"open_position", {1, 2, 3}},
      {"leader_skill", json::object()},
      {"available_tree", json::object()},
      {"available_skill", json::object()},
      {"cards", {{card_id, std::move(card)}}},
      {"equip", json::object()},
      {"battle_card_num", {{"position_num", 3}, {"alternate_num", 0}}},
      {"commander_attrs", json::object()},
      {"combiner", json::object()},
      {"combiner_in_use", json::array()},
      {"leader_card_id", ""},
      {"battle_master_hist", json::array()},
      {"assis_active", json::array({false, false, false, false, false, false, false, false, false})},
  };
  json user_status = {{"uid", uid},
                      {"show_name", show_name},
                      {"role", role},
                      {"level", 1},
                      {"exp", 0},
                      {"exp_max", 100},
                      {"money", 1000},
                      {"coin", 0},
                      {"vip", 0},
                      {"vip_exp", 0},
                      {"honor_point", 0},
                      {"combat", 0},
                      {"head_icon", 1},
                      {"actived_head_icon", {1}},
                      {"guide", {{"1", 0}}},
                      {"action_point", 60},
                      {"action_point_max", 60},
                      {"action_point_rate", 360},
                      {"action_point_update_left", 0},
                      {"cmdr_energy", 30},
                      {"cmdr_energy_max", 30},
                      {"cmdr_energy_update_rate", 600},
                      {"cmdr_energy_update_left", 0},
                      {"card_max", 100},
                      {"equip_max", 120},
                      {"food", 0},
                      {"metal", 0},
                      {"crystal", 0},
                      {"star", 0},
                      {"dirt_gold", 0},
                      {"dirt_silver", 0}};
  Player made;
  made.data = {{"name", show_name},
               {"user_status", std::move(user_status)},
               {"cards_open", std::move(cards_open)},
               {"campaign", new_campaign(request, role)}};
  add_new_player_parts(request, made);  // missions, mail, town (new_player.cpp)
  return std::move(made.data);
}

Reply no_account() { return Reply::error("error_account", "账号不能为空"); }
Reply bad_login() { return Reply::error("error_login", "账号或密码错误"); }

// Whether the request may act for the account: any request for an account of the platform kit
// (no password), only one with the right password for an account made by "register".
bool may_act_for(const Request& request, const Account& account) {
  return account.passwd.empty() || check_password(account.passwd, request.param("passwd"));
}

// "get_user_server_list" (key get_server_list) {account}: the server records of a platform
// account, made here when seen for the first time. An account with a password is refused: its
// records come from "login".
Reply get_server_list(const Request& request, Player&) {
  const std::string& name = request.param("account");
  if (name.empty()) return no_account();
  World& world = *request.world;
  Account& account = world.accounts[name];
  if (!account.passwd.empty()) return bad_login();
  return Reply::ok(list_reply(world, account));
}

// "new_user" (key create_user) {account, server_name, role = "1", show_name = ""[, passwd]}:
// the account's player on that server, made when it has none; data {uid}, where `uid` is the
// player's token (the client sends it back as "user_token"). The token is an opaque random
// secret; the public id other players see is the record's `user_status.uid`. An account made
// by "register" needs its password here (refused without it, nothing made); a platform
// account is made when new.
Reply create_user(const Request& request, Player&) {
  const std::string& name = request.param("account");
  if (name.empty()) return no_account();
  if (request.param("server_name") != kServerId) {
    return Reply::error("error_server", "服务器不存在");
  }
  World& world = *request.world;
  const auto known = world.accounts.find(name);
  if (known != world.accounts.end() && !may_act_for(request, known->second)) return bad_login();
  // A password names an account made by "register": on a name never registered it makes none.
  if (known == world.accounts.end() && request.has("passwd")) return bad_login();
  // The name others see passes the rename rule; the login's own request leaves it empty.
  const std::string& show_name = request.param("show_name");
  if (!show_name.empty()) {
    if (auto refused = request_names::refusal(show_name)) return *refused;
  }
  Account& account = world.accounts[name];
  auto [it, made] = account.uids.try_emplace(std::string(kServerId));
  if (made) {
    std::string uid;
    do {
      uid = std::to_string(world.next_uid++);
    } while (world.by_uid(uid) != nullptr);
    const std::string& role_text = request.param("role");
    const int role = role_text == "2" ? 2 : 1;
    const std::string token = world.new_token();
    world.player(token).data = new_player(request, uid, role, show_name);
    it->second = token;
    account.current_server = kServerId;
  }
  return Reply::ok({{"uid", it->second}});
}

// "register" {account, passwd}: a new account with a password; data as the server list.
Reply register_user(const Request& request, Player&) {
  const std::string& name = request.param("account");
  if (name.empty()) return no_account();
  const std::string& passwd = request.param("passwd");
  if (passwd.empty()) return Reply::error("error_passwd", "密码不能为空");
  if (passwd.find('\0') != std::string::npos) return Reply::error("error_passwd_char", "密码含有非法字符");
  World& world = *request.world;
  if (world.accounts.count(name) != 0) return Reply::error("error_exists", "账号已存在");
  Account& account = world.accounts[name];
  account.passwd = hash_password(request.param("passwd"));
  account.current_server = kServerId;
  return Reply::ok(list_reply(world, account));
}

// "login" {account, passwd}: an account made by "register"; data as the server list.
Reply login_user(const Request& request, Player&) {
  const World& world = *request.world;
  auto it = world.accounts.find(request.param("account"));
  if (it == world.accounts.end() || !check_password(it->second.passwd, request.param("passwd"))) {
    return bad_login();
  }
  return Reply::ok(list_reply(world, it->second));
}

// "clear_user" {account, passwd}: forgets the account and its players, who leave their guilds
// and the chat. Only the account's
// owner may: the password must match (an account of the platform kit has none, so it cannot
// be cleared this way).
Reply clear_user(const Request& request, Player&) {
  World& world = *request.world;
  auto it = world.accounts.find(request.param("account"));
  if (it == world.accounts.end()) return Reply::error("error_account", "账号不存在");
  if (!check_password(it->second.passwd, request.param("passwd"))) return bad_login();
  for (const auto& [server, token] : it->second.uids) {
    auto player = world.players.find(token);
    if (player == world.players.end()) continue;
    // Gone everywhere: out of its guild, and its chat connection closed.
    leave_guild(world, player->second);
    const json& status = player->second.data.value("user_status", json::object());
    const json& uid = status.is_object() ? status.value("uid", json()) : json();
    if (uid.is_string() && world.player_removed) world.player_removed(uid.get<std::string>());
    world.players.erase(player);
  }
  world.accounts.erase(it);
  return Reply::ok();
}

// "loading_for_test": the version of every config table and of the whole set.
Reply loading_for_test(const Request& request, Player&) {
  const json& versions = config_versions(request);
  Reply reply = Reply::ok({{"game_config_version", versions},
                           {"all_config_version", all_config_version(versions)}});
  reply.all_config_version = reply.data["all_config_version"].get<std::string>();
  return reply;
}

// "all_config" {config_name}: {name: table} for that table, or every table without a name.
Reply all_config(const Request& request, Player&) {
  const ConfigTables& configs = *request.configs;
  const std::string& name = request.param("config_name");
  if (name.empty()) {
    json all = json::object();
    for (const auto& [table_name, table] : configs) all[table_name] = table;
    return Reply::ok(std::move(all));
  }
  auto it = configs.find(name);
  if (it == configs.end()) return Reply::error("error_config", "配置不存在: " + name);
  return Reply::ok({{name, it->second}});
}

}  // namespace

HandlerTable master_handlers() {
  return {
      {"ping", ping},
      {"get_user_server_list", get_server_list},
      {"new_user", create_user},
      {"register", register_user},
      {"login", login_user},
      {"clear_user", clear_user},
      {"loading_for_test", loading_for_test},
      {"all_config", all_config},
  };
}

}  // namespace realm
