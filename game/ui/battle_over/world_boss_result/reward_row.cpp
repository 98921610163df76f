/*
 * Turns the merged reward rows into card looks and widths, has bossRewardRow place them, then
 * builds the cards on a fresh row node that takes the place of the holder's children.
 */
#include "game/ui/battle_over/world_boss_result/reward_row.h"

#include "engine/platform/loose.h"
#include "game/battle/results/battle_results.h"

namespace game::ui::battle_over_world_boss_result {

namespace results = battle::results;
namespace loose = engine::loose;

BossRewardRow buildRewardRow(AppContext& ctx, engine::Node& holder, const nlohmann::json& data) {
  const nlohmann::json rows =
      battle_over::BattleCommon(ctx).mergeRewardData(loose::field(data, "enemy_reward"), loose::field(data, "reward"));
  std::vector<std::optional<battle_over::RowLook>> looks;
  std::vector<float> widths;
  for (const nlohmann::json& r : rows) {
    looks.push_back(battle_over::rowLook(ctx, r));
    const auto& look = looks.back();
    // A row without a look still enters as width 0, so looks, widths and placed.xs share one
    // index. The loop below dereferences looks[i] wherever an x was given, so a zero width must
    // get none.
    widths.push_back(look ? look->icon->getContentSize().width * look->icon->getScaleX() : 0);
  }
  const results::RowPlacement placed = results::bossRewardRow(widths);
  BossRewardRow out{engine::Node::create(), {}};
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!placed.xs[i]) continue;
    out.cards.push_back(battle_over::placeRewardCard(ctx, *out.row, rows[i], std::move(*looks[i]), {*placed.xs[i], 0},
                                                     battle_over::CardCaption::Below));
  }
  out.row->setContentSize({placed.width, 0});
  out.row->setAnchorPoint({0.5f, 0.5f});
  const engine::Size size = holder.getContentSize();
  out.row->setPosition(size.width / 2, size.height * 0.6f);
  holder.removeAllChildren();
  holder.addChild(out.row);
  return out;
}

}  // namespace game::ui::battle_over_world_boss_result
