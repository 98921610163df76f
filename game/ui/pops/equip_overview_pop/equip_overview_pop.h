// The equipment overview pop "pops.equip_overview_pop" (`equip_overiview_pop_model`,
// `equip_overview_pop_control`, `equip_overview_pop_view`): one owned piece {equipId, index,
// pos, openType} with its picture, quality frame, step, name, level, type and stars, two base
// rows at its level, two extra rows and, for a piece of a suit, a scrolling suit panel marked
// against what team position `pos` wears (-1: outside a team position). It reads the player
// state and the config once when it opens and sends no request.
//
// Base rows: one per `attrName` in ability order, the later ability's value kept, rounded down;
// extra rows unrounded, "%" from type value 16 (game/equipment/older_screens_rules.h). Suit
// panel: a bonus block for each k from the part count down to 2 with a bonus, stacked upwards
// (k = n lowest), the suit block on top; at a position the block of k is greyed while fewer
// than k parts are worn there, and each part slot's mask shows unless that position wears the
// part's family in its quality (an empty slot counting as family 0, quality 1); with pos -1
// nothing is greyed by count and every part slot is greyed instead.
//
// Buttons: 1 closes; 101 opens the live detail "equip_new.equip_info_scene"; 102 and 103 open
// the old equipment scene "equip" on its enhance or step-up tab; 104 sends "replace_overview"
// {id, index, pos} to "game_formation.formation_summary" (the live summary or an old one
// standing in) and closes. "pack_open" (the default) shows three buttons, "equip_explain_open"
// four. Tutorial: from step 807 of team 1 the pointer shows 808 on `btn_levelup`.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_equip_overview_pop {

inline constexpr const char* kViewName = "pops.equip_overview_pop";
inline constexpr const char* kSummary = "game_formation.formation_summary";
inline constexpr const char* kFallbackImage = "jianongpao";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_overiview_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // The image of a kind of the family (the last match in the table's order); "" for none.
  std::string getEquipImageByEquipid(const std::string& equipId) const;

  std::string equipId, openType = "pack_open", c_id, equip_id;
  json index = nullptr;
  int pos = -1;
  double level = 1;
  TablePtr equipConfig, equipInfo, equipSuit;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_overview_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  // The suit panel's blocks, bottom first: the bonus blocks by k, then the suit block.
  std::vector<std::shared_ptr<host::LayoutNode>> m_blocks;
  std::vector<int> m_counts;

 private:
  Model* model() const;
  void updatEquipBaseInfo();
  void updateEquipProperty();
  void updateEquipFujiaProperty();
  void setBtnState();
  void updateScrollViewInfo();
  void checkGuide();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_overview_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_equip_overview_pop
