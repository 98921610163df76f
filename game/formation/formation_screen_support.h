// What the formation screens share: loading a layout whose buttons report their tags, the
// tips they show, saving a position list (the line-up or the assistants) in its wire form, the
// drawing of the nine positions with their locks and figures, and the line-up's chain check.
//
// Saving a list: the stored list goes out in its wire form (`align` or `assistant`) with the
// small loading pop-up; on success the reply's list, when present, replaces the stored one and
// the sender's follow-up runs; on a failure the request layer shows its alert and nothing else
// happens, so the list as edited stays stored and goes out with the next save.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/game_data.h"
#include "game/shared/game_util_chains.h"

namespace host {
class LayoutNode;
class ScrollView;
class SortNode;
}  // namespace host

namespace game {
class AppContext;
class dataBase;
class viewBase;
}  // namespace game

namespace game::formation {

using json = nlohmann::json;

enum class ListKind { lineUp, assistants };

// Loads the layout and binds its "onMainBtnClick" buttons to send their tag to the view's
// control; nothing when the file does not load.
std::shared_ptr<host::LayoutNode> loadLayout(viewBase& view, std::string_view file);

// The text of a key as the formation screens show it (their own wording of the shared keys,
// else the shared text table's).
std::string_view formationText(AppContext& ctx, std::string_view key);
// A floating tip of a key's text.
void tipByKey(AppContext& ctx, std::string_view key);
void tip(AppContext& ctx, const std::string& text);

// Saves the list through the model; `onSaved` runs only after a success. With `onFailed` the
// request asks to hear a failure too, and `onFailed` runs on it (after the request layer's
// alert); without it a failure ends with that alert.
void saveList(dataBase& model, ListKind kind, std::function<void()> onSaved = {},
              std::function<void()> onFailed = {});

// The card's idle figure (the character_detail animation), at scale 0.75 standing at the
// bottom centre of a node of `size`, 0.2 of its height up; nothing for a card not owned.
std::shared_ptr<host::SortNode> cardFigure(AppContext& ctx, const std::string& cardId, engine::Size size);

// Draws the nine positions of a list into the layout's nodes "formation_pos_<n>": clears each
// node, hides "m_sprite_locked_<n>", "m_sprite_selected_<n>" and the level label
// "m_level_locked_<n>", shows the lock and its level (`levels[n - 1]`) on a locked position and
// the card's figure on a filled one.
// With `cardLevels` a card's level is written beside its figure (the line-up tab).
void drawPositions(AppContext& ctx, host::LayoutNode& layout, const json& list, const json& levels,
                   bool cardLevels = false);
// drawPosition gives the figure it added, nothing when none.
std::shared_ptr<host::SortNode> drawPosition(AppContext& ctx, host::LayoutNode& layout, const json& list,
                                             const json& levels, int n, bool cardLevels = false);

// The first position node (1..9) whose box holds the world point; nothing when none does.
std::optional<int> positionAt(host::LayoutNode& layout, engine::Vec2 world);
// Whether the world point lies inside a node's box.
bool nodeHolds(const engine::NodePtr& node, engine::Vec2 world);

// While a figure is dragged over the positions: its copy (a holder whose first child is the
// figure) is put under the finger in `layer` and shown.
void moveDragCopy(engine::Node& copy, engine::Node& layer, engine::Vec2 world);
// Shows "m_sprite_selected_<n>" on the position `over` (unless it is the drag's `origin`) and
// hides it on the others.
void markDropTarget(host::LayoutNode& layout, std::optional<int> over, std::optional<int> origin);

// The line-up's chain check: the open chains now against `before`, which takes the new map.
ChainDiff chainCheck(AppContext& ctx, OpenedChainMap& before);
// The parameters of the chain trigger pop for a diff.
json chainPopParams(const ChainDiff& diff);

// A tag for the one-shot and looping effects the screens add, so they are found again.
inline constexpr int kBackgroundLightTag = 1000;

// Adds the looping background light centred on the node beneath its children, unless it
// carries one already.
void addBackgroundLight(AppContext& ctx, const engine::NodePtr& bg);
// Plays the combat value's one-shot effect in the node (at `at`, else its centre, at z-order
// `z`); it removes itself when it ends.
void playCombatEffect(AppContext& ctx, engine::Node* box, std::optional<engine::Vec2> at = std::nullopt, int z = 0);

// The member summaries' drawing of one member (both summary pops draw through these):
//
// The card's idle figure in `holder`: the card's animation (its variant's ".swf.sam", its
// name's ".plist") looping its section "daiji" at rhythm 1, anchored (0.5, 0.3) at the holder's
// centre, scale 1.3, under `tag`; the holder's child of that tag goes first. Nothing is added
// when the card has no animation or it cannot be built.
void drawSummaryFigure(AppContext& ctx, engine::Node& holder, const json& card, int tag);
// The card's chains in the nodes "chain_node_1".."chain_node_6": each node emptied, the i-th
// chain's name as a rich label (size 20, the node's width by 35, left-aligned) in node i, the
// nodes beyond the card's chains hidden.
void drawChainNodes(AppContext& ctx, host::LayoutNode& layout, const CardEntry& card, const std::string& cardId);
// The member names of one slot of a position's row.
struct SlotMembers {
  std::string frame, icon, level, sortPicture, addMark;
};
// Draws slot `slot` (1..6; 5 and 6 the soldiers) of a position's six-slot row. Empty: icon and
// level hidden, the sort picture shown, the frame the quality-1 frame (a soldier slot hides it),
// the add mark shown when a piece of that sort is owned and worn nowhere. Filled: the piece's
// picture "equip/equip_<image>.png" (at scale 0.3, a soldier's at 1), the frame of its quality, its level (a soldier's level
// minus one, "" when that is not above 0); the sort picture and add mark hidden. Gives the
// piece drawn, an empty entry for an empty slot.
EquipEntry drawEquipSlot(AppContext& ctx, host::LayoutNode& layout, const json& slotRow, int slot,
                         const SlotMembers& names);
// The chain list of the assistant screens: one cell of "ccb/ui_formation_assistant_chain_cell"
// per card id, its name and one rich label (size 18, white, left-aligned, the holder's width) per
// chain's detail stacked in "card_chain_add_label"; a cell is as tall as "chain_info_node" less
// "card_chain_add_label", plus its labels, with "chain_bg" stretched to it. The first card's
// cell is lowest; the list is scrolled to its top.
void fillChainList(AppContext& ctx, host::ScrollView& scroll, const std::vector<std::string>& cardIds);

}  // namespace game::formation

namespace game {
class Gallery;
}

namespace game::formation {

// The card grid of the two card pickers: a paged gallery of 2 rows by 4 columns in `holder`
// (touch priority 1) whose cell 0 is the removal cell, cells 1..owned the owned cards in the
// current sort order, and the rest blank. `onPick` hears a tap (a touch ended on a cell, not
// a long press) on cell 0 (nothing) or on a card (its id); blank cells do nothing. The cards
// are sorted again by the current sort first. `page` is the page to open on and takes every
// page shown.
std::shared_ptr<Gallery> buildCardGrid(AppContext& ctx, const engine::NodePtr& holder, int* page,
                                       std::function<void(std::optional<std::string> cardId)> onPick);

// The pick handler both card pickers give buildCardGrid: the removal cell sends "remove" and a
// card "replace", each with {"card_select": id or "0"}, to the picker's own control; nothing
// once the view is gone.
std::function<void(std::optional<std::string> cardId)> pickerMessages(std::weak_ptr<viewBase> view);

}  // namespace game::formation
