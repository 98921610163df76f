/*
 * Shows the world-boss loss in one pass: sound, damage text, then the reward row, with no timeline
 * to wait for. Its single button sends "goback" to the parent.
 */
#include "game/ui/battle_over/world_boss_result/battle_lose/battle_lose.h"

#include "engine/render/label_bmfont.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "host/anim/layout_node.h"

namespace game::ui::battle_over_world_boss_result_battle_lose {

void View::onCreate() { loadLayout(kLayout, "functionBtnPressed"); }

void View::onEnter() {
  ctx().game_sound.playSound(GameSound::effect().at("battle_fail"));
  // A layout without this label just shows no damage; the rest goes on.
  if (auto hurt = m_layout ? m_layout->getLabelBMFont("blabel_hurt") : nullptr) {
    hurt->setString(battle::results::hurtText(params()));
  }
  // Loaded before the row is built, so its frames are there when the row's nodes are made.
  battle_over::loadSheets(ctx(), {battle_over::kPublicSheet1});
  if (engine::NodePtr holder = member("reward_node")) {
    m_row = battle_over_world_boss_result::buildRewardRow(ctx(), *holder, params());
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kBackTag) updateMsg("goback", {{"duress_data", true}}, "parent");
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_world_boss_result_battle_lose
