// The game server's guild methods over the server's guilds (World::guilds, the twelve sample
// guilds made on first use, one of them full) and the player's own "guild" part ({id} of the
// joined guild; the chat server sends "gonghui" lines to the players of the sender's guild by
// it):
//  - "guild.all" {page[, seed]}: pages of 9 guilds in an order fixed by the seed; page 0 draws a
//    new seed from the realm's generator when none is given, a later page needs the seed of its
//    first page. data {guild_list, seed}.
//  - "guild.one" {guild_id}: joins that guild (refused when it is full, unknown, or the player is
//    in another guild; the player's own guild is answered as it is); {ass_id}: finds a guild by
//    its id or its exact name (no guild in the reply when none matches). data {guild}.
//  - "guild.create" {icon, name}: founds a guild with the player as its first member; an empty
//    name, one the name rule refuses (realm/request/names.h), one over 20 characters or one
//    already taken is refused, and so is a player already in
//    a guild; an icon that is no `role_head_icon` row becomes 1. data {guild}.
//  - "guild.quit": leaves the joined guild (refused outside a guild); a guild left with nobody
//    is removed.
// A guild row as replies give it: {id, name, icon, player_count, player_max}; the members' uids
// stay on the server.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/request/names.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using shop_state::config;
using shop_state::field;
using shop_state::number;
using shop_state::text;

constexpr int kPageRows = 9;
constexpr std::size_t kMaxNameLength = 20;  // code points
constexpr int kNewGuildMax = 30;

struct SampleGuild {
  const char* id;
  const char* name;
  int icon;
  int count;
  int max;
};
constexpr SampleGuild kSampleGuilds[] = {
    {"1001", "钢铁兄弟会", 1, 18, 30}, {"1002", "雷霆战队", 2, 30, 30},   {"1003", "星际远征军", 3, 12, 30},
    {"1004", "机甲联盟", 4, 25, 40},   {"1005", "暗影之刃", 5, 7, 30},    {"1006", "烈焰军团", 1, 16, 30},
    {"1007", "苍穹守卫", 2, 3, 20},    {"1008", "疾风骑士团", 3, 21, 30}, {"1009", "铁壁要塞", 4, 9, 30},
    {"1010", "银河舰队", 5, 28, 40},   {"1011", "黎明之光", 1, 1, 20},    {"1012", "战神殿", 2, 14, 30},
};

json& guilds_of(World& world) {
  if (!world.guilds.is_array()) {
    world.guilds = json::array();
    for (const SampleGuild& g : kSampleGuilds) {
      world.guilds.push_back({{"id", g.id}, {"name", g.name}, {"icon", g.icon}, {"player_count", g.count},
                              {"player_max", g.max}, {"members", json::array()}});
    }
  }
  return world.guilds;
}

json row_of(const json& guild) {
  return {{"id", guild["id"]}, {"name", guild["name"]}, {"icon", guild["icon"]},
          {"player_count", guild["player_count"]}, {"player_max", guild["player_max"]}};
}

json* guild_by_id(World& world, const std::string& id) {
  for (json& g : guilds_of(world)) {
    if (text(g["id"]) == id) return &g;
  }
  return nullptr;
}

std::string uid_of(const Player& player) { return text(field(field(player.data, "user_status"), "uid")); }

// The id of the player's guild, "" outside one.
std::string joined_id(const Player& player) { return text(field(field(player.data, "guild"), "id")); }

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

void add_member(json& guild, Player& player) {
  guild["members"].push_back(uid_of(player));
  guild["player_count"] = static_cast<long long>(number(guild["player_count"])) + 1;
  player.data["guild"] = {{"id", text(guild["id"])}};
}

// "guild.all" {page[, seed]}.
Reply all(const Request& request, Player&) {
  request_params::Numbers n(request);
  const std::optional<long long> page = n.whole("page", 0, 1000);
  std::optional<long long> seed = n.whole_or("seed", 0, UINT32_MAX, -1);
  if (auto refused = n.refusal()) return *refused;
  if (*seed < 0) seed.reset();
  if (!seed) {
    if (*page > 0) return Reply::error("error_guild_seed", "请重新打开公会列表");
    seed = static_cast<long long>(request.world->rng() % 1000000000u);
  }
  json& guilds = guilds_of(*request.world);
  // The order of the seed: a Fisher-Yates walk of its own generator, the same on every page.
  std::vector<std::size_t> order(guilds.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937 draw(static_cast<std::uint32_t>(*seed));
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[draw() % i]);
  json list = json::array();
  const std::size_t from = static_cast<std::size_t>(std::min<long long>(*page * kPageRows, static_cast<long long>(order.size())));
  for (std::size_t i = from; i < order.size() && i < from + kPageRows; ++i) list.push_back(row_of(guilds[order[i]]));
  return Reply::ok({{"guild_list", list}, {"seed", *seed}});
}

