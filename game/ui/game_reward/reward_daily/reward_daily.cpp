// The login gift tab "game_reward.reward_daily" (see game_reward.h).
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/game_reward/game_reward.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_reward {

namespace loose = engine::loose;

namespace {

// Copies the gift table out of the config, so the result can be read without holding the table's
// pointer. A table that is not loaded becomes an empty object, and each day lookup in it then
// finds nothing.
json giftConfig(AppContext& ctx) {
  TablePtr table = ctx.config.getConfigTable("server_daily_award");
  return table ? *table : json::object();
}

}  // namespace

void reward_daily_model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "server_daily_award_index");
  if (!url) return;
  getData(*url);
}

// Serves both the opening reply and the claim reply, so both carry "days" and "status" at their
// top level. A missing "days" counts as 0 and a missing "status" as 1. dailyData is replaced as a
// whole, so the list must be rebuilt afterwards.
void reward_daily_model::buildRows(const json& data) {
  m_days = loose::toNumber(loose::field(data, "days")).value_or(0);
  m_status = loose::toNumber(loose::field(data, "status")).value_or(1);
  dailyData = welfare::giftDays(m_days, m_status);
}

void reward_daily_model::getDailyReward(int position) {
  // One claim at a time, with the small loading pop and the error pop of a failure.
  if (m_claiming) return;
  std::optional<std::string> url = urlForKey(ctx(), "get_server_daily_award");
  if (!url) return;
  // Set only once the url is known, because the reply callback is what clears it. Set before that
  // check, a missing url would block claims for as long as the model lives.
  m_claiming = true;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, json{{"reward", position}},
      [weak](TablePtr data) {
        auto self = std::static_pointer_cast<reward_daily_model>(weak.lock());
        if (!self) return;
        // Cleared before the reply and the control are checked, so an empty reply also leaves the
        // claim buttons usable.
        self->m_claiming = false;
        auto control = self->m_control.lock();
        if (!data || !control || control->isDestroyed()) return;
        auto* view = static_cast<reward_daily_view*>(control->m_view.get());
        if (self->ctx().game_util)
          self->ctx().game_util->rewardTipsByJsonData(loose::field(*data, "reward"),
                                                      view ? view->getChuanqiCardLayer() : nullptr);
        // The rows come first: refresh reads the row count, the rewards and the banner from
        // dailyData.
        self->buildRows(*data);
        if (view) view->refresh();
        // The mark is cleared before the message goes out, so a handler that reads it finds the
        // new state.
        if (self->ctx().game_mark_data) self->ctx().game_mark_data->updateTipsStatus("reward", "101", json(0));
        control->updateMsg("refreshRedPoint", nullptr, kViewName);
      },
      true, true);
}

// The payload is the row's position counted from 1. A payload that does not read as a number is
// dropped without a request.
void reward_daily_control::onHandle(const MsgKey& msg, const json& data) {
  if (!(msg == "get")) return;
  auto model = std::static_pointer_cast<reward_daily_model>(m_model);
  std::optional<double> position = loose::toNumber(data);
  if (model && position) model->getDailyReward(loose::wholeInt(*position));
}

void reward_daily_view::onCreate() {
  RewardListView::onCreate();
  auto model = shop::modelOf<reward_daily_model>(control().get());
  // Must run between the base class's onCreate and refresh, since the rows are counted from
  // dailyData. Without a reply the empty object leads buildRows to its defaults.
  if (model) model->buildRows(model->m_data ? *model->m_data : json::object());
  refresh();
}

void reward_daily_view::refresh() {
  rebuildList();
  auto model = shop::modelOf<reward_daily_model>(control().get());
  if (!model) return;
  // When no banner is found for the current days, the one already set stays.
  if (std::optional<std::string> banner = welfare::giftBanner(model->dailyData, giftConfig(ctx()))) setBanner(*banner);
}

size_t reward_daily_view::rowCount() const {
  auto model = shop::modelOf<reward_daily_model>(control().get());
  return model ? model->dailyData.size() : 0;
}

json reward_daily_view::rowRewards(size_t index) const {
  auto model = shop::modelOf<reward_daily_model>(control().get());
  if (!model || index >= model->dailyData.size()) return json::array();
  // The table is keyed by the day number as text, not by the row index: a first row whose day is 8
  // reads the entry "8".
  return loose::field(loose::field(giftConfig(ctx()), std::to_string(model->dailyData[index].day)), "award");
}

void reward_daily_view::fillRow(host::LayoutNode& item, size_t index) {
  auto model = shop::modelOf<reward_daily_model>(control().get());
  if (!model || index >= model->dailyData.size()) return;
  const welfare::GiftDay row = model->dailyData[index];
  shop::setText(item, "daily_name", "第  " + std::to_string(row.day) + "  天");
  shop::setShown(item, "reward_name", false);
  shop::setShown(item, "reward_front_name", false);
  if (engine::NodePtr icon = item.getMember("iconNode")) {
    // Emptied first, so filling the same item again does not stack a second sprite on the old one.
    icon->removeAllChildren();
    if (auto pic = engine::Sprite::createWithSpriteFrameName("fuli_icon_qiandao.png")) icon->addChild(pic);
  }
  // The first icon stands one quarter-step further right than in the other tabs.
  fillStrip(item, rowRewards(index), 1);
  const bool claimable = row.status == welfare::kGiftClaimable;
  shop::setShown(item, "nowBoard", claimable);
  shop::setShown(item, "nowNode", claimable);
  shop::setShown(item, "noBoard", !claimable);
  shop::setShown(item, "overNode", row.status == welfare::kGiftClaimed);
  shop::setShown(item, "noNode", row.status == welfare::kGiftNotYet);
  shop::setShown(item, "timeNode", false);
  // The server request counts rows from 1, so the row at index 0 claims position 1.
  const int position = static_cast<int>(index) + 1;
  // Held weakly, because the row keeps this callback and a strong pointer would let a view's row
  // keep its control alive. The claimable flag is a snapshot; the rebuild after a claim binds new
  // callbacks.
  std::weak_ptr<controlBase> weakControl = control();
  item.bindCallback("onItemBtnClick", guarded("login gift claim", [weakControl, position, claimable](host::ControlButton&) {
                      auto c = weakControl.lock();
                      if (c && claimable) c->updateMsg("get", json(position));
                    }));
}

}  // namespace game::ui::game_reward

namespace game::ui::game_reward_reward_daily {
ScreenFactory screenFactory() {
  using namespace game_reward;
  return makeScreen<reward_daily_model, reward_daily_control, reward_daily_view>();
}
}  // namespace game::ui::game_reward_reward_daily
