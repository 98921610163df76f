/*
 * Lets the player type a code, sends it to the server and closes the pop once the server accepts
 * it. The edit box copies its text into the control's m_entry at each change, and the control
 * sends that copy, not the text in the box. The reply is handled in one callback, which updates
 * control, view and model in turn and then posts the closing message.
 */
#include "game/ui/game_activity/fuli_activity_pop/game_fuli_subui_activation/game_fuli_subui_activation.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/edit_box.h"

namespace game::ui::game_activity_fuli_activity_pop_game_fuli_subui_activation {

namespace loose = engine::loose;

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "code_index");
  getData(url.value_or(""), json::object());
}

void Model::onEnter() {
  TablePtr codes = getNativeData("code");
  m_codeTable = codes ? *codes : json::object();
  m_usedIds = json::array();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == 4 || msg == 99999) {
    closeView();
    return;
  }
  if (!(msg == 5) || m_entry.empty()) return;
  shop::sendGuarded(*this, m_uses, "use", "code_use_code", {{"code", m_entry}}, [](controlBase& c, const json& reply) {
    auto& self = static_cast<Control&>(c);
    // m_entry and the box hold separate copies of the text, so both are cleared.
    self.m_entry.clear();
    if (auto view = std::dynamic_pointer_cast<View>(self.m_view); view && view->m_edit) view->m_edit->setText("");
    if (auto model = shop::modelOf<Model>(&c)) {
      const json& codes = loose::field(reply, "codes");
      // A reply without a `codes` array empties the list; the earlier ids are not kept.
      model->m_usedIds = codes.is_array() ? codes : json::array();
    }
    if (const json* reward = loose::find(reply, "reward"); reward && c.ctx().game_util)
      c.ctx().game_util->rewardTipsByJsonData(*reward);
    c.updateMsg(99999);
  });
}

void View::onCreate() {
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("mail/mail.plist");
  auto layout = host::LayoutNode::create("ccb/ui_invitecode_pop.ccbi");
  if (!layout) return;
  m_rootView->addChild(layout);
  consumeTouch(false);
  shop::bindTags(*layout, "onMainBtnFunc", *this);
  engine::NodePtr holder = layout->getMember("m_edit_bg_node");
  // The button tags are bound by now, so a layout without this node still gets its buttons, just
  // no entry box.
  if (!holder || !cx.game_util) return;
  EditBoxParams p;
  p.bgFileName = "youxiang_bg_textbox.png";
  p.size = holder->getContentSize();
  p.maxLength = kMaxCodeLength;
  p.placeHolder = std::string(cx.string_config.getTextByKey("m_input"));
  p.fontSize = 18;
  p.fontColor = engine::Color3B{255, 255, 255};
  p.placeholderFontColor = engine::Color3B{180, 180, 180};
  p.returnType = host::KeyboardReturnType::Done;
  p.inputMode = host::EditBoxInputMode::SingleLine;
  // The handler holds the control weakly: it must not keep the control alive, and a change that
  // arrives after the control is gone is ignored.
  std::weak_ptr<controlBase> weak = m_control;
  p.scriptEditBoxHandler = [weak](std::string_view event, host::EditBox& box) {
    if (event != "changed") return;
    // The static cast relies on screenFactory pairing this view with this namespace's Control.
    if (auto c = std::static_pointer_cast<Control>(weak.lock())) c->m_entry = box.getText();
  };
  m_edit = cx.game_util->createEditBox(p);
  if (!m_edit) return;
  const engine::Size size = holder->getContentSize();
  m_edit->setAnchorPoint({0.5f, 0.5f});
  m_edit->setPosition(size.width / 2, size.height / 2);
  holder->addChild(m_edit);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_activity_fuli_activity_pop_game_fuli_subui_activation
