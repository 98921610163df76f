// The soldier workshop "soldier": a full scene (no params) listing the recipes of `QZ_recipe`
// in tabs (Dravvik, Gellowan, 能量精华), the selected recipe's modules around its picture with
// the owned counts (soldier_modules_node), its attributes or refine text, synthesis, the
// player's fuel with its regeneration countdown, the shield with its activation and countdown,
// and the rob-target pop for a module the player lacks.
//
// Opening: `commander_index` (full loading pop); its data (`cmdr_energy_max`,
// `cmdr_energy_update_left`, `protect_expire`) is the scene data. The tab last tapped is kept
// in the cache entry "soldier" (cleared by the back button) and replayed through
// "tab_btnclick"; the row last tapped in the stored list index (`setForce`), which picks the
// selection of tab 1 when no tab is cached (the first row when the index lies beyond the list).
//
// A recipe whose modules a synthesis used up stays listed, darkened with its sign, until its
// tab is shown again. Synthesis (201) sends `commander_synthesis` {recipe}; on success the slots
// play the synthesis and, at its end, "combine_anim_end" rebuilds the recipe's info. Any rebuild
// of the slots meanwhile (row, tab, shield, countdown) drops the animation without its tip and
// clears the busy flag. The shield (202) opens the quick buy of item 30 when none is owned, else
// sends `commander_protect`. At the fuel countdown's zero the scene asks `commander_index`
// again (small loading pop, no failure notice) and redraws with the new countdown.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/soldier/workshop_rules.h"

namespace host {
class LayoutNode;
class EventListView;
}  // namespace host

namespace game {
class VQTabBar;
}

namespace game::ui::soldier_combin {
class soldier_modules_node;
}

namespace game::ui::soldier {

using json = nlohmann::json;

inline constexpr const char* kViewName = "soldier";
inline constexpr const char* kLayout = "ccb/soldier/ui_soldier_main_scene";
inline constexpr const char* kRowLayout = "ccb/soldier/ui_soldier_formula_item";
inline constexpr const char* kAttrLayout = "ccb/soldier/ui_soldier_attri_item1";
inline constexpr const char* kSheet = "soldier/soldier.plist";
inline constexpr const char* kCacheKey = "soldier";
inline constexpr const char* kRobPop = "soldier.soldier_rob_pop";
inline constexpr float kRowHeight = 95;
inline constexpr float kAttrRowHeight = 45;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_soldier_model);
  void onCreate() override;
  void onEnter() override;

  void initSoldierData();
  const std::vector<std::string>& getShowTabs() const { return m_all_tabs; }
  const std::vector<game::soldier::RecipeEntry>& getSoldierListByType() const { return m_showdata; }
  bool isSoldierOpen(const std::string& key) const;
  void resetSoldierListByType(std::optional<int> tab = std::nullopt);
  void selectOneSoldier(const std::optional<std::string>& key) { m_cur_sel_soldier = key; }
  // The selected row and its product's row (`item` for tab 3, `equip` otherwise).
  std::pair<const json*, const json*> getSelectSoldierInfo() const;
  // The module item id of a slot (1-based) and its owned count.
  std::optional<std::pair<std::string, double>> getSelItemInfo(int slot) const;
  struct AttrRow {
    std::string name, unit;
    double value = 0;
  };
  std::vector<AttrRow> getRefineAttrsShowData() const;
  // The scene data's number field (0 when missing).
  double sceneNumber(std::string_view name) const;
  double fuel() const;

  game::soldier::RecipeTabs m_tabs;
  std::vector<std::string> m_all_tabs;
  std::vector<game::soldier::RecipeEntry> m_showdata;
  int m_cur_showtIndex = 0;  // 0 before any tab is shown
  std::optional<std::string> m_cur_sel_soldier;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(game_soldier_view);
  void onCreate() override;
  void onEnter() override;

  void refreshUI();
  void refreshSoldierInfo();
  void startShowLevelUpAnimation(const std::string& name, size_t partCount);
  void tapRow(int row);
  // The highlighted row (1-based) and the row of the selection.
  int m_force = 1;
  int m_last_showType = 0;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
  std::shared_ptr<host::EventListView> m_list;
  std::shared_ptr<host::EventListView> m_attrList;
  std::shared_ptr<soldier_combin::soldier_modules_node> m_cur_modules_node;

 private:
  Model& model() const;
  void drawFuelAndShield();
  void drawList();
  void drawRow(host::LayoutNode& row, const game::soldier::RecipeEntry& entry, bool highlighted);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_soldier_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  // Asks `commander_index` again and redraws (the fuel countdown's zero).
  void refreshSceneData();
  bool m_is_combining = false;

 private:
  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return static_cast<View*>(m_view.get()); }
  void synthesise();
  void activateShield();
  void tapModule(int slot);
  void showTab(int tab);
};

ScreenFactory screenFactory();

}  // namespace game::ui::soldier
