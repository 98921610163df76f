/*
 * Works out what the combiner views show and allow from JSON tables and player data, without
 * drawing anything. Table rows are found with rowKey and rowOf and read through numberOf and
 * textOf, so an absent row or field comes out as null, 0 or an empty string. Most functions keep
 * nothing between calls. Two classes do: BattleOrder keeps statuses, fielded ids and their skills
 * in step, and EngulfPreview carries experience, level and attribute value through a series of add
 * and remove calls.
 */
#include "game/combiners/combiner_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"

namespace game::combiners {

using engine::loose::idText;
using engine::loose::numberText;
using engine::loose::toNumber;

namespace {

double num(const json& v) { return toNumber(v).value_or(0); }
std::string text(const json& v) { return idText(v).value_or(""); }

}  // namespace

// The number is floored first, so 3.7 and 3 name the same row.
std::string rowKey(const std::string& id, double n) { return id + "-" + numberText(std::floor(n)); }

// The pointer leads into `table` and lasts only as long as that is alive and unchanged. A row that
// is no object counts as absent, so callers may use contains and [] on the result directly.
const json* rowOf(const json& table, const std::string& key) {
  if (!table.is_object()) return nullptr;
  auto it = table.find(key);
  return it == table.end() || !it->is_object() ? nullptr : &*it;
}

double numberOf(const json& row, const char* field) {
  // The const operator[] is undefined for an absent key, so contains has to come first.
  return row.is_object() && row.contains(field) ? num(row[field]) : 0;
}

std::string textOf(const json& row, const char* field) {
  return row.is_object() && row.contains(field) ? text(row[field]) : "";
}

bool isPresented(const json& combinerRow) { return !textOf(combinerRow, "img").empty(); }

const std::array<const char*, 4>& allSubViews() {
  static const std::array<const char*, 4> all = {kSynthesisBar, kStoryPanel, kAttrPanel, kMemberBar};
  return all;
}

// Ownership decides first; `presented` matters only for a combiner that is not owned.
std::vector<const char*> subViewsFor(bool owned, bool presented) {
  if (owned) return {kAttrPanel, kMemberBar};
  if (presented) return {kSynthesisBar, kStoryPanel};
  return {kSynthesisBar};
}

// Positions count from 1. An unknown id also gives 1, so the result does not tell whether the id
// was found.
int positionOf(const std::vector<std::string>& ids, const std::string& id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? 1 : static_cast<int>(it - ids.begin()) + 1;
}

// The marks are a snapshot of the moment: later changes in the data show only after another
// compute. Several tips for one combiner collapse into one mark per set.
CombinerMarks CombinerMarks::compute(GameData& data) {
  CombinerMarks m;
  for (const CombinerTip& t : data.getCanAdvanceCombinerTab()) m.advance.insert(t.combiner_id);
  for (const CombinerTip& t : data.getCanCombCombinerTab()) m.combine.insert(t.combiner_id);
  for (const CombinerTip& t : data.getCanAdvanceLeaguer()) m.leaguer.insert(t.combiner_id);
  return m;
}

bool CombinerMarks::marked(const std::string& id) const {
  return advance.count(id) || combine.count(id) || leaguer.count(id);
}

std::vector<std::string> skillsAt(const json& advanced, const std::string& id, double quality) {
  std::vector<std::string> out;
  const json* row = rowOf(advanced, rowKey(id, quality));
  if (!row || !row->contains("skill")) return out;
  const json& skills = (*row)["skill"];
  if (skills.is_array()) {
    // An id that cannot be read stays as an empty string, so the skills after it keep their index,
    // by which skillChanges compares.
    for (const json& s : skills) out.push_back(text(s));
  }
  return out;
}

// Counts how many levels up to `level` share its quality. With qualities 2, 3, 3 at levels 1 to 3,
// level 3 has rank 2, which rankSuffix shows as "+1". A level without a row, a fractional one or
// one above 30 gives 0.
int memberRank(const json& leaguer, const std::string& member, double level) {
  std::map<double, int> perQuality;
  for (int l = 1; l <= 30; ++l) {
    const json* row = rowOf(leaguer, rowKey(member, l));
    if (!row) continue;
    const int rank = ++perQuality[numberOf(*row, "quality")];
    if (l == engine::loose::wholeInt(level) && level == std::floor(level)) return rank;
  }
  return 0;
}

std::string rankSuffix(int rank) { return rank > 1 ? "+" + std::to_string(rank - 1) : ""; }

// Only codes 1 and 0 set a label, and it follows the tag. The quality at which the tag becomes 300
// differs between them: quality 5 gives 301 under code 1 but 300 under code 0.
MainButton mainButtonFor(int code, double quality) {
  MainButton b;
  switch (code) {
    case 1:
      b.setLabel = true;
      b.hint = true;
      b.enable = true;
      b.tag = quality >= 6 ? 300 : 301;
      break;
    case 0:
      b.setLabel = true;
      b.tag = quality >= 4 ? 300 : 301;
      break;
    case -2:
      // The tag and label keep the defaults of MainButton here.
      b.enable = true;
      break;
    default:
      b.grey = true;
      b.touchable = false;
      break;
  }
  if (b.setLabel) b.label = b.tag == 300 ? "吞  噬" : "进  阶";
  return b;
}

engine::Color3B qualityColour(double quality) {
  if (const auto* c = game_config::QUALITY_COLOR_TABLE.find(engine::loose::wholeNumber(quality))) return *c;
  return engine::Color3B{255, 255, 255};
}

std::vector<AttrChange> attrChanges(const json& before, const json& after) {
  struct Row {
    const char* label;
    const char* unit;
    const char* key;
  };
  // "marp" and "parp" share one label, so a result can hold two entries that only their key tells
  // apart.
  static constexpr Row kRows[] = {{"攻击力", "", "atk"}, {"暴击", "%", "crit"}, {"无视护甲", "%", "marp"}, {"无视护甲", "%", "parp"}};
  std::vector<AttrChange> out;
  for (const Row& r : kRows) {
    const double b = numberOf(before, r.key), a = numberOf(after, r.key);
    // Only gains are listed; equal or falling values are left out. An absent field counts as 0, so
    // an attribute found only in `after` is listed as rising from 0.
    if (a > b) out.push_back({r.label, r.unit, r.key, b, a});
  }
  return out;
}

std::string AttrChange::valueText(double value) const {
  // Percent values keep one decimal, 12.34 becoming 12.3, while plain values are rounded to whole
  // numbers.
  if (unit == "%") return numberText(std::round(value * 10) / 10) + unit;
  return numberText(std::round(value)) + unit;
}

std::vector<SkillChange> skillChanges(const std::vector<std::string>& current, const std::vector<std::string>& next) {
  std::vector<SkillChange> out;
  // Compares place by place up to the shorter list; skills beyond it are not reported.
  for (std::size_t i = 0; i < std::min(current.size(), next.size()); ++i) {
    if (current[i] != next[i]) out.push_back({current[i], next[i]});
  }
  return out;
}

// Gives the qualities from 3 to 12 that have a row, in rising order; gaps are skipped.
std::vector<int> qualitySteps(const json& advanced, const std::string& id) {
  std::vector<int> out;
  for (int q = 3; q <= 12; ++q) {
    if (rowOf(advanced, rowKey(id, q))) out.push_back(q);
  }
  return out;
}

// ---- battle order ------------------------------------------------------------------------

BattleOrder::BattleOrder(std::vector<std::string> visible, const std::vector<std::string>& owned,
                         const std::vector<std::string>& inUse,
                         std::function<std::vector<std::string>(const std::string&)> skillsOf)
    : visible_(std::move(visible)), skillsOf_(std::move(skillsOf)) {
  // Each pass overrides the one before, so an id in all three lists ends as kFielded. The order of
  // the loops must stay as it is.
  for (const std::string& id : visible_) status_[id] = kNotOwned;
  for (const std::string& id : owned) status_[id] = kOwned;
  for (const std::string& id : inUse) {
    status_[id] = kFielded;
    fielded_.push_back(id);
    for (std::string& s : skillsOf_(id)) skills_.push_back(std::move(s));
  }
}

int BattleOrder::status(const std::string& id) const {
  auto it = status_.find(id);
  return it == status_.end() ? kNotOwned : it->second;
}

bool BattleOrder::add(const std::string& id) {
  // An id already fielded fails the status test, so no id is fielded twice through here.
  if (full() || status(id) != kOwned) return false;
  status_[id] = kFielded;
  fielded_.push_back(id);
  for (std::string& s : skillsOf_(id)) skills_.push_back(std::move(s));
  return true;
}

std::vector<int> BattleOrder::remove(const std::string& id) {
  std::vector<int> places;
  if (status(id) != kFielded) return places;
  status_[id] = kOwned;
  if (auto it = std::find(fielded_.begin(), fielded_.end(), id); it != fielded_.end()) fielded_.erase(it);
  for (const std::string& s : skillsOf_(id)) {
    // Searched from the back, so of several equal skills the one added last goes.
    auto it = std::find(skills_.rbegin(), skills_.rend(), s);
    if (it == skills_.rend()) {
      // A skill that is not in the list still gets an entry, so the result has one place per skill
      // of the id.
      places.push_back(kPlaces);
      continue;
    }
    // Turns the reverse iterator into a forward index. Each place counts from 1 in the list as
    // already shortened by the earlier removals: with skills a, b, a, removing b and then a gives
    // the places 2 and 2. A caller has to apply them in that order.
    const auto index = static_cast<int>(skills_.rend() - it) - 1;
    places.push_back(index + 1);
    skills_.erase(skills_.begin() + index);
  }
  return places;
}

void BattleOrder::reset() {
  // Has to run before fielded_ is cleared, as that list tells which ids to set back. Ids that are
  // not owned keep their status.
  for (const std::string& id : fielded_) status_[id] = kOwned;
  fielded_.clear();
  skills_.clear();
}

std::string BattleOrder::wire() const {
  // Joins the ids in the order they were fielded: "3" and "7" give "3_7", and an empty order gives
  // an empty string.
  std::string out;
  for (const std::string& id : fielded_) out += (out.empty() ? "" : "_") + id;
  return out;
}

// ---- member advance ----------------------------------------------------------------------

std::string switchMember(const json& numId, const std::string& member, int direction) {
  std::vector<std::string> members;
  if (numId.is_array()) {
    for (const json& e : numId) members.push_back(e.is_array() && e.size() > 1 ? text(e[1]) : "");
  }
  if (members.empty()) return member;
  const int n = static_cast<int>(members.size());
  auto it = std::find(members.begin(), members.end(), member);
  // A member that is not in the list is treated as the first one, so a step of 1 leads to the
  // second.
  const int index = it == members.end() ? 0 : static_cast<int>(it - members.begin());
  // C++ keeps the sign of the dividend in %, so n is added to bring the result back into range.
  // With 3 members, stepping -1 from index 0 gives (-1 + 3) % 3 = 2, the last one.
  const int next = ((index + direction) % n + n) % n;
  return members[next];
}

namespace {

// `nature` may be a list of pairs or one flat pair; both give the first pair, with at least two
// elements. Callers can pass the result of rowOf straight in, since a null row gives null.
const json* firstPair(const json* row) {
  if (!row || !row->contains("nature")) return nullptr;
  const json& n = (*row)["nature"];
  if (!n.is_array() || n.empty()) return nullptr;
  if (n[0].is_array()) return n[0].size() >= 2 ? &n[0] : nullptr;
  return n.size() >= 2 ? &n : nullptr;
}

}  // namespace

std::string NatureLines::line1() const { return name + " " + numberText(before) + unit; }

std::string NatureLines::line2() const {
  return name + " " + numberText(after) + unit + "   (+" + numberText(after - before) + unit + ")";
}

// Name and unit come from the current row alone; the next row only supplies the value.
NatureLines natureLines(const json* current, const json* next) {
  NatureLines out;
  const json* pair = firstPair(current);
  if (pair) {
    if (const auto* p = game_config::COMM_PROPERTY_TABLE.find(engine::loose::wholeNumber(num((*pair)[0])))) {
      out.name = std::string(p->com_name);
      out.unit = std::string(p->unit);
    }
    out.before = num((*pair)[1]);
  }
  const json* nextPair = firstPair(next);
  // Without a next pair the value stays the same, so line2 shows a gain of 0.
  out.after = nextPair ? num((*nextPair)[1]) : out.before;
  return out;
}

// ---- engulf ------------------------------------------------------------------------------

std::string engulfAttrKey(const json* row) {
  const json* pair = firstPair(row);
  // Without a pair, property 16 is looked up instead; if the property has no attribute either, the
  // key is "atk".
  const long long id = pair ? engine::loose::wholeNumber(num((*pair)[0])) : 16;
  const auto* p = game_config::COMM_PROPERTY_TABLE.find(id);
  return p && !p->attrs.empty() ? std::string(p->attrs.front()) : "atk";
}

EngulfPreview::EngulfPreview(const json& engulf, std::string combinerId, double level, const json& attrs)
    : engulf_(engulf), id_(std::move(combinerId)) {
  reset(level, attrs);
}

void EngulfPreview::reset(double level, const json& attrs) {
  // A level of 0 or below starts the preview at 1.
  level0_ = level > 0 ? level : 1;
  curLevel_.reset();
  allExp_ = allMoney_ = 0;
  // The key must be known before the start value is read with it. It comes from the start level's
  // row and is not changed by add or remove.
  key_ = engulfAttrKey(rowOf(engulf_, rowKey(id_, level0_)));
  value0_ = numberOf(attrs, key_.c_str());
  value_ = value0_;
}

double EngulfPreview::expAt(double level) const {
  const json* row = rowOf(engulf_, rowKey(id_, level));
  return row ? numberOf(*row, "exp") : 0;
}

double EngulfPreview::percentAt(double level) const {
  const json* pair = firstPair(rowOf(engulf_, rowKey(id_, level)));
  return pair ? num((*pair)[1]) : 0;
}

// Raises the preview by at most one level per call. With 100 experience needed at level 1, 10
// percent at level 2 and a value of 50, adding 130 leads to level 2 with 30 left over and a value
// of 55.
void EngulfPreview::add(double exp, double money) {
  allExp_ += exp;
  allMoney_ += money;
  const double l = level();
  const double e = expAt(l);
  // The preview stops at the last level with a row: the experience gathers there.
  if (e > 0 && allExp_ >= e && rowOf(engulf_, rowKey(id_, l + 1))) {
    curLevel_ = l + 1;
    allExp_ -= e;
    value_ = value_ + value_ * percentAt(l + 1) / 100;
  }
}

// Undoes an add, again by at most one level. Taking 40 away from level 2 with 30 left gives -10,
// so the preview returns to level 1 with 100 - 10 = 90 experience.
void EngulfPreview::remove(double exp, double money) {
  allExp_ -= exp;
  allMoney_ -= money;
  const double l = level();
  if (allExp_ <= 0 && l > level0_) {
    curLevel_ = l - 1;
    allExp_ = expAt(l - 1) + allExp_;
    // The value of the level the preview is back at: the start value compounded by the
    // percents of the levels above the start up to it.
    value_ = value0_;
    for (double k = level0_ + 1; k <= l - 1; ++k) value_ = value_ + value_ * percentAt(k) / 100;
  }
  if (!raised()) value_ = value0_;
}

int EngulfPreview::bar() const {
  const double e = need();
  // Also keeps the division below away from a need of 0.
  if (allExp_ == 0 || e <= 0) return 0;
  // The percentage is floored but not capped: 30 of 120 gives 25, and 150 of 100 gives 150.
  return engine::loose::wholeInt(std::floor(allExp_ / e * 100));
}

// ---- piece sources -----------------------------------------------------------------------

namespace {

bool entryMatches(const json& entry, const std::string& type, const std::string& id) {
  // The test on the first element keeps a list of pairs from being read as one pair. Type and id
  // are compared as id text.
  return entry.is_array() && entry.size() >= 2 && !entry[0].is_array() && text(entry[0]) == type && text(entry[1]) == id;
}

}  // namespace

std::vector<std::string> keysInOrder(const json& table) {
  std::vector<std::string> keys;
  if (!table.is_object()) return keys;
  keys.reserve(table.size());
  for (auto it = table.begin(); it != table.end(); ++it) keys.push_back(it.key());
  // Objects iterate in text order, which puts "10" before "2"; here numbers come first by value,
  // then the other keys as text.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    auto na = toNumber(std::string_view(a)), nb = toNumber(std::string_view(b));
    if (na && nb && *na != *nb) return *na < *nb;
    // Keeps the order consistent for std::sort. If numbers and texts were compared as text, "10" <
    // "1x" < "2" would hold while 2 < 10 by value, which is a cycle.
    if (na.has_value() != nb.has_value()) return na.has_value();
    return a < b;
  });
  return keys;
}

