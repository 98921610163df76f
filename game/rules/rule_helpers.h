// Small helpers shared by the attribute, combat, chain, suit and preview rules: id texts that
// need no allocation, loose number reads, and the config tables of one rule call. The rules of
// game/rules/ read only these and nlohmann JSON, so the local realm links them too (library
// game_rules): the client and the realm compute the same figures from the same records.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/loose.h"

namespace game::rules {

using json = nlohmann::json;
using TablePtr = std::shared_ptr<json>;

// A null value that lives for the whole run.
const json& nullJson();

// The id text of a value as the game compares ids: text as it stands, a number as the game
// prints it (40, 127.5). A view into the value itself, or into a small buffer for numbers; not
// copyable, so the view cannot outlive its buffer.
class IdText {
 public:
  explicit IdText(const json& value);
  explicit IdText(const json* value) : IdText(value ? *value : nullJson()) {}
  IdText(const IdText&) = delete;
  IdText& operator=(const IdText&) = delete;

  bool has() const { return has_; }
  explicit operator bool() const { return has_; }
  std::string_view view() const { return view_; }
  std::string str() const { return std::string(view_); }
  bool operator==(std::string_view other) const { return has_ && view_ == other; }

 private:
  char buf_[32];
  std::string_view view_;
  bool has_ = false;
};

// Two values equal as ids (nothing never equals).
inline bool sameId(const json& a, std::string_view b) { return IdText(a) == b; }
inline bool sameId(const json& a, const char* b) { return IdText(a) == std::string_view(b); }
inline bool sameId(const json& a, const std::string& b) { return IdText(a) == std::string_view(b); }
inline bool sameId(const json& a, const json& b) {
  IdText ta(a);
  return ta && IdText(b) == ta.view();
}

// A number as it stands or numeric text; `fallback` for anything else.
inline double num(const json& value, double fallback = 0) {
  if (value.is_number()) return value.get<double>();
  std::optional<double> n = engine::loose::toNumber(value);
  return n ? *n : fallback;
}
inline double num(const json* value, double fallback = 0) {
  return value ? num(*value, fallback) : fallback;
}
// A member of an object; nullptr when the object is absent, no object, or lacks the key.
inline const json* field(const json* object, std::string_view key) {
  if (!object || !object->is_object()) return nullptr;
  auto it = object->find(key);
  return it == object->end() || it->is_null() ? nullptr : &*it;
}
inline double numField(const json* object, std::string_view key, double fallback = 0) {
  return num(field(object, key), fallback);
}
// A member of an object, or a null value when absent.
const json& fieldOr(const json* object, std::string_view key);
// The i-th element of a list counted from 0; nullptr outside the list or for no list.
inline const json* element(const json* list, std::size_t i) {
  if (!list || !list->is_array() || i >= list->size()) return nullptr;
  return &(*list)[i];
}
inline std::size_t listSize(const json* list) {
  return list && list->is_array() ? list->size() : 0;
}
// A whole attribute index of a bonus pair, or -1 when it is no whole number.
int wholeIndex(const json& value);
// A number printed as a whole number ("3" for 3.0), for keys built from whole values.
std::string wholeText(double value);

// Where the rules read config tables from (the client's config store, the realm's tables):
// the decoded table of a name, or nullptr.
using TableSource = std::function<TablePtr(std::string_view name)>;

// The config tables one rule call reads, each fetched from the source once per call.
class Tables {
 public:
  explicit Tables(TableSource source) : source_(std::move(source)) {}
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  // The table (an object) or nullptr.
  const json* table(std::string_view name);
  // The row under a key (a value's id text), or nullptr.
  const json* row(std::string_view name, std::string_view key);
  const json* row(std::string_view name, const json& key);
  const json* row(std::string_view name, const std::string& key) {
    return row(name, std::string_view(key));
  }
  const json* row(std::string_view name, const char* key) { return row(name, std::string_view(key)); }
  const json* row(std::string_view name, const json* key) {
    return key ? row(name, *key) : nullptr;
  }

 private:
  struct Slot {
    std::string_view name;
    TablePtr table;
  };
  TableSource source_;
  std::array<Slot, 24> slots_{};
  int used_ = 0;
};

}  // namespace game::rules
