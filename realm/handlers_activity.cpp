// The daily activities and the world boss on the game server.
//
// Daily activities: each chapter of config `active_chapter` allows `times` attempts a day; the
// player's record keeps, for the current day (the day of the player's server clock in UTC+8),
// the attempts used and the extra attempts bought per chapter, and starts afresh when the day
// changes. `active.index` answers {index: {chapter: {times, cur_times, cur_buy_times}}} for every
// chapter; `active.buy` {chapter} sells one more attempt only when none is left and the
// chapter's `buy` list still has a price: the k-th purchase of the day costs buy[k] diamonds.
// The battle's start (`activity.battle`) refuses a chapter or difficulty not in config (the
// difficulty one of the chapter's), a chapter with no attempt left, a difficulty above the
// player's level and a player short of its energy; its end, only for the battle that start
// opened and after the same checks again, takes the energy and counts the attempt.
//
// The world boss "Vorrakai" is one for the whole realm, drawn on first use: its health, an
// activity of two hours from then, and a ranking of other players (names and damage from the
// world's seeded generator). Per player: the damage dealt and the revive's end. A fight
// (`activity.world_boss_fight`) takes the reported hurt from the boss's health (never more than
// it has), ranks the player, starts a revive of 60 s, and names the killer at 0 hp. The start
// (`activity.world_boss_perfight`) is refused for another boss id, while the player revives or
// once the boss is dead; the end pays only the fight that start opened, and refuses a hurt above
// the health of the defenders it fielded; `activity.world_boss_relive` ends a running revive
// for the diamonds of config `pay` row "7" (50 without it). Refusals are error statuses with a
// message and change nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr double kUtc8 = 8 * 3600;
constexpr double kDay = 86400;
constexpr double kReviveSeconds = 60;
constexpr double kBossSeconds = 2 * 3600;
constexpr double kBossHealth = 300000;
constexpr double kDefaultRevivePrice = 50;

double wall_clock() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The player's server clock: the record's server_time, else the wall clock.
double player_clock(Player& player) {
  const double t = number(field(user_status(player), "server_time"));
  return t > 0 ? t : wall_clock();
}

long long activity_day(Player& player) { return static_cast<long long>(std::floor((player_clock(player) + kUtc8) / kDay)); }

// The player's counts of today: {day, chapters: {id: {cur_times, cur_buy_times}}}.
json& today(Player& player) {
  json& record = player.data["activity_counts"];
  const long long day = activity_day(player);
  if (!record.is_object() || number(field(record, "day")) != static_cast<double>(day))
    record = {{"day", day}, {"chapters", json::object()}};
  return record["chapters"];
}

// Today's counts of a chapter of the config, made on its first change (a caller checks the
// chapter first: an unknown name never becomes a key).
json& chapter_counts(Player& player, const std::string& chapter) {
  json& entry = today(player)[chapter];
  if (!entry.is_object()) entry = {{"cur_times", 0}, {"cur_buy_times", 0}};
  return entry;
}

// Read without adding to the record: a check that refuses leaves it as it was.
json chapter_entry(const Request& request, Player& player, const std::string& chapter) {
  const json& record = field(player.data, "activity_counts");
  const bool current = number(field(record, "day")) == static_cast<double>(activity_day(player));
  const json& counts = current ? field(field(record, "chapters"), chapter) : field(json::object(), "");
  const double bought = number(field(counts, "cur_buy_times"));
  const double allowed = number(field(field(config(request, "active_chapter"), chapter), "times"));
  return {{"times", allowed + bought}, {"cur_times", number(field(counts, "cur_times"))}, {"cur_buy_times", bought}};
}

double attempts_left(const json& entry) { return number(field(entry, "times")) - number(field(entry, "cur_times")); }

Reply state_reply(json data, Player& player) {
  Reply reply = Reply::ok(std::move(data));
  reply.user_status = user_status(player);
  return reply;
}

Reply active_index(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const long long askedId = n.whole_or("chapter", 1, 999999, 0);  // 0: none asked
  if (auto refused = n.refusal()) return *refused;
  const std::string asked = askedId == 0 ? "" : request_params::key_text(askedId);
  json index = json::object();
  const json& chapters = config(request, "active_chapter");
  for (auto it = chapters.begin(); it != chapters.end(); ++it) index[it.key()] = chapter_entry(request, player, it.key());
  if (!asked.empty() && !index.contains(asked)) return Reply::error("error_chapter", "活动不存在");
  return state_reply({{"index", std::move(index)}}, player);
}

