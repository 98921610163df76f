/*
 * Shows the small loading layout and starts its animation once the view enters.
 */
#include "game/ui/small_loading_pop/small_loading_pop.h"

#include "game/like_oo/make_screen.h"
#include "game/ui/loading_pop/loading_pop.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::small_loading_pop {

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_small_loading.ccbi");
  if (m_layout) m_rootView->addChild(m_layout);
  setPriority(10);
}

void View::onEnter() {
  // m_anim doubles as the started flag, so entering again does not start a second animation;
  // without a layout there is no node to play it on.
  if (m_anim || !m_layout) return;
  m_anim = startLoadingAnimation(m_layout->getMember("m_anim_node"), "anim_loading2",
                                 LoadingLoop::replayImpact);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::small_loading_pop
