/*
 * Builds the animated faction screen: the view hangs three section animations in layout nodes, and
 * the control opens the story pop and passes the chosen faction on. Binding the choice and opening
 * the character screen are left to create_camp's helpers. A missing node or animation leaves out
 * just that animation.
 */
#include "game/ui/new_camp/new_camp.h"

#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/ui/create_camp/create_camp.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::new_camp {

namespace {

// A section animation in a layout node, playing `section`; nothing when either is missing.
std::shared_ptr<host::qxAnimNode> place(AppContext& ctx, host::LayoutNode& layout, const char* node,
                                        const char* anim, const char* section,
                                        AnimSectionCallback onEnd = {}) {
  engine::NodePtr holder = layout.getMember(node);
  if (!holder || !ctx.game_util) return nullptr;
  auto a = ctx.game_util->createAnimEffect(anim, anim, std::move(onEnd));
  if (!a) return nullptr;
  a->setPosition(holder->getContentSize().width / 2, 0);
  holder->addChild(a);
  a->playSection(section);
  return a;
}

}  // namespace

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_new_camp.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  create_camp::bindFactionChoice(*this, *m_layout);
  // The callback runs at each section end: the end of "impact" starts "impact1", and the end of
  // "impact1" starts it again, which makes the loop.
  m_centre = place(ctx(), *m_layout, "camp_node", "anim_chuangjian", "impact",
                   [](host::qxAnimNode& node, int, const std::string&) { node.playSection("impact1"); });
  if (m_centre) {
    m_centre->setAnchorPoint({0.5f, 0});
    GameUtil::belendAniNode(m_centre.get());
  }
  // No end callback is passed for the leaders, so nothing here replays their section.
  m_left = place(ctx(), *m_layout, "left_animi_node", "anim_hadrune", "zhenying");
  m_right = place(ctx(), *m_layout, "right_animi_node", "anim_kruskad", "zhenying");
}

void Control::onEnter() {
  // The flag lives in the app context and not in this control, so coming back to the screen does
  // not open the story again.
  if (ctx().QuorathIsShow) return;
  openView("pops/quorath_story");
  ctx().QuorathIsShow = true;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "choseLumeni") create_camp::openCharacter(*this, "new_character", 1);
  if (msg == "choseKruskad") create_camp::openCharacter(*this, "new_character", 2);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::new_camp
