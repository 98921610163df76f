/*
 * Shows the same chain contents as the base view with another effect and its own timeline. Loading
 * the layout and claiming touches are inherited through the base onCreate; only entering is
 * replaced. refreshUI schedules the sequence on touch_node and fills the nodes at once, and the
 * first step of the sequence starts the effect and fills them again.
 */
#include "game/ui/lianxie_trigger_pop/view_backup/view_backup.h"

#include "engine/core/actions.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"

namespace game::ui::lianxie_trigger_pop_view_backup {

namespace live = lianxie_trigger_pop;

void View::onEnter() {
  if (!m_layout) return;
  ctx().engine.frames.addSpriteFramesWithFile("captain_res/captain_res.plist");
  refreshUI();
}

void View::refreshUI() {
  controlAnimArray();
  // This call has to precede the test below, since filling is what sets m_shownKind. With no chain
  // to fill the kind stays empty and the scale is left alone.
  fillChains();
  if (m_shownKind == "e") {
    if (auto icon = m_layout->getSprite("icon_2")) icon->setScale(0.5f);
  }
}

void View::playAnimEffect() {
  auto touch = m_layout ? m_layout->getMember("touch_node") : nullptr;
  if (!touch || !ctx().game_util) return;
  // Clears an earlier effect, so that playing again does not stack two of them.
  touch->removeAllChildren();
  auto effect = ctx().game_util->createAnimEffect("anim_jinjie", "anim_jinjie", [](host::qxAnimNode&, int, const std::string&) {});
  if (!effect) return;
  effect->setRhythm(1);
  effect->setAnchorPoint({0.5f, 0.5f});
  // With the anchor at its middle, the effect is centred in touch_node.
  effect->setPosition(touch->getContentSize().width / 2, touch->getContentSize().height / 2);
  GameUtilAnim::belendAniNode(effect.get());
  effect->playSection("impact1");
  touch->addChild(effect, 5, kEffectTag);
}

void View::controlAnimArray() {
  auto touch = m_layout ? m_layout->getMember("touch_node") : nullptr;
  if (!touch) return;
  // The sequence may outlive the view, so its steps hold only a weak pointer.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Fixed times: not scaled by the animation rhythm.
  touch->runAction(engine::Sequence::create(
      {engine::CallFunc::create(guarded("old chain pop start",
                                        [weak] {
                                          auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                          if (!self) return;
                                          self->playAnimEffect();
                                          // Filling hides the icon and name groups, so it must
                                          // come before the delayed step that shows them.
                                          // Repeating it is harmless, because it writes the same
                                          // nodes from the same parameters.
                                          self->fillChains();
                                        })),
       engine::DelayTime::create(live::kShowDelay), engine::CallFunc::create(guarded("old chain pop show", [weak] {
         auto self = std::dynamic_pointer_cast<View>(weak.lock());
         if (!self || !self->m_layout) return;
         for (const char* name : {"node_icon_parent", "node_wenzi_parent"}) {
           if (auto n = self->m_layout->getMember(name)) n->setVisible(true);
         }
       })),
       engine::DelayTime::create(live::kCloseDelay), engine::CallFunc::create(guarded("old chain pop end", [weak] {
         if (auto self = weak.lock()) self->updateMsg("back");
       }))}));
}

// Reusing the control is possible because it handles "back" through its model and base class alone
// and never casts the view.
ScreenFactory screenFactory() { return makeScreen<live::Model, live::Control, View>(); }

}  // namespace game::ui::lianxie_trigger_pop_view_backup