// "guild.one" {guild_id} joins; {ass_id} searches.
Reply one(const Request& request, Player& player) {
  World& world = *request.world;
  if (request.has("guild_id")) {
    request_params::Numbers n(request);
    const std::string id = request_params::key_text(n.whole("guild_id", 1, 999999999999LL));
    if (auto refused = n.refusal()) return *refused;
    json* guild = guild_by_id(world, id);
    if (!guild) return Reply::error("error_guild_none", "公会不存在");
    const std::string mine = joined_id(player);
    if (mine == text((*guild)["id"])) return Reply::ok({{"guild", row_of(*guild)}});
    if (!mine.empty()) return Reply::error("error_guild_joined", "你已经加入了其他公会");
    if (number((*guild)["player_count"]) >= number((*guild)["player_max"])) {
      return Reply::error("error_guild_full", "公会人数已达上限");
    }
    add_member(*guild, player);
    return Reply::ok({{"guild", row_of(*guild)}});
  }
  const std::string wanted = trimmed(request.param("ass_id"));
  if (wanted.empty()) return Reply::error("error_guild_search", "请输入公会名称或ID");
  for (json& g : guilds_of(world)) {
    if (text(g["id"]) == wanted || text(g["name"]) == wanted) return Reply::ok({{"guild", row_of(g)}});
  }
  return Reply::ok();
}

// "guild.create" {icon, name}.
Reply create(const Request& request, Player& player) {
  World& world = *request.world;
  const std::string name = trimmed(request.param("name"));
  if (name.empty()) return Reply::error("error_guild_name_empty", "公会名称不能为空");
  // Every player sees the name: text of the name rule (realm/request/names.h).
  const std::optional<std::size_t> length = request_names::typed_length(name);
  if (!length) return Reply::error("error_guild_name_char", "公会名称含有非法字符");
  if (*length > kMaxNameLength) return Reply::error("error_guild_name_long", "公会名称不能超过20个字");
  if (!joined_id(player).empty()) return Reply::error("error_guild_joined", "你已经加入了公会");
  long long next = 0;
  for (json& g : guilds_of(world)) {
    if (text(g["name"]) == name) return Reply::error("error_guild_name_taken", "该公会名称已被使用");
    next = std::max(next, record_numbers::whole(g["id"]));
  }
  request_params::Numbers n(request);
  const long long icon = n.whole_or("icon", 1, 999999999999LL, 1);
  if (auto refused = n.refusal()) return *refused;
  const json& icons = config(request, "role_head_icon");
  const bool known = icons.is_object() && icons.contains(request_params::key_text(icon));
  json guild = {{"id", std::to_string(next + 1)}, {"name", name}, {"icon", known ? icon : 1},
                {"player_count", 0}, {"player_max", kNewGuildMax}, {"members", json::array()}};
  add_member(guild, player);
  guilds_of(world).push_back(guild);
  return Reply::ok({{"guild", row_of(guild)}});
}

// "guild.quit".
Reply quit(const Request& request, Player& player) {
  if (joined_id(player).empty()) return Reply::error("error_guild_not_joined", "你还没有加入公会");
  leave_guild(*request.world, player);
  return Reply::ok();
}

}  // namespace

void leave_guild(World& world, Player& player) {
  const std::string mine = joined_id(player);
  if (mine.empty()) return;
  player.data.erase("guild");
  json& guilds = guilds_of(world);
  for (auto it = guilds.begin(); it != guilds.end(); ++it) {
    if (text((*it)["id"]) != mine) continue;
    json& members = (*it)["members"];
    const std::string uid = uid_of(player);
    for (auto m = members.begin(); m != members.end(); ++m) {
      if (text(*m) == uid) {
        members.erase(m);
        break;
      }
    }
    const long long left = std::max(0LL, static_cast<long long>(number((*it)["player_count"])) - 1);
    (*it)["player_count"] = left;
    if (left == 0) guilds.erase(it);
    break;
  }
}

HandlerTable guild_handlers() {
  return {
      {"guild.all", all},
      {"guild.one", one},
      {"guild.create", create},
      {"guild.quit", quit},
  };
}

}  // namespace realm
