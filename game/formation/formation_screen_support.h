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

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "game/shared/game_util_chains.h"

namespace host {
class LayoutNode;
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

// Saves the list through the model; `onSaved` runs only after a success.
void saveList(dataBase& model, ListKind kind, std::function<void()> onSaved = {});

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
void drawPosition(AppContext& ctx, host::LayoutNode& layout, const json& list, const json& levels, int n,
                  bool cardLevels = false);

// The first position node (1..9) whose box holds the world point; nothing when none does.
std::optional<int> positionAt(host::LayoutNode& layout, engine::Vec2 world);
// Whether the world point lies inside a node's box.
bool nodeHolds(const engine::NodePtr& node, engine::Vec2 world);

// The line-up's chain check: the open chains now against `before`, which takes the new map.
ChainDiff chainCheck(AppContext& ctx, OpenedChainMap& before);
// The parameters of the chain trigger pop for a diff.
json chainPopParams(const ChainDiff& diff);

// A tag for the one-shot and looping effects the screens add, so they are found again.
inline constexpr int kBackgroundLightTag = 1000;

// Adds the looping background light centred on the node beneath its children, unless it
// carries one already.
void addBackgroundLight(AppContext& ctx, const engine::NodePtr& bg);
// Plays the combat value's one-shot effect in the node; it removes itself when it ends.
void playCombatEffect(AppContext& ctx, engine::Node* box);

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
