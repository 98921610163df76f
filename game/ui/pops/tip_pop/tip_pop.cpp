/*
 * Builds a text panel from the text and colorType params, lets it rise, holds it, then closes
 * itself. The view's last action sends "pop_cancel", and the control answers by closing the view,
 * so no input is needed.
 */
#include "game/ui/pops/tip_pop/tip_pop.h"

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"

namespace game::ui::pops_tip_pop {

void View::onCreate() {
  // Touches reach the screen beneath.
  consumeTouch(false);
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  std::string text;
  engine::Color3B color = kYellow;
  if (params) {
    text = engine::loose::idText(params->get("text")).value_or("");
    // An unrecognised colorType keeps the yellow default.
    if (params->get("colorType") == "red") color = kRed;
  }

  const engine::Size win = ctx().engine.director.winSize();
  m_bg = engine::Scale9Sprite::create("ccbResources/public_pop_bg.png");
  if (!m_bg) m_bg = std::make_shared<engine::Scale9Sprite>();  // the text still shows
  m_bg->setPreferredSize({win.width * 0.5f, win.height * 0.1f});
  m_bg->setPosition(win.width * 0.5f, win.height * 0.5f);
  m_rootView->addChild(m_bg);

  m_label = engine::LabelTTF::create(text, std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), 16);
  m_label->setColor(color);
  // Position is relative to the panel, not the window. The panel is half the window wide and a
  // tenth high, so this is its centre: in a 960x640 window the panel is 480x64 and the label sits
  // at (240, 32).
  m_label->setPosition(win.width * 0.25f, win.height * 0.05f);
  m_bg->addChild(m_label);

  // The panel's action holds this callback and the view holds the panel, so a strong capture would
  // form a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_bg->runAction(engine::Sequence::create(
      {engine::EaseIn::create(engine::MoveTo::create(kRiseTime, {win.width * 0.5f, win.height * 0.7f}), 5),
       engine::DelayTime::create(kHoldTime), engine::CallFunc::create(guarded("tip_pop close", [weak] {
         if (auto self = weak.lock()) self->updateMsg("pop_cancel");
       }))}));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "pop_cancel") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_tip_pop
