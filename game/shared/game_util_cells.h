// List cells of the toolkit (part of `game_util`): the card tray cell and the hero list items,
// the equipment cell, the bulk-sell cells with their sell prices, the card and equipment name
// plates, and the skill cells.
//
// Each cell is a layout under res/ccb/ loaded into a host::LayoutNode; the create functions load
// it (and fill it when given a record), the fill functions set its members from a record and
// its config rows. Grids refill a recycled cell for every index, so a fill sets every member
// it owns, including the ones it hides.
//
// Records are json tables (a CardRecord, an EquipRecord, ...); a null record means none.
// Missing frames and images leave their members as the layout drew them.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace engine {
class LabelTTF;
}
namespace host {
class LayoutNode;
}

namespace game {

class AppContext;
class GameUtil;
using json = nlohmann::json;
using CellPtr = std::shared_ptr<host::LayoutNode>;

// Places `cell` so that the middle of its box lies at the middle of a grid cell of `cellSize`,
// whatever its anchor (the card tray cell is anchored at its lower left).
void centreInGridCell(engine::Node& cell, engine::Size cellSize);

// What setSkillInfo adds: the skill icon, the level label and the name label.
struct SkillInfoNodes {
  engine::SpritePtr icon;
  engine::NodePtr levelLabel;
  engine::NodePtr nameLabel;
};

class GameUtilCells {
 public:
  // Tags of the pictures the fills put into the layouts' holder nodes.
  static constexpr int kHeroListIconTag = 15;
  static constexpr int kSmallHeadTag = 10;

  // ---- Hero cells ----
  // "ui_card_list_salver", anchor (0, 0), filled when a record is given.
  CellPtr createCardSalverByCCB(const json& card = nullptr) const;
  void setCardSalveDatarByCCB(host::LayoutNode* cell, const json& card) const;
  // "ui_hero_list_item", anchor (0, 0).
  CellPtr createHeroListItemByCCB(const json& card = nullptr) const;
  void setHeroListItemInfoByTable(host::LayoutNode* cell, const json& card) const;
  // "ui_hero_list_item_2", anchor (0.5, 0.5); the record carries lv and level_max.
  CellPtr createHeroListItemByCCB2(const json& card = nullptr) const;
  void setHeroListItemInfoByTable2(host::LayoutNode* cell, const json& card) const;
  // "gacha/ui_gacha_list_item" and "ui_activity_item", anchor (0, 0), unfilled.
  CellPtr createGachaListItemByCCB() const;
  CellPtr createActivityListItemByCCB() const;
  // "ui_formation_alignment_chain", anchor (0, 0), filled when a record is given.
  CellPtr setSmallCardHeadIconByCCB(const json& card = nullptr) const;

  // ---- Equipment cells ----
  // "ui_pack_equip_list", anchor (0.5, 0.5), filled when a record is given.
  CellPtr createEquipItemByCCB(const json& equip = nullptr) const;
  // With the level flag (the soldier page) the level shows as level - 1, "" for 0.
  void setEquipItemInfoByTable(host::LayoutNode* cell, const json& equip, bool levelFlag = false) const;
  // "ui_equip_item", anchor (0, 0), unfilled.
  CellPtr createEquipListItemByCCB() const;

  // ---- Bulk-sell cells and prices ----
  // "ui_pack_card_cell_bulksell", anchor (0, 0), filled when a record is given.
  CellPtr createPackCardsSellByCCB(const json& card = nullptr) const;
  void setPackCardsSellByCCB(host::LayoutNode* cell, const json& card) const;
  // level_up[level]["sell_money_quality_<quality>"]; nothing when the config has none.
  std::optional<double> getCardSellPrice(const json& level, const json& quality) const;
  // "ui_pack_equip_cell_bulksell", anchor (0.5, 0.5), unfilled.
  CellPtr createPackEquipSellByCCB() const;
  void setPackEquipSellByTable(host::LayoutNode* cell, const json& equip) const;
  // equip_level_up[level]["sell_extra_money_quality_<quality>"]; nothing when none.
  std::optional<double> getEquipSellPrice(const json& level, const json& quality) const;

  // ---- Info and skill cells ----
  // The plate "bg_info_blue.png" with the leader mark, "lv<level>" and the name in the quality
  // colour; nothing when the plate frame is missing.
  engine::SpritePtr createCardInfoNode(const json& card) const;
  // The plate with the piece's name; `equip` is a list whose first element is an equip key.
  engine::SpritePtr createEquipInfoNode(const json& equip) const;
  // "ui_formation_skill_chain_cell", anchor (0, 0), filled (without an open state) when a row
  // is given.
  CellPtr createCardSkillInfoByCCB(const json& skillRow = nullptr) const;
  // Open state 0: the condition shows in parentheses ("" for none); 1: hidden; nothing: left
  // alone.
  void setCardSkillInfoByCCB(host::LayoutNode* cell, const json& skillRow,
                             std::optional<int> openState = std::nullopt) const;
  // The skill icon, lock, level and name on the parent (name below unless namePosition is
  // given and not 1); nothing when the state, the row or the parent is missing.
  std::optional<SkillInfoNodes> setSkillInfo(const json& state, const json& skillRow, engine::Node* parent,
                                             std::optional<int> namePosition = std::nullopt) const;

 protected:
  explicit GameUtilCells(AppContext& ctx) : ctx_(ctx) {}
  GameUtilCells(const GameUtilCells&) = delete;
  GameUtilCells& operator=(const GameUtilCells&) = delete;

 private:
  const GameUtil& util() const;
  CellPtr loadCell(const std::string& name, engine::Vec2 anchor) const;
  // The steps the tray cell and the bulk-sell card cell share.
  void fillCardTray(host::LayoutNode& cell, const json& card, bool bulkSell) const;
  void fillEquip(host::LayoutNode& cell, const json& equip, bool levelFlag, bool bulkSell) const;

  AppContext& ctx_;
};

}  // namespace game
