/*
 * Turns loosely typed JSON values into ids, indexes and texts, and looks up config tables for one
 * rule call. A row lookup by a JSON value goes through IdText, so it uses the same text as an id
 * comparison. Tables asks its source on the first use of a name and remembers the answer, a
 * missing table included.
 */
#include "game/rules/rule_helpers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/loose.h"

namespace game::rules {

const json& nullJson() {
  static const json null;
  return null;
}

IdText::IdText(const json& value) {
  double number = 0;
  switch (value.type()) {
    case json::value_t::string:
      view_ = value.get_ref<const std::string&>();
      has_ = true;
      return;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      number = value.get<double>();
      break;
    case json::value_t::boolean:
      view_ = value.get<bool>() ? "true" : "false";
      has_ = true;
      return;
    // Null, arrays and objects leave has_ false, so they equal no id and find no row.
    default:
      return;
  }
  // The printed form of a number: whole numbers as plain digits, others as "%.14g".
  int n = 0;
  // 40.0 becomes "40" and 127.5 takes the "%.14g" branch; 1e14 does too and reads "1e+14".
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e14) {
    // Negative zero is printed by hand because an integer would lose its sign; as an id "-0"
    // differs from "0".
    if (number == 0) {
      n = std::signbit(number) ? std::snprintf(buf_, sizeof buf_, "-0")
                               : std::snprintf(buf_, sizeof buf_, "0");
    } else {
      auto [end, ec] = std::to_chars(buf_, buf_ + sizeof buf_, engine::loose::wholeNumber(number));
      n = static_cast<int>(end - buf_);
    }
  } else {
    n = std::snprintf(buf_, sizeof buf_, "%.14g", number);
  }
  view_ = std::string_view(buf_, n > 0 ? static_cast<std::size_t>(n) : 0);
  has_ = true;
}

const json& fieldOr(const json* object, std::string_view key) {
  const json* v = field(object, key);
  return v ? *v : nullJson();
}

int wholeIndex(const json& value) {
  std::optional<double> n = value.is_number() ? std::optional<double>(value.get<double>())
                                              : engine::loose::toNumber(value);
  // NaN differs from itself and so fails the second test; the 1e9 bound keeps the result within a
  // 32-bit int. Negative whole numbers pass unchanged.
  if (!n || *n != std::trunc(*n) || std::fabs(*n) > 1e9) return -1;
  return engine::loose::wholeInt(*n);
}

std::string wholeText(double value) {
  return engine::loose::numberText(std::trunc(value));
}

const json* Tables::table(std::string_view name) {
  for (int i = 0; i < used_; ++i) {
    if (slots_[i].name == name) {
      const TablePtr& t = slots_[i].table;
      return t && t->is_object() ? t.get() : nullptr;
    }
  }
  TablePtr t = source_ ? source_(name) : nullptr;
  // The slot holds only a view of the name, so the text behind it must outlive this object. With
  // all 24 slots taken, a further name goes to the source on each lookup.
  if (used_ < static_cast<int>(slots_.size())) slots_[used_++] = Slot{name, t};
  // The slot keeps the table alive for the call; past the slots the source's cache does.
  return t && t->is_object() ? t.get() : nullptr;
}

const json* Tables::row(std::string_view name, std::string_view key) {
  const json* t = table(name);
  if (!t) return nullptr;
  auto it = t->find(key);
  return it == t->end() ? nullptr : &*it;
}

const json* Tables::row(std::string_view name, const json& key) {
  IdText k(key);
  return k ? row(name, k.view()) : nullptr;
}

}  // namespace game::rules
