// The combiner screens' decisions, free of screens: which sub-views the combiner screen opens,
// the red-dot lists of its list (computed once per list reload), a member's rank within its
// quality, the member bar's main button, the quality advance pop's change rows, the quality
// table's steps, the battle order's line-up and skill places, the member advance pop's switch
// and attribute lines, the engulf preview, the piece sources of an item and the member piece
// pop's plan.
//
// Config rows are read through the keys the tables use: "<combiner>-<quality>" for
// `combiner_advanced`, "<member>-<level>" for `combiner_leaguer`, "<combiner>-<level>" for
// `combiner_engulf`. A missing row or field reads as absent or 0, never as a failure; the
// functions that need a row say what they give without one.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace game {
class GameData;
}

namespace game::combiners {

using json = nlohmann::json;

// The combiner screen's sub-views (opened with "." names) and pops (opened with "/" names).
inline constexpr const char* kScreen = "game_heti_scene";
inline constexpr const char* kSynthesisBar = "game_heti_scene.heti_subunit.heti_bottom";
inline constexpr const char* kStoryPanel = "game_heti_scene.heti_scene.heti_scene_hecheng";
inline constexpr const char* kAttrPanel = "game_heti_scene.heti_scene.heti_scene_jinjie";
inline constexpr const char* kMemberBar = "game_heti_scene.heti_subunit.jinjie_bottom";
inline constexpr const char* kMemberAdvance = "game_heti_scene/heti_pops/bub_advance";
inline constexpr const char* kQualityAdvance = "game_heti_scene/heti_pops/ebrakon_advance";
inline constexpr const char* kQualityTable = "game_heti_scene/heti_pops/advance_intro";
inline constexpr const char* kBattleOrder = "game_heti_scene/heti_pops/battle_sequence";
inline constexpr const char* kPieceSources = "game_heti_scene/heti_pops/get_bub";
inline constexpr const char* kSkillPop = "game_heti_scene/heti_pops/skill_intro1";
inline constexpr const char* kEngulf = "game_heti_scene/heti_subunit/heti_swallow";
inline constexpr const char* kPiecePop = "pops/hetisuipian_pop";
inline constexpr const char* kGuidePop = "guide/guide_dialog_pop";
// The default combiner animation, for rows without `animation` or `combine_ani`.
inline constexpr const char* kDefaultAnimation = "kelgranz";

// "<id>-<n>" with n written as a whole number.
std::string rowKey(const std::string& id, double n);
// The row of a table by key, or nullptr.
const json* rowOf(const json& table, const std::string& key);
// A number field (0 when absent or not a number).
double numberOf(const json& row, const char* field);
// A text field ("" when absent; numbers as their text).
std::string textOf(const json& row, const char* field);

// A combiner is presented when its `img` is present and not empty.
bool isPresented(const json& combinerRow);

// All four sub-views, in the order a refresh closes them.
const std::array<const char*, 4>& allSubViews();
// The sub-views a refresh opens, in opening order.
std::vector<const char*> subViewsFor(bool owned, bool presented);

// The 1-based position of an id in the list (compared as text); 1 when it is not there.
int positionOf(const std::vector<std::string>& ids, const std::string& id);

// The three red-dot lists of the combiner list, taken once per reload of the list.
struct CombinerMarks {
  std::set<std::string> advance, combine, leaguer;
  static CombinerMarks compute(GameData& data);
  // Whether a cell's combiner carries the "new" badge (any of the three lists holds it).
  bool marked(const std::string& id) const;
};

// The skill ids of a combiner's `combiner_advanced` row at a quality, in list order (text).
std::vector<std::string> skillsAt(const json& advanced, const std::string& id, double quality);

// The rank of a member's level within its quality over levels 1 to 30 (rows only); 0 when the
// level has no row or lies above 30.
int memberRank(const json& leaguer, const std::string& member, double level);
// "" for rank 1 or less, else "+" and rank - 1.
std::string rankSuffix(int rank);

// The member bar's main button for the code of the advance check and the record's quality.
struct MainButton {
  bool setLabel = false;  // codes 1 and 0 set the label and tag; other codes keep the layout's
  std::string label;
  int tag = 0;
  bool grey = false;        // codes -1 and -3
  bool touchable = true;
  bool hint = false;        // code 1
  bool enable = false;      // codes 1 and -2 enable the button; 0 keeps its state
};
MainButton mainButtonFor(int code, double quality);

// A quality colour; qualities outside the table's ten rows are white.
engine::Color3B qualityColour(double quality);

// The quality advance pop's attribute rows (only rows whose after exceeds before).
struct AttrChange {
  std::string label, unit, key;
  double before = 0, after = 0;
  // A value as its row shows it: a percent to one decimal, any other value whole (the
  // preview's multiplied attack is fractional, 2186.625, where the player reads 2187).
  std::string valueText(double value) const;
};
std::vector<AttrChange> attrChanges(const json& before, const json& after);
// Skill rows: each common index where the two lists differ.
struct SkillChange {
  std::string before, after;
};
std::vector<SkillChange> skillChanges(const std::vector<std::string>& current, const std::vector<std::string>& next);

// The quality table: one step per quality 3 to 12 with a row for the combiner.
std::vector<int> qualitySteps(const json& advanced, const std::string& id);

// The battle order's line-up: the fielded list (adding order), each visible combiner's status
// and the skill places. At most two combiners, four places.
class BattleOrder {
 public:
  static constexpr std::size_t kMaxFielded = 2;
  static constexpr int kPlaces = 4;
  enum Status { kNotOwned = 0, kOwned = 1, kFielded = 2 };
  // skillsOf gives the skills of a combiner (its current quality, 3 when not owned).
  BattleOrder(std::vector<std::string> visible, const std::vector<std::string>& owned, const std::vector<std::string>& inUse,
              std::function<std::vector<std::string>(const std::string&)> skillsOf);
  int status(const std::string& id) const;
  const std::vector<std::string>& fielded() const { return fielded_; }
  const std::vector<std::string>& skills() const { return skills_; }
  const std::vector<std::string>& visible() const { return visible_; }
  bool full() const { return fielded_.size() >= kMaxFielded; }
  // Adds an owned combiner (status 1); false when full or not addable.
  bool add(const std::string& id);
  // Takes a fielded combiner out; gives the 1-based places its skills left, in its skill order
  // (each the last place holding the skill, place 4 when none does).
  std::vector<int> remove(const std::string& id);
  // Every combiner out, the skills emptied.
  void reset();
  // "_"-joined fielded ids ("" when none).
  std::string wire() const;
  std::vector<std::string> skillsOf(const std::string& id) const { return skillsOf_(id); }