json pieceSources(const json& itemRoad, const json& type, const json& id) {
  json out = json::array();
  if (!itemRoad.is_object()) return out;
  const std::vector<std::string> keys = keysInOrder(itemRoad);
  const std::string t = text(type), i = text(id);
  for (const std::string& k : keys) {
    const json& row = itemRoad[k];
    if (!row.is_object() || !row.contains("num_id")) continue;
    const json& n = row["num_id"];
    // `num_id` may be one pair or a list of pairs. A row adds its roads once, however many of its
    // pairs match.
    bool match = entryMatches(n, t, i);
    if (!match && n.is_array()) {
      for (const json& e : n) match = match || entryMatches(e, t, i);
    }
    if (!match || !row.contains("road") || !row["road"].is_array()) continue;
    for (const json& r : row["road"]) out.push_back(r);
  }
  return out;
}

int stagePlace(const json& chapterRow, const json& stageId) {
  if (!chapterRow.is_object() || !chapterRow.contains("stage_team") || !chapterRow["stage_team"].is_array()) return 1;
  const json& team = chapterRow["stage_team"];
  const std::string id = text(stageId);
  for (std::size_t i = 0; i < team.size(); ++i) {
    // Places count from 1; a stage that is not in the team falls through to 1 as well.
    if (text(team[i]) == id) return static_cast<int>(i) + 1;
  }
  return 1;
}

