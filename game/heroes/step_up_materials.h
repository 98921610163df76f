// The material slots of a card's step-up: the layout code of a step (`StepUpMaterialKind`, from
// the step_up row's `material` and `same_name_card`), the automatic fill of the open slots from
// the qualifying cards, whether the step can be paid, what a slot's picker lists, a pick, and
// the chosen cards as the request sends them.
//
// Kinds: material 1/2/3 without a same-name card give 1, 21, 31 (that many slots, any qualifying
// card); with one give 22, 32, 4 (one more slot, slot 1 holding a card of the master's
// character). Any other pair gives no kind: no slot opens.
//
// The qualifying lists (all A, other character Q, same character N) come from the card store in
// its key order, so the fill is the same on every draw: kinds 1, 21, 31 put A[k] in slot k;
// kinds 22, 32, 4 put N[1] in slot 1 and Q[1], Q[2], ... in the next slots, then N[2], N[3], ...
// once Q is used up. A pick of a card that another slot holds swaps the two slots' cards, so no
// card goes twice into one request.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::heroes {

using json = nlohmann::json;

using StepUpMaterialKind = int;
inline constexpr int kMaterialSlots = 4;
// The slot buttons' tags: 999 + slot (1000 to 1003).
inline constexpr int kMaterialSlotTagBase = 999;

// The kind of a step_up row; nothing for a pair outside the six.
std::optional<StepUpMaterialKind> judgeWhichKind(const json& stepUpRow);
// Slots the kind opens (material + same_name_card); 0 for no kind.
int openSlots(std::optional<StepUpMaterialKind> kind);
// Whether slot 1 takes a card of the master's character (22, 32, 4).
bool sameCharacterFirst(StepUpMaterialKind kind);
// The requirement line's description of the kind; empty for no kind.
std::string_view kindDescription(std::optional<StepUpMaterialKind> kind);

struct MaterialLists {
  std::vector<std::string> all, others, same;  // A, Q, N: card ids in the store's order
};

// The slots after the automatic fill: ids, "" for an empty or closed slot.
using MaterialSlots = std::array<std::string, kMaterialSlots>;
MaterialSlots autoFill(std::optional<StepUpMaterialKind> kind, const MaterialLists& lists);
// Whether the lists let the fill leave no open slot empty.
bool materialsSuffice(std::optional<StepUpMaterialKind> kind, const MaterialLists& lists);
// The cards the picker of slot 1..4 lists.
const std::vector<std::string>& pickerList(StepUpMaterialKind kind, int slot, const MaterialLists& lists);
// Puts the card into slot 1..4; a card another slot holds changes places with the slot's card.
void pickMaterial(MaterialSlots& slots, int slot, const std::string& cardId);
// The chosen cards of the open slots in slot order (empty slots left out).
std::vector<std::string> chosenMaterials(const MaterialSlots& slots, int open);
// Of the chosen cards, how many are elite (`card_type` 1) and how many legend (3).
struct BestCardCount {
  int elite = 0;
  int legend = 0;
};
BestCardCount judgeTheBestCardCount(const std::vector<std::string>& chosen, const json& cards, const json& details);

}  // namespace game::heroes
