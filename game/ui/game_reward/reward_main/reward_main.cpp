// The level rewards tab "game_reward.reward_main" (see game_reward.h).
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/guide/guide_chain.h"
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

// The returned reference points into the table that holder keeps alive, so the caller's holder
// must live as long as the reference is used. That is why each caller declares it just before the
// call.
const json& missionRow(AppContext& ctx, const std::string& id, TablePtr& holder) {
  holder = ctx.config.getConfigTable("main_mission");
  return holder ? loose::field(*holder, id) : loose::field(json(), id);
}

// The list is made on first use and lives in the context, not in the tab, so it is still there at
// the next opening. The model, the control and the view all work on this one list through the
// reference.
welfare::OnceRewardList& levelRows(AppContext& ctx) {
  std::optional<missions::MissionList>& rows = ctx.mission_lists.main_mission_data;
  if (!rows) rows = missions::MissionList{};
  return *rows;
}

// The tutorial's view of the tab: the first row's claim button, the marked row, and the
// message to the welfare screen.
class LevelGuideStage : public guide::GuideStage {
 public:
  explicit LevelGuideStage(std::weak_ptr<reward_main_view> view) : view_(std::move(view)) {}
  // Looks the name up inside the first row only, so with an empty list the tutorial gets no
  // target.
  engine::NodePtr guideTarget(std::string_view target) override {
    auto v = view_.lock();
    return v && v->guideNode ? v->guideNode->getMember(target) : nullptr;
  }
  // "marked_row" holds while there is a first row, and an empty condition always holds. Any other
  // name fails, so a step with an unknown condition does not run by accident.
  bool guideCondition(std::string_view condition) override {
    if (condition == "marked_row") {
      auto v = view_.lock();
      return v && v->guideNode;
    }
    return condition.empty();
  }
  void guideOther(const guide::GuideAction& action) override {
    auto v = view_.lock();
    if (v && action.op == guide::GuideOp::Message) v->updateMsg(std::string(action.text), nullptr, action.target);
  }

 private:
  // Weak because the view owns the stage through m_stage; a strong pointer back would keep both
  // alive for good.
  std::weak_ptr<reward_main_view> view_;
};

}  // namespace

void reward_main_model::onCreate() {
  // Rows stored during this visit are shown without a request.
  if (ctx().mission_lists.getOnceDataStatus.value_or(false)) {
    getData();
    return;
  }
  std::optional<std::string> url = urlForKey(ctx(), "reward_once_index");
  if (!url) return;
  getData(*url);
}

void reward_main_model::getOnceReward(const std::string& id) {
  std::optional<std::string> url = urlForKey(ctx(), "reward_once_award");
  if (!url) return;
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, json{{"award_id", id}},
      [weak](TablePtr data) {
        auto self = std::static_pointer_cast<reward_main_model>(weak.lock());
        auto control = self ? self->m_control.lock() : nullptr;
        if (!data || !control || control->isDestroyed()) return;
        AppContext& ctx = self->ctx();
        auto* view = static_cast<reward_main_view*>(control->m_view.get());
        if (ctx.game_util)
          ctx.game_util->rewardTipsByDataTable(loose::field(*data, "reward"), view ? view->getChuanqiCardLayer() : nullptr);
        const json& once = loose::field(*data, "once");
        // The rows are replaced only when the reply really carries a "result"; otherwise the list
        // on show is kept. This has to come before the mark and the refresh, which both read the
        // list.
        if (loose::find(once, "result")) levelRows(ctx) = welfare::levelRewardRows(once);
        if (ctx.game_mark_data)
          ctx.game_mark_data->updateTipsStatus("reward", "102", json(missions::anyClaimable(levelRows(ctx)) ? 1 : 0));
        control->updateMsg("refreshRedPoint", nullptr, kViewName);
        if (view) view->refresh();
      },
      true, false);
}

void reward_main_control::onCreate() {
  auto model = std::static_pointer_cast<reward_main_model>(m_model);
  // A fresh index reply: its level rows are appended, and only now does the list count as
  // fetched, so a failed request is made again at the next opening.
  if (model && model->m_data && !ctx().mission_lists.getOnceDataStatus.value_or(false)) {
    welfare::OnceRewardList rows = welfare::levelRewardRows(loose::field(*model->m_data, "once"));
    welfare::OnceRewardList& shown = levelRows(ctx());
    // The rows are added to the list, not assigned, so the flag below is what keeps a later
    // opening from adding them a second time.
    shown.insert(shown.end(), rows.begin(), rows.end());
    ctx().mission_lists.getOnceDataStatus = true;
  }
  // Called last, so that whatever the base class sets up finds the rows already stored.
  controlBase::onCreate();
}

