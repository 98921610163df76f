// `game_list_helper`: the rows of the list screens that share a look (chapter star rewards,
// world rewards, arena opponents and ranking, the two leaderboard lists, chat, sweep results),
// the reward icons of one sweep run, and the no-op update of the equipment list item.
//
// Each create function loads the row's layout (res/ccb/) and returns it unfilled; the screen
// puts it into a cell of its list view and calls the matching update every time the cell is
// shown, so an update sets every member it owns (rows are recycled). Updates take the cell, a
// status, the record and callbacks, in this order, and do nothing without a cell. A callback
// bound to a row's button replaces the one bound before.
//
// Screens make a helper over their context when they need one; it keeps no state.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace host {
class ControlButton;
class LayoutNode;
}  // namespace host

namespace game {

class AppContext;
using json = nlohmann::json;

// The state of a reward row: 1 claimed, 0 claimable, -1 out of reach.
enum class RewardCellStatus { OutOfReach = -1, Claimable = 0, Claimed = 1 };

using RowCallback = std::function<void(host::ControlButton& sender)>;
using RowPtr = std::shared_ptr<host::LayoutNode>;

class GameListHelper {
 public:
  explicit GameListHelper(AppContext& ctx) : ctx_(ctx) {}

  // ---- Sweep reward icons ----
  // Lays out the rewards of one sweep run (a RewardBundle) into the node: cards, equipment,
  // items by id, money, experience, at x 150, 250, ... (y 30), each with "name x<count>" below;
  // highlighted, each icon flips in from a blank frame.
  void showRewardInfo(engine::Node* node, const json& bundle, bool highlight) const;
  // Append the bundle's [1, c_id, 1] per card, [2, c_id, 1] per piece, [3, id, count] per
  // item id to the list (a json array).
  void __mergeRewardCards(json& list, const json& bundle) const;
  void __mergeRewardEquips(json& list, const json& bundle) const;
  void __mergeRewardItems(json& list, const json& bundle) const;

  // Does nothing.
  void updateEquipListItem(host::LayoutNode* cell, const json& status, const json& record,
                           const RowCallback& callback) const {}

  // ---- Reward rows ----
  RowPtr createPveRewardListItem() const;
  void updatePveRewardListItem(host::LayoutNode* cell, RewardCellStatus status, const json& row,
                               const RowCallback& claim) const;
  RowPtr createWorldRewardListItem() const;
  void updateWorldRewardListItem(host::LayoutNode* cell, RewardCellStatus status, const json& row,
                                 const RowCallback& claim) const;

  // ---- Arena rows ----
  RowPtr createPVPListItem() const;
  void updatePVPListItem(host::LayoutNode* cell, const json& status, const json& entry,
                         const RowCallback& challenge) const;
  RowPtr createRankListItem() const;
  void updateRankListItem(host::LayoutNode* cell, const json& status, const json& entry,
                          const RowCallback& callback = {}) const;

  // ---- Chat rows ----
  RowPtr createChatListItem() const;
  void updateChatListItem(host::LayoutNode* cell, const json& status, const json& message,
                          const RowCallback& callback = {}) const;

  // ---- Leaderboard rows ----
  RowPtr createMainRankLeftListItem() const;
  void updateMainRankLeftListItem(host::LayoutNode* cell, int selected, const std::string& title,
                                  const RowCallback& callback, int buttonTag) const;
  RowPtr createMainRankRightListItem() const;
  // Shows the node of the board kind (and hides the others).
  void updateMainRankRightListItem(host::LayoutNode* cell, const json& status, const json& entry,
                                   const RowCallback& details, const RowCallback& praise, int buttonTag,
                                   const std::string& kind, const json& characterDetail) const;

  // ---- Sweep rows ----
  RowPtr createSaodangRewardListItem() const;
  void updateSaodangRewardListItem(host::LayoutNode* cell, bool highlight, const json& bundle, int run) const;

 private:
  RowPtr load(const std::string& name) const;
  void fillRewardRow(host::LayoutNode& cell, RewardCellStatus status, const json& row, const RowCallback& claim,
                     bool world) const;
  void showRank(host::LayoutNode& cell, const char* sprite, const char* label, const json& rank) const;
  void showPortrait(engine::Node* holder, const json& head, float scale) const;

  AppContext& ctx_;
};

}  // namespace game