Reply active_buy(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string chapter = request_params::key_text(n.whole("chapter", 1, 999999));
  if (auto refused = n.refusal()) return *refused;
  const json& row = field(config(request, "active_chapter"), chapter);
  if (!row.is_object()) return Reply::error("error_chapter", "活动不存在");
  const json entry = chapter_entry(request, player, chapter);
  if (attempts_left(entry) > 0) return Reply::error("error_times", "当前活动次数未耗尽");
  const json& prices = field(row, "buy");
  const long long bought = record_numbers::whole(field(entry, "cur_buy_times"));
  if (!prices.is_array() || bought < 0 || bought >= static_cast<long long>(prices.size()))
    return Reply::error("error_sold_out", "今日购买次数已用完");
  const double price = number(prices[static_cast<size_t>(bought)]);
  json& status = user_status(player);
  if (number(field(status, "coin")) < price) return Reply::error("error_funds", "钻石不足");
  status["coin"] = number(field(status, "coin")) - price;
  chapter_counts(player, chapter)["cur_buy_times"] = bought + 1;
  return state_reply({{chapter, chapter_entry(request, player, chapter)}}, player);
}

// ---- The world boss ---------------------------------------------------------------------

json& boss_of(World& world) {
  world.changing(World::Shared::world_boss);  // a failed request puts it back
  json& boss = world.world_boss;
  if (boss.is_object()) return boss;
  static const char* const kNames[] = {"Kael", "Mirren", "Drossa", "Thune", "Velka", "Orrin", "Saphe", "Brannoc"};
  json ranking = json::array();
  std::uniform_int_distribution<int> hurt(800, 9000);
  for (const char* name : kNames) ranking.push_back({{"name", name}, {"hurt", hurt(world.rng)}});
  boss = {{"id", "1"}, {"hp", kBossHealth}, {"max_hp", kBossHealth}, {"ends", wall_clock() + kBossSeconds},
          {"others", std::move(ranking)}, {"killer", json::array()}};
  return boss;
}

json& fighter_of(Player& player) {
  json& me = player.data["world_boss"];
  if (!me.is_object()) me = {{"hurt", 0}, {"revive_until", 0}};
  return me;
}

std::string player_name(Player& player) {
  std::string name = text(field(player.data, "name"));
  if (name.empty()) name = text(field(user_status(player), "show_name"));
  return name.empty() ? text(field(user_status(player), "uid")) : name;
}

double revive_left(const Player& player) {
  return std::max(0.0, std::ceil(number(field(field(player.data, "world_boss"), "revive_until")) - wall_clock()));
}

// The ranking best first, the player among the others once it has dealt damage.
json ranking_of(World& world, Player& player, double* place) {
  json rows = boss_of(world)["others"];
  const double mine = number(field(fighter_of(player), "hurt"));
  if (mine > 0) rows.push_back({{"name", player_name(player)}, {"hurt", mine}, {"self", true}});
  std::stable_sort(rows.begin(), rows.end(),
                   [](const json& a, const json& b) { return number(field(a, "hurt")) > number(field(b, "hurt")); });
  *place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].contains("self")) {
      *place = static_cast<double>(i + 1);
      rows[i].erase("self");
    }
  }
  return rows;
}

Reply world_boss(const Request& request, Player& player) {
  if (!request.world) return Reply::error("error_world", "服务器错误");
  json& boss = boss_of(*request.world);
  double place = 0;
  json ranking = ranking_of(*request.world, player, &place);
  json state = {{"hp", boss["hp"]},
                {"max_hp", boss["max_hp"]},
                {"expire", std::max(0.0, std::ceil(number(boss["ends"]) - wall_clock()))},
                {"self_hurt", number(field(fighter_of(player), "hurt"))},
                {"self_rank", place},
                {"killer", boss["killer"]},
                {"user_rank", std::move(ranking)}};
  return state_reply({{"cd_expire", revive_left(player)}, {"boss_info", {{text(boss["id"]), std::move(state)}}}}, player);
}

Reply world_boss_relive(const Request& request, Player& player) {
  if (revive_left(player) <= 0) return Reply::error("error_alive", "无需复活");
  const json& coin = field(field(config(request, "pay"), "7"), "coin");
  const double price = coin.is_array() && !coin.empty() ? number(coin[0]) : kDefaultRevivePrice;
  json& status = user_status(player);
  if (number(field(status, "coin")) < price) return Reply::error("error_funds", "钻石不足");
  status["coin"] = number(field(status, "coin")) - price;
  fighter_of(player)["revive_until"] = 0;
  return state_reply({{"cd_expire", 0}}, player);
}

}  // namespace

