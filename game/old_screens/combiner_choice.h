// The older combiner choice pop's decisions, free of screens: its pages, the piece row of a
// combiner (which pieces are held, where the slots stand, whether a synthesis may be asked),
// its buttons, and the skill it names.
//
// Pages: every row of the `combiner` table, shown or not, in the table's key order (numeric keys
// by value), the combiner screens' one order of a table's keys.
// Pieces: a `num_id` entry is a bare item id or a reward tuple [type, id, count]; at most six are
// shown. A piece is held when the player's summed count of it (every stack of the item, as the
// live synthesis bar counts it) is above 0: the store keeps emptied stacks, so an entry alone does
// not make a piece held. The amount needed is the server's to check.
// Skill: the row's `skill` (one id, or the first of a list); a row without one names the first
// skill its `combiner_advanced` row lists at the owned record's quality (3 before synthesis), as
// the live battle order shows a combiner's skills.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::old_screens {

inline constexpr int kCombinerPieceSlots = 6;

// The pop's pages: the combiner ids in key order.
std::vector<std::string> combinerPages(const nlohmann::json& combinerTable);

// The reward tuple of a `num_id` entry: [3, id] for a bare id, the list itself for a tuple, null
// for anything else.
nlohmann::json pieceTuple(const nlohmann::json& entry);
// The item id a `num_id` entry names ("" for neither form).
std::string pieceItemId(const nlohmann::json& entry);

// The piece row of one combiner: how many slots show and which of them hold a piece.
struct PieceRow {
  int count = 0;
  std::array<bool, kCombinerPieceSlots> held{};
  // 1: every shown piece is held (a synthesis may be asked); 2: one is missing.
  int showType = 1;
};
// countOf gives the player's summed count of a reward tuple.
PieceRow pieceRow(const nlohmann::json& numId, const std::function<double(const nlohmann::json& tuple)>& countOf);

// The x of slot i (1-based) of n slots of width w, centred in a row of width W.
float slotX(float rowWidth, float slotWidth, int n, int i);

// Which of the synthesise button, the to-fight button and the in-battle mark show.
struct ChoiceButtons {
  bool synthesis = false, toFight = false, mark = false;
  bool operator==(const ChoiceButtons&) const = default;
};
ChoiceButtons choiceButtons(bool owned, bool inBattle);

// The skill id the pop names for a combiner ("" when neither the row nor the advance table names
// one). record is the owned combiner's record, or null.
std::string combinerSkill(const nlohmann::json& row, const nlohmann::json& advanced, const std::string& id,
                          const nlohmann::json* record);

}  // namespace game::old_screens
