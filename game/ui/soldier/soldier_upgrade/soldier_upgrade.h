// The soldier upgrade scene "soldier/soldier_upgrade" (`game_soldier_upgrade_model`, `_control`,
// `_view`): one owned soldier {equip_id, openType "advance" or "refine"} with its picture, name
// (the `story` in the quality colour), step, type label and up to four attribute rows with the
// gain of the chosen action, and under a tab bar (201 "进 阶", 202 "精 炼") the advance panel or
// the refine panel (game/ui/soldier/combin/). Another `openType` selects no tab and shows no
// panel until a tab is pressed.
//
// Rows: "before" the soldier's refine attributes at its level; "after" at the previewed refine
// level (refine tab) or the step-up target's at the level (advance tab); the ids of "after" as
// text ascending, at most four (game/soldier/upgrade_scene_rules.h).
//
// Refine items: the `QZ_recipe` products of sort 3 by quality. The refine (301) sends
// `equip_level_up` {equip_id, materials} with the amounts fed padded to four entries; a success
// resets the amounts left to the owned counts. The advance (501) sends `equip_step_up` {master,
// material} once at a time (the advancing flag); a success clears the material. Both requests
// show the small loading pop; their success plays the effect, whose end redraws the scene.
//
// The material picker (601) opens "equip.equip_step_up_pop" {data = the candidates, flag =
// true}; it answers "soldier.step_up", for which this scene stands in. Mends: a failed step-up
// is told to the control ("show_step_false"), which clears the advancing flag (it used to stay
// set, leaving the button dead); building the refine panel again resets the amounts left to the
// owned counts (hidden amounts fed before a tab change were sent unseen by the next refine).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_data.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/soldier/upgrade_scene_rules.h"

namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
class TabNode;
}  // namespace game

namespace game::ui::soldier_soldier_upgrade {

inline constexpr const char* kViewName = "soldier/soldier_upgrade";
inline constexpr const char* kLiveStepUp = "soldier.step_up";
inline constexpr const char* kPicker = "equip.equip_step_up_pop";
inline constexpr int kTabAdvance = 201;
inline constexpr int kTabRefine = 202;

struct RefineMaterial {
  std::string id;
  double have_count = 0;
  json cfg;
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_soldier_upgrade_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  EquipEntry getItemData() const;
  std::string updateShowType(const std::string& type = "");
  void setSoldierTempLevel(double level) { m_temp_level = level; }
  double getSoldierTempLevel() const { return m_temp_level; }
  // The i-th refine item (1-based), or nothing.
  const RefineMaterial* getMaterialItemDataByIndex(size_t i) const;
  double getLastMaterialCount(size_t i) const;
  void resetLastMaterialCount(size_t i, double n);
  // Reads the owned counts again and sets the amounts left to them.
  void readCounts();
  double perUnit(size_t i) const;
  double need(double level) const;
  soldier::FeedCheck willSelectSomeMaterial(size_t i, int n, double level, double exp = 0) const;
  // The amounts fed per refine item, and whether any is above 0.
  std::pair<std::vector<double>, bool> getSelectMaterialTab() const;
  void setSelSetupMeatrialId(const std::string& id) { m_cur_setup_material_id = id; }
  void refineSoldier();
  bool advanceSoldier();

  std::string m_equipId, m_cur_type, m_cur_setup_material_id;
  std::vector<std::string> m_material_id_tab;
  std::map<std::string, RefineMaterial> m_refine_material_tab;
  std::map<std::string, double> m_last_material_tab;
  double m_temp_level = 0, m_temp_max_level = 0;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(game_soldier_upgrade_view);
  View();
  ~View() override;
  void onCreate() override;
  void onEnter() override;
  void destroy() override;

  void refreshUI();
  void refreshAttrs();
  void refreshBottom();
  void refreshHead();
  void playStepUpEffect();
  void playRefineEffect();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
  std::shared_ptr<TabNode> m_panel;
  std::string m_panelType;

 private:
  Model* model() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_soldier_upgrade_control);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  bool m_isAdvance_ing = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::soldier_soldier_upgrade
