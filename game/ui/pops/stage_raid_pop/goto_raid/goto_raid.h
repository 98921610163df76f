// The sweep count pop "pops.stage_raid_pop.goto_raid": the player picks how many sweeps, 1 to
// 10, within the tickets held (item 33), the attempts left and the energy. It opens on the
// largest count allowed (0 when none is); "one more" (101) is refused by the first failing test
// of campaign::sweepOneMore (the limit of 10 silently), "one less" (102) stops at 1, confirm
// (1003) sends "goto_raid" {times, step} to the stage pop when the count is above 0 and closes,
// close (1002) only closes.
//
// Params {step, last_times (0), total_times (0), need_energy (1)}.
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

namespace game::ui::pops_stage_raid_pop_goto_raid {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(goto_raid_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  int tickets() const;
  int energyBound() const;

  int m_step = 1;
  int m_lastTimes = 0;
  int m_totalTimes = 0;
  double m_needEnergy = 1;
  int m_count = 0;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(goto_raid_view);
  void onCreate() override;
  void drawLabels();
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(goto_raid_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_stage_raid_pop_goto_raid