void reward_main_control::onEnter() {
  if (auto* v = static_cast<reward_main_view*>(m_view.get())) v->checkGuide();
}

void reward_main_control::onHandle(const MsgKey& msg, const json& data) {
  if (!(msg == "get")) return;
  auto model = std::static_pointer_cast<reward_main_model>(m_model);
  // The id travels as text, the form in which the mission table is looked up. A payload with no
  // usable id is dropped.
  std::optional<std::string> id = loose::idText(data);
  if (model && id) model->getOnceReward(*id);
}

void reward_main_view::onCreate() {
  RewardListView::onCreate();
  // shared_from_this needs the view to be owned by a shared pointer already, so the stage is made
  // here and not in a constructor.
  m_stage = std::make_shared<LevelGuideStage>(std::static_pointer_cast<reward_main_view>(shared_from_this()));
  // The entry's tutorial check waits for the control's entry, once the view is on the screen
  // (the pointer places itself over its target's position on the screen).
  refresh(false);
}

void reward_main_view::refresh(bool guide) {
  // Dropped before the rebuild, so the tutorial cannot be led to a row of the old list. The new
  // first row is marked afterwards, and the tutorial check comes last because it needs that mark.
  guideNode.reset();
  rebuildList();
  if (!m_items.empty() && m_items.front()) guideNode = m_items.front();
  const welfare::OnceRewardList& rows = levelRows(ctx());
  if (!rows.empty()) {
    TablePtr holder;
    // The banner follows the first row's mission. If that mission names none, or an empty one, the
    // current banner stays.
    const json& row = missionRow(ctx(), rows.front().id, holder);
    if (std::optional<std::string> banner = loose::idText(loose::field(row, "banner")); banner && !banner->empty())
      setBanner(*banner);
  }
  if (guide) checkGuide();
}

void reward_main_view::checkGuide() {
  // Does nothing until onCreate has made the stage.
  if (m_stage) guide::runGuideRule(ctx(), kLevelTab, m_stage);
}

size_t reward_main_view::rowCount() const { return levelRows(ctx()).size(); }

json reward_main_view::rowRewards(size_t index) const {
  const welfare::OnceRewardList& rows = levelRows(ctx());
  if (index >= rows.size()) return json::array();
  TablePtr holder;
  // The result is returned by value, so the rewards are copied before holder lets go of the table.
  return loose::field(missionRow(ctx(), rows[index].id, holder), "reward");
}

void reward_main_view::fillRow(host::LayoutNode& item, size_t index) {
  const welfare::OnceRewardList& rows = levelRows(ctx());
  if (index >= rows.size()) return;
  const welfare::OnceRewardRow row = rows[index];
  TablePtr holder;
  const json& config = missionRow(ctx(), row.id, holder);
  shop::setShown(item, "daily_name", false);
  shop::setText(item, "reward_name", loose::idText(loose::field(config, "story")).value_or("任务名称"));
  shop::setText(item, "reward_front_name", "基地等级");
  shop::setShown(item, "timeNode", false);
  if (engine::NodePtr icon = item.getMember("iconNode")) {
    icon->removeAllChildren();
    if (auto pic = engine::Sprite::createWithSpriteFrameName("fuli_icon_dengji.png")) icon->addChild(pic);
  }
  fillStrip(item, loose::field(config, "reward"), 0);
  // One look decides all five nodes, so exactly one state shows: Waiting takes noBoard and noNode,
  // Claimable takes nowBoard and nowNode, Finished takes overNode alone.
  const welfare::RowLook look = welfare::levelRowLook(row);
  shop::setShown(item, "noBoard", look == welfare::RowLook::Waiting);
  shop::setShown(item, "noNode", look == welfare::RowLook::Waiting);
  shop::setShown(item, "nowBoard", look == welfare::RowLook::Claimable);
  shop::setShown(item, "nowNode", look == welfare::RowLook::Claimable);
  shop::setShown(item, "overNode", look == welfare::RowLook::Finished);
  const bool live = look == welfare::RowLook::Claimable;
  // Copied into the callback, since a claim's reply replaces the whole list and a reference into
  // it would dangle.
  const std::string id = row.id;
  std::weak_ptr<controlBase> weakControl = control();
  item.bindCallback("onItemBtnClick", guarded("level reward claim", [weakControl, id, live](host::ControlButton&) {
                      auto c = weakControl.lock();
                      // The button stays bound on rows that cannot be claimed; a tap there simply
                      // sends nothing.
                      if (c && live) c->updateMsg("get", json(id));
                    }));
}

}  // namespace game::ui::game_reward

namespace game::ui::game_reward_reward_main {
ScreenFactory screenFactory() {
  using namespace game_reward;
  return makeScreen<reward_main_model, reward_main_control, reward_main_view>();
}
}  // namespace game::ui::game_reward_reward_main
