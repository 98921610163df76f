// What a new player's record holds beside its status, line-up and campaign, so that the first
// hour of play finds every screen filled as the sample player's is: the missions part (the
// level rewards, the online-time rewards, the first mission of each branch chain and the daily
// missions in progress), the
// town's reward thresholds, two welcome mails with the means of the first hour (sweep tickets,
// level-up chips, energy blocks, diamonds, money), a few energy blocks for the summon that
// follows the tutorial's free draw, and the level-bound parts settled to its level.
#include <string>

#include "realm/handlers.h"
#include "realm/player_state.h"
#include "realm/record/config_tables.h"
#include "realm/rules/clock.h"
#include "realm/rules/player_level.h"

namespace realm {
namespace {

using nlohmann::json;

// The level rewards by id and the level each needs ("5级奖励" ...).
constexpr std::pair<const char*, int> kLevelRewards[] = {{"1005", 5}, {"1500", 10}, {"1800", 15}};
// The online-time rewards by id and the seconds online each needs.
constexpr std::pair<const char*, int> kOnlineRewards[] = {{"2500", 600}, {"2501", 1800}, {"2502", 3600}};
// The first mission of each branch chain: "机甲初试 完成第一章第一关", "装备强化 强化任意装备一次".
constexpr const char* kBranchStarts[] = {"3001", "4001"};

// The welcome mails: the mail pop spreads a mail's gifts 30% of its strip apart, so a mail
// holds at most three of them; the first mail carries what the first hour spends first.
json welcome_mail(const char* id, const char* title, const char* content, json gifts) {
  return {{"id", id},
          {"title", title},
          {"content", content},
          {"gift", std::move(gifts)},
          {"send_name", "sys"}};
}

json welcome_mails() {
  return json::array({welcome_mail("1", "新兵补给", "欢迎加入前线，指挥官！附上新兵补给，助你度过最初的战斗。",
                                   {{3, 33, 3},     // sweep tickets
                                    {3, 7, 10},     // level-up chips
                                    {3, 8, 5}}),
                      welcome_mail("2", "新兵资金", "附上新兵资金与能量块，助你召唤第一批机甲。",
                                   {{3, 21, 5},       // energy blocks for the card summon
                                    {5, 0, 100},      // diamonds
                                    {4, 0, 5000}})});  // money
}

}  // namespace

void add_new_player_parts(const Request& request, Player& player) {
  // The status fields the profile and the getters read, and the energy ceiling of level 1.
  json& us = player.data["user_status"];
  for (const char* name : {"silver", "exp_ball", "free_train_times"})
    if (!us.contains(name)) us[name] = 0;
  if (const json& role = config_table(request, "role");
      role.is_object() && role.contains("1") && role["1"].is_object() && role["1"].contains("action_point_max"))
    us["action_point_max"] = role["1"]["action_point_max"];

  json once = json::object();
  for (const auto& [id, level] : kLevelRewards) once[id] = json::array({0, level, 0});
  for (const auto& [id, seconds] : kOnlineRewards) once[id] = json::array({0, seconds, 0});
  for (const char* id : kBranchStarts) once[id] = json::array({0, 1, 0});
  player.data["missions"] = {{"once", std::move(once)},
                             {"daily", fresh_daily_missions(request)},
                             {"daily_done", json::array()}};
  stamp_day(player.data["missions"], "daily_day", request);  // today's daily missions

  json levels = json::object();
  for (const auto& [id, level] : kLevelRewards) levels[id] = level;
  json thresholds = json::array();
  for (const auto& [id, seconds] : kOnlineRewards) thresholds.push_back(seconds);
  player.data["town"] = {{"once_rewards", std::move(levels)},
                         {"once_claimed", json::array()},
                         {"online_awards", std::move(thresholds)},
                         {"online_claimed", 0},
                         {"online_before", 0},
                         {"free_card_gacha", 1},
                         {"free_equip_gacha", 1}};

  player.data["mail"] = {{"messages", welcome_mails()}};
  set_items(player, {{"21", json::array({5})}});
  CacheDelta none;
  settle_player_level(request, player, none);
}

}  // namespace realm
