// The mail pop: one mail of the list in its gift or no-gift form; tags 101 and 103 read it, an
// even tag goes back to the list, 99999 goes to the scene.
#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/mail/mail_rules.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/sign_page/mail_scene/mail_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::sign_page_mail_scene_mail_pop2 {

namespace loose = engine::loose;

void Model::onCreate() { getData(); }

// The mail's place in the list counted from 1, since the list pop sends the cell index plus 1: the
// third row arrives as 3. It is not the id the server knows, which is read from the mail itself.
// Missing parameters or a missing id give 0.
int Model::position() const {
  return m_params ? loose::wholeInt(loose::toNumber(loose::field(m_params->data, "id")).value_or(0)) : 0;
}

json Model::listData() const { return m_params ? loose::field(m_params->data, "messages") : json(); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  // Messages named by a string are ignored; this pop acts on button tags alone.
  if (!model || !msg.isNumber()) return;
  switch (mail::mailTag(static_cast<int>(*msg.number()))) {
    case mail::MailTag::read: {
      // The mail is looked up again from the parameters at each tap, and a position without a mail
      // sends no request.
      std::optional<json> mail = mail::mailAt(model->listData(), model->position());
      if (!mail) return;
      shop::sendGuarded(*this, m_reads, "read", "notify_read", {{"message_id", loose::field(*mail, "id")}},
                        [](controlBase& c, const json& reply) {
                          AppContext& cx = c.ctx();
                          if (cx.game_util) cx.game_util->rewardTipsByDataTable(loose::field(reply, "reward"));
                          if (cx.game_mark_data) cx.game_mark_data->updateTipsStatus("email");
                          // Closing may drop the last other owner of the control, so keep holds it
                          // alive until openView has run on it.
                          ControlPtr keep = c.shared_from_this();
                          c.closeView();
                          c.openView(sign_page_mail_scene::kListPop, makeParams(reply));
                        });
      break;
    }
    case mail::MailTag::backToList: {
      // Taken out of the model before the close, so that opening the list does not depend on what
      // the close releases. This is the list the pop was opened with, whereas a successful read
      // passes on the reply.
      json list = model->listData();
      ControlPtr keep = shared_from_this();
      closeView();
      openView(sign_page_mail_scene::kListPop, makeParams(std::move(list)));
      break;
    }
    // The close tag needs no work here: the view's button callback addresses it to the parent.
    case mail::MailTag::toScene:
    case mail::MailTag::none:
      break;
  }
}

void View::onCreate() {
  AppContext& cx = ctx();
  m_layout = host::LayoutNode::create("ccb/ui_mail_pop2.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The scene's 返回 beneath stays usable over this pop (sign_page_mail_scene::kCloseBtnPriority):
  // its own layer is off; only the mail scene's own panel lies beneath.
  consumeTouch(false);
  // The layout belongs to the view and keeps the callback, so the callback holds the view weakly
  // to avoid an ownership cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onButtonClick", guarded("mail pop button", [weak](host::ControlButton& sender) {
                           auto v = weak.lock();
                           if (!v) return;
                           const int tag = sender.getTag();
                           // Only the close tag is addressed to the parent; other tags go out with
                           // an empty target and are handled by this pop's control.
                           v->updateMsg(tag, nullptr, tag == mail::kCloseTag ? "parent" : "");
                         }));
  auto model = shop::modelOf<Model>(control().get());
  std::optional<json> mail = model ? mail::mailAt(model->listData(), model->position()) : std::nullopt;
  // The buttons are bound before this point, so a pop without a mail can still be left.
  if (!mail) return;
  const bool gifts = mail::hasGifts(*mail);
  const std::string content = loose::idText(loose::field(*mail, "content")).value_or("");
  shop::setText(*m_layout, "title_title", loose::idText(loose::field(*mail, "title")).value_or(""));
  // Exactly one of the two forms is visible, and each has its own text label, textHave or textNo,
  // so the content is written to the one in use.
  shop::setShown(*m_layout, "haveNode", gifts);
  shop::setShown(*m_layout, "noNode", !gifts);
  for (const char* b : {"btn_confirmHave", "btn_cancel", "btn_confirmNo"})
    if (auto button = m_layout->getControlButton(b)) button->setScale(0.7f);
  if (!gifts) {
    shop::setText(*m_layout, "textNo", content);
    return;
  }
  shop::setText(*m_layout, "textHave", content);
  engine::NodePtr holder = m_layout->getMember("reward_node");
  if (!holder || !cx.game_util) return;
  const engine::Size size = holder->getContentSize();
  // Counts only the gifts that are drawn: if the second of three has no icon, the third takes
  // share 1 and leaves no gap.
  int k = 0;
  for (const json& tuple : loose::field(*mail, "gift")) {
    std::optional<RewardDisplay> shown = cx.game_util->getRewardByItemTable(tuple);
    if (!shown || !shown->icon) continue;
    // Icon and label share this x; in a holder 100 high the icon sits at 60 and its label at 10.
    const float x = size.width * mail::giftShare(k++);
    shown->icon->setScale(0.8f);
    shown->icon->setPosition(x, size.height * 0.6f);
    holder->addChild(shown->icon);
    // A gift named Gold with a count of 5 reads "Goldx5"; without a name it reads "x5".
    const std::string text = fmt::format("{}x{}", shown->name.value_or(""), loose::numberText(shown->count));
    if (auto label = engine::LabelBMFont::create(text, "font/comm_literal.fnt", engine::TextHAlignment::Center)) {
      label->setScale(0.6f);
      label->setPosition(x, size.height * 0.1f);
      holder->addChild(label);
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::sign_page_mail_scene_mail_pop2
