// The online rewards tab "game_reward.reward_online" (see game_reward.h).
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
#include "host/ui/countdown_label.h"

namespace game::ui::game_reward {

namespace loose = engine::loose;

namespace {

// Made empty on first use and kept in the context, apart from the level tab's list. The control
// fills it at each opening and the model after each claim.
welfare::OnceRewardList& onlineRows(AppContext& ctx) {
  std::optional<missions::MissionList>& rows = ctx.mission_lists.online_mission_data;
  if (!rows) rows = missions::MissionList{};
  return *rows;
}

const json& missionRow(AppContext& ctx, const std::string& id, TablePtr& holder) {
  holder = ctx.config.getConfigTable("main_mission");
  return holder ? loose::field(*holder, id) : loose::field(json(), id);
}

// The claimable look of a row (on arrival at its need, or when its countdown reaches zero).
void showClaimable(host::LayoutNode& item, bool claimable) {
  // A row here is either claimable or waiting. A waiting row shows noBoard but not noNode, as its
  // countdown stands in timeNode instead.
  shop::setShown(item, "nowBoard", claimable);
  shop::setShown(item, "nowNode", claimable);
  shop::setShown(item, "noBoard", !claimable);
  shop::setShown(item, "noNode", false);
  shop::setShown(item, "overNode", false);
}

}  // namespace

// Asks the server at every opening, with no shortcut for stored rows such as the level tab has,
// because the progress is a running time and goes stale.
void reward_online_model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "reward_once_index");
  if (!url) return;
  getData(*url);
}

void reward_online_model::getOnceReward(const std::string& id) {
  std::optional<std::string> url = urlForKey(ctx(), "reward_once_award");
  if (!url) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, json{{"award_id", id}},
      [weak](TablePtr data) {
        auto self = std::static_pointer_cast<reward_online_model>(weak.lock());
        auto control = self ? self->m_control.lock() : nullptr;
        if (!data || !control || control->isDestroyed()) return;
        AppContext& ctx = self->ctx();
        auto* view = static_cast<reward_online_view*>(control->m_view.get());
        if (ctx.game_util)
          ctx.game_util->rewardTipsByDataTable(loose::field(*data, "reward"), view ? view->getChuanqiCardLayer() : nullptr);
        // Replaces the whole list with the reply's rows. The mark, the red point message and the
        // rebuild follow in that order, so each works from the new list.
        onlineRows(ctx) = welfare::onlineRewardRows(loose::field(*data, "once"));
        if (ctx.game_mark_data)
          ctx.game_mark_data->updateTipsStatus("reward", "103", json(welfare::onlinePointAfterClaim(onlineRows(ctx))));
        control->updateMsg("refreshRedPoint", nullptr, kViewName);
        if (view) view->rebuildList();
      },
      true, false);
}

void reward_online_control::onCreate() {
  // Each opening starts from the server's numbers of this reply.
  auto model = std::static_pointer_cast<reward_online_model>(m_model);
  // Assigned, not appended, so opening the tab again does not double the rows. With no reply, a
  // null value is passed on in place of "once".
  onlineRows(ctx()) = welfare::onlineRewardRows(model && model->m_data ? loose::field(*model->m_data, "once") : json());
  controlBase::onCreate();
}

void reward_online_control::onHandle(const MsgKey& msg, const json& data) {
  if (!(msg == "get")) return;
  auto model = std::static_pointer_cast<reward_online_model>(m_model);
  std::optional<std::string> id = loose::idText(data);
  if (model && id) model->getOnceReward(*id);
}

void reward_online_view::onCreate() {
  RewardListView::onCreate();
  rebuildList();
  // The banner is fixed, so it is set once here, and a claim needs only rebuildList.
  setBanner("banner_3000");
}

size_t reward_online_view::rowCount() const { return onlineRows(ctx()).size(); }

json reward_online_view::rowRewards(size_t index) const {
  const welfare::OnceRewardList& rows = onlineRows(ctx());
  if (index >= rows.size()) return json::array();
  TablePtr holder;
  // Copied into the return value while holder still keeps the table alive.
  return loose::field(missionRow(ctx(), rows[index].id, holder), "reward");
}

void reward_online_view::fillRow(host::LayoutNode& item, size_t index) {
  const welfare::OnceRewardList& rows = onlineRows(ctx());
  if (index >= rows.size()) return;
  const welfare::OnceRewardRow row = rows[index];
  TablePtr holder;
  const json& config = missionRow(ctx(), row.id, holder);
  shop::setShown(item, "daily_name", false);
  shop::setText(item, "reward_name", loose::idText(loose::field(config, "story")).value_or("任务名称"));
  shop::setText(item, "reward_front_name", "在线时间");
  if (engine::NodePtr icon = item.getMember("iconNode")) {
    icon->removeAllChildren();
    if (auto pic = engine::Sprite::createWithSpriteFrameName("fuli_icon_zaixian.png")) icon->addChild(pic);
  }
  fillStrip(item, loose::field(config, "reward"), 0);
  // The claim button is live once the time is reached; the server decides the claim.
  auto live = std::make_shared<bool>(row.goalMet());
  // Weak because the label hangs inside this row; a strong pointer in its callback would make the
  // row keep itself alive.
  std::weak_ptr<host::LayoutNode> weakItem = std::static_pointer_cast<host::LayoutNode>(item.shared_from_this());
  if (engine::NodePtr holderNode = item.getMember("timeNode")) {
    // Cleared even when the goal is met, so a countdown from an earlier fill does not stay behind.
    holderNode->removeAllChildren();
    holderNode->setVisible(true);
    // Only a row still short of its time gets a countdown. With a target of 600 and a progress of
    // 450 it runs for 150, and at zero the row becomes claimable without a new request.
    if (!row.goalMet() && ctx().game_util) {
      std::weak_ptr<bool> weakLive = live;
      auto label = ctx().game_util->createCountdownLabel(
          row.target - row.progress, guarded("online countdown", [weakItem, weakLive](host::CountdownLabel& l) {
            auto it = weakItem.lock();
            if (!it) return;
            // Without this the row would look claimable while its button still ignored taps.
            if (auto flag = weakLive.lock()) *flag = true;
            showClaimable(*it, true);
            // Hidden and not removed, so the label stays in the tree while its own callback is
            // running.
            l.setVisible(false);
          }));
      if (label) holderNode->addChild(label);
    }
  }
  // Sets the starting look from the same flag the button uses, so the two agree from the first
  // frame.
  showClaimable(item, *live);
  const std::string id = row.id;
  std::weak_ptr<controlBase> weakControl = control();
  // The flag lives as long as the row's button callback, which the row holds.
  item.bindCallback("onItemBtnClick", guarded("online reward claim", [weakControl, id, live](host::ControlButton&) {
                      auto c = weakControl.lock();
                      // The flag is read at the moment of the tap, so this one callback serves the
                      // row both before and after its countdown ends.
                      if (c && *live) c->updateMsg("get", json(id));
                    }));
}

}  // namespace game::ui::game_reward

namespace game::ui::game_reward_reward_online {
ScreenFactory screenFactory() {
  using namespace game_reward;
  return makeScreen<reward_online_model, reward_online_control, reward_online_view>();
}
}  // namespace game::ui::game_reward_reward_online
