// The world-boss result's reward row, shared by its win and loss: the merged rewards of
// `enemy_reward` and `reward` (absent counts as empty) as icons that flip over, each 0.6 of its
// width from the one before (bossRewardRow), with "%s x%d" under it; the row, as wide as it
// came out and centred, stands at half the width and 0.6 of the height of the holder, whose
// children are removed first (the row is replaced, never added to).
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/ui/battle_over/battle_common.h"

namespace game {
class AppContext;
}

namespace game::ui::battle_over_world_boss_result {

struct BossRewardRow {
  engine::NodePtr row;
  std::vector<battle_over::RewardCard> cards;
};
BossRewardRow buildRewardRow(AppContext& ctx, engine::Node& holder, const nlohmann::json& data);

}  // namespace game::ui::battle_over_world_boss_result
