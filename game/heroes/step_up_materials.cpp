/*
 * Turns a step-up row into a layout code and decides everything else from that code and three
 * lists of card ids. judgeWhichKind gives the code, openSlots and sameCharacterFirst read it, and
 * autoFill, materialsSuffice and pickerList branch on those two answers. Nothing is stored here:
 * the caller owns the slots, passes them to pickMaterial for changes and to chosenMaterials for
 * the ids to count or send.
 */
#include "game/heroes/step_up_materials.h"

#include <algorithm>

#include "engine/platform/loose.h"

namespace game::heroes {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

std::optional<StepUpMaterialKind> judgeWhichKind(const json& stepUpRow) {
  const auto material = toNumber(field(stepUpRow, "material"));
  const auto same = toNumber(field(stepUpRow, "same_name_card"));
  if (!material || !same) return std::nullopt;
  struct Row {
    double material, same;
    StepUpMaterialKind kind;
  };
  // Each entry is {material, same, kind}. The match is exact, so material 2 with same 1 gives 32,
  // while 2 with 2 or 1.5 with 0 gives no kind.
  static constexpr Row kKinds[] = {{1, 0, 1}, {2, 0, 21}, {1, 1, 22}, {3, 0, 31}, {2, 1, 32}, {3, 1, 4}};
  for (const Row& r : kKinds) {
    if (r.material == *material && r.same == *same) return r.kind;
  }
  return std::nullopt;
}

int openSlots(std::optional<StepUpMaterialKind> kind) {
  if (!kind) return 0;
  switch (*kind) {
    case 1: return 1;
    case 21:
    case 22: return 2;
    case 31:
    case 32: return 3;
    case 4: return 4;
    default: return 0;
  }
}

bool sameCharacterFirst(StepUpMaterialKind kind) { return kind == 22 || kind == 32 || kind == 4; }

std::string_view kindDescription(std::optional<StepUpMaterialKind> kind) {
  // This test also guards the dereference below, because openSlots gives 0 for an empty kind.
  if (openSlots(kind) == 0) return {};
  return sameCharacterFirst(*kind) ? "进阶需要同品质和同名同品质卡牌" : "进阶需要同品质卡牌";
}

MaterialSlots autoFill(std::optional<StepUpMaterialKind> kind, const MaterialLists& lists) {
  MaterialSlots slots{};
  const int open = openSlots(kind);
  auto at = [](const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : std::string(); };
  if (open == 0) return slots;
  if (!sameCharacterFirst(*kind)) {
    for (int k = 0; k < open; ++k) slots[k] = at(lists.all, k);
    return slots;
  }
  slots[0] = at(lists.same, 0);
  const std::size_t q = lists.others.size();
  for (int k = 1; k < open; ++k) {
    // Slot k+1 takes Q[k] while Q lasts, then the further same-character cards N[2], N[3], ...
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // With same = {a, b, c}, others = {x} and kind 4, the slots become a, x, b, c. The + 1 skips
    // same[0], which slot 1 already holds.
    slots[k] = i < q ? lists.others[i] : at(lists.same, i - q + 1);
  }
  return slots;
}

bool materialsSuffice(std::optional<StepUpMaterialKind> kind, const MaterialLists& lists) {
  const int open = openSlots(kind);
  if (open == 0) return false;
  const std::size_t a = lists.all.size();
  if (!sameCharacterFirst(*kind)) return a >= static_cast<std::size_t>(open);
  // The count works only if `all` contains the cards of both `same` and `others`, since the fill
  // draws from those two.
  return !lists.same.empty() && a >= static_cast<std::size_t>(open);
}

const std::vector<std::string>& pickerList(StepUpMaterialKind kind, int slot, const MaterialLists& lists) {
  if (!sameCharacterFirst(kind)) return lists.all;
  return slot == 1 ? lists.same : lists.others;
}

void pickMaterial(MaterialSlots& slots, int slot, const std::string& cardId) {
  if (slot < 1 || slot > kMaterialSlots || cardId.empty()) return;
  auto held = std::find(slots.begin(), slots.end(), cardId);
  // The displaced card moves first, while slots[slot - 1] still holds it. cardId must not refer
  // into `slots`, because this write could change it before the next line reads it.
  if (held != slots.end()) *held = slots[slot - 1];
  slots[slot - 1] = cardId;
}

std::vector<std::string> chosenMaterials(const MaterialSlots& slots, int open) {
  std::vector<std::string> out;
  for (int k = 0; k < open && k < kMaterialSlots; ++k) {
    if (!slots[k].empty()) out.push_back(slots[k]);
  }
  return out;
}

BestCardCount judgeTheBestCardCount(const std::vector<std::string>& chosen, const json& cards, const json& details) {
  BestCardCount out;
  for (const std::string& id : chosen) {
    const std::string cId = idText(field(field(cards, id), "c_id")).value_or("");
    // An id without a card or detail row counts as type 0 and so adds to neither total.
    const double type = toNumber(field(field(details, cId), "card_type")).value_or(0);
    if (type == 1) ++out.elite;
    if (type == 3) ++out.legend;
  }
  return out;
}

}  // namespace game::heroes
