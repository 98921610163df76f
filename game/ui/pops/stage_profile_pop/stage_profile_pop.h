// "pops/stage_profile_pop", an earlier stage pop that no screen opens: difficulty tabs
// (301 to 303; a tab without a value is grey and takes no touch), the current difficulty's
// attempts, stars, name, story, drops and energy cost, and the buttons fight (6000, then the pop
// closes), sweep once (5000) and sweep ten times (7000), each refused with the floating tip
// "体力不足" when the energy falls short; 99999 closes. It sends "goto_battle" {step} and
// "goto_saodang" {times, step} to the stage map.
//
// Params {stage = the chapter_stage row (with `sweep`, the allowance per difficulty),
// stage_info = the stage's difficulty dictionary}.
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

namespace game::ui::pops_stage_profile_pop {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(stage_profile_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // The current difficulty's battle row.
  const json& battleRow() const;
  int count() const;

  json m_stage;
  json m_values;
  int m_current = 1;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(stage_profile_pop_view);
  void onCreate() override;
  void onEnter() override;
  void showAttempts(int d);
  void draw();
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(stage_profile_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_stage_profile_pop
