#include "game/ui/global_pop/global_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"

namespace game {

namespace {

using engine::loose::truthy;

// A value shown as text: text as it stands, a number as the game prints it.
std::string textOf(const nlohmann::json& v) { return engine::loose::idText(v).value_or(""); }

bool isFalse(const nlohmann::json& v) { return v.is_boolean() && !v.get<bool>(); }

ScreenCallback callbackOf(const ScreenParams& params, std::string_view name) {
  auto it = params.callbacks.find(name);
  return it == params.callbacks.end() ? ScreenCallback{} : it->second;
}

}  // namespace

GlobalPopParams GlobalPopParams::read(const ScreenParams* params, const std::string& cancelDefault) {
  GlobalPopParams out;
  if (!params) return out;
  out.cancel_text = cancelDefault;
  if (const auto& title = params->get("title"); truthy(title)) {
    if (title.is_array()) {
      // (markup text, true): a rich-text title; an empty text when the markup is missing.
      if (title.size() >= 2 && title[1].is_boolean() && title[1].get<bool>()) {
        out.titleIsMarkup = true;
        out.title = textOf(title[0]);
      }
    } else {
      out.title = textOf(title);
    }
  }
  if (const auto& v = params->get("text"); truthy(v)) out.text = textOf(v);
  if (const auto& v = params->get("message"); truthy(v)) out.message = v;
  if (const auto& v = params->get("ok_btn"); !v.is_null()) out.ok_btn = !isFalse(v);
  if (const auto& v = params->get("cancel_btn"); !v.is_null()) out.cancel_btn = !isFalse(v);
  if (const auto& v = params->get("ok_text"); truthy(v)) out.ok_text = textOf(v);
  if (const auto& v = params->get("cancel_text"); truthy(v)) out.cancel_text = textOf(v);
  out.can_close = params->get("can_close") == true;
  out.can_touch = params->get("can_touch") == true;
  if (const auto& v = params->get("keep_time"); truthy(v)) out.keep_time = engine::loose::toNumber(v).value_or(0);
  out.onOkCall = callbackOf(*params, "onOkCall");
  out.onCancelCall = callbackOf(*params, "onCancelCall");
  return out;
}

}  // namespace game

namespace game::ui::global_pop {

void applyButtons(host::LayoutNode& layout, const GlobalPopParams& p) {
  auto ok = layout.getControlButton("m_ok_btn");
  auto cancel = layout.getControlButton("m_cancel_btn");
  if (ok && !p.ok_btn) ok->setVisible(false);
  if (cancel && !p.cancel_btn) cancel->setVisible(false);
  auto retitle = [](const std::shared_ptr<host::ControlButton>& button, const std::optional<std::string>& t) {
    if (!button || !t) return;
    using host::ControlState;
    for (ControlState s : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
      button->setTitleForState(*t, s);
    }
  };
  retitle(ok, p.ok_text);
  retitle(cancel, p.cancel_text);
}

using host::ControlState;

void Model::onEnter() {
  m_popParams = GlobalPopParams::read(m_params.get(), std::string(ctx().string_config.getTextByKey("btn_title_cancel")));
}

const GlobalPopParams* View::params() const {
  ControlPtr c = control();
  auto model = c ? std::dynamic_pointer_cast<Model>(c->m_model) : nullptr;
  return model ? &model->m_popParams : nullptr;
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_game_pop.ccbi");
  const GlobalPopParams* p = params();
  if (!m_layout || !p) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("global_pop button", [weak](host::ControlButton& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           if (sender.getTag() == kTagOk) self->updateMsg("pop_ok");
                           if (sender.getTag() == kTagCancel) self->updateMsg("pop_cancel");
                         }));
  m_rootView->addChild(m_layout);

