/*
 * Builds a tab node with a row of pips and lights those below m_degree. The holders are looked up
 * once on creation; later content updates ignore their data and just apply m_degree again.
 */
#include "game/ui/soldier/combin/modules_node.h"

#include "host/anim/layout_node.h"

namespace game::ui::soldier_combin::early {

TabNodeLayout soldier_modules_node::layout() const {
  TabNodeLayout l;
  l.file = "ccb/soldier/ui_soldier_module_pos_node1.ccbi";
  l.callback = "onMainBtnClick";
  l.place = TabNodeLayout::Place::centre;
  l.tag = 0;
  l.clearParent = false;
  return l;
}

void soldier_modules_node::onCreate(const engine::NodePtr&) {
  if (!m_ccb_node) return;
  // Layout names count from 1 and the array from 0, so node_item1 lands in slot 0. redraw() skips
  // a holder that is null.
  for (int i = 1; i <= kPips; ++i) m_items[static_cast<size_t>(i - 1)] = m_ccb_node->getMember("node_item" + std::to_string(i));
  m_degree = kDegree;
  redraw();
}

void soldier_modules_node::onUpdateContent(const json&, std::string_view) { redraw(); }

void soldier_modules_node::redraw() {
  for (int i = 1; i <= kPips; ++i) {
    const engine::NodePtr& holder = m_items[static_cast<size_t>(i - 1)];
    engine::NodePtr lit = holder ? holder->getChildByTag(kLitTag) : nullptr;
    if (lit) lit->setVisible(i < m_degree);
  }
}

}  // namespace game::ui::soldier_combin::early
