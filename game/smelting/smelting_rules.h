// The smelting rules, free of screens: the five material slots of a recombination (cards or
// equipment), the picker's candidates, auto-select, the recombine check order and the skip
// window of the result sequence; the reborn cost key, its check order and the list a reborn
// gives back.
//
// Slots hold record ids ("" or "0" empty). A candidate is a free record (the screens decide what
// free means: a card in no team position, no assistant slot and not locked; a piece worn by no
// position) described by its id, quality, group (equipment 1 or soldier 2; cards 0) and rank.
// Candidate lists keep the order the caller gives (the player state's order; equipment sorted by
// rank, highest first).
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::smelting {

using json = nlohmann::json;

inline constexpr std::size_t kSlots = 5;
using SlotList = std::vector<std::string>;  // five ids, "" for empty

struct Material {
  std::string id;
  int quality = 0;
  int group = 0;     // equipment: 1 for types 1 to 4, 2 for soldiers; cards: 0
  double rank = 0;   // equipment: step x 1000 + rare
};

bool slotEmpty(const std::string& id);
// A slot list of five, empty entries as "".
SlotList normalised(SlotList slots);
bool allFilled(const SlotList& slots);
bool anyFilled(const SlotList& slots);

// The picker: free records in no slot, of `quality`, or of a listed quality while it is 0.
std::vector<std::string> pickerCandidates(const std::vector<Material>& free, const SlotList& slots, int quality,
                                          const std::set<int>& listed);

struct AutoSelect {
  SlotList slots;
  int quality = 0;
  bool short_ = false;  // a slot is still empty: "材料不足！"
};
// Auto-select over the candidates (walked from the last to the first). With a slot filled, the
// first empty slots take candidates of `quality` (and, when `sameGroup`, of the group of the
// first filled slot's material). With none filled, the lowest listed quality 1..7 with five
// candidates of `startGroup` (0: any) fills all five in the order met.
AutoSelect autoSelect(const std::vector<Material>& candidates, const SlotList& slots, int quality,
                      const std::set<int>& listed, bool sameGroup, int startGroup);
// Equipment candidates sorted by rank from the highest to the lowest (stable).
std::vector<Material> byRankDescending(std::vector<Material> pieces);

enum class Recombine { Warn, NoMaterial, QuickBuy, Send };
// The recombine press: with all five filled, elite or legendary materials warn first (cards
// only; `warnDone` once confirmed); an empty slot refuses; money below the cost buys; else send.
Recombine recombineCheck(const SlotList& slots, int elite, int legendary, bool warnDone, double money, double cost);
// The warning's word: "传奇卡" with a legendary material, else "精英卡".
std::string warningWord(int legendary);

// The result sequence's skip window: opened by the first "texiao" end, closed when "jieduan2"
// ends (the reveal starts) or by a skip.
class SkipWindow {
 public:
  void texiaoEnded() {
    if (!closed_) open_ = true;
  }
  void jieduan2Ended() { close(); }
  // A press of the result button: true when it skips (the window was open).
  bool press() {
    if (!open_) return false;
    close();
    return true;
  }
  bool open() const { return open_; }
  void reset() { open_ = false, closed_ = false; }

 private:
  void close() { open_ = false, closed_ = true; }
  bool open_ = false;
  bool closed_ = false;
};

// ---- Reborn ------------------------------------------------------------------------------

// "kind-quality-star-step" from the kind row (character_detail or equip).
std::string rebornKey(int sort, const json& kindRow);
// The count of the row's first `consume` tuple, 0 without.
double rebornCost(const json& rebornRow);

enum class RebornRefusal { None, NoMaterial, InTeam, Worn, LevelOneStepZero, Diamonds };
std::string refusalText(RebornRefusal refusal);
struct RebornFacts {
  std::string materialId;  // "" or "0": nothing selected
  int sort = 0;
  bool inTeam = false;     // cards: a team position (assistant slots pass)
  bool worn = false;       // pieces
  double level = 0;
  double step = 0;
  bool affordable = false;  // the flag of the last redraw
};
RebornRefusal rebornCheck(const RebornFacts& facts);

// The reborn's returned list: [1|2, id, 1] per history element, then the experience items
// `expItems` (as disposeExpToItems gives them), then [4, 0, money] always last.
json rebornReturns(int sort, const json& record, const json& expItems);

}  // namespace game::smelting
