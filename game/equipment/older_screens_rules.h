// The decisions of the older equipment screens, free of screens: the old equipment scene "equip"
// with its suit, enhance and step-up tabs, the equipment detail and overview pops, and the
// earlier scene "equip_old". What these screens share with the live pops is the live rule
// itself (game/equipment/equipment_rules.h): the level-up and step-up check orders, the listed
// suit effects and the effect values; this file holds only what the older screens decide
// differently (row sets, names, gain modes, lookups).
//
// Rules:
//  - The old scene shows up to four attribute rows: one ability in row 2, two in rows 1-2, three
//    in 1-3, four in 1-4 (abilities past the fourth have no row). Each value is the whole part
//    of the server's `attr_abilitys` entry of the ability's index.
//  - Its gains: plain none; level-up the difference of previewEquipPropertyData at L + 1 and L
//    at the index's first attribute key, 0 at the player's level; step-up the difference
//    between the step's target kind and the kind at L, 0 at the top step.
//  - The enhance tab tests and buys price(L), the price it shows, for both buttons (the live
//    rule); a level without a price row does nothing. The step-up tab's level check is the
//    piece's own level against `need_level`.
//  - The suit tab matches a part (equip_id, quality) to its step-0 kind, else the first kind of
//    that pair in the table's key order.
//  - The earlier scene shows up to six rows from the config, rounded up, in its own row sets.
//
// Nothing here fails: a missing row or value is a decision of its own (no row, no value).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/equipment/equipment_rules.h"

