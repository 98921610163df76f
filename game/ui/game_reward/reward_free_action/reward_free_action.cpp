// The free energy tab "game_reward.reward_free_action" (see game_reward.h).
#include "engine/core/actions.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/game_reward/game_reward.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_reward {

namespace loose = engine::loose;

namespace {

constexpr std::string_view kLayout = "ccb/ui_reward_free_action_pop.ccbi";
// The sign rises by this much and sinks by the same amount, each in kFloatSeconds, so one full
// swing takes 3 seconds.
constexpr float kFloatHeight = 10;
constexpr float kFloatSeconds = 1.5f;

}  // namespace

// Asks the same address as refreshNetData. This first reply is read in the control's onEnter, the
// later ones in refreshNetData's own callback.
void reward_free_action_model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "get_gift_award");
  if (!url) return;
  getData(*url);
}

// Takes the id and the seconds left from one reply, so a claim sends the id that belongs to the
// window being shown.
void reward_free_action_model::readGift(const json& data) {
  const welfare::GiftWindow w = welfare::giftWindow(data);
  m_gift_id = w.id;
  m_gift_time = w.seconds;
}

// Asks for the next window after the countdown has fired. The reply is stored first and then
// announced as "refresh_data_done", which redraws the tab and starts the next countdown. An empty
// reply changes nothing and starts no new timer.
void reward_free_action_model::refreshNetData() {
  std::optional<std::string> url = urlForKey(ctx(), "get_gift_award");
  if (!url) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(*url, json::object(), [weak](TablePtr data) {
    auto self = std::static_pointer_cast<reward_free_action_model>(weak.lock());
    auto control = self ? self->m_control.lock() : nullptr;
    if (!data || !control || control->isDestroyed()) return;
    self->readGift(*data);
    control->updateMsg("refresh_data_done");
  });
}

void reward_free_action_model::getGiftAward() {
  if (m_claiming) return;  // one claim at a time
  std::optional<std::string> url = urlForKey(ctx(), "gift_award");
  if (!url) return;
  // Set after the url check, since only the reply callback resets it; an early return with the
  // flag set would block later claims.
  m_claiming = true;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, json{{"award_id", m_gift_id}},
      [weak](TablePtr data) {
        auto self = std::static_pointer_cast<reward_free_action_model>(weak.lock());
        if (!self) return;
        self->m_claiming = false;
        auto control = self->m_control.lock();
        if (!data || !control || control->isDestroyed()) return;
        if (self->ctx().game_util) self->ctx().game_util->rewardTipsByDataTable(loose::field(*data, "reward"));
        // Zeroed before "refesh_ui", so the sign turns grey and another tap brings up the tip
        // instead of a second request. A countdown already running is not stopped here and still
        // asks the server when it ends.
        self->m_gift_time = 0;
        if (self->ctx().game_mark_data) self->ctx().game_mark_data->updateTipsStatus("reward", "104", json(0));
        control->updateMsg("refesh_ui");
      },
      true, true);
}

// The gift must be read before the redraw and the countdown check, as both go by m_gift_time.
void reward_free_action_control::onEnter() {
  auto model = std::static_pointer_cast<reward_free_action_model>(m_model);
  if (model) model->readGift(model->m_data ? *model->m_data : json::object());
  if (auto* v = static_cast<reward_free_action_view*>(m_view.get())) v->refreshUI();
  m_timer.reset();
  checkCountDown();
}

// Decides whether the tab keeps asking. With 600 seconds left, one timer runs for 600 seconds, the
// server is asked again, and the reply leads back here. With 0 left, the mark is cleared, the sign
// goes grey and no timer is started, which ends the cycle.
void reward_free_action_control::checkCountDown() {
  auto model = std::static_pointer_cast<reward_free_action_model>(m_model);
  if (!model) return;
  if (model->m_gift_time > 0) {
    updateMsg("start_countdown", json(model->m_gift_time));
    return;
  }
  if (ctx().game_mark_data) ctx().game_mark_data->updateTipsStatus("reward", "104", json(0));
  updateMsg("refesh_ui");
}

void reward_free_action_control::countDown(double seconds) {
  // An earlier timer is dropped first, so a restarted countdown does not fire twice.
  if (m_timer) removeTimer(*m_timer);
  // One firing: the timer removes itself and asks the server again.
  m_timer = setTimer(seconds, [](controlBase& c, double) {
    auto& self = static_cast<reward_free_action_control&>(c);
    if (self.m_timer) self.removeTimer(*self.m_timer);
    // Forgets the handle once the timer is removed, so the next countDown does not try to remove
    // it again.
    self.m_timer.reset();
    self.updateMsg("gift_time_end");
  });
}

void reward_free_action_control::onHandle(const MsgKey& msg, const json& data) {
  auto model = std::static_pointer_cast<reward_free_action_model>(m_model);
  auto* view = static_cast<reward_free_action_view*>(m_view.get());
  if (!model) return;
  if (msg == kClaimEnergyTag) {
    // With less than a second left there is nothing to claim, so the tap is answered with the tip
    // and no request goes out.
    if (model->m_gift_time < 1) {
      openView("pops/tip_pop", makeParams({{"text", std::string(kEnergyTip)}}));
      return;
    }
    model->getGiftAward();
  } else if (msg == "refesh_ui") {
    if (view) view->refreshUI();
  } else if (msg == "start_countdown") {
    // A payload that is not a number falls back on the seconds the model holds.
    countDown(loose::toNumber(data).value_or(model->m_gift_time));
  } else if (msg == "gift_time_end") {
    model->refreshNetData();
  } else if (msg == "refresh_data_done") {
    if (view) view->refreshUI();
    checkCountDown();
  }
}

void reward_free_action_view::onCreate() {
  consumeTouch(false);  // touches outside the layout's buttons pass
  m_layout = host::LayoutNode::create(kLayout);
  // Without a layout the view stays empty; refreshUI allows for the null m_layout.
  if (!m_layout) return;
  m_rootView->addChild(m_layout, 10);
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  if (engine::NodePtr claim = m_layout->getMember("btn_get")) claim->setOpacity(0);  // only its touch area
  if (engine::NodePtr sign = m_layout->getMember("sprite_sign")) {
    sign->stopAllActions();
    auto up = engine::EaseOut::create(engine::MoveBy::create(kFloatSeconds, {0, kFloatHeight}), 1);
    // Both moves are relative and cancel out, +10 and then -10, so the sign does not drift however
    // often the sequence repeats.
    auto down = engine::EaseIn::create(engine::MoveBy::create(kFloatSeconds, {0, -kFloatHeight}), 1);
    sign->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
  }
}

void reward_free_action_view::refreshUI() {
  updateMsg("refreshRedPoint", nullptr, kViewName);
  auto model = shop::modelOf<reward_free_action_model>(control().get());
  // In colour while the window is open, grey while it is not (a window re-opened by the
  // timer's request shows in colour again).
  if (engine::NodePtr sign = m_layout ? m_layout->getMember("sprite_sign") : nullptr)
    sign->setGrey(!model || model->m_gift_time <= 0);
}

}  // namespace game::ui::game_reward

namespace game::ui::game_reward_reward_free_action {
ScreenFactory screenFactory() {
  using namespace game_reward;
  return makeScreen<reward_free_action_model, reward_free_action_control, reward_free_action_view>();
}
}  // namespace game::ui::game_reward_reward_free_action
