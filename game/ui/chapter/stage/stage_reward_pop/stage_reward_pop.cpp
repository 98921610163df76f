/*
 * Shows the rewards of one star chest and lets the player claim them. The model copies the opening
 * parameters and looks the reward list up in the config; the view fills its item slots from that
 * list once, when it is created. A button press travels from the layout to the control as a
 * message numbered by the button's tag. A successful claim changes the shared cached record first
 * and only then sends "refreshui", which updates the pop and its parent and ends in the closing
 * message.
 */
#include "game/ui/chapter/stage/stage_reward_pop/stage_reward_pop.h"

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/campaign/star_rewards.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_mark_data.h"
#include "game/guide/guide_chain.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::chapter_stage_stage_reward_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

namespace {
// Answers every target name with the claim button, so a guide rule for this pop can point at
// nothing else. The button is null when the layout failed to load.
class ClaimGuide : public guide::GuideStage {
 public:
  explicit ClaimGuide(engine::NodePtr button) : button_(std::move(button)) {}
  engine::NodePtr guideTarget(std::string_view) override { return button_; }

 private:
  engine::NodePtr button_;
};
}  // namespace

// View::onCreate reads these fields once, so they must be set before it runs. If the config gives
// no reward array, m_rewards keeps its earlier value, at first an empty array, and all slots stay
// hidden.
void Model::onEnter() {
  const json data = m_params ? m_params->data : json::object();
  m_rewardId = cp::idOf(loose::field(data, "reward_id"));
  m_chapterId = cp::idOf(loose::field(data, "chapter_id"));
  m_status = loose::wholeInt(cp::num(data, "reward_status"));
  const json& rewards = loose::field(loose::field(cp::table(ctx(), "integration_chapter"), m_rewardId), "reward");
  if (rewards.is_array()) m_rewards = rewards;
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_stage_reward_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  ControlPtr c = control();
  auto& model = static_cast<Model&>(*c->m_model);
  // The callback holds the view weakly, because the view owns the layout that the callback is
  // bound to.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("funcBtnPressed", guarded("chest pop button", [weak](host::ControlButton& sender) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (!self) return;
    ControlPtr control = self->control();
    if (!control) return;
    self->updateMsg(sender.getTag(), {{"reward_id", static_cast<Model&>(*control->m_model).m_rewardId}});
  }));
  // The layout has three item slots, so rewards past the third are not shown.
  const size_t n = std::min<size_t>(model.m_rewards.size(), 3);
  // One in the middle, two or three evenly spread around it.
  const float centre = 480, gap = 160;
  for (size_t i = 0; i < 3; ++i) {
    engine::NodePtr item = m_layout->getMember(fmt::format("item{}", i + 1));
    if (!item) continue;
    item->setVisible(i < n);
    if (i >= n) continue;
    // With 160 between neighbours, one reward sits at 480, two at 400 and 560, three at 320, 480
    // and 640. Only x changes; y stays as the layout set it.
    item->setPosition(centre + (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * gap, item->getPosition().y);
    const json& tuple = model.m_rewards[i];
    std::optional<RewardDisplay> shown = ctx().game_util ? ctx().game_util->getRewardByItemTable(tuple) : std::nullopt;
    if (engine::NodePtr bg = m_layout->getMember(fmt::format("item_bg{}", i + 1)); bg && shown && shown->icon) bg->addChild(shown->icon);
    if (auto name = m_layout->getLabelTTF(fmt::format("item_name_lb{}", i + 1))) {
      // The third element of a reward tuple is the count; a shorter tuple shows 0.
      const int count = tuple.is_array() && tuple.size() > 2 ? loose::wholeInt(cp::numOf(tuple[2])) : 0;
      name->setString(fmt::format("{}×{}", shown ? shown->name.value_or("") : "", count));
    }
  }
  showStatus(model.m_status);
}

void View::onEnter() { consultGuide(); }

void View::consultGuide() {
  auto button = m_layout ? m_layout->getControlButton("get_reward_btn") : nullptr;
  guide::runGuideRule(ctx(), kName, std::make_shared<ClaimGuide>(button));
}

// Chests still ahead and chests already claimed look alike here: button disabled, label grey.
void View::showStatus(int status) {
  if (!m_layout) return;
  if (auto button = m_layout->getControlButton("get_reward_btn")) button->setEnabled(status == cp::kChestClaimable);
  if (engine::NodePtr label = m_layout->getMember("reward_status_lb")) label->setGrey(status != cp::kChestClaimable);
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == 1) {
    std::weak_ptr<controlBase> weak = weak_from_this();
    cp::claimReward(*m_model, "receive_reward", model().m_rewardId, [weak](const json& reply) {
      auto self = std::static_pointer_cast<Control>(weak.lock());
      // The reply can arrive after the pop has closed, and then nothing is merged or shown.
      if (!self || self->isDestroyed()) return;
      // The merge comes before "refreshui", so the parent's refresh finds the claim already in the
      // record.
      if (std::shared_ptr<json> record = cp::cachedRecord(self->ctx())) cp::mergeChapterClaim(*record, self->model().m_chapterId, reply);
      self->updateMsg("refreshui", reply);
    });
  } else if (msg == "refreshui") {
    auto* v = static_cast<View*>(m_view.get());
    if (v) v->consultGuide();
    updateMsg("refreshRewardStatus", nullptr, "parent");
    if (v) v->showStatus(cp::kChestClaimed);
    if (ctx().game_util) ctx().game_util->rewardTipsByDataTable(loose::field(data, "reward"));
    if (ctx().game_mark_data && ctx().game_data && ctx().game_data->getItemsData()) {
      auto [changed, total] = ctx().game_mark_data->checkTorvaneSubunits(*ctx().game_data->getItemsData());
      if (!changed.empty() && !changed.is_null()) openView("pops/hetisuipian_pop", makeParams({{"changed", changed}, {"total", total}}));
    }
    // Closing goes through the 99999 branch, so the parent gets "pve_reward_close" after a claim
    // as well as after a plain close.
    updateMsg(99999);
  } else if (msg == 99999) {
    updateMsg("pve_reward_close", nullptr, "parent");
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::chapter_stage_stage_reward_pop
