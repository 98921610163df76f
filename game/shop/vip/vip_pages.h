// What the VIP scene's two pages list, headless: the privileges page draws one row per row of
// config `vip` (the level and how many action-point purchases a day it allows), the player's own
// level marked; the value-pack page draws what a VIP level doubles on the daily sign-in (the
// rows of `daily_award_loop` with a `vip_extra` level), by level, then day.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::shop::vip {

using json = nlohmann::json;

struct PageRow {
  std::string level;   // "V3"
  std::string text;    // what that level gives
  bool own = false;    // the player's level (privileges), or a level the player has (value pack)
};

// The player's line above the privileges: "当前VIP等级：V1    VIP经验：60".
std::string playerLine(const json& vipLevel, const json& vipExp);

// One row per row of `vip` in numeric order of its key: "V" + key, "每日可购买体力" + buy_point +
// "次"; `own` on the row of the player's level. Rows with a key that is no number are left out.
std::vector<PageRow> privilegeRows(const json& vipTable, const json& vipLevel);

// One row per sign-in day whose `vip_extra` names a VIP level, ordered by level then day:
// "V" + level, "每日签到第" + day + "天奖励" + the multiplier's word + "倍" (the words of the
// sign-in badge; digits outside 1 to 9); `own` when the player's level reaches it.
std::vector<PageRow> valuePackRows(const json& dailyLoop, const json& vipLevel);

}  // namespace game::shop::vip
