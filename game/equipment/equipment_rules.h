// The equipment screens' decisions, free of screens: which attributes a block of rows shows and
// how each value is written, the enhancement pop's state and level-up buttons, the step-up
// pop's check order, the material picker's cell count, and how the suit pop lights its effects.
//
// Rules:
//  - A block shows the positive attributes of an `AttrBuff` in ascending index, at most four;
//    indices 1 to 5 (attack, defences, hit points, speed) are whole values written rounded
//    down, 6 and above are rates written with one decimal.
//  - Enhancement: price(n) is the money of raising a piece from level n to n + 1 (the
//    equip_level_up row of level n). Both level-up buttons test and buy price(L), the price the
//    pop shows; a piece at the table's top level T or at the player's level P has no buttons.
//  - Step-up checks run in a fixed order: no step-up row, then (all met) send, then no
//    candidate, then the player's level, then the money (the quick buy).
//  - The picker's grid holds whole pages of eight cells, at least one page.
//  - Suit effects: the k-th listed effect (counted from 1) of a piece worn at a position whose
//    pieces match `count` parts is green when count > 1 and k <= count - 1, grey when
//    count <= 1, yellow otherwise; the titles are grey for a piece worn nowhere.
//
// Nothing here fails: a missing price or row is a decision of its own.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shared/game_data_util.h"

namespace game::equipment {

using json = nlohmann::json;

inline constexpr int kAttrRows = 4;
// The highest index of a whole value; above it every attribute is a rate.
inline constexpr int kLastWholeIndex = 5;
// Suit effects from this index on are percentages.
inline constexpr int kFirstPercentEffect = 16;
inline constexpr int kPickerPage = 8;

struct AttrRow {
  int index = 0;
  double value = 0;
  bool operator==(const AttrRow&) const = default;
};

// The positive entries in ascending index, at most `limit`.
std::vector<AttrRow> shownAttrs(const AttrBuff& attrs, int limit = kAttrRows);
// The value of `before` at an index, 0 when it has none.
double beforeValue(const AttrBuff& before, int index);

// The detail pop's value: rounded down for 1..5, "%.1f%%" from 6.
std::string detailValueText(int index, double value);
// A block row's plain value: rounded down for 1..5, "%.1f" from 6.
std::string rowValueText(int index, double value);
// A block row's top value: the plain value followed by "(MAX)".
std::string maxValueText(int index, double value);

// ---- Enhancement -------------------------------------------------------------------------

enum class EnhanceState { FullyEnhanced, AtPlayerLevel, CanLevelUp };
// L the piece's level, P the player's, T the table's top level. A piece at or above T is fully
// enhanced; else at P it waits for the player; else (below the player, or above: a level the
// piece never should have) it can level up.
EnhanceState enhanceState(double L, double P, double T);
// Whether the level-up buttons show (only while the piece can level up).
inline bool enhanceButtonsShown(EnhanceState s) { return s == EnhanceState::CanLevelUp; }

enum class LevelUpAction { Send, TipLevelMax, QuickBuy, Nothing };
struct LevelUpDecision {
  LevelUpAction action = LevelUpAction::Nothing;
  double count = 0;  // the money asked of the quick buy
  bool operator==(const LevelUpDecision&) const = default;
};
// A level-up button pressed with the piece at L, the player at P with money M, the table's top
// T and price(L) (nothing when the row has no price): sent when L < P, L < T and the money
// covers price(L); the level tip when L = P; nothing at T or without a price; otherwise the
// quick buy when the money is short of price(L), else nothing (a piece above the player).
LevelUpDecision decideLevelUp(double L, double P, double M, double T, std::optional<double> priceL);

// ---- Step-up -----------------------------------------------------------------------------

enum class StepUpAction { TipTopStep, Send, TipNoMaterial, TipLevelLow, QuickBuy };
// The step-up button's checks: `row` the kind's equip_step_up row (null at the top step), P
// and M the player's level and money, and whether any candidate exists.
StepUpAction decideStepUp(const json& row, double P, double M, bool candidates);

// ---- Picker ------------------------------------------------------------------------------

// n rounded up to whole pages of eight, at least one page.
int pickerCellCount(int n);

// ---- Suits -------------------------------------------------------------------------------

enum class EffectLight { Grey, Green, Yellow };
// The k-th listed effect (k from 1) of a piece: worn at a position whose pieces match `count`
// parts of the suit, or worn nowhere (its values stay yellow).
EffectLight effectLight(bool worn, int count, int k);
// The part counts N (2 to 6) whose "effect_N" list of the suit row exists and is not empty.
std::vector<int> listedEffects(const json& suitRow);
// An effect's value: "+%d%%" from index 16, "+%d" below.
std::string effectValueText(int index, double value);

// A part cell's attributes: positive whole values (1..5) and positive rates (6 and above),
// each in ascending index.
struct SplitAttrs {
  std::vector<AttrRow> whole;
  std::vector<AttrRow> percent;
};
SplitAttrs splitAttrs(const AttrBuff& attrs);

}  // namespace game::equipment
