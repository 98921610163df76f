/*
 * Takes over a node built by the caller and plays it once as a rising, shrinking notice at the
 * centre of the window. The view does all the work on creation; the control handles just the
 * cancel message sent when no node came.
 */
#include "game/ui/pops/tip_node_pop/tip_node_pop.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"

namespace game::ui::pops_tip_node_pop {

void View::onCreate() {
  // Touches reach the screen beneath.
  consumeTouch(false);
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  engine::NodePtr node;
  float delay = 0;
  if (params) {
    if (auto it = params->nodes.find("node"); it != params->nodes.end()) node = it->second;
    delay = static_cast<float>(engine::loose::toNumber(params->get("delayTime")).value_or(0));
  }
  if (!node) {
    updateMsg("pop_cancel");
    return;
  }

  const engine::Size win = ctx().engine.director.winSize();
  // A node can have one parent, so it is detached first; passing false keeps its running actions
  // and callbacks.
  if (node->getParent()) node->removeFromParentAndCleanup(false);
  node->ignoreAnchorPointForPosition(false);
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(win.width * 0.5f, win.height * 0.5f);
  node->setVisible(false);
  m_rootView->addChild(node);
  // With a delay of 0.5 s the node appears at 0.5, finishes rising at 1.5 and is removed at 2.5.
  node->runAction(engine::Sequence::create(
      {engine::DelayTime::create(delay), engine::Show::create(),
       engine::EaseIn::create(engine::MoveTo::create(kRiseTime, {win.width * 0.5f, win.height * 0.7f}), 5),
       engine::ScaleTo::create(kShrinkTime, 0), engine::RemoveSelf::create(true)}));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "pop_cancel") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_tip_node_pop
