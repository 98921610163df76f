// The reset pop "pops.stage_raid_pop.reset_raid": the coin price of the stage's next attempt
// reset (campaign::resetPrice over `pay` row "11") in "blabel_tips_1"; confirm (1003) sends
// "reset_raid" {step} to the stage pop and closes, close (1002) only closes. The player's coin
// is not compared here: the server accepts or refuses the reset.
//
// Params {step, clear_time (0 when absent)}.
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

namespace game::ui::pops_stage_raid_pop_reset_raid {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(reset_raid_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(reset_raid_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(reset_raid_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_stage_raid_pop_reset_raid
