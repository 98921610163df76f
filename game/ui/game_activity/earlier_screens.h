// What the earlier activity screens share (the weekday scene "game_activity" and its two
// difficulty screens): the config rows and the shared attempt record they read, the boss
// animation of a difficulty scaled to a width, and the strips of reward icons with their names.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace game {
class AppContext;
}

namespace game::ui::earlier_activity {

using json = nlohmann::json;

// A row of config `active`, `active_chapter` or `active_detail` (an empty object when absent).
const json& configRow(AppContext& cx, const char* table, const std::string& id);
// The shared record "activity_data" (an empty object when not cached).
json record(AppContext& cx);
double statusNumber(AppContext& cx, const char* key);

// Replaces the holder's content with the difficulty's boss animation looping "daiji" at rhythm
// 1, scaled to `width` when given; nothing without a safe resource name.
void showBoss(AppContext& cx, const json& detailRow, engine::Node& holder, std::optional<float> width);

// Reward icons of `size` (quality-framed) with their names (Helvetica 16) `nameGap` below the
// icons' bottom, at the given centres; the holder is emptied first.
struct RewardPlace {
  float x, y;
};
void showRewards(AppContext& cx, engine::Node& holder, const json& rewards, const std::vector<RewardPlace>& centres,
                 float size, float nameGap);

}  // namespace game::ui::earlier_activity
