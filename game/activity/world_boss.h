// The world boss's rules, headless: the reply read with its defaults, the boss chosen, the
// result pop's lines, the revive price, and the silent refresh's interval.
//
// The reply {cd_expire, boss_info} holds one boss by id; the screen shows the entry whose key
// comes first in key order, and a reply without it gives an empty state, every field at its
// default (hp 0, max_hp 1, expire 0, self_hurt 0, self_rank shown as 10000, no killer, no
// ranking). A missing `cd_expire` counts as 1, so the revive node shows for a second.
//
// The refresh interval is 8 s plus a whole 1 to 5 s drawn from the generator the screen is
// given (a seeded one in tests), so refreshes of many players do not arrive together.
#pragma once
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::activity {

using json = nlohmann::json;

inline constexpr std::string_view kWorldBossCacheKey = "game_activity_world_boss_last_data";
inline constexpr std::string_view kBossName = "Vorrakai";
inline constexpr double kDefaultRevivePrice = 50;

struct WorldBossRank {
  std::string name;
  std::string hurt;
};

struct WorldBossState {
  double hp = 0;
  double max_hp = 1;
  double expire = 0;
  double self_hurt = 0;
  double self_rank = 0;
  bool killed = false;
  std::vector<WorldBossRank> ranking;
};

// The first key of boss_info in key order; "" when there is none.
std::string firstBossId(const json& reply);
// The boss's state under that id ({} defaults when the reply lacks it).
WorldBossState bossState(const json& reply, const std::string& bossId);
// One `boss_info` entry read with the defaults.
WorldBossState stateOf(const json& boss);
// The raw entry under the id (null when absent).
const json& bossEntry(const json& reply, const std::string& bossId);
// The player's revive countdown (1 when missing).
double reviveSeconds(const json& reply);

// The damage's share of full health, in whole percent, 0 to 100.
int hurtShare(const WorldBossState& state);
// The result pop's title and three lines.
std::string resultTitle();
std::vector<std::string> resultLines(const WorldBossState& state);

// The diamonds of a revive: config `pay` row "7", first element of `coin` (50 when missing).
double revivePrice(const json& payTable);

// 9 to 13 whole seconds.
int refreshInterval(std::mt19937& rng);

}  // namespace game::activity
