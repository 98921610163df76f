/*
 * Shows the two input boxes and turns button presses into messages for the control. The view only
 * reads or fills the texts, while the control decides by message what happens. On entry the
 * control queues the message that fills in the stored account; confirming hands both texts to the
 * shared account request, whose reply closes the pop through the same message as the close button.
 */
#include "game/ui/game_login_scene/login_pop/login_pop.h"

#include "engine/platform/preferences.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_login_scene/account_boxes.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::game_login_scene_login_pop {

namespace {
// The value must stay equal to the layout's button tag and to the message 1 that
// sendAccountRequest sends after a reply.
constexpr int kClose = 1;
constexpr int kConfirm = 2;
constexpr int kFillAccount = 3;
}  // namespace

using game_login_scene::AccountBox;
using game_login_scene::addAccountBox;
using game_login_scene::kAccountBoxFrame;

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_login_pop.ccbi");
  // Without a layout both boxes stay null; getNameAndPwd then gives two empty texts, and
  // confirming ends at the tip.
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The view owns the layout and the layout holds this callback, so a strong pointer would keep
  // both alive in a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("login pop button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  m_nameBox = addAccountBox(ctx(), *m_layout,
                            {.node = "name_node", .frame = kAccountBoxFrame, .maxLength = 20,
                             .placeholder = "请输入账号", .placeholderSize = 14});
  m_pwdBox = addAccountBox(ctx(), *m_layout,
                           {.node = "pwd_node", .frame = kAccountBoxFrame, .maxLength = 8,
                            .placeholder = "请输入密码", .placeholderFont = "GillSans",
                            .placeholderSize = 14, .password = true});
}

std::pair<std::string, std::string> View::getNameAndPwd() const {
  return {m_nameBox ? m_nameBox->getText() : "", m_pwdBox ? m_pwdBox->getText() : ""};
}

void View::setUserName(const std::string& name) {
  if (m_nameBox) m_nameBox->setText(name);
}

void Control::onEnter() { updateMsg(kFillAccount); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kFillAccount) {
    const std::string last = ctx().engine.prefs.getStringForKey("user_name");
    // An empty preference leaves the box untouched, so its placeholder stays visible.
    if (!last.empty()) view().setUserName(last);
  } else if (msg == kConfirm) {
    auto [account, passwd] = view().getNameAndPwd();
    if (account.empty() || passwd.empty()) {
      if (ctx().game_util) ctx().game_util->addMoveTips("请输入正确的信息");
      return;
    }
    game_login_scene::sendAccountRequest(*this, *m_model, "login_user", account, passwd);
  } else if (msg == kClose) {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_login_scene_login_pop
