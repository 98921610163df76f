/*
 * Fills the run's summary once, when the view is created, from the parameters its opener passed;
 * no request is sent here and nothing is refreshed later. The view writes the two counts, then
 * builds one cell per reward place. The control closes the pop or opens the reset pop on top of
 * it, and a successful reset there sends "reset_over" back, which closes this one as well.
 */
#include "game/ui/qiancengta/qiancengta_over_pop/qiancengta_over_pop.h"


#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/campaign/tower_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/qiancengta/qiancengta.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::qiancengta_qiancengta_over_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

void OverView::onCreate() {
  m_layout = cp::loadPopLayout(*this, "ccb/ui_qiancengta_over_pop.ccbi", "onMainBtnFunc");
  if (!m_layout) return;
  const json& p = cp::paramsData(*this);
  const json& stages = loose::field(p, "stages");
  // A `stages` value that is not an array is shown as 0.
  if (auto l = m_layout->getLabelTTF("own_plant_count")) l->setString(std::to_string(stages.is_array() ? stages.size() : 0));
  if (auto l = m_layout->getLabelTTF("kill_enemy_count")) l->setString(std::to_string(loose::wholeInt(cp::num(p, "count"))));
  engine::NodePtr holder = m_layout->getMember("total_reward_node");
  const json& rewards = loose::field(p, "reward_all");
  // The counts are already written here, so a missing holder or reward list still leaves a pop
  // with its numbers.
  if (!holder || !rewards.is_array() || !ctx().game_util) return;
  const auto places = cp::summaryPlaces(rewards.size(), holder->getContentSize().width, holder->getContentSize().height);
  // The loop runs over the places, so `rewards[i]` relies on `summaryPlaces` giving no more places
  // than there are rewards.
  for (size_t i = 0; i < places.size(); ++i) {
    auto shown = ctx().game_util->getRewardByItemTable(rewards[i]);
    auto cell = std::make_shared<engine::Node>();
    cell->setName("reward");
    cell->setPosition(places[i].first, places[i].second);
    holder->addChild(cell);
    if (shown && shown->icon) cell->addChild(shown->icon);
    // The amount is the third element of a reward row: a row ending in 5 as its third element
    // shows "x5", while a row of two elements shows "x0".
    const int count = rewards[i].is_array() && rewards[i].size() > 2 ? loose::wholeInt(cp::numOf(rewards[i][2])) : 0;
    auto label = engine::LabelTTF::create(fmt::format("{} x{}", shown ? shown->name.value_or("") : "", count), "customTTF/FZZongYi-M05S", 22);
    label->setColor({255, 255, 0});
    label->setPosition(0, -60);
    cell->addChild(label);
  }
}

void OverControl::onHandle(const MsgKey& msg, const json&) {
  if (msg == 99999 || msg == 2 || msg == "reset_over") {
    closeView();
  } else if (msg == 3) {
    openView("qiancengta.qiancengta_reset_pop");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, OverControl, OverView>(); }

}  // namespace game::ui::qiancengta_qiancengta_over_pop
