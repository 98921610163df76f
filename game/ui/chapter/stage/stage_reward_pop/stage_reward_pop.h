// The chest pop "chapter.stage.stage_reward_pop": one chapter star chest of the stage map, its
// one to three rewards as a centred group, and the claim button (tag 1), live only for a
// claimable chest. A claim ("receive_reward") is merged into the cached record; then the pop
// consults the tutorial, tells the stage map "refreshRewardStatus", shows the rewards as floating
// tips, opens the combiner piece pop when new member pieces came, and closes (sending
// "pve_reward_close"), as 99999 does.
//
// Params {reward_id, reward_status (the chest status: 2 claimed, 1 claimable, 0 ahead),
// chapter_id}.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::chapter_stage_stage_reward_pop {

using json = nlohmann::json;

inline constexpr const char* kName = "chapter.stage.stage_reward_pop";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(stage_reward_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::string m_rewardId;
  std::string m_chapterId;
  int m_status = 0;
  json m_rewards = json::array();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(stage_reward_pop_view);
  void onCreate() override;
  void onEnter() override;
  void showStatus(int status);
  void consultGuide();
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(stage_reward_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::chapter_stage_stage_reward_pop
