// Owned combiners, the fielded list, the synthesis / advance / member-advance checks, the
// red-point lists and the attribute values of a quality step.
#include <algorithm>
#include <map>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_data/detail.h"
#include "game/game_display_tables.h"
#include "game/shared/debug.h"

namespace game {

namespace {

// Answers what the player can do with combiners and computes their attribute values. Owned records
// sit in combiners_ under their ids, while rules and prices come from config tables keyed by id or
// by an id and step pair. The tip lists run the check methods over config or owned entries, and
// getCombinerTipData picks the first list that is not empty. Attribute values start from base and
// growth, then take in member and advance bonuses limited to the five names here.
const std::array<std::string_view, 5> kCombinerAttrs = {"atk", "parp", "marp", "crit", "speed"};

// Rows are matched by exact text, so the number must print as the table keys write it: id "7" at
// step 2 has to give "7-2", since "7-2.0" would be another key.
std::string pairKey(const std::string& a, double b) {
  return a + "-" + engine::loose::numberText(b);
}

CheckResult result(bool ok, int code, std::string msg) { return {ok, code, std::move(msg), {}}; }

}  // namespace

// Null keeps the owned set, anything else replaces it whole, and a value that is not an object
// leaves it empty. Record pointers obtained earlier must not be used after this.
void GameData::setCombinerByJsonData(const json& node) {
  if (node.is_null()) return;
  *combiners_ = gd::asMap(node);
}

// Ids come in text key order, so "10" precedes "2".
std::vector<std::string> GameData::getCombinersIdTable() const {
  std::vector<std::string> ids;
  for (auto it = combiners_->begin(); it != combiners_->end(); ++it) ids.push_back(it.key());
  return ids;
}

// The record is nullptr when the combiner is not owned, but the row falls back to a shared empty
// object, so the second pointer can be read without a null test.
std::pair<const json*, const json*> GameData::getCombinersDataById(const Id& id) const {
  static const json kEmpty = json::object();
  const json* record = id ? gd::member(*combiners_, id.str()) : nullptr;
  const json* row = id ? gd::row(config("combiner"), id.str()) : nullptr;
  return {record, row ? row : &kEmpty};
}

// Equal sort_id values keep the config's key order.
const std::vector<std::string>& GameData::getCombinersAllIdTable() {
  // Built on the first call and reused until visibleCombiners_ is reset; the reference points at
  // this cached list.
  if (visibleCombiners_) return *visibleCombiners_;
  std::vector<std::pair<double, std::string>> rows;
  if (TablePtr table = config("combiner"); table && table->is_object()) {
    for (auto it = table->begin(); it != table->end(); ++it) {
      // A row without sort_id counts as 0 and so sorts ahead of positive values.
      if (gd::numField(*it, "is_see") == 1) rows.emplace_back(gd::numField(*it, "sort_id"), it.key());
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  visibleCombiners_.emplace();
  for (auto& r : rows) visibleCombiners_->push_back(std::move(r.second));
  return *visibleCombiners_;
}

void GameData::setCombinerInUseByJsonData(const json& node) {
  if (node.is_null()) return;
  // A new object is allocated instead of writing into the old one, so a holder of the earlier
  // pointer keeps the earlier list. A scalar becomes an empty list.
  combinersInUse_ = std::make_shared<json>(node.is_array() || node.is_object() ? node
                                                                               : json::array());
}

// The first failing test decides the answer. Code -3 stands both for a hidden combiner and for
// missing members, so only the message tells these apart.
CheckResult GameData::isCombinerCanCombineById(const Id& id) const {
  if (id && combiners_->contains(id.str())) return result(false, 0, "已经合成");
  const json* row = id ? gd::row(config("combiner"), id.str()) : nullptr;
  if (!row) return result(false, -2, "合体Torvane不存在");
  if (gd::numField(*row, "is_see") != 1) return result(false, -3, "合体Torvane不可见");
  if (gd::numField(*row, "need_money") > playerMoney()) return result(false, -1, "金币不足");
  if (const json* members = engine::loose::find(*row, "num_id"); members && members->is_array()) {
    for (const json& member : *members) {
      if (!member.is_array()) continue;
      // The third element is the required amount: with 5 there and 4 owned the check fails. A
      // shorter entry requires 0.
      const double need = member.size() > 2 ? gd::num(member[2]) : 0;
      if (ownedGoods(member) < need) return result(false, -3, "小弟不足");
    }
  }
  return result(true, 1, "可以合成");
}

CheckResult GameData::isCombinerCanAdvanceById(const Id& id) const {
  const json* record = id ? gd::member(*combiners_, id.str()) : nullptr;
  if (!record) return result(false, -1, "没有合成");
  TablePtr advanced = config("combiner_advanced");
  const double quality = gd::numField(*record, "quality");
  // The row of the next quality only proves that a further step exists; the price and demands come
  // from the current one. At quality 3, "id-4" must exist and "id-3" is charged.
  if (!gd::row(advanced, pairKey(id.str(), quality + 1))) {
    return result(false, 0, "没有可以进阶的等级了");
  }
  const json* current = gd::row(advanced, pairKey(id.str(), quality));
  // When the current row is absent, numField reads 0 from the null pointer, so neither money nor
  // member quality is demanded.
  if (gd::numField(current, "need_money") > playerMoney()) return result(false, -2, "金币不足");
  const double needQuality = gd::numField(current, "need_quality");
  TablePtr leaguer = config("combiner_leaguer");
  if (const json* members = engine::loose::find(*record, "leaguer"); members && members->is_object()) {
    for (auto it = members->begin(); it != members->end(); ++it) {
      // The record maps each member id to its level, and that pair selects the row whose quality
      // is compared. A missing row reads as 0 and fails any positive demand.
      const json* row = gd::row(leaguer, pairKey(it.key(), gd::num(*it)));
      if (gd::numField(row, "quality") < needQuality) return result(false, -3, "小弟进阶等级不足");
    }
  }
  return result(true, 1, "可以进阶");
}

// A member whose current level has no row (while the next level has one) cannot be judged:
// it is refused as having reached its top step rather than offered without a price.
CheckResult GameData::isLeaguerCanAdvanceByIdAndLevel(const Id& memberId, double level) const {
  TablePtr leaguer = config("combiner_leaguer");
  // As with combiners, the next level's row shows that a step remains, while costs are read from
  // the current level's row.
  if (!memberId || !gd::row(leaguer, pairKey(memberId.str(), level + 1))) {
    return result(false, 0, "进阶到最高阶");
  }
  const json* current = gd::row(leaguer, pairKey(memberId.str(), level));
  if (!current) return result(false, 0, "进阶到最高阶");
  if (gd::numField(*current, "need_money") > playerMoney()) return result(false, -1, "金币不足");
  const double needLevel = gd::numField(*current, "level");
  if (playerLevel() < needLevel) {
    CheckResult r = result(false, -2, "基地等级不足");
    // The required level travels with the refusal so that the caller can use it; the other
    // outcomes leave it unset.
    r.need_level = needLevel;
    return r;
  }
  // The key must match the table's spelling exactly. Without a list under it, no materials are
  // required.
  if (const json* materials = engine::loose::find(*current, "adcanced");
      materials && materials->is_array()) {
    for (const json& m : *materials) {
      if (!m.is_array()) continue;
      const double need = m.size() > 2 ? gd::num(m[2]) : 0;
      if (ownedGoods(m) < need) return result(false, -3, "材料不足");
    }
  }
  return result(true, 1, "可以进阶");
}

std::vector<CombinerTip> GameData::getCanCombCombinerTab() const {
  std::vector<CombinerTip> out;
  if (TablePtr table = config("combiner"); table && table->is_object()) {
    // Walks the config table directly, so results follow key order and not sort_id. Hidden and
    // already owned combiners are dropped by the check itself.
    for (auto it = table->begin(); it != table->end(); ++it) {
      if (isCombinerCanCombineById(it.key()).ok) out.push_back({it.key(), {}});
    }
  }
  return out;
}

std::vector<CombinerTip> GameData::getCanAdvanceCombinerTab() {
  std::vector<CombinerTip> out;
  // Going through the visible list gives sort_id order and leaves out owned combiners whose config
  // row is not visible.
  for (const std::string& id : getCombinersAllIdTable()) {
    if (combiners_->contains(id) && isCombinerCanAdvanceById(id).ok) out.push_back({id, {}});
  }
  return out;
}

std::vector<CombinerTip> GameData::getCanAdvanceLeaguer() {
  std::vector<CombinerTip> out;
  for (const std::string& id : getCombinersAllIdTable()) {
    const json* record = gd::member(*combiners_, id);
    if (!record) continue;
    const json* members = engine::loose::find(*record, "leaguer");
    if (!members || !members->is_object()) continue;
    for (auto it = members->begin(); it != members->end(); ++it) {
      // One entry is added per member that can advance, so the same combiner id may appear several
      // times.
      if (isLeaguerCanAdvanceByIdAndLevel(it.key(), gd::num(*it)).ok) out.push_back({id, it.key()});
    }
  }
  return out;
}

std::vector<CombinerTip> GameData::getCanUseCombinerTab() {
  std::vector<CombinerTip> out;
  for (const std::string& id : getCombinersAllIdTable()) {
    if (!combiners_->contains(id)) continue;
    bool fielded = false;
    // Ids are compared as text, so a stored number 12 matches "12". With no fielded list set,
    // every owned visible combiner is returned.
    if (combinersInUse_) gd::eachChild(*combinersInUse_, [&](const json& e) { fielded |= gd::sameId(e, id); });
    if (!fielded) out.push_back({id, {}});
  }
  return out;
}

// The order of the tests is the priority: later lists are not computed once one has entries. The
// string names the kind of tip, and nullopt means there is none.
std::optional<std::pair<std::string, std::vector<CombinerTip>>> GameData::getCombinerTipData() {
  if (auto l = getCanAdvanceCombinerTab(); !l.empty()) return std::make_pair("advance", std::move(l));
  if (auto l = getCanCombCombinerTab(); !l.empty()) return std::make_pair("combiner", std::move(l));
  if (auto l = getCanAdvanceLeaguer(); !l.empty()) return std::make_pair("leaguer_advance", std::move(l));
  if (auto l = getCanUseCombinerTab(); !l.empty()) return std::make_pair("can_use", std::move(l));
  return std::nullopt;
}

json GameData::getCanUserCombinerFirstTips() const {
  json out = json::array();
  // The cached value is wrapped whole as one element, so the result holds either zero or one
  // entry.
  if (JsonPtr tips = getCacheNetData("first_combiner_tips")) out.push_back(*tips);
  return out;
}

// Nullopt means not owned; an owned record without an attrs object gives an empty object instead.
std::optional<json> GameData::getCombinerServerNatureData(const Id& id) const {
  const json* record = id ? gd::member(*combiners_, id.str()) : nullptr;
  if (!record) return std::nullopt;
  const json* attrs = engine::loose::find(*record, "attrs");
  return attrs && attrs->is_object() ? *attrs : json::object();
}

std::optional<json> GameData::getCombinerBaseLevelNatureData(const Id& id) const {
  const json* row = id ? gd::row(config("combiner"), id.str()) : nullptr;
  if (!row) return std::nullopt;
  // Level 1 has no growth yet, and lower levels are clamped to the same. With base 100, growth 5
  // and level 11, the value is 100 + 5 * 10 = 150.
  const double steps = std::max(playerLevel() - 1, 0.0);
  json out = json::object();
  for (std::string_view attr : kCombinerAttrs) {
    auto number = [row](const std::string& key) {
      const json& v = engine::loose::field(*row, key);
      // Unlike gd::num, this does not accept numeric text: a value stored as "10" counts as 0.
      return v.is_number() ? v.get<double>() : 0.0;
    };
    out[std::string(attr)] =
        number("base_" + std::string(attr)) + number("growth_" + std::string(attr)) * steps;
  }
  return out;
}

json GameData::getLeaguerNatureData(const Id& memberId, double level) const {
  const json* row = memberId ? gd::row(config("combiner_leaguer"), pairKey(memberId.str(), level))
                             : nullptr;
  // A missing row gives null, which collectNature skips because it is not a list.
  return row ? engine::loose::field(*row, "nature") : json();
}

json GameData::getCombinerAdvanceNatureData(const Id& id, double quality) const {
  json out = json::array();
  // Only the row of the requested quality is read; bonuses of lower steps are not added up here.
  const json* row = id ? gd::row(config("combiner_advanced"), pairKey(id.str(), quality)) : nullptr;
  if (!row) return out;
  const json* nature = engine::loose::find(*row, "nature");
  if (nature && nature->is_array()) {
    for (const json& e : *nature) out.push_back(e);
  }
  return out;
}

namespace {

// Sum of all bonuses that share attributes and rule. Rule 1 scales by 1 + sum, rule 0 adds the sum
// as a flat amount.
struct NatureGroup {
  std::vector<std::string> attrs;
  int rule = 0;
  double sum = 0;
};

// Adds every [property id, value] pair of a nature value (a pair, or a list whose first element
// is itself a list, walked the same way) to its group: properties with the same affected names
// and rule sum into one group. Values that are not lists or hold fewer than two elements are
// skipped.
void collectNature(const json& nature, std::map<std::string, NatureGroup>& groups) {
  if (!nature.is_array()) return;
  if (!nature.empty() && nature[0].is_array()) {
    for (const json& e : nature) collectNature(e, groups);
    return;
  }
  if (nature.size() < 2) return;
  const game_config::PropertyRow* property =
      game_config::COMM_PROPERTY_TABLE.find(engine::loose::wholeNumber(gd::num(nature[0])));
  if (!property) return;
  NatureGroup g;
  std::string key;
  for (std::string_view name : property->attrs) {
    g.attrs.emplace_back(name);
    // Names "atk" and "crit" with rule 1 give the key "atk,crit,|1". The same names in another
    // order form a separate group.
    key += g.attrs.back() + ",";
  }
  g.rule = property->rule == 0 ? 0 : 1;
  key += "|" + std::to_string(g.rule);
  auto [it, fresh] = groups.try_emplace(key, std::move(g));
  // A new group starts at 0 and a known one accumulates. Two 0.1 bonuses of rule 1 thus become 0.2
  // and scale by 1.2, not by 1.1 twice.
  it->second.sum += gd::num(nature[1]);
}

}  // namespace

std::optional<json> GameData::getCombinerNatureData(const Id& id,
                                                    std::optional<double> quality) const {
  // Without a quality the server's stored attributes are returned untouched. With one, values are
  // computed for that quality, which may differ from the record's own, so a coming step can be
  // previewed.
  if (!quality) return getCombinerServerNatureData(id);
  const json* record = id ? gd::member(*combiners_, id.str()) : nullptr;
  if (!record) return std::nullopt;
  json values = getCombinerBaseLevelNatureData(id).value_or(json::object());
  for (std::string_view attr : kCombinerAttrs) {
    // Needed when the config row is missing and the base values are empty: apply reads each entry
    // as a number, and a null entry would throw.
    if (!values.contains(attr)) values[std::string(attr)] = 0;
  }
  std::map<std::string, NatureGroup> groups;
  if (const json* members = engine::loose::find(*record, "leaguer"); members && members->is_object()) {
    for (auto it = members->begin(); it != members->end(); ++it) {
      collectNature(getLeaguerNatureData(it.key(), gd::num(*it)), groups);
    }
  }
  for (const json& e : getCombinerAdvanceNatureData(id, *quality)) {
    collectNature(e, groups);
  }
  auto apply = [&values](const NatureGroup& g) {
    for (const std::string& name : g.attrs) {
      // Names outside the five are ignored; indexing values with one would insert a null entry.
      if (std::find(kCombinerAttrs.begin(), kCombinerAttrs.end(), name) == kCombinerAttrs.end()) continue;
      const double v = values[name].get<double>();
      // With 100 as base, a 0.2 scale and 30 flat, the result is 100 * 1.2 + 30 = 150; the reverse
      // order would give 156.
      values[name] = g.rule == 1 ? v * (1 + g.sum) : v + g.sum;
    }
  };
  // Multiplying rules first, then the flat amounts.
  for (const auto& [key, g] : groups) {
    // Separate groups touching the same attribute compound, since each one scales the value left
    // by the previous.
    if (g.rule == 1) apply(g);
  }
  for (const auto& [key, g] : groups) {
    if (g.rule == 0) apply(g);
  }
  return values;
}

}  // namespace game
