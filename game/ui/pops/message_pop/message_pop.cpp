/*
 * Shows one mail and marks it read on request. The view takes the mail from the model, fills the
 * layout and lays out the gifts, while its buttons send their tags to the control as messages. The
 * control sends the read request and, when a reply comes, hands the result on and closes the pop;
 * `m_reads` holds back a second request in the meantime.
 */
#include "game/ui/pops/message_pop/message_pop.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/mail/mail_rules.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_message_pop {

namespace loose = engine::loose;

void Model::onCreate() { getData(); }

// Gives null JSON when there are no parameters or no such field; the view then shows an empty
// text.
json Model::mail() const { return m_params ? loose::field(m_params->data, "messages") : json(); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == 999) {
    closeView();
    return;
  }
  auto model = shop::modelOf<Model>(this);
  if (!(msg == 1) || !model || !m_model) return;
  std::optional<std::string> url = urlForKey(ctx(), "notify_read");
  // The order matters: without a URL begin() is not reached, so the guard is not left taken by a
  // request that was not sent. While a read is under way begin() refuses and the press is dropped.
  if (!url || !m_reads.begin("read")) return;
  // Taken now and captured by value, so the reply handler does not need the model.
  const std::string openType = m_model->m_params ? loose::idText(loose::field(m_model->m_params->data, "openType")).value_or("") : "";
  std::weak_ptr<controlBase> weak = weak_from_this();
  // No loading pop; failures come back as nothing (kind 0 with notify), which only frees the
  // read again.
  m_model->getNetData(
      *url, {{"message_id", loose::field(model->mail(), "id")}},
      [weak, openType](TablePtr reply) {
        // The reply may come after the pop has closed, so the control is held weakly and also
        // checked for having been destroyed.
        auto c = std::static_pointer_cast<Control>(weak.lock());
        if (!c || c->isDestroyed()) return;
        // Released before the reply is tested, so the player can press again after a failure.
        c->m_reads.end("read");
        if (!reply) return;
        if (c->ctx().game_util) c->ctx().game_util->rewardTipsByJsonData(loose::field(*reply, "reward"));
        // Goes out before closeView(), while the control can still send; without an `openType`
        // there is no one to tell.
        if (!openType.empty()) c->updateMsg("receive", loose::field(*reply, "messages"), openType);
        c->closeView();
      },
      false, true);
}

void View::onCreate() {
  AppContext& cx = ctx();
  auto layout = host::LayoutNode::create("ccb/ui_mail_get_pop.ccbi");
  if (!layout) return;
  m_rootView->addChild(layout);
  // Connects the layout's buttons so that their tags reach Control::onHandle, which acts on 1 and
  // 999.
  shop::bindTags(*layout, "onMainBtnClick", *this);
  auto model = shop::modelOf<Model>(control().get());
  const json mail = model ? model->mail() : json();
  const bool gifts = mail::hasGifts(mail);
  shop::setText(*layout, "cell_title", mail::messageTitle(mail));
  shop::setText(*layout, "m_text_label", loose::idText(loose::field(mail, "content")).value_or(""));
  shop::setShown(*layout, "m_gift_node", gifts);
  if (auto ok = layout->getControlButton("m_ok_btn")) ok->setTitleForState(gifts ? "领取" : "确定", host::ControlState::Normal);
  engine::NodePtr holder = layout->getMember("m_reward_node");
  // Everything below only places gifts, so title, text and button are already set when this
  // returns.
  if (!gifts || !holder || !cx.game_util) return;
  const json& list = loose::field(mail, "gift");
  const int n = static_cast<int>(list.size());
  const engine::Size size = holder->getContentSize();
  for (int k = 0; k < n; ++k) {
    std::optional<RewardDisplay> shown = cx.game_util->getRewardByItemTable(list[static_cast<size_t>(k)]);
    // An entry that cannot be shown is skipped but still counts in `n`, so its place stays empty
    // and the others do not move.
    if (!shown || !shown->icon) continue;
    const float x = size.width * mail::spreadShare(k, n);
    // Icon and label share x and differ in height: in a holder 100 high they sit at 60 and 10.
    shown->icon->setPosition(x, size.height * 0.6f);
    holder->addChild(shown->icon);
    // Name and count are joined with an "x": "Gold" and 5 give "Goldx5", and a missing name gives
    // "x5".
    auto label = engine::LabelTTF::create(fmt::format("{}x{}", shown->name.value_or(""), loose::numberText(shown->count)),
                                          "Arial-BoldMT", 22);
    if (label) {
      label->setPosition(x, size.height * 0.1f);
      holder->addChild(label);
    }
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_message_pop