  auto title = m_layout->getLabelTTF("m_title_label");
  auto text = m_layout->getLabelTTF("m_text_label");
  auto onlyText = m_layout->getLabelTTF("m_only_text_label");
  if (!p->titleIsMarkup && p->title.empty()) {
    if (onlyText) onlyText->setString(p->text);
    if (title) title->setVisible(false);
    if (text) text->setVisible(false);
  } else {
    if (text) text->setString(p->text);
    if (onlyText) onlyText->setVisible(false);
    if (title && p->titleIsMarkup) {
      title->setString("");
      RichLabelParams rich;
      rich.text = p->title;
      rich.fontSize = 22;
      rich.textAlignment = engine::TextHAlignment::Left;
      rich.dimensions = engine::Size{300, 100};
      m_richTitle = ctx().game_util ? ctx().game_util->createRichLabelTTF(rich)
                                    : host::RichLabelTTF::create(*rich.text, "Arial-BoldMT", 22, {300, 100},
                                                                 engine::TextHAlignment::Left);
      m_richTitle->setPosition(50, -50);
      title->addChild(m_richTitle);
    } else if (title) {
      title->setString(p->title);
    }
  }

  applyButtons(*m_layout, *p);
  canClose(p->can_close);
  consumeTouch(p->can_touch);
  // Its buttons answer ahead of every other overlay, so it is drawn above them all (the
  // loading pops at 10 included): a pop takes every touch before what lies beneath it, and an
  // alert beneath another pop could not be answered.
  setPriority(kDrawOrder);

  // Nothing beneath the alert takes a touch that begins on it while it is open.
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    std::weak_ptr<engine::Layer> weakLayer = layer;
    layer->registerScriptTouchHandler(guarded("global_pop swallow",
                                              [weakLayer](engine::TouchEvent e, float x, float y) {
                                                auto l = weakLayer.lock();
                                                if (!l || e != engine::TouchEvent::Began) return false;
                                                engine::Vec2 point(x, y);
                                                if (engine::Node* parent = l->getParent())
                                                  point = parent->convertToNodeSpace(point);
                                                return l->boundingBox().containsPoint(point);
                                              }),
                                      false, 1, true);
    layer->setTouchEnabled(true);
  }
}

void View::onEnter() {
  if (!m_layout) return;
  auto ok = m_layout->getControlButton("m_ok_btn");
  auto cancel = m_layout->getControlButton("m_cancel_btn");
  const int priority = game_config::GLOBAL_TOUCH_PRIORITY - 128;
  if (ok) ok->setTouchPriority(priority);
  if (cancel) cancel->setTouchPriority(priority);
  // m_root_layer registered after the pop's own touch layer (same priority), so it would be
  // asked first and swallow every touch: re-prioritising the pop's layer puts it ahead again,
  // so that can_close works when can_touch is on.
  const GlobalPopParams* p = params();
  if (p && p->can_touch) {
    if (auto* root = dynamic_cast<engine::Layer*>(m_rootView.get())) root->setTouchPriority(root->getTouchPriority());
  }
  // A lone OK button stands in the middle of the dialog.
  if (ok && ok->isVisible() && (!cancel || !cancel->isVisible())) {
    if (engine::NodePtr bg = m_layout->getMember("bg_node")) ok->setPositionX(bg->getContentSize().width / 2);
  }
}

void Control::onEnter() {
  controlBase::onEnter();
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  if (model && model->m_popParams.keep_time > 0) {
    setTimer(model->m_popParams.keep_time, [](controlBase& self, double) { self.closeView(); });
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = std::dynamic_pointer_cast<Model>(m_model);
  if (!model) return;
  const GlobalPopParams& p = model->m_popParams;
  const ScreenCallback* callback = nullptr;
  if (msg == "pop_ok") {
    callback = &p.onOkCall;
  } else if (msg == "pop_cancel") {
    callback = &p.onCancelCall;
  } else {
    return;
  }
  // The callback runs before the pop closes (it may open a further screen or alert). Keep
  // what it needs: closing drops the model.
  ScreenCallback fn = *callback;
  nlohmann::json message = p.message;
  if (fn) runGuarded("global_pop callback", fn, message);
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::global_pop
