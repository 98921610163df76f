/*
 * Builds a read-only scrolling list of a combiner's quality steps. The model must have read the
 * combiner id before the view's onCreate runs, since the blocks are made there once and not
 * refreshed. They are created and measured first, then stacked, because the container's height has
 * to be known before the top block can be placed.
 */
#include "game/ui/game_heti_scene/heti_pops/advance_intro/advance_intro.h"

#include "game/combiners/combiner_rules.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "host/anim/layout_node.h"
#include "host/ui/scroll_view.h"

namespace game::ui::game_heti_scene_heti_pops_advance_intro {

namespace c = game::combiners;

void View::onCreate() {
  m_layout = c::loadLayout(*this, kLayout, "onMainBtnClick");
  ControlPtr ctl = control();
  auto* m = ctl ? dynamic_cast<Model*>(ctl->m_model.get()) : nullptr;
  if (!m_layout || !m) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  const json& advanced = c::table(cx, "combiner_advanced");
  m_steps = c::qualitySteps(advanced, m->m_combiner_id);
  auto scroll = m_layout->getScrollView("scroll_change_info");
  if (!scroll) return;
  const std::string name = c::textOf(c::combinerRow(cx, m->m_combiner_id), "name");
  std::vector<std::shared_ptr<host::LayoutNode>> blocks;
  float total = 0;
  for (int q : m_steps) {
    auto block = host::LayoutNode::create(kBlockLayout);
    if (!block) continue;
    c::setText(block, "blabel_name_1", name);
    c::setTextColour(block, "blabel_name_1", c::qualityColour(q));
    c::setText(block, "blabel_name_2", name);
    c::setTextColour(block, "blabel_name_2", c::qualityColour(q + 1));
    // The dereference relies on qualitySteps returning only qualities that have a row in this
    // table.
    c::setText(block, "label_info", c::textOf(*c::rowOf(advanced, c::rowKey(m->m_combiner_id, q)), "des"));
    total += block->getContentSize().height;
    blocks.push_back(block);
  }
  const engine::Size view = scroll->getViewSize();
  // At least the view's height, so a short list still starts at the top: two blocks of 150 in a
  // view of 500 sit at y 350 and 200.
  const float height = std::max(total, view.height);
  float y = height;
  for (auto& b : blocks) {
    y -= b->getContentSize().height;
    b->setPosition({0, y});
    scroll->getContainer()->addChild(b);
  }
  scroll->setContainerSize({view.width, height});
  // Shows the top first: a height of 800 in a view of 500 gives an offset of -300.
  scroll->setContentOffset({0, view.height - height});
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == 99999) closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_pops_advance_intro
