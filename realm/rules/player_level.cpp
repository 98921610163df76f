#include "realm/record/config_tables.h"
#include "realm/rules/player_level.h"

#include <algorithm>
#include <string>

#include "realm/player_state.h"
#include "realm/record/numbers.h"
#include "realm/types.h"

namespace realm {
namespace {

using nlohmann::json;
using record_numbers::number;
using record_numbers::saturating_add;
using record_numbers::saturating_mul;
using record_numbers::whole;

constexpr int kPositions = 9;
constexpr int kBattlePositions = 6;  // 1 to 6 fight, 7 to 9 are the reserve
constexpr int kMaxLevelSteps = 1000;
constexpr long long kLevelRewardsBelow = 2000;  // one-time mission ids below: level rewards

const json& row(const json& t, const std::string& key) {
  static const json none = json::object();
  auto it = t.find(key);
  return it != t.end() && it->is_object() ? *it : none;
}

json& status_of(Player& player) {
  json& us = player.data["user_status"];
  if (!us.is_object()) us = json::object();
  return us;
}

std::string entry_text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return std::to_string(whole(v));
  return "-1";
}

// The nine entries of a position list as text ("-1" for a missing one), each locked "-1" whose
// level in `levels` (keyed by position - 1) the level reaches opened to "0"; `opened` tells
// whether one was.
json open_by_level(const json& stored, const json& levels, long long level, bool& opened) {
  json list = json::array();
  for (int i = 0; i < kPositions; ++i)
    list.push_back(stored.is_array() && i < static_cast<int>(stored.size()) ? entry_text(stored[i]) : "-1");
  opened = false;
  for (int i = 0; i < kPositions; ++i) {
    auto it = levels.find(std::to_string(i));
    if (list[i] != "-1" || it == levels.end() || level < whole(*it, 1)) continue;
    list[i] = "0";
    opened = true;
  }
  return list;
}

// Opens the positions the level reaches; when one opens, the record's line-up and open counts
// change and the delta carries them.
void open_positions(const Request& request, Player& player, long long level, CacheDelta& delta) {
  json& state = player_state(player);
  bool opened = false;
  json alignment = open_by_level(state["alignment"], config_table(request, "position_lv"), level, opened);
  if (!opened) return;
  json open = json::array();
  int battle = 0, reserve = 0;
  for (int i = 0; i < kPositions; ++i) {
    if (alignment[i] == "-1") continue;
    open.push_back(i + 1);
    ++(i < kBattlePositions ? battle : reserve);
  }
  state["alignment"] = alignment;
  state["open_position"] = open;
  state["battle_card_num"] = {{"position_num", battle}, {"alternate_num", reserve}};
  delta.merge(CacheDelta().alignment(alignment).open_position(open).position_num(battle).alternate_num(reserve));
}

// Opens the assistant positions the level reaches (`assistant_lv`, keyed by position - 1): a
// locked "-1" becomes an empty "0"; the delta carries the list when one opens.
void open_assistants(const Request& request, Player& player, long long level, CacheDelta& delta) {
  json& state = player_state(player);
  bool opened = false;
  json assistants = open_by_level(state["assistant"], config_table(request, "assistant_lv"), level, opened);
  if (!opened) return;
  state["assistant"] = assistants;
  delta.merge(CacheDelta().assistant(assistants));
}

// The level rewards in progress take the level; at their target they can be claimed.
void level_rewards(Player& player, long long level) {
  auto missions = player.data.find("missions");
  if (missions == player.data.end() || !missions->is_object()) return;
  auto once = missions->find("once");
  if (once == missions->end() || !once->is_object()) return;
  for (auto& [id, rowValue] : once->items()) {
    const long long key = whole(json(id), kLevelRewardsBelow);
    if (key >= kLevelRewardsBelow || !rowValue.is_array() || rowValue.size() < 3) continue;
    if (whole(rowValue[2]) != 0) continue;  // claimable or taken already
    const long long target = whole(rowValue[1]);
    rowValue[0] = level < target ? level : target;
    if (level >= target) rowValue[2] = 1;
  }
}

}  // namespace

json gain_player_experience(const Request& request, Player& player, double gain, CacheDelta& delta) {
  json& us = status_of(player);
  const json& roles = config_table(request, "role");
  const long long start = whole(us.value("level", json(1)), 1);
  const long long before = whole(us.value("exp", json(0)));
  const long long gained = gain > 0 ? whole(json(gain)) : 0;
  auto span = [&](long long lv) { return whole(row(roles, std::to_string(lv)).value("exp", json(0))); };
  long long level = start;
  long long exp = saturating_add(before, gained);
  json rows = json::array({json::array({level, span(level)})});
  for (int step = 0; step < kMaxLevelSteps; ++step) {
    const long long need = span(level);
    // Experience equal to the span fills the bar and stays in the level; only more raises it.
    if (need <= 0 || exp <= need || !roles.contains(std::to_string(saturating_add(level, 1)))) break;
    exp -= need;
    ++level;
    rows.push_back(json::array({level, span(level)}));
  }
  us["exp"] = exp;
  if (level > start) {
    const json& reached = row(roles, std::to_string(level));
    us["level"] = level;
    us["exp_max"] = span(level);
    // A row's energy below 0 grants none, as the level-up pop shows it.
    const long long per_level = std::max(0LL, whole(reached.value("action_point", json(0))));
    us["action_point"] =
        saturating_add(whole(us.value("action_point", json(0))), saturating_mul(level - start, per_level));
    if (reached.contains("action_point_max")) us["action_point_max"] = whole(reached["action_point_max"]);
    open_positions(request, player, level, delta);
    open_assistants(request, player, level, delta);
    level_rewards(player, level);
  }
  return json::array({gained, before, rows});
}

void settle_player_level(const Request& request, Player& player, CacheDelta& delta) {
  const long long level = whole(status_of(player).value("level", json(1)), 1);
  open_positions(request, player, level, delta);
  open_assistants(request, player, level, delta);
  level_rewards(player, level);
}

}  // namespace realm
