// The suit preview "unit_description.equip_description.suit_description"
// (`suit_description_model`, `_control`, `_view`): the suit of one equipment kind {equip_cid},
// opened by the equipment preview. Nothing in it depends on what the player owns or wears.
//
// Members: always four 120-point cells of "ccb/equip/ui_equip_suit_item_1.ccbi", one per part
// of `getSuitInfo`(id, {pos -1, c_id id}) in part order (the previewed kind's own part with
// its id, every other part the step-0 kind of its family and quality), each masked (nothing
// counts as worn), named, framed by the part's quality, with the step-0 picture at 0.3 and the
// entry's level-1 attributes in two lines (indices 1 to 5 above, 6 and up below in green, by
// index, two places each, "+%d"); a suit of fewer parts shows empty cells after them.
// Bonuses: one 90-point cell of "ccb/equip/ui_equip_suit_item_2.ccbi" per non-empty
// `effect_2` .. `effect_6`, titled "%s%d件" at 0.8, its entries "+%d%%" from index 16 and "+%d"
// below, four places, everything greyed: no bonus is drawn as in force.
//
// `m_root_layer` claims every touch as it begins; one outside `bg_sprite` closes the pop. An
// id without a suit row shows the empty lists.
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

namespace game::ui::unit_description_equip_description_suit_description {

inline constexpr int kMemberCells = 4;
inline constexpr float kMemberHeight = 120;
inline constexpr float kBonusHeight = 90;
inline constexpr int kCellItemTag = 1;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(suit_description_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_equipCid;
  TablePtr m_equip, m_equipInfo, m_equipSuit;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(suit_description_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_members, m_bonuses;
  // The suit row, its member entries and the bonus counts listed.
  json m_suit;
  std::vector<SuitPartEntry> m_entries;
  std::vector<int> m_bonusCounts;

  void fillMember(host::LayoutNode& cell, int index);
  void fillBonus(host::LayoutNode& cell, int index);

 private:
  Model* model() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(suit_description_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::unit_description_equip_description_suit_description
