// "pops/stage_reward_detail_pop", an earlier stage detail pop that no screen opens: the name
// and story of the `chapter_stage` row of `stage_id`; its button (tag 10) asks the stage map to
// fight ("goto_battle" without a difficulty, which the stage map fights at difficulty 1), and a
// touch anywhere on its layer closes it. Params {stage_id, is_first, fight_count} (the last two
// are kept, not shown).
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

namespace game::ui::pops_stage_reward_detail_pop {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(stage_reward_detail_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(stage_reward_detail_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(stage_reward_detail_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_stage_reward_detail_pop
