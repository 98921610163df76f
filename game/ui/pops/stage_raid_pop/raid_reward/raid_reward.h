// The sweep result pop "pops.stage_raid_pop.raid_reward": its model sends "forward_sweep" with
// the params the stage map built ({chapter, stage_step, diffculty_step, page, times, stage_id})
// through the model's fetch (full loading pop); the pop is built only from a successful reply.
// The reply's chapter entries replace the cached campaign record's; the pop lists one row per
// sweep (money and experience with the swept difficulty's battle row as fallback, the new cards,
// equipment and grouped items) and runs the experience bar through the levels gained
// (campaign::expFills, which stops at a broken or short level list). It tells the stage map
// "refreshUserInfo" when it opens; 1001 closes it.
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/campaign/campaign_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace engine {
class LabelTTF;
}
namespace host {
class ExtProgressTime;
class LayoutNode;
class ScrollView;
}

namespace game::ui::pops_stage_raid_pop_raid_reward {

using json = nlohmann::json;

inline constexpr float kRowHeight = 135;
inline constexpr int kShownRows = 3;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(raid_reward_model);
  void onCreate() override;
  void onEnter() override;

  json m_rewards = json::array();
  json m_expPlayer;
  json m_battleRow;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(raid_reward_view);
  void onCreate() override;
  void onEnter() override;
  void buildRows();
  void runExpBar();
  void showFill(size_t k);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ScrollView> m_list;
  std::vector<std::shared_ptr<host::LayoutNode>> m_rows;
  std::shared_ptr<host::ExtProgressTime> m_bar;
  std::shared_ptr<engine::LabelTTF> m_levelLabel;
  std::vector<campaign::ExpFill> m_fills;
  size_t m_fill = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(raid_reward_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_stage_raid_pop_raid_reward
