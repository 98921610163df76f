// The material picker "game_captain_new.captain_stepup_sel_material_pop"
// (`captain_stepup_sel_material_pop_model`, `_control`, `_view`) {selIndex, material_id_table}:
// the candidates in a paged grid of 2 x 4 (cells rounded up to a multiple of 8, at least 8).
// A tap on a card closes the picker, then reports "selCard" {selMaterialId, selIndex} to the
// step-up screen (dropped when it is not open); empty cells and cards no longer owned pick
// nothing. Button 1 closes it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class Gallery;
}

namespace game::ui::game_captain_new_captain_stepup_sel_material_pop {

inline constexpr const char* kViewName = "game_captain_new.captain_stepup_sel_material_pop";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_stepup_sel_material_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  int selIndex = 0;
  std::vector<std::string> material_id_table;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_stepup_sel_material_pop_view);
  void onCreate() override;
  // A tap on cell `index` (also driven by tests).
  void tapCell(int index);
  int cells() const { return m_cells; }

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<Gallery> m_gallery;

 private:
  int m_cells = 0;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_stepup_sel_material_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_stepup_sel_material_pop
