// The decisions of the formation screens that do not depend on drawing: how a position list
// travels to the server, how big the pickers' grids are, when a touch becomes a drag, which
// line-up swaps and picks are refused (and in which order the checks run), which battle-master
// rows a list shows, how a card kind's skill slots read, and what the member summary's one-key
// enhance does with the six slots of a position.
//
// Lists are the player state's nine-entry position lists (`alignment`, `assistant`): "-1"
// locked, "0" open and empty, otherwise a card id, every entry held as text. Positions count
// from 1. The functions read the player state and config tables they are given and change
// nothing; a refusal is a value naming the tip the screen shows.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace game {
class GameData;
}

namespace game::formation {

using json = nlohmann::json;

inline constexpr int kPositions = 9;
inline constexpr int kBattlePositions = 6;
// A line-up touch is a drag once it has gone more than this far from its start (points).
inline constexpr float kLineUpDragDistance = 80;
// An assistant touch: the same, in pixels.
inline constexpr float kAssistantDragDistance = 30;
// Cells per page of the pickers' galleries (2 rows by 4 columns).
inline constexpr int kPickerCellsPerPage = 8;

// The value of `align` or `assistant`: the nine entries in order, "0" sent as "-1", joined by
// "_". The list itself is not touched.
std::string positionListWireForm(const json& list);

// The entry at a position as text ("" outside the list).
std::string entryAt(const json& list, int position);
bool isLocked(const json& list, int position);
bool isEmptyOpen(const json& list, int position);
bool holdsCard(const json& list, int position);

// The cells of a card picker: the owned cards plus the removal cell, rounded up to whole
// pages of eight (at least one page).
int cardPickerCellCount(int ownedCards);

// Whether a touch now at `now` has gone more than `distance` from `start` (straight line).
bool pastDragDistance(engine::Vec2 start, engine::Vec2 now, float distance);

// A refusal of a change, naming the `string_config` key of its tip; none lets it go ahead.
enum class Refusal {
  none,
  positionLocked,    // m_team_pos_no_open
  assistantLocked,   // m_assistant_pos_no_open
  noBattleCard,      // m_master_at_least_one
  noCardToRemove,    // no_remove_card
  sameInTeam,        // same_cards_at_team
  sameInAssistants,  // same_cards_at_assistant
};
// The text key of a refusal ("" for none).
std::string_view refusalKey(Refusal r);

// Dragging the card of `from` onto `to` in the line-up: locked positions first, then the
// battle line must keep a card (a reserve card moving onto an empty battle position adds one,
// a battle card moving onto an empty reserve position takes one away).
Refusal lineUpSwapCheck(const json& team, int from, int to);

// The position card picker's removal of the card at `position`: a position without a card
// first, then the last card of the nine positions.
Refusal lineUpRemovalCheck(const GameData& data, int position);
// Its placement of `cardId`: a character already in the line-up first, then among the
// assistants.
Refusal lineUpPlacementCheck(const GameData& data, const std::string& cardId);
// The assistant picker's removal: a position without a card.
Refusal assistantRemovalCheck(const GameData& data, int position);
// Its placement: a character among the assistants first, then in the line-up.
Refusal assistantPlacementCheck(const GameData& data, const std::string& cardId);

// The character ids of the owned cards of a list (locked, empty and unknown ids give none),
// each once, in position order.
std::vector<std::string> charactersOf(const GameData& data, const json& list);

// The ids a battle-master list shows: the achieved ones, then the next targets of the table
// in ascending id order (three when nothing is achieved, else two), sorted ascending. Each id
// appears once: with a table whose rows do not rise in demand, a target that is already
// achieved is not listed twice.
std::vector<std::string> battleMasterListIds(const json& table, const json& achieved);

// A card kind's skill slot as `character_detail` lists it under "skill0".."skill3": the two
// skill ids and the state (0 locked, 1 first active, 2 second active); empty when the kind
// has no such slot. The base attack "skill0" may also be a single skill id (0 or "" for none):
// readBaseAttack, which read(row, 0) is, takes both forms, an id as a slot open on that skill.
struct SkillSlot {
  bool empty = true;
  std::string first, second;
  int state = 0;
  // The skill the slot shows: the second for state 2, else the first.
  const std::string& shown() const { return state == 2 ? second : first; }
  bool locked() const { return state == 0; }
  static SkillSlot read(const json& detailRow, int slot);
  static SkillSlot readBaseAttack(const json& detailRow);
};

// The member summary's button row: the tags of the shown buttons left to right (108 cultivate,
// 102 level up, 103 step up when the kind can step up, 105 replace) and each one's centre in a
// row of `width`, in equal columns.
struct RowButton {
  int tag;
  float centre;
};
std::vector<RowButton> summaryButtonRow(bool canStepUp, float width);
// The message a member summary's button sends itself, by tag (102 level up, 103 step up, 104
// one-key enhance, 105 replace, 106 one-key wear, 107 equipment master, 108 cultivate);
// nothing for any other tag.
const char* summaryButtonMessage(int tag);

// The filled equipment slots 1..4 whose piece shares a non-zero suit with another filled one
// of them. `suits` holds each slot's suit, nothing for an empty slot.
std::array<bool, 4> suitEffectSlots(const std::array<std::optional<double>, 4>& suits);

// Whether a card kind can step up: the `step_max` of its character_detail row, read as a
// number, is not 0.
bool canStepUp(const json& detailRow);

// Whether any of the six slots of a position's row holds a piece.
bool holdsAnyPiece(const json& slotRow);
// The lowest next-level price over the pieces of a six-slot row: a piece's price is the
// `equip_level_up` row of its level + 1, column "strongthen_quality_<quality>_money"; a piece
// without such a price is left out. Nothing when no piece has one.
std::optional<double> lowestNextLevelPrice(const GameData& data, const json& slotRow, const json& levelUpTable);

// What the one-key enhance does for a position's six-slot row.
struct EnhanceDecision {
  enum Kind { noEquipment, maxLevel, send, quickBuy } kind = noEquipment;
  double price = 0;  // the lowest next-level price over the six slots (send and quickBuy)
};
// `raisable[k]` is the summary's flag of slot k + 1 (1..4) set at its last redraw. The price of
// a piece is the `equip_level_up` row of its level + 1, column
// "strongthen_quality_<quality>_money"; a piece without such a price is left out, and when no
// piece has one the equipment counts as at its highest level.
EnhanceDecision decideOneKeyEnhance(const GameData& data, const json& slotRow,
                                    const std::array<int, 4>& raisable, const json& levelUpTable,
                                    double money);

// The pieces a slot picker lists: the owned ids in the store's order whose `equip_info` sort
// equals `sort`, other than the piece in the slot (`currentId`, "" when empty).
std::vector<std::string> equipSlotCandidates(const GameData& data, int sort, const std::string& currentId);
// Whether any owned piece fits the sort (worn anywhere or not).
bool ownsPieceOfSort(const GameData& data, int sort);
// The plus mark of an empty slot: an owned piece of that sort that no position wears in that
// slot.
bool hasSparePieceForSlot(const GameData& data, int sort);

}  // namespace game::formation
