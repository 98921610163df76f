// What the rows of the friends pages share: a row showing one player (level, name, combat,
// portrait and online state from a `PlayerSummary`), a list view of such rows over a layout's
// "table_node", and the reload that moves the offset by one row.
//
// A row's online state is "在线" with the frame "haoyou_icon_online.png" when the record says
// true, "离线" with "haoyou_icon_offline.png" when false, and the layout's own (no text, the
// offline frame) when the record has none, so a reused row never keeps another player's state.
// Lists are EventListViews the size of "table_node", rows of its width by 140, filled from the
// top, at touch priority 2; rows are reused, their layouts built once per visible slot.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "game/friends/player_summary.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game {
class AppContext;
}

namespace game::friends {

inline constexpr int kPageListTouchPriority = 2;
inline constexpr float kPageRowHeight = 140;

// Labels, portrait and online state of a row.
void fillPlayerRow(AppContext& ctx, host::LayoutNode& row, const PlayerSummary& player);

struct PageList {
  // The rows to show now (asked on every reload and scroll).
  std::function<int()> count;
  // Fills row `index` (the row layout exists).
  std::function<void(host::LayoutNode& row, int index)> fill;
  // A tap on row `index` outside its buttons.
  std::function<void(int index)> touched;
};

// An EventListView of rows of layout `rowLayout` inside `holder`, loaded at once; nothing
// without a holder.
std::shared_ptr<host::TableView> createPageList(const engine::NodePtr& holder, const std::string& rowLayout, PageList page);
// The row layout of a visible row, or nothing.
std::shared_ptr<host::LayoutNode> pageRow(const host::TableView& list, int index);
// Reloads the rows and sets the vertical offset to the one before the reload plus one row.
void reloadOneRowDown(host::TableView& list);

}  // namespace game::friends
