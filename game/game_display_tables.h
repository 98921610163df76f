// The global display tables of `game_config`: quality colours and names, frames by card class,
// quality, star count, faction, profession and equipment type, attribute labels, sort choices,
// fonts, the base touch priority and a few lookup tables. Screens of every feature read them;
// nothing changes them.
//
// Colours are red, green, blue triples of 0 to 255; picture names are sprite-frame names of
// the shipped atlases. Tables indexed by a number are RowTables: rows count from 1, and a
// number outside the rows gives nothing (callers then handle the missing colour or picture
// themselves). Where the game counts from 0 (card class, faction) callers look the number up
// with `fromZero`.
#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/platform/loose.h"

namespace game::game_config {

using Rgb = engine::Color3B;

// Rows numbered from 1 over a fixed array.
template <class Row>
class RowTable {
 public:
  constexpr RowTable() = default;
  constexpr explicit RowTable(std::span<const Row> rows) : rows_(rows) {}

  // Row `index` (1-based), or nothing outside 1..size().
  constexpr const Row* find(long long index) const {
    return index >= 1 && static_cast<size_t>(index) <= rows_.size()
               ? &rows_[static_cast<size_t>(index - 1)]
               : nullptr;
  }
  // Row `number` + 1 of a table the game numbers from 0 (card class, faction): a whole number
  // 0..size()-1, read from outside by the loose rule; nothing for any other.
  const Row* fromZero(double number) const {
    return find(engine::loose::wholeInt(number, -1, 0, static_cast<int>(rows_.size()) - 1) + 1);
  }
  constexpr size_t size() const { return rows_.size(); }
  constexpr auto begin() const { return rows_.begin(); }
  constexpr auto end() const { return rows_.end(); }

