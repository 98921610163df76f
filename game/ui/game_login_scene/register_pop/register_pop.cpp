/*
 * Collects an account name and a password typed twice, and sends them as a registration request
 * once the two passwords agree. The view builds the boxes and answers for their contents; the
 * control turns the button tags into closing, or into a check, a read and a send, in that order.
 * No copy of the texts is kept, so each confirm judges the boxes as they stand.
 */
#include "game/ui/game_login_scene/register_pop/register_pop.h"

#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_login_scene/account_boxes.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"

namespace game::ui::game_login_scene_register_pop {

namespace {
constexpr int kClose = 1;
constexpr int kConfirm = 2;

// A box that was not made reads as empty text, so isValid refuses it instead of dereferencing
// null.
std::string textOf(const std::shared_ptr<host::EditBox>& box) { return box ? box->getText() : ""; }
}  // namespace

using game_login_scene::addAccountBox;
using game_login_scene::kAccountBoxFrame;

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_register_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("register pop button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  m_nameBox = addAccountBox(ctx(), *m_layout,
                            {.node = "name_node", .frame = kAccountBoxFrame, .maxLength = 20,
                             .placeholder = "6-20位字母数字", .placeholderSize = 14});
  m_pwdBox1 = addAccountBox(ctx(), *m_layout,
                            {.node = "pwd_node1", .frame = kAccountBoxFrame, .maxLength = 8,
                             .placeholder = "", .password = true});
  m_pwdBox2 = addAccountBox(ctx(), *m_layout,
                            {.node = "pwd_node2", .frame = kAccountBoxFrame, .maxLength = 8,
                             .placeholder = "", .password = true});
}

std::pair<std::string, std::string> View::getNameAndPwd() const {
  return {textOf(m_nameBox), textOf(m_pwdBox1)};
}

bool View::isValid() const {
  const std::string first = textOf(m_pwdBox1);
  // Two empty password boxes would equal each other, so the first is tested for emptiness on its
  // own; the repeat then needs no such test. "abc123" with the repeat "abc12" gives false.
  return !textOf(m_nameBox).empty() && !first.empty() && textOf(m_pwdBox2) == first;
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kConfirm) {
    if (!view().isValid()) {
      if (ctx().game_util) ctx().game_util->addMoveTips("请填写正确的信息");
      return;
    }
    // isValid has just shown the repeat equal to the first password, so the pair carries only one.
    auto [account, passwd] = view().getNameAndPwd();
    game_login_scene::sendAccountRequest(*this, *m_model, "register_user", account, passwd);
  } else if (msg == kClose) {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_login_scene_register_pop
