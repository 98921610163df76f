/*
 * Offers a drawn name in an edit box and sends whichever name the model holds last. Drawing and
 * typing both write the model's m_name, and sendName reads that, not the box. Typing arrives as a
 * "changed" message, so the name follows once the control has handled it. The pop closes only from
 * the reply callback, after the parent has been told.
 */
#include "game/ui/game_login_scene/user_rename/user_rename.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/account/random_name.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::game_login_scene_user_rename {

namespace {
constexpr int kClose = 1;
constexpr int kOk = 2;
constexpr int kDrawName = 3;
constexpr engine::Color3B kDarkRed{139, 0, 0};
constexpr engine::Color3B kBlack{0, 0, 0};
}  // namespace

const std::string& Model::randomName() {
  m_name = randomNames(ctx()).draw(ctx());
  return m_name;
}

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res_2/public_res_2.plist");
  m_layout = host::LayoutNode::create("ccb/ui_auser_rename.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("closeFunc", guarded("rename close", [weak](host::ControlButton&) {
    if (auto self = weak.lock()) self->updateMsg(kClose);
  }));
  m_layout->bindCallback("okFunc", guarded("rename ok", [weak](host::ControlButton&) {
    if (auto self = weak.lock()) self->updateMsg(kOk);
  }));
  engine::NodePtr holder = m_layout->getMember("edit");
  // Leaving here only costs the box: the buttons are bound already and setUserName skips a null
  // box, so a drawn name can still be sent.
  if (!holder || !ctx().game_util) return;
  EditBoxParams params;
  params.bgFileName = "bg_tanban.png";
  params.size = holder->getContentSize();
  params.maxLength = 7;
  params.scriptEditBoxHandler = [weak](std::string_view event, host::EditBox& box) {
    if (event != "changed") return;
    box.setFontColor(kBlack);
    if (auto self = weak.lock()) self->updateMsg("changed", box.getText());
  };
  m_edit = ctx().game_util->createEditBox(params);
  if (!m_edit) return;
  const engine::Size size = holder->getContentSize();
  m_edit->setAnchorPoint({0.5f, 0.5f});
  m_edit->setPosition(size.width / 2, size.height / 2);
  holder->addChild(m_edit);
}

void View::setUserName(const std::string& name) {
  if (!m_edit) return;
  m_edit->setText(name);
  // Coloured after the text is set, so dark red stands even if setting the text runs the "changed"
  // handler, which paints the box black.
  m_edit->setFontColor(kDarkRed);
}

void Control::onEnter() { updateMsg(kDrawName); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == kDrawName) {
    view().setUserName(model().randomName());
  } else if (msg == "changed") {
    // Data that does not read as text empties the name, and sendName then sends nothing.
    model().m_name = engine::loose::idText(data).value_or("");
  } else if (msg == kClose || msg == kOk) {
    sendName();
  }
}

void Control::sendName() {
  const std::string name = model().m_name;
  if (name.empty()) return;
  std::optional<std::string> url = urlForKey(ctx(), "user_rename");
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(*url, {{"show_name", name}}, [weak](TablePtr) {
    // The reply may come after the pop is gone; the weak pointer and the destroyed check then drop
    // it. The parent is told before closing, while this control is still live.
    auto self = weak.lock();
    if (!self || self->isDestroyed()) return;
    self->updateMsg("hasName", nullptr, "parent");
    self->closeView();
  });
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_login_scene_user_rename