std::optional<Reply> activity_battle_refusal(const Request& request, Player& player, json* named) {
  request_params::Numbers n(request);
  const std::string chapter = request_params::key_text(n.whole("chapter", 1, 999999));
  const long long activeId = n.whole("active_id", 1, 999999);
  if (auto refused = n.refusal()) return refused;
  const json& chapterRow = field(config(request, "active_chapter"), chapter);
  const json& detail = field(config(request, "active_detail"), request_params::key_text(activeId));
  // The difficulty is one of the chapter's.
  bool ofChapter = false;
  for (const json& d : field(chapterRow, "active_detail")) ofChapter = ofChapter || number(d) == static_cast<double>(activeId);
  if (!chapterRow.is_object() || !detail.is_object() || !ofChapter) return Reply::error("error_chapter", "活动不存在");
  if (attempts_left(chapter_entry(request, player, chapter)) <= 0) return Reply::error("error_times", "今日活动次数已耗尽");
  const json& level = field(detail, "level");
  const double minimum = level.is_array() && !level.empty() ? number(level[0]) : number(level);
  const json& status = user_status(player);
  if (number(field(status, "level")) < minimum) return Reply::error("error_level", "等级不足");
  if (number(field(status, "action_point")) < number(field(detail, "action_point")))
    return Reply::error("error_energy", "体力不足");
  if (named) *named = {{"chapter", chapter}, {"active_id", activeId}};
  return std::nullopt;
}

long long activity_battle_done(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string chapter = request_params::key_text(n.whole("chapter", 1, 999999));
  const std::string activeId = request_params::key_text(n.whole("active_id", 1, 999999));
  const json& detail = field(config(request, "active_detail"), activeId);
  // A chapter the config does not hold counts nothing and becomes no key.
  if (!field(config(request, "active_chapter"), chapter).is_object()) return 0;
  json& status = user_status(player);
  status["action_point"] = std::max(0.0, number(field(status, "action_point")) - number(field(detail, "action_point")));
  json& counts = chapter_counts(player, chapter);
  counts["cur_times"] = number(field(counts, "cur_times")) + 1;
  return static_cast<long long>(number(counts["cur_times"]));
}

std::optional<Reply> world_boss_refusal(const Request& request, Player& player, json* named) {
  if (!request.world) return Reply::error("error_world", "服务器错误");
  request_params::Numbers n(request);
  const long long bossId = n.whole("boss_id", 1, 999999);
  if (auto refused = n.refusal()) return refused;
  const json& boss = boss_of(*request.world);
  if (request_params::key_text(bossId) != text(field(boss, "id"))) return Reply::error("error_boss", "BOSS不存在");
  if (!field(boss, "killer").empty()) return Reply::error("error_dead", "BOSS已被击杀");
  if (revive_left(player) > 0) return Reply::error("error_revive", "复活中，请稍后再战");
  if (named) *named = {{"boss_id", bossId}};
  return std::nullopt;
}

std::optional<Reply> world_boss_hurt_refusal(const Request& request, double bound, long long* hurt) {
  request_params::Numbers n(request);
  *hurt = n.whole("hurt", 0, static_cast<long long>(std::max(0.0, std::floor(bound))));
  return n.refusal();
}

long long world_boss_fight_done(Player& player, World& world, long long reported) {
  json& boss = boss_of(world);
  const double hp = number(boss["hp"]);
  const double hurt = std::min(static_cast<double>(reported), hp);
  boss["hp"] = hp - hurt;
  json& me = fighter_of(player);
  me["hurt"] = number(me["hurt"]) + hurt;
  me["revive_until"] = wall_clock() + kReviveSeconds;
  if (number(boss["hp"]) <= 0 && boss["killer"].empty()) boss["killer"].push_back(player_name(player));
  return static_cast<long long>(hurt);
}

void world_boss_defeat(World& world, const std::string& killer) {
  json& boss = boss_of(world);
  boss["hp"] = 0;
  if (boss["killer"].empty()) boss["killer"].push_back(killer);
}

HandlerTable activity_handlers() {
  return {
      {"active.index", active_index},
      {"active.buy", active_buy},
      {"activity.world_boss", world_boss},
      {"activity.world_boss_relive", world_boss_relive},
  };
}

}  // namespace realm
