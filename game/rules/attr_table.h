// The attribute tables of the game's rules: an attribute name -> value table, an attribute
// index -> summed bonus, and the bonus arithmetic that applies config bonus lists to them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

using json = nlohmann::json;

// `CONFIG_TO_ATTRS_DICT`: the attribute names of indices 1 to 15, in order.
inline constexpr std::array<std::string_view, 15> CONFIG_TO_ATTRS_DICT = {
    "atk",  "pdef", "mdef", "hp",        "speed",      "accuracy",  "dodge",      "parry",
    "parp", "marp", "crit", "anti_crit", "crit_extra", "anti_hurt", "hp_recovery"};
// `ASSISTANT_BUFF_ATTRS_DICT`: the attributes of the percent indices 16 to 19.
inline constexpr std::array<std::string_view, 4> ASSISTANT_BUFF_ATTRS_DICT = {"atk", "pdef",
                                                                               "mdef", "hp"};
// The attributes that grow with level, and those fixed per card kind.
inline constexpr std::array<std::string_view, 5> BASE_ATTRS_LIST = {"atk", "pdef", "mdef", "hp",
                                                                     "speed"};
inline constexpr std::array<std::string_view, 10> SECOND_ATTRS_LIST = {
    "accuracy", "dodge", "parry", "parp", "marp", "crit", "anti_crit", "crit_extra", "anti_hurt",
    "hp_recovery"};

// The index (1..15) of an attribute name, or 0 for a name outside the fifteen.
int attrIndexOf(std::string_view name);

// An attribute table: attribute name -> value. The fifteen named attributes live in fixed
// slots; any other name a config or record brings is kept beside them. Absent names read 0.
class AttrTable {
 public:
  bool has(std::string_view name) const;
  double get(std::string_view name) const;
  void set(std::string_view name, double value);
  // Adds to the attribute (an absent one counts 0).
  void add(std::string_view name, double value);
  // By index 1..15 (any other index is no attribute: never present, never set).
  bool hasIndex(int index) const { return index >= 1 && index <= 15 && (present_ >> index) & 1u; }
  double getIndex(int index) const { return hasIndex(index) ? values_[index] : 0; }
  void setIndex(int index, double value) {
    if (index < 1 || index > 15) return;
    values_[index] = value;
    present_ |= 1u << index;
  }
  void addIndex(int index, double value) { setIndex(index, getIndex(index) + value); }

  bool empty() const { return present_ == 0 && extra_.empty(); }
  std::size_t size() const;
  // Every present attribute: the fifteen in index order, then the others in arrival order.
  template <class F>
  void forEach(F&& f) const {
    for (int i = 1; i <= 15; ++i) {
      if (hasIndex(i)) f(CONFIG_TO_ATTRS_DICT[i - 1], values_[i]);
    }
    for (const auto& [name, value] : extra_) f(std::string_view(name), value);
  }
  // `update_table`: each value of `other` added at its name, in place.
  AttrTable& addAll(const AttrTable& other);

  json toJson() const;
  // An object of name -> number; members that are no number are skipped.
  static AttrTable fromJson(const json& object);
  bool operator==(const AttrTable& other) const;

 private:
  std::array<double, 16> values_{};  // slot 0 unused
  std::uint32_t present_ = 0;
  std::vector<std::pair<std::string, double>> extra_;
};

// `AttrBuff`: attribute index -> summed value, built by adding config bonus lists into it.
// Indices 1..21 live in fixed slots; any other whole index is kept beside them.
class AttrBuff {
 public:
  static constexpr int kMaxIndex = 21;
  bool has(int index) const;
  double get(int index) const;
  void set(int index, double value);
  void add(int index, double value);
  // Each index of `other` added here.
  AttrBuff& merge(const AttrBuff& other);

  bool empty() const { return present_ == 0 && extra_.empty(); }
  std::size_t size() const;
  // Every present index, ascending within 1..21, then the others in arrival order.
  template <class F>
  void forEach(F&& f) const {
    for (int i = 1; i <= kMaxIndex; ++i) {
      if ((present_ >> i) & 1u) f(i, values_[i]);
    }
    for (const auto& [index, value] : extra_) f(index, value);
  }
  // An object keyed by the index as text ("1", "16").
  json toJson() const;
  bool operator==(const AttrBuff& other) const;

 private:
  std::array<double, kMaxIndex + 1> values_{};
  std::uint32_t present_ = 0;
  std::vector<std::pair<int, double>> extra_;
};

// A (quality, star, step) triple for the battle-master conditions.
using QualityStarStep = std::array<double, 3>;

namespace rules {

// Adds every pair [index, value] of a bonus list to the buff (missing indices count 0); an
// absent list or a pair that is no [number, number] adds nothing.
AttrBuff& updateBuff(const json& list, AttrBuff& buff);
AttrBuff updateBuff(const json& list);
// Applies a buff to a table in place: indices 1..15 add flat values, 16..19 gather percents
// of atk, pdef, mdef, hp, 20 and 21 of all four; then each of the four becomes
// floor(value x (100 + percent) / 100), present afterwards even at 0 %.
AttrTable& calcAttrsBuff(const AttrBuff& buff, AttrTable& table);
AttrTable calcAttrsBuff(const AttrBuff& buff);
// (quality, star, step) compared in order: true when a is at least b.
bool compare_table(const QualityStarStep& a, const QualityStarStep& b);

}  // namespace rules
}  // namespace game
