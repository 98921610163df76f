// The suit pop "equip_new.equip_info_scene.equip_suit_pop" (`equip_suit_pop_model`, `_control`,
// `_view`): the suit of one piece {equip_cid, id}: the suit's name in the colour of its first
// part's quality, its four part cells and the effects of 2 to 6 parts. It has no buttons: a touch
// that begins outside `bg_sprite` closes it; `m_root_layer` takes every touch (priority 1,
// swallowed).
//
// Part cell k follows the k-th `getSuitInfo` entry: a suit without part k shows its no-part
// node; otherwise the part's name, quality frame and step-0 picture (0.3), masked when that part
// is not worn with this piece, and the attributes of the owned piece, or of the step-0 kind at
// level 1 for a missing part: whole values on the upper line, rates (as "+%d%%") on the lower.
// Both suit rules hold: a worn part is any piece of that family at the position, whatever its
// quality (unmasked), while the count that lights the effects matches family and quality.
//
// Effect cells: one per non-empty "effect_N" (N = 2..6, in order), titled "<name>N件". For a
// piece worn nowhere the titles are grey and the values yellow; else game/equipment's
// effectLight colours each cell's labels by the position's matched count.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shared/game_util_suits.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::equip_new_equip_info_scene_equip_suit_pop {

inline constexpr const char* kViewName = "equip_new.equip_info_scene.equip_suit_pop";
inline constexpr const char* kFont = "customTTF/FZZongYi-M05S";
inline constexpr float kFontSize = 16;
inline constexpr float kPartCellHeight = 120;
inline constexpr float kEffectCellHeight = 90;
inline constexpr float kPartPictureScale = 0.3f;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_suit_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string equip_cid;
  std::string id;
  TablePtr equipData, equipInfo, equipSuit;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_suit_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::string suit_id;
  std::string suitName;
  std::shared_ptr<host::TableView> m_tableView1;  // the parts
  std::shared_ptr<host::TableView> m_tableView2;  // the effects
  // The lists as drawn (for the cells and the tests).
  std::vector<SuitPartEntry> m_entries;
  std::vector<int> m_effects;
  int m_count = 0;    // the position's matched parts of the suit
  bool m_worn = false;

 private:
  Model* model() const;
  void __createEquipSuitAttrTableView(const json& parts);
  void updateCellData(host::LayoutNode& cell, const json& parts, int k);
  void __createEquipSuitTableView(const json& suitRow);
  void judgeSuitProperty(int n, const json& effect, host::LayoutNode& cell, int k);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_suit_pop_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::equip_new_equip_info_scene_equip_suit_pop
