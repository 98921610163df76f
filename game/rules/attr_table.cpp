// The attribute tables and the bonus arithmetic.
#include "game/rules/attr_table.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "game/rules/rule_helpers.h"

namespace game {

// ---- attribute tables ----------------------------------------------------------------------

int attrIndexOf(std::string_view name) {
  // Indices start at 1 so that 0 can mean "not one of the fifteen"; the callers below rely on this
  // when they test the result as a condition.
  for (int i = 0; i < 15; ++i) {
    if (CONFIG_TO_ATTRS_DICT[i] == name) return i + 1;
  }
  return 0;
}

bool AttrTable::has(std::string_view name) const {
  // The fifteen known names live in indexed slots and other names in extra_. Each accessor makes
  // this same split, so a name is never stored in both places.
  if (int i = attrIndexOf(name)) return hasIndex(i);
  for (const auto& e : extra_) {
    if (e.first == name) return true;
  }
  return false;
}

// An absent attribute reads as 0; use has to tell it from a stored 0.
double AttrTable::get(std::string_view name) const {
  if (int i = attrIndexOf(name)) return getIndex(i);
  for (const auto& e : extra_) {
    if (e.first == name) return e.second;
  }
  return 0;
}

void AttrTable::set(std::string_view name, double value) {
  if (int i = attrIndexOf(name)) return setIndex(i, value);
  for (auto& e : extra_) {
    if (e.first == name) {
      e.second = value;
      return;
    }
  }
  // Appended only after the search found nothing, which keeps the names in extra_ unique.
  extra_.emplace_back(std::string(name), value);
}

void AttrTable::add(std::string_view name, double value) {
  if (int i = attrIndexOf(name)) return addIndex(i, value);
  for (auto& e : extra_) {
    if (e.first == name) {
      e.second += value;
      return;
    }
  }
  extra_.emplace_back(std::string(name), value);
}

std::size_t AttrTable::size() const {
  // Each set bit of present_ is one stored indexed attribute, so a stored 0 counts as well.
  return static_cast<std::size_t>(__builtin_popcount(present_)) + extra_.size();
}

AttrTable& AttrTable::addAll(const AttrTable& other) {
  for (int i = 1; i <= 15; ++i) {
    // Tests presence first, so attributes that other lacks are left alone here.
    if (other.hasIndex(i)) addIndex(i, other.values_[i]);
  }
  for (const auto& [name, value] : other.extra_) add(name, value);
  return *this;
}

json AttrTable::toJson() const {
  json out = json::object();
  forEach([&](std::string_view name, double value) { out[std::string(name)] = value; });
  return out;
}

AttrTable AttrTable::fromJson(const json& object) {
  AttrTable t;
  if (!object.is_object()) return t;
  for (auto it = object.begin(); it != object.end(); ++it) {
    std::optional<double> n = engine::loose::toNumber(*it);
    // Values that cannot be read as a number are left out instead of stored as 0, so has stays
    // false for them.
    if (n) t.set(it.key(), *n);
  }
  return t;
}

bool AttrTable::operator==(const AttrTable& other) const {
  // A stored 0 and an absent attribute are different here. Equal sizes together with unique names
  // make the one-way check of extra_ below sufficient, whatever order the entries were added in.
  if (present_ != other.present_ || extra_.size() != other.extra_.size()) return false;
  for (int i = 1; i <= 15; ++i) {
    if (hasIndex(i) && values_[i] != other.values_[i]) return false;
  }
  for (const auto& [name, value] : extra_) {
    if (!other.has(name) || other.get(name) != value) return false;
  }
  return true;
}

bool AttrBuff::has(int index) const {
  // Bit number index marks the slot. Indices outside 1 to kMaxIndex, 0 and negative ones included,
  // are searched in extra_ instead.
  if (index >= 1 && index <= kMaxIndex) return (present_ >> index) & 1u;
  for (const auto& e : extra_) {
    if (e.first == index) return true;
  }
  return false;
}

double AttrBuff::get(int index) const {
  if (index >= 1 && index <= kMaxIndex) return has(index) ? values_[index] : 0;
  for (const auto& e : extra_) {
    if (e.first == index) return e.second;
  }
  return 0;
}

void AttrBuff::set(int index, double value) {
  if (index >= 1 && index <= kMaxIndex) {
    values_[index] = value;
    // Value and bit have to be written together, since get gives 0 for a slot whose bit is clear.
    present_ |= 1u << index;
    return;
  }
  for (auto& e : extra_) {
    if (e.first == index) {
      e.second = value;
      return;
    }
  }
  extra_.emplace_back(index, value);
}

// An absent index counts as 0, so the first add stores the value itself.
void AttrBuff::add(int index, double value) { set(index, get(index) + value); }

AttrBuff& AttrBuff::merge(const AttrBuff& other) {
  other.forEach([&](int index, double value) { add(index, value); });
  return *this;
}

std::size_t AttrBuff::size() const {
  return static_cast<std::size_t>(__builtin_popcount(present_)) + extra_.size();
}

json AttrBuff::toJson() const {
  json out = json::object();
  forEach([&](int index, double value) { out[std::to_string(index)] = value; });
  return out;
}

bool AttrBuff::operator==(const AttrBuff& other) const {
  // With equal sizes and no repeated index, finding each entry of this buff in the other proves
  // both hold the same set.
  if (size() != other.size()) return false;
  bool same = true;
  forEach([&](int index, double value) { same = same && other.has(index) && other.get(index) == value; });
  return same;
}

namespace rules {

// ---- bonus arithmetic ----------------------------------------------------------------------

AttrBuff& updateBuff(const json& list, AttrBuff& buff) {
  // Adds to what buff already holds, and repeated indices sum up: [[1, 10], [1, 5], [16, 20]] on
  // an empty buff gives 15 at index 1 and 20 at index 16.
  if (!list.is_array()) return buff;
  for (const json& pair : list) {
    if (!pair.is_array() || pair.size() < 2) continue;
    int index = rules::wholeIndex(pair[0]);
    std::optional<double> value = pair[1].is_number() ? std::optional<double>(pair[1].get<double>())
                                                      : engine::loose::toNumber(pair[1]);
    // A malformed pair is skipped alone and the rest of the list still counts. Index 0 passes this
    // test and is stored.
    if (index < 0 || !value) continue;
    buff.add(index, *value);
  }
  return buff;
}

AttrBuff updateBuff(const json& list) {
  AttrBuff buff;
  updateBuff(list, buff);
  return buff;
}

// Changes table in place, so applying the same buff again adds the flat values and the percentages
// a second time. Indices outside 1 to 21 have no effect.
AttrTable& calcAttrsBuff(const AttrBuff& buff, AttrTable& table) {
  std::array<double, 4> percent{};  // atk, pdef, mdef, hp
  buff.forEach([&](int index, double value) {
    if (index >= 1 && index <= 15) {
      table.addIndex(index, value);
    } else if (index >= 16 && index <= 19) {
      // Percentages are only collected during the walk and applied afterwards, so they also cover
      // flat values visited later. Index 16 belongs to attribute 1, and 19 to attribute 4.
      percent[index - 16] += value;
    } else if (index == 20 || index == 21) {
      for (double& p : percent) p += value;
    }
  });
  for (int i = 0; i < 4; ++i) {
    // Percentages for one attribute are summed, not compounded: attack 100 with 50 at index 1, 10
    // at 16 and 5 at 20 gives 150 * 115 / 100 = 172.5, floored to 172. Multiplying before dividing
    // matters, because 100 * 1.15 in doubles falls just under 115 and would floor to 114. The
    // floor applies without any percentage too, so 10.7 becomes 10.
    table.setIndex(i + 1, std::floor(table.getIndex(i + 1) * (100 + percent[i]) / 100));
  }
  return table;
}

AttrTable calcAttrsBuff(const AttrBuff& buff) {
  AttrTable table;
  calcAttrsBuff(buff, table);
  return table;
}

// The first differing element decides, so {4, 2, 1} against {4, 1, 3} is true because 2 > 1. Equal
// stages also give true, meaning "at least"; as such it is not a strict order and cannot serve as
// a std::sort comparator.
bool compare_table(const QualityStarStep& a, const QualityStarStep& b) {
  for (int i = 0; i < 3; ++i) {
    if (a[i] != b[i]) return a[i] > b[i];
  }
  return true;
}

}  // namespace rules
}  // namespace game