// ---- member piece pop --------------------------------------------------------------------

std::string firstChangedCombiner(const json& changed) {
  if (!changed.is_object() || changed.empty()) return "";
  std::vector<std::string> keys;
  for (auto it = changed.begin(); it != changed.end(); ++it) keys.push_back(it.key());
  // Picks the lowest key by value, so "9" wins over "10" although it comes later as text.
  return *std::min_element(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    auto na = toNumber(std::string_view(a)), nb = toNumber(std::string_view(b));
    if (na && nb && *na != *nb) return *na < *nb;
    return a < b;
  });
}

PiecePopPlan planPiecePop(const json& changed, const json& total, const json& combinerRow) {
  PiecePopPlan plan;
  // Only this one combiner is planned; other changed ones are left aside.
  plan.combiner = firstChangedCombiner(changed);
  if (plan.combiner.empty()) return plan;
  std::set<std::string> fresh, owned;
  for (auto it = changed[plan.combiner].begin(); it != changed[plan.combiner].end(); ++it) fresh.insert(it.key());
  if (total.is_object() && total.contains(plan.combiner) && total[plan.combiner].is_object()) {
    for (auto it = total[plan.combiner].begin(); it != total[plan.combiner].end(); ++it) {
      bool nonZero = false;
      if (it->is_array()) {
        for (const json& s : *it) nonZero = nonZero || num(s) != 0;
      } else {
        nonZero = num(*it) != 0;
      }
      // Fresh pieces are kept out of `owned`, so the two sets never overlap and the count can add
      // their sizes. With piece 1 changed and totals of 1 for piece 1, [0, 2] for piece 2 and 0
      // for piece 3, fresh is {1}, owned is {2} and the count is 2.
      if (nonZero && !fresh.count(it.key())) owned.insert(it.key());
    }
  }
  plan.count = static_cast<int>(fresh.size() + owned.size());
  if (combinerRow.is_object() && combinerRow.contains("unit") && combinerRow["unit"].is_array()) {
    // Members are listed in the order of `unit`. A piece without an entry there is still part of
    // the count.
    for (const json& u : combinerRow["unit"]) {
      if (!u.is_array() || u.size() < 2) continue;
      const std::string piece = text(u[0]);
      if (fresh.count(piece)) plan.newMembers.push_back(u);
      if (owned.count(piece)) plan.ownedMembers.push_back(u);
    }
  }
  return plan;
}

}  // namespace game::combiners
