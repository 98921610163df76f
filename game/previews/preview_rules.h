// The rules of the read-only unit pops, free of screens: how the attribute pop writes its
// fifteen values, the step path of a character (its rows, the current-stage test and what a
// stage brings), which open rows the skill pops show, the idle figure a card kind names, the
// level-1 attribute rows of an equipment kind and the suit preview's lines, and the fixed
// looks of the resource kinds.
//
// Every rule reads config rows as they come (numbers or numeric text) and never throws: a
// missing field counts 0 or "", a row of the wrong shape gives the empty answer. Values are
// rounded toward minus infinity wherever a whole number is shown (-0.5 shows -1), so a value
// never appears larger than it is.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
class AttrBuff;
class AttrTable;
}  // namespace game

namespace game::previews {

using json = nlohmann::json;

// ---- The attribute pop -----------------------------------------------------------------------

// One value label of the attribute pop: the attribute, its label and whether "%" follows.
struct PropertyLabel {
  std::string_view attr;
  std::string_view label;
  bool percent;
};
// The fifteen in the pop's order: five base values, then the ten secondary ones.
extern const std::array<PropertyLabel, 15> kPropertyLabels;
// The value floored, written without separators, "%" right after it when asked.
std::string propertyText(double value, bool percent);
// Every label's text for a table of attributes (an absent attribute shows 0).
std::vector<std::pair<std::string, std::string>> propertyTexts(const AttrTable& attrs);

// ---- The step path ---------------------------------------------------------------------------

// A stage: quality, star and step.
struct StageKey {
  double quality = 0, star = 0, step = 0;
  bool operator==(const StageKey&) const = default;
};
StageKey stageOf(const json& row);

// The step_show rows of a character, by `sort` ascending as numbers (rows of equal sort keep
// the table's order). The pointers point into the table.
std::vector<const json*> stepPathRows(const json& stepShow, const json& characterId);

// The raise name of an attribute index 1..21 ("" for any other index), without inner spaces.
std::string_view stepAttrName(int index);
// "%s提升 %d%%" of the index's name and the whole percent.
std::string stepRaiseText(int index, double percent);

enum class StageChangeKind { NewSkill, UpgradeSkill, AttrRaise, None };
// What a stage brings, from the first entry of its `change` list: kind 1 with b 0 a new skill
// a, kind 1 with b set a upgraded into b, kind 2 up to two raise lines (further entries have
// no place in the cell and are left out); any other kind or no list: None.
struct StageChange {
  StageChangeKind kind = StageChangeKind::None;
  std::string skillA, skillB;
  std::vector<std::string> lines;
};
StageChange readStageChange(const json& change);
// The heights of the raise lines as shares of the holder: one line at mid-height, two at 80 %
// and 20 %.
std::vector<float> raiseLineHeights(std::size_t lines);

// ---- The skill pops --------------------------------------------------------------------------

// The open rows of one side of a skill pop: untouched (as laid out), hidden, or shown with
// "未开启" and the condition in grey.
enum class OpenRows { AsLaidOut, Hidden, Locked };
// For the single pop (side 1 only) and the double pop (sides 1 and 2) by `skill_open_type`.
std::array<OpenRows, 2> skillOpenRows(bool doublePop, int openType);

// ---- The card preview ------------------------------------------------------------------------

// The idle figure of a character_detail row: (animation file name, atlas name); the name is
// `animation` for status 0 and 1, else the status appended; the atlas is always the plain
// name + ".plist". Both empty without an animation.
std::pair<std::string, std::string> previewAnimNames(const json& detailRow);

// ---- The equipment and suit previews ---------------------------------------------------------

inline constexpr int kEquipPreviewRows = 4;
// A value as the equipment preview writes it: indices below 6 floored, the others "%.1f%%".
std::string equipValueText(int index, double value);
// The rows of the equipment preview: the positive attributes by index ascending, at most four.
std::vector<std::pair<int, double>> equipPreviewRows(const AttrBuff& attrs);

// A suit member's attribute lines: positive indices 1..5 above, 6 and up below, by index, two
// places per line (further ones are left out).
struct SuitMemberLines {
  std::vector<std::pair<int, double>> upper, lower;
};
SuitMemberLines suitMemberLines(const AttrBuff& attrs);
// The piece counts 2..6 whose `effect_<n>` list exists and is not empty, ascending.
std::vector<int> suitBonusCounts(const json& suitRow);
inline constexpr int kSuitBonusPlaces = 4;
// A bonus value: "+%d%%" from index 16 on (the percent bonuses), "+%d" below.
std::string suitBonusText(int index, double value);
// A member's value: "+%d".
std::string suitMemberText(double value);

// ---- The item and resource preview -----------------------------------------------------------

// The fixed look of a resource kind 4..8: its frame, name, quality and description (a text
// key of string_config when `textKey` is set, else `text`).
struct ResourceLook {
  std::string_view frame;
  std::string_view name;
  int quality;
  std::string_view textKey;
  std::string_view text;
};
const ResourceLook* resourceLook(int rewardType);

}  // namespace game::previews
