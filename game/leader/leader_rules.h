// The leader mode's rules, free of screens: the captains of the leader card as the leader-mode
// record (`LeaderInfo`, the store's getLeaderInfoData) and the config tables index them, and the
// decisions every captain screen takes from them.
//
// The record: `leader_c_id` (the leader's character_detail id; as text the key of its
// thessil_leader row), `leader_card_id`, `leader_lv`, `leader_in_use` (the captain in fight) and
// `leader` {captain index as text: {actived, skin_step}}. Captain n's config id is the column
// "leader" + n of the thessil_leader row; a skin key is "n-stage" (a leader_step_up row).
//
// Rules:
//  - Captain indexes are compared as text, as written: the display order of the detail and
//    skin-up screens is activated first, then the captain in fight, then index descending as
//    text; the level-up and step-up screens list index ascending as text.
//  - Activation checks the fragments before the money; owning exactly what is asked passes.
//    A skin-up checks activation, level, fragments (strictly more than the row asks, as the
//    game has always done), then money.
//  - A step-up's candidates are owned cards outside the alignment, not of a leader character,
//    of the leader's quality (and step 0 on the step-up screen), ordered by c_id, level, then
//    card id as text. A pick that names a card another slot holds swaps the two entries, so a
//    request never names one card twice and the replaced card stays listed.
//
// Missing rows or columns give "nothing" answers (no captain, not activated, no bonus) rather
// than failures; every reader copes with an empty record.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::leader {

using json = nlohmann::json;

inline constexpr int kTopSkinStage = 10;

enum class LeaderOrder {
  ActiveFirst,  // detail and skin-up screens
  Ascending,    // level-up and step-up screens
};

// The captain config id of captain index `n` (column "leader" + n of the leader's
// thessil_leader row); null when the row or column is missing.
json captainCid(const json& info, const json& thessilTable, std::string_view n);
// Whether some captain n of the row has config id `id` and is activated.
bool isActiveState(const json& info, const json& thessilTable, const json& id);
// Whether the captain in fight has config id `id` (compared as text).
bool isInFightState(const json& info, const json& thessilTable, const json& id);
// The captain indexes of the record in the screen's display order.
std::vector<std::string> leaderIdTable(const json& info, const json& thessilTable, LeaderOrder order);
// The activated captain indexes, ascending as text.
std::vector<std::string> activedLeaderIds(const json& info);
// The 1-based position of `id` in `ids`; 0 when absent.
int positionOf(const std::vector<std::string>& ids, std::string_view id);
// Whether captain `n` is activated / in fight, read from the record directly.
bool captainActived(const json& info, std::string_view n);
bool captainInFight(const json& info, std::string_view n);
int skinStage(const json& info, std::string_view n);
// "n-stage".
std::string skinKey(std::string_view n, int stage);

// The detail screen's buttons.
struct CaptainButtons {
  bool activate = false;
  bool fight = false;
  bool inFightMark = false;
  bool operator==(const CaptainButtons&) const = default;
};
CaptainButtons captainButtons(bool actived, bool inFight);

// The activation's refusal ("碎片不足！", "Quorath币不足！"), or nothing when it may be sent.
std::optional<std::string> activationRefusal(double ownedFragments, double neededFragments, double money,
                                             double needMoney);
// The first tuple of a materials list: (item id as text, count); ("", 0) when none.
std::pair<std::string, double> firstMaterial(const json& materials);

// The skin-up's refusal in check order, or nothing when it may be sent. `ownedFragments` is the
// owned count of the row's first material (ignored when the row lists none).
std::optional<std::string> skinUpRefusal(bool actived, double leaderLv, const json& stepRow, double ownedFragments,
                                         double money);
// The four bonus labels (hp, atk, pdef, mdef) of the next stage's `add_ability`.
struct SkinBonus {
  std::array<std::string, 4> labels{"+0", "+0", "+0", "+0"};
};
inline constexpr std::array<const char*, 4> kSkinAttrs{"hp", "atk", "pdef", "mdef"};
SkinBonus skinBonusLabels(const json& addAbility);
// The skin-up pop's increment of one attribute: base x (1 + p_next %) - base x (1 + p_cur %)
// floored, p the value of a first pair of attribute id 20 (else 0).
double skinPopIncrement(double base, const json& curAddAbility, const json& nextAddAbility);

// The top step: quality 6, star 6, step 3.
bool isTopStep(const json& detailRow);

// What the candidate filter needs of an owned card.
struct CardFacts {
  std::string id;
  double cId = 0;
  double level = 0;
  bool inAlignment = false;
  bool leaderCharacter = false;
  double quality = 0;
  double step = 0;
};
// The candidates of `quality` in candidate order; `stepZero` asks step 0 (the step-up screen).
std::vector<std::string> materialCandidates(std::vector<CardFacts> cards, double quality, bool stepZero);
// Puts `cardId` at slot (1-based) of the list; the card another entry holds swaps with the
// replaced one. Nothing for a slot beyond the list or an empty id.
void exchangeMaterial(std::vector<std::string>& list, int slot, const std::string& cardId);
// The first min(m, size) entries joined with "_"; "" when none.
std::string stepUpMaterialsParam(const std::vector<std::string>& list, int m);
// Slot i's x (1-based) of m slots centred in the layer.
float materialSlotX(float layerWidth, float slotWidth, int m, int i);

// The tutorial after a step-up, by the step reached then.
enum class StepUpGuide { None, From605, From612 };
StepUpGuide stepUpGuideAfter(int reached);

// The picker's cells: count rounded up to a multiple of 8, at least 8.
int pickerCells(int count);

// The success pop's caption from a step_up row.
struct SuccessCaption {
  enum Kind { Raise, Upgrade, Unlock, Unchanged } kind = Unchanged;
  double skillId = 0;  // the skill whose icon shows (Upgrade, Unlock)
};
SuccessCaption successCaption(const json& stepUpRow);
inline constexpr const char* kCaptionRaiseIcon = "stepup_success_tip_up.png";
inline constexpr const char* kCaptionRaise = "stepup_success_shuxingtisheng.png";
inline constexpr const char* kCaptionUpgrade = "stepup_success_tip_jinengshengji.png";
inline constexpr const char* kCaptionUnlock = "stepup_success_tip_jinengjiesuo.png";

// The step-up pop's skill note from the captains' step_up rows in column order: the last row
// that sets the text decides it, the last row without an upgrade the visibility.
struct SkillNote {
  std::optional<bool> visible;  // nothing: as laid out
  std::optional<std::string> text;
};
SkillNote skillNote(const std::vector<json>& captainStepUpRows);

}  // namespace game::leader
