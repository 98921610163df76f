// The three small elements the soldier refine and step-up pops place in their layouts, each a
// create function (loads the element's layout and binds its "onMainBtnClick") and an update
// function (fills an existing element; nothing for a null element):
//  - the attribute change row: an attribute's value before and after ("0" and the new sign
//    when it had none before), the unit after the name and both values;
//  - the material slot: closed, empty, or filled with an owned piece (its quality frame and
//    picture; its level is not shown);
//  - the refine material item: one refine item's exp per unit and count left (never below 0),
//    or a closed slot. Its button is removed: the pop that owns it handles the touches.
// A missing attribute or config row gives empty texts; a piece the player does not own leaves
// the material slot with all three parts hidden.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace host {
class LayoutNode;
}

#include "engine/core/node.h"

namespace game {
class AppContext;
class AttrBuff;
}

namespace game::ui::soldier_common {

using json = nlohmann::json;

inline constexpr const char* kChangeAttrLayout = "ccb/soldier/ui_soldier_attr_change_node";
inline constexpr const char* kMaterialLayout = "ccb/soldier/ui_soldier_material_node1";
inline constexpr const char* kRefineItemLayout = "ccb/soldier/ui_soldier_material_node2";

struct AttrChange {
  int key = 0;
  std::optional<double> per;  // absent: the attribute is new
  double after = 0;
};

// One refine item as the refine pop keeps it.
struct RefineMaterialEntry {
  std::string id;
  double have_count = 0;
  json cfg;  // its row of config `item`
};

// The value as the game prints it, followed by the unit.
std::string valueText(double value, std::string_view unit = "");

std::shared_ptr<host::LayoutNode> createOneChangeAttrNode(AppContext& ctx, const AttrChange& change, int row);
void updateChangeAttrNode(AppContext& ctx, host::LayoutNode* node, const AttrChange& change, int row);

std::shared_ptr<host::LayoutNode> createOneMaterialNode(std::function<void(int tag)> onPress);
void updateOneMaterialNode(AppContext& ctx, host::LayoutNode* node, bool open, const std::optional<std::string>& equipId);

std::shared_ptr<host::LayoutNode> createSoldierRefineListItem(int unused);
void updateSoldierRefineListItem(AppContext& ctx, host::LayoutNode* node, const RefineMaterialEntry* entry, double left, int slot);

// The attribute change rows of two attribute sets, one per key of `after` in text order ("11"
// before "2"), replacing the holder's children: top to bottom at 88 %, 61 %, 39 % and 15 % of
// its height, a fifth and sixth at its bottom edge, no further rows.
void placeChangeRows(AppContext& ctx, const engine::NodePtr& holder, const AttrBuff& before, const AttrBuff& after);

}  // namespace game::ui::soldier_common
