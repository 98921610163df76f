/*
 * Loads the gauge layout, keeps pointers to the two child nodes of each pip, and redraws the pips
 * from what `gaugePips` returns. The shared state is cur_value and max_value; each setter stores
 * its value and redraws at once. A preview is laid over a normal drawing and leaves both values
 * alone, so any later updateContent wipes it.
 */
#include "game/ui/soldier/combin/refine_degree_node.h"

#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/soldier/soldier_rules.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::soldier_combin {

refine_degree_node::refine_degree_node(AppContext& ctx, std::weak_ptr<controlBase> control)
    : ctx_(ctx), m_control(std::move(control)) {}

void refine_degree_node::createNode(const engine::NodePtr& parent, std::optional<int> level, std::optional<int> cap) {
  if (!parent) return;
  m_ccb_node = host::LayoutNode::create(kGaugeLayout);
  if (!m_ccb_node) return;
  std::weak_ptr<controlBase> control = m_control;
  m_ccb_node->bindCallback("onMainBtnClick", guarded("refine gauge button", [control](host::ControlButton& b) {
                             if (auto c = control.lock()) c->updateMsg(b.getTag());
                           }));
  for (int k = 1; k <= game::soldier::kGaugePips; ++k) {
    Pip& pip = node_items[static_cast<size_t>(k - 1)];
    pip.cnode = m_ccb_node->getMember("node_item" + std::to_string(k));
    pip.bottom = pip.cnode ? pip.cnode->getChildByTag(1) : nullptr;
    pip.top = pip.cnode ? pip.cnode->getChildByTag(2) : nullptr;
  }
  if (level) cur_value = *level;
  // Without a cap the level serves as its own cap, so level 4 alone gives 4 of 4. Without a level,
  // cur_value keeps what it held, even across destroy.
  max_value = cap.value_or(cur_value);
  const engine::Size size = parent->getContentSize();
  m_ccb_node->setPosition(size.width / 2, size.height / 2);
  parent->addChild(m_ccb_node);
  updateContent();
}

void refine_degree_node::setMaxValue(int cap) {
  max_value = cap;
  updateContent();
}

void refine_degree_node::setValue(int level) {
  cur_value = level;
  updateContent();
}

void refine_degree_node::updateContent() {
  const auto pips = game::soldier::gaugePips(cur_value, max_value);
  for (size_t i = 0; i < pips.size(); ++i) {
    const Pip& pip = node_items[i];
    // The pip pointers are null before createNode and after destroy, so a setter called then only
    // stores its value.
    if (!pip.bottom || !pip.top) continue;
    // Undoes a preview: a flash can be stopped at part opacity, so the action has to end before
    // the opacity is restored.
    pip.top->stopAllActions();
    pip.top->setOpacity(255);
    pip.top->setVisible(pips[i].visible);
    pip.top->setGrey(pips[i].grey);
    if (ctx_.game_util) ctx_.game_util->setSpriteDisplayFrameBySpriteName(pip.top.get(), kPipFrame);
  }
}

void refine_degree_node::showWillDegree(int target) {
  // Clears an earlier preview first, because the loop below touches only the flashing pips and
  // would leave old ones blinking.
  updateContent();
  const auto pips = game::soldier::gaugePips(cur_value, max_value, target);
  for (size_t i = 0; i < pips.size(); ++i) {
    const Pip& pip = node_items[i];
    if (!pips[i].flashing || !pip.top) continue;
    pip.top->setVisible(true);
    pip.top->setGrey(false);
    game_comm_ani::doflashAction(pip.top.get(), 1.0f, 155);
    if (ctx_.game_util) ctx_.game_util->setSpriteDisplayFrameBySpriteName(pip.top.get(), kPipPreviewFrame);
  }
}

void refine_degree_node::destroy() {
  if (!m_ccb_node) return;
  m_ccb_node->removeFromParent();
  m_ccb_node.reset();
  node_items = {};
}

}  // namespace game::ui::soldier_combin
