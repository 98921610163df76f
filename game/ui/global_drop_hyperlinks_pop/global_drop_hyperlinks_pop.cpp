/*
 * Shows an alert whose two buttons are always on, by filling a shared layout and queueing a
 * message for each press. The model stores the parameters on entering and the view's onCreate
 * reads them back through the control, so the model has to be entered first.
 */
#include "game/ui/global_drop_hyperlinks_pop/global_drop_hyperlinks_pop.h"

#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::global_drop_hyperlinks_pop {


// The base call comes first because it assigns the whole of m_popParams: a cancel_btn of false in
// the table is read as false, then turned on here. Set earlier, the flags would be overwritten.
void Model::onEnter() {
  global_pop::Model::onEnter();
  // The button flags are taken only when true: their default is true, so neither button can
  // be hidden.
  m_popParams.ok_btn = true;
  m_popParams.cancel_btn = true;
}

const GlobalPopParams* View::params() const {
  ControlPtr c = control();
  auto model = c ? std::dynamic_pointer_cast<global_pop::Model>(c->m_model) : nullptr;
  return model ? &model->m_popParams : nullptr;
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_game_pop.ccbi");
  const GlobalPopParams* p = params();
  if (!m_layout || !p) return;
  // The view owns the layout and the layout holds this callback, so a strong pointer here would
  // keep both alive in a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick",
                         guarded("global_drop_hyperlinks_pop button", [weak](host::ControlButton& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           if (sender.getTag() == global_pop::kTagOk) self->updateMsg("pop_ok");
                           if (sender.getTag() == global_pop::kTagCancel) self->updateMsg("pop_cancel");
                         }));
  m_rootView->addChild(m_layout);

  if (auto text = m_layout->getLabelTTF("m_text_label")) text->setString(p->text);

  global_pop::applyButtons(*m_layout, *p);
  canClose(p->can_close);
  consumeTouch(p->can_touch);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::global_drop_hyperlinks_pop
