/*
 * Derives what the combiner pop displays from config rows and the player's records. Each piece
 * entry is first normalised to a reward tuple, which serves both the item id and the held count;
 * the caller supplies the counting function, so no inventory is read here.
 */
#include "game/old_screens/combiner_choice.h"

#include "engine/platform/loose.h"
#include "game/combiners/combiner_rules.h"

namespace game::old_screens {

using nlohmann::json;
namespace c = game::combiners;

std::vector<std::string> combinerPages(const json& combinerTable) { return c::keysInOrder(combinerTable); }

// A list shorter than two gives null, which lets pieceItemId read element 1 of whatever list it
// gets back.
json pieceTuple(const json& entry) {
  if (entry.is_array()) return entry.size() >= 2 ? entry : json();
  if (engine::loose::idText(entry)) return json::array({3, entry});
  return json();
}

std::string pieceItemId(const json& entry) {
  const json tuple = pieceTuple(entry);
  return tuple.is_array() ? engine::loose::idText(tuple[1]).value_or("") : "";
}

PieceRow pieceRow(const json& numId, const std::function<double(const json& tuple)>& countOf) {
  PieceRow row;
  if (!numId.is_array()) return row;
  for (const json& entry : numId) {
    if (row.count >= kCombinerPieceSlots) break;
    const json tuple = pieceTuple(entry);
    // An entry of neither form, or a missing count function, still takes a slot but counts as not
    // held, which sets the row to type 2.
    const bool held = !tuple.is_null() && countOf && countOf(tuple) > 0;
    row.held[static_cast<std::size_t>(row.count++)] = held;
    if (!held) row.showType = 2;
  }
  return row;
}

// In a row 600 wide, three slots of 100 have x 200, 300 and 400.
float slotX(float rowWidth, float slotWidth, int n, int i) {
  return rowWidth / 2 - slotWidth / 2 * static_cast<float>(n - 1) + slotWidth * static_cast<float>(i - 1);
}

ChoiceButtons choiceButtons(bool owned, bool inBattle) {
  ChoiceButtons b;
  if (!owned) {
    b.synthesis = true;
  } else if (inBattle) {
    b.mark = true;
  } else {
    b.toFight = true;
  }
  return b;
}

std::string combinerSkill(const json& row, const json& advanced, const std::string& id, const json* record) {
  if (row.is_object() && row.contains("skill")) {
    const json& skill = row["skill"];
    const json& first = skill.is_array() ? (skill.empty() ? json() : skill[0]) : skill;
    // An id of "0" or "" counts as no skill and falls through to the advance table.
    if (auto text = engine::loose::idText(first); text && *text != "0" && !text->empty()) return *text;
  }
  const double quality = record ? c::numberOf(*record, "quality") : 3;
  const auto skills = c::skillsAt(advanced, id, quality > 0 ? quality : 3);
  return skills.empty() ? "" : skills.front();
}

}  // namespace game::old_screens
