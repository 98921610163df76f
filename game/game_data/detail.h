// Small loose-typing helpers shared by the player-state families (game_data and the red dots).
#pragma once
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/loose.h"

namespace game::gd {

using json = nlohmann::json;
using TablePtr = std::shared_ptr<json>;

// A number as it stands or numeric text; `fallback` for anything else.
inline double num(const json& value, double fallback = 0) {
  std::optional<double> n = engine::loose::toNumber(value);
  return n ? *n : fallback;
}
// A field of an object read as a number; `fallback` when absent or not a number.
inline double numField(const json& object, std::string_view key, double fallback = 0) {
  const json* v = engine::loose::find(object, key);
  return v ? num(*v, fallback) : fallback;
}
inline double numField(const json* object, std::string_view key, double fallback = 0) {
  return object ? numField(*object, key, fallback) : fallback;
}
// The id text of a value ("" for nothing).
inline std::string text(const json& value) {
  std::optional<std::string> t = engine::loose::idText(value);
  return t ? *t : std::string();
}
inline std::string textField(const json& object, std::string_view key) {
  return text(engine::loose::field(object, key));
}
// Two values equal as ids (both as text; nothing never equals).
inline bool sameId(const json& value, std::string_view id) {
  std::optional<std::string> t = engine::loose::idText(value);
  return t && *t == id;
}
// The row of a config table under a key; nullptr when the table or the row is absent.
inline const json* row(const TablePtr& table, std::string_view key) {
  if (!table || !table->is_object()) return nullptr;
  auto it = table->find(key);
  return it == table->end() ? nullptr : &*it;
}
template <class J>
  requires std::same_as<std::remove_cvref_t<J>, json>
const json* row(const TablePtr& table, const J& key) {
  std::optional<std::string> k = engine::loose::idText(key);
  return k ? row(table, *k) : nullptr;
}
// A member of a mutable object; nullptr when absent.
inline json* member(json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
// The id texts of the entries of a list, in order; entries that are no id are skipped.
inline std::vector<std::string> idTexts(const json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  out.reserve(list.size());
  for (const json& id : list) {
    if (auto t = engine::loose::idText(id)) out.push_back(std::move(*t));
  }
  return out;
}
// Decoded forms: what does not decode to the expected kind becomes an empty one.
inline json asMap(const json& value) { return value.is_object() ? value : json::object(); }
inline json asList(const json& value) { return value.is_array() ? value : json::array(); }
// The children of a node in index order (array elements, or object members in key order).
template <class F>
void eachChild(const json& node, F&& f) {
  if (node.is_array() || node.is_object()) {
    for (const json& child : node) f(child);
  }
}

}  // namespace game::gd
