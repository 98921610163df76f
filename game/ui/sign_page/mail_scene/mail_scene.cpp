/*
 * Fetches the mail list, shows the scene around it and passes the reply to the list pop as its
 * parameters. The control starts that step by sending itself "open_list", and it is also where the
 * close tag ends up, opening the main scene.
 */
#include "game/ui/sign_page/mail_scene/mail_scene.h"

#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::sign_page_mail_scene {

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "notify_messages");
  getData(url.value_or(""), json::object());
}

// The list pop opens once the scene is the root screen, on the first tick.
void Control::onCreate() { updateMsg("open_list"); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == 99999) {
    openView("game_main_scene");
  } else if (msg == "open_list") {
    // The pop gets its own copy of the reply, or an empty object when the model holds no data.
    json list = m_model && m_model->m_data ? *m_model->m_data : json::object();
    openView(kListPop, makeParams(std::move(list)));
  }
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_mail_scene.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  if (auto close = m_layout->getControlButton("closeBtn")) close->setTouchPriority(kCloseBtnPriority);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::sign_page_mail_scene