 private:
  std::span<const Row> rows_;
};

// ---- Colours and quality -------------------------------------------------------------------

// Quality numbering: 1 white, 2 green, 3 blue, 4 purple, 5 orange, 6 red.
inline constexpr int kQualityWhite = 1;
inline constexpr int kQualityRed = 6;

struct GlobalColorTable {
  Rgb WHITE{255, 255, 255};
  Rgb GREEN{9, 233, 0};
  Rgb BLUE{16, 168, 255};
  Rgb PURPLE{167, 18, 216};
  Rgb ORANGE{255, 152, 31};
  Rgb RED{238, 35, 35};
  Rgb BLACK{0, 0, 0};
};
inline constexpr GlobalColorTable GLOBEL_COLOR_TABLE{};

// Ten rows by quality, so that qualities above 6 still find a row (red).
extern const RowTable<Rgb> QUALITY_COLOR_TABLE;
extern const RowTable<std::string_view> QUALITY_NAME_TABLE;

struct HeroQualityRow {
  std::string_view name;
  std::string_view quality_big;
  std::string_view quality_patch;  // the fragment frame
  std::string_view quality_small_with_blackbg;
  std::string_view quality_small_with_metalbg;
  Rgb color;
};
// Card quality rows 1 to 6 (row 1's colour is a pale grey-blue, not pure white).
extern const RowTable<HeroQualityRow> HERO_QUALITY_COLOR_TABLE;

// Equipment quality rows 1 to 7, colour only.
extern const RowTable<Rgb> EQUIP_QUALITY_COLOR_TABLE;

struct RonglianQualityRow {
  std::string_view nameBg;
  std::string_view rongheBg;
  Rgb color;
};
// Smelting grade rows 1 to 7.
extern const RowTable<RonglianQualityRow> RONGLIAN_QUALITY_COLOR_TABLE;

// ---- Cards ---------------------------------------------------------------------------------

struct CardClassRow {
  std::string_view card_class_icon;
  std::string_view frame1;
  std::string_view frame2;
  std::string_view frame3;
  std::string_view icon;
  std::string_view name;
};
// Indexed by the card's class number plus 1 (classes 0 ordinary, 1 and 2 elite, 3 legendary,
// 4 top).
extern const RowTable<CardClassRow> CARD_CLASS_TABLE;

struct ImgRow {
  std::string_view img;
};
// Rows 1 to 6 by star count.
extern const RowTable<ImgRow> CARD_STAR_ICON_TABLE;

struct AttrLabelRow {
  std::string_view img;
  std::string_view name;
};
// Attribute labels: part 1 holds rows 1 to 21 by attribute number, part 2 the first five
// again (the base attributes). Three-character names are padded with blanks to the width of
// four.
extern const RowTable<RowTable<AttrLabelRow>> ATTTRI_CONFIG;

struct CampRow {
  int key;
  std::string_view bg_camp;
  std::string_view name;  // from the text table ("camp_1", "camp_2")
  std::string_view icon;  // the camp icon the captain screens show
};
// Indexed by the faction number plus 1.
extern const RowTable<CampRow> CAMP_TABLE;

struct ProfessionRow {
  int key;
  std::string_view icon;
  std::string_view name;   // padded for display
  std::string_view name2;  // plain
};
// Professions 1 to 8.
extern const RowTable<ProfessionRow> PROFESSION_CARD_TABLE;

// ---- Sorting -------------------------------------------------------------------------------

struct SortRow {
  std::string_view sortName;
  std::string_view sortType;
};
// The sort buttons carry the tags 101 upwards; the row is the tag minus 100.
extern const RowTable<SortRow> CARD_SORT_TAB;
extern const RowTable<SortRow> EQUIP_SORT_TAB;
extern const RowTable<SortRow> ITEM_SORT_TAB;

// ---- Equipment -----------------------------------------------------------------------------

struct EquipTypeRow {
  int equipType;
  std::string_view typeIcon;
  std::string_view typeName;
};
// Indexed by equipment type, which is also the equipment slot number: 1 weapon, 2 armour,
// 3 energy shield, 4 conversion core, 5 and 6 the soldiers.
extern const RowTable<EquipTypeRow> EQUIP_TYPE_TABLE;

// The chance texts of the module-robbing screens: 1 low, 2 medium, 3 high.
extern const RowTable<std::string_view> ROB_RATE;
// The row of ROB_RATE for a robbing chance from 0 to 1: low up to 0.3, high from 0.7, medium
// between.
int robRateIndex(double rate);

struct EquipAbilityRow {
  std::string_view name;
  std::string_view attrName;  // the attribute's key in the player's commander attributes
  int typeValue;              // attribute number; 16 or more is shown as a percentage
  std::string_view icon;
};
extern const RowTable<EquipAbilityRow> EQUIP_ABILITY_TABLE;

// ---- Attributes ----------------------------------------------------------------------------

struct PropertyRow {
  std::span<const std::string_view> attrs;  // the attribute keys the entry affects
  int rule;                                 // 0 a flat amount, 1 a percentage
  std::string_view name;
  std::string_view equip_name;  // the label on equipment screens
  std::string_view com_name;    // the label on combiner member screens
  std::string_view unit;        // a suffix such as "%"; empty when the table gives none
};
// By attribute number 1 to 21 (the numbering of config abilities and bonuses).
extern const RowTable<PropertyRow> COMM_PROPERTY_TABLE;

// ---- Team positions ------------------------------------------------------------------------

// Masks of the nine team positions, keyed "open" followed by two digits ab (a 1 to 5 opens
// battle positions, b 0 to 3 reserve positions); 1 open, 0 not. No screen reads it.
extern const std::map<std::string, std::array<int, 9>, std::less<>> TEAM_POS_OPEN_TAB;

struct TeamLockTipsRow {
  std::string_view lockImg;
  int openLevel_1;
  int openLevel_2;
};
// Nine rows by team position. No screen reads it.
extern const RowTable<TeamLockTipsRow> TEAM_LOCK_TIPS_TAB;

// ---- Fonts, touch, requests, animations ----------------------------------------------------

// Font names as the engine's font alias table knows them.
struct TypeFaceTable {
  std::string_view Arial_BoldMT = "Arial-BoldMT";  // most labels made in code
  std::string_view Helvetica = "Helvetica";        // the toolkit label builder's default
};
inline constexpr TypeFaceTable TYPE_FACE_TABLE{};

// The TrueType font of the toolkit's button titles; empty means the platform's default font.
struct GameFont {
  std::string_view m_default_fontname = "";
};
inline constexpr GameFont GAME_FONT{};

// The base touch priority of overlay layers (lower numbers are asked first). Users subtract
// an offset to come first: 128 the alert's buttons, 99 and 100 the tutorial drama and mission
// pop-ups, 2 a toolkit control, 1 the buttons of the profile and activation-code pop-ups.
// Screens' own controls sit at 0 and pop-up layers at 1, so every overlay comes before them.
inline constexpr int GLOBAL_TOUCH_PRIORITY = -200;

struct QuickBuyRow {
  int openView;                // 2 the item quick buy, 3 the money quick buy, 4 nothing
  std::string_view shop_id;    // the shop row sold (kind 2) or counted (kind 3)
  std::string_view item_id;    // kind 2: the item that remedies the shortage
  std::string_view title;      // kind 2: the heading's name; empty: the item's config name
};
// By quick-buy kind (`buy_type`): 1 energy, 2 the shield item 30, 3 fuel, 4 the sweep item
// 33, 5 experience items, 6 money (counted on the general shop's row 1005).
extern const RowTable<QuickBuyRow> QUICK_TO_BUY_TABLE;

struct LeaderIconRow {
  std::string_view name;  // the captain's character name
  std::string_view test_icon;
  std::string_view captain_icon;
  std::string_view captain_name_icon;
  std::string_view captain_name_icon_sel;
};
// The captains in captain-index order (frames of "captain_res/captain_res.plist"); read only by
// the leader-mode screens.
extern const RowTable<LeaderIconRow> LEADER_LIST_ICON;

// Request methods; the request layer sends every request of the game with GET.
struct HttpRequestMethod {
  std::string_view GET = "GET";
  std::string_view POST = "POST";
};
inline constexpr HttpRequestMethod http_request_method{};

// Section names of unit animations.
struct AnimLabelNames {
  std::string_view daiji = "daiji";      // the idle loop
  std::string_view gongji1 = "gongji1";  // first attack
  std::string_view gongji2 = "gongji2";  // second attack
};
inline constexpr AnimLabelNames anim_label_name_cfg{};

// Read by nothing.
inline constexpr bool DOWNLOAD_BACKGROUND = false;

}  // namespace game::game_config
