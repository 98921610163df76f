// The tower's pops.
//
// "qiancengta.qiancengta_over_pop" (the run's summary): params {stages, count, reward_all}; the
// number of cleared stages, the enemies defeated, and the rewards (up to five in one row, six
// to ten in two rows of five). 99999 and 2 close it; 3 opens the reset pop without testing
// `can_reset` (the server decides); "reset_over" closes it.
//
// "qiancengta.qiancengta_reset_pop": 4 closes; 5 sends "expedition_reset" (small loading pop),
// replaces the cached record with the reply, sends "reset_over" to the summary (dropped when it
// is not open) and "updateQianCengTa" to the tower, and closes. A failure keeps it open.
//
// "pops.qiancengta_stage_pop" (one open tower stage): params {status, needData = the stage's
// ExpeditionStage, stageId}; the enemy's name, its team on a two-by-three grid (quality, class
// and level from "character_detail"), its bonus and its first five rewards; 6000 opens "battle"
// {battle_type 5, stage_id}, 99999 closes.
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

namespace game::ui::qiancengta_pops {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(qiancengta_pop_model);
  void onCreate() override { getData(); }
};

class OverView : public popBase {
 public:
  RC_CLASS_NAME(qiancengta_over_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};
class OverControl : public controlBase {
 public:
  RC_CLASS_NAME(qiancengta_over_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

class ResetView : public popBase {
 public:
  RC_CLASS_NAME(qiancengta_reset_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};
class ResetControl : public controlBase {
 public:
  RC_CLASS_NAME(qiancengta_reset_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

class StageView : public popBase {
 public:
  RC_CLASS_NAME(qiancengta_stage_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};
class StageControl : public controlBase {
 public:
  RC_CLASS_NAME(qiancengta_stage_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

}  // namespace game::ui::qiancengta_pops

namespace game::ui::qiancengta_qiancengta_over_pop {
ScreenFactory screenFactory();
}
namespace game::ui::qiancengta_qiancengta_reset_pop {
ScreenFactory screenFactory();
}
namespace game::ui::pops_qiancengta_stage_pop {
ScreenFactory screenFactory();
}