 private:
  std::vector<std::string> visible_;
  std::map<std::string, int> status_;
  std::vector<std::string> fielded_;
  std::vector<std::string> skills_;
  std::function<std::vector<std::string>(const std::string&)> skillsOf_;
};

// The member advance pop's arrows: the member id at the previous (-1) or next (+1) index of
// the combiner's `num_id`, wrapping 1 and 5; a member not in the list counts as index 1.
std::string switchMember(const json& numId, const std::string& member, int direction);
// The attribute lines of a member's level: the first pair of the current row's `nature`.
struct NatureLines {
  std::string name, unit;
  double before = 0, after = 0;
  std::string line1() const;
  std::string line2() const;
};
NatureLines natureLines(const json* current, const json* next);

// The engulf preview over the `combiner_engulf` rows of one combiner.
class EngulfPreview {
 public:
  EngulfPreview(const json& engulf, std::string combinerId, double level, const json& attrs);
  void add(double exp, double money);
  void remove(double exp, double money);
  void reset(double level, const json& attrs);
  double startLevel() const { return level0_; }
  double level() const { return curLevel_.value_or(level0_); }
  bool raised() const { return level() > level0_; }
  double exp() const { return allExp_; }
  double money() const { return allMoney_; }
  double need() const { return expAt(level()); }
  double before() const { return value0_; }
  double after() const { return value_ == 0 ? value0_ : value_; }
  // The bar's value: exp / need x 100 rounded down (0 with no exp or no need).
  int bar() const;
  const std::string& attrKey() const { return key_; }

 private:
  double expAt(double level) const;
  double percentAt(double level) const;
  const json& engulf_;
  std::string id_;
  double level0_ = 1;
  std::optional<double> curLevel_;
  double allExp_ = 0, allMoney_ = 0;
  double value0_ = 0, value_ = 0;
  std::string key_ = "atk";
};
// The attribute key engulf raises for a row (the first key COMM_PROPERTY_TABLE lists for the
// first pair's id, 16 when absent; "atk" when the id lists none).
std::string engulfAttrKey(const json* row);

// The keys of a table in ascending order, numeric keys by value, ahead of the others (by text).
std::vector<std::string> keysInOrder(const json& table);

// The piece sources of an item: the `road` entries of every matching `item_road` row, rows in
// ascending key order (numeric keys by value), each row's entries in order.
json pieceSources(const json& itemRoad, const json& type, const json& id);
// The 1-based place of a stage in the chapter's `stage_team` (text compare); 1 when absent.
int stagePlace(const json& chapterRow, const json& stageId);

// The member piece pop's plan: the first combiner of `changed` in key order, its new pieces
// counted alone, with the pieces already owned from `total`.
struct PiecePopPlan {
  std::string combiner;
  std::vector<json> newMembers;    // [piece id, image] in `unit` order
  std::vector<json> ownedMembers;  // likewise
  int count = 0;
  bool complete() const { return count >= 5; }
};
PiecePopPlan planPiecePop(const json& changed, const json& total, const json& combinerRow);
// The first combiner id of `changed` in key order ("" when none).
std::string firstChangedCombiner(const json& changed);

}  // namespace game::combiners
