// "pops.qiancengta_stage_pop", one open tower stage: params {status, needData = the stage's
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

namespace game::ui::pops_qiancengta_stage_pop {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(qiancengta_stage_pop_model);
  void onCreate() override { getData(); }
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

ScreenFactory screenFactory();

}  // namespace game::ui::pops_qiancengta_stage_pop