namespace game::equipment::older {

using json = nlohmann::json;

// ---- Names -------------------------------------------------------------------------------

// The old scene's and its suit tab's 19 attribute names by index ("" outside 1..19).
std::string_view sceneAttrName(int index);
// The detail pop's 15 names ("" outside 1..15).
std::string_view detailAttrName(int index);
// The earlier scene's 15 names; with `folderVariant` the names of that folder's own tab nodes
// ("能力防御" as 3, and 16 to 19 after the fifteen).
std::string_view earlierAttrName(int index, bool folderVariant = false);
// The type names of sorts 1 to 4 ("" otherwise).
std::string_view typeName(int sort);

// ---- Rows --------------------------------------------------------------------------------

// The rows (1-based) the old scene uses for n abilities, the i-th for ability i.
std::vector<int> sceneRows(int n);
// The earlier scene's six-row sets.
std::vector<int> earlierRows(int n);
// The six-row sets of the earlier folder's own enhance node.
std::vector<int> earlierEnhanceRows(int n);

// The whole part of the record's `attr_abilitys` entry for an index (0 when absent).
double shownValue(const json& attrAbilitys, int index);

enum class RowsMode { Plain, LevelUp, StepUp };
// The tab a mode belongs to: 200 plain, 201 level-up, 202 step-up; an unknown tab is plain.
RowsMode modeOfTab(int tab);
// The tab an `openType` opens: "equip_detail" 200, "equip_levelup" 201, "equip_stepup" 202; any
// other value 200.
int tabOfOpenType(std::string_view openType);

// The gain of ability index `index` for a row: nothing in plain mode. `kind` the piece's equip
// row, `target` the step-up target's row (null at the top step), L the piece's level, P the
// player's.
std::optional<double> rowGain(RowsMode mode, int index, const json& kind, const json& target, double L, double P);
// "+%d" of a gain (whole part).
std::string gainText(double gain);
// "%+d" of a value (whole part): "+3", "-2", "+0".
std::string signedText(double value);

// ---- Enhance and step-up tabs ------------------------------------------------------------

// Both buttons: the live decision over price(L) with no table top (the old tab has none).
LevelUpDecision decideOldLevelUp(double L, double P, double M, std::optional<double> priceL);
// The step-up button: the live check order with the piece's level in place of the player's.
StepUpAction decideOldStepUp(const json& stepRow, double pieceLevel, double M, bool candidates);
// The tip of a refused step-up ("" for Send).
std::string_view stepUpTip(StepUpAction a);
// The tips the tabs show.
inline constexpr std::string_view kTipOneLevelMax = "已达到最高级，不能再升级了!!!";
inline constexpr std::string_view kTipToMaxLevelMax = "已达到最高级，不能再升级了!";
inline constexpr std::string_view kTipNoPickCandidate = "该材料卡没有同品质同类型的装备!!!";
inline constexpr std::string_view kTipShortMoney = "Quorath币不足，请充值!!!";

// ---- Suit tab ----------------------------------------------------------------------------

// The `equip` key of a part: the kind of that family and quality at step 0, else the first
// such kind in the table's key order; "" when none.
std::string matchedKind(const json& equipTable, const std::string& equipId, double quality);
// The height of a bonus cell for its entry count: up to 3 entries 80, then 100, 120, 140.
float bonusCellHeight(size_t entries);
struct GridPlace {
  float y, nameX, valueX;  // fractions of the item's height and width
};
// Entries 1 to 4 in the two-by-two grid; nothing past the fourth (not shown).
std::optional<GridPlace> bonusGridPlace(size_t i);

// ---- Detail pop --------------------------------------------------------------------------

// base + (L - 1) x growth of an ability [index, base, growth].
double abilityAt(const json& ability, double level);

// ---- Overview pop ------------------------------------------------------------------------

struct OverviewRow {
  std::string title;
  std::string value;
};
// The base rows: one per `attrName` in ability order, the later value kept, titled with the
// first EQUIP_ABILITY_TABLE name of that key; at most `limit`.
std::vector<OverviewRow> overviewBaseRows(const json& abilitys, double level, size_t limit = 2);
// The extra rows: the first `limit` pairs, "+" and the value unrounded, "%" from typeValue 16.
// An index EQUIP_ABILITY_TABLE lacks (it names 1 to 5) takes the COMM_PROPERTY_TABLE equipment
// name and its own number as type value.
std::vector<OverviewRow> overviewExtraRows(const json& extra, size_t limit = 2);
// The bonus counts shown, from the part count n down to 2, each with a non-empty list.
std::vector<int> overviewBonusCounts(const json& suitRow);
// Whether the bonus block for k parts is greyed: at a position (not -1) wearing fewer.
bool bonusGreyed(int pos, int k, int worn);
// Whether a part slot's mask shows: the slot's worn (equip_id, quality), empty = (0, 1), differs.
bool partMasked(double partEquipId, double partQuality, double wornEquipId, double wornQuality);
// A bonus entry's value: "+v" for a flat rule, "+v%" for a percentage.
std::string overviewBonusText(int attr, double value);

// ---- Earlier scene -----------------------------------------------------------------------

// The earlier scene's value text: base + (L - 1) x growth rounded up for ids 1 to 6, "" above.
std::string earlierValueText(const json& ability, double level);
// The earlier enhance node's gain: "+" and (L - 1) x growth rounded up for ids 1 to 6.
std::string earlierLevelGainText(const json& ability, double level);
// The earlier step-up node's gain for ability id `id` from previewEquipStepUpChange's six
// values: "+" and the gain rounded up ("+0" without one, as at the top step); "" for ids above 6.
std::string earlierStepGainText(const std::array<std::optional<double>, 6>& gains, int id);
// The heights (fractions of the item's height) of the earlier suit node's bonus lines for n
// entries, one a line; entries past the sixth have no line.
std::vector<float> earlierBonusLineHeights(size_t n);
// The places of n chain labels (fractions of the holder), 1 to 4; nothing for more.
std::vector<engine::Vec2> chainPlaces(size_t n);
// The chain label's markup: the name in yellow, a colon and the description.
std::string chainMarkup(std::string_view name, std::string_view des);
// The earlier step-up node's item line: shown only for `material_type` 2 with a need_item
// entry; "owned/needed" and whether it is short. `owned` is the item's summed count over its
// stacks (not its first stack alone, which understated a player holding several).
struct ItemNeed {
  bool shown = false;
  std::string itemId;
  std::string text;
  bool shortOf = false;
};
ItemNeed earlierItemNeed(const json& stepRow, double owned);

}  // namespace game::equipment::older
