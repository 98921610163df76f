/*
 * Shows the outcome of a pvp battle, with the win or lose layout picked from the parameters before
 * anything loads. A defeat gets sound and animation; a win adds the rank and a reward pick, whose
 * completion reveals the way on. The buttons report back to "parent".
 */
#include "game/ui/battle_over/pvp_result/pvp_result.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "game/battle/results/battle_results.h"
#include "game/context.h"
#include "game/game_sound.h"
#include "game/like_oo/make_screen.h"
#include "host/anim/layout_node.h"

namespace game::ui::battle_over_pvp_result {

namespace loose = engine::loose;

void View::onCreate() {
  m_won = battle::results::isWin(params());
  loadLayout(m_won ? kWinLayout : kLoseLayout, "onMainBtnClick");
}

void View::onEnter() {
  battle_over::BattleCommon common(ctx());
  if (!m_won) {
    ctx().game_sound.playSound(GameSound::effect().at("battle_fail"));
    common.playLoseAnim(member("anim_layer"));
    // Defeat ends here, so `m_pick` is created on a win alone.
    return;
  }
  // The pick's card frames.
  battle_over::loadSheets(ctx(), {battle_over::kPublicSheet, battle_over::kPublicSheet1});
  ctx().game_sound.playSound(GameSound::effect().at("battle_win"));
  if (m_layout) {
    if (auto rank = m_layout->getLabelBMFont("rank_num_label")) {
      // A rank that gives no text clears the label.
      rank->setString(loose::idText(loose::field(params(), "cur_rank")).value_or(""));
    }
  }
  common.playVictoryAnim(member("anim_layer"));
  engine::NodePtr content = member("content_layer");
  if (!content) return;
  m_pick = battle_over::RewardView::create(ctx());
  const engine::Size size = content->getContentSize();
  // In a content layer of 600 x 400 the pick stands at (300, 160).
  m_pick->getRootNode()->setPosition(size.width / 2, size.height / 2 - 40);
  content->addChild(m_pick->getRootNode());
  // Held weakly, so the callback does not keep the layout's nodes alive and does nothing for a
  // node that is absent or gone.
  std::weak_ptr<engine::Node> next = member("continue_node");
  // The line asking for a pick stands until the pick is made.
  std::weak_ptr<engine::Node> hint = member("pick_hint");
  m_pick->showView(loose::field(params(), "random_reward"), [next, hint] {
    if (auto node = next.lock()) node->setVisible(true);
    if (auto node = hint.lock()) node->setVisible(false);
  });
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  // No message maker is bound, so these are bare button tags; both have the same effect.
  if (msg == 8 || msg == 9) {
    const nlohmann::json& data = m_model && m_model->m_params ? m_model->m_params->data : nlohmann::json::object();
    updateMsg("pvp_result_back", {{"is_win", loose::field(data, "is_win")}}, "parent");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::battle_over_pvp_result
