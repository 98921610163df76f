// Small readers shared by the toolkit's icon, reward, cell and row builders: a config row by id
// (holding its table alive), loose field reads, and label text whatever the label's kind.
// Internal to the toolkit files; screens use the game_util operations.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/loose.h"
#include "game/game_config.h"

namespace engine {
class Node;
}

namespace game {

class AppContext;

namespace toolkit {

using json = nlohmann::json;

// One row of a config table. The table pointer keeps the row alive while the Row is held.
struct Row {
  TablePtr table;
  const json* row = nullptr;
  explicit operator bool() const { return row != nullptr; }
  const json& operator*() const { return *row; }
  const json* operator->() const { return row; }
  const json* get() const { return row; }
};

// The row of the id (as its text) in the named table; empty without the table, the id or the
// row, or when the row is not an object.
Row configRow(AppContext& ctx, std::string_view table, const json& id);

// A field of an object (null when absent or when `object` is no object).
inline const json& field(const json& object, std::string_view key) { return engine::loose::field(object, key); }
inline const json& field(const json* object, std::string_view key) {
  static const json none;
  return object ? engine::loose::field(*object, key) : none;
}
// The value as text (numbers as the game prints them); nothing for null and tables.
inline std::optional<std::string> textOf(const json& v) { return engine::loose::idText(v); }
inline std::string text(const json& v) { return engine::loose::idText(v).value_or(""); }
// The value as a number (numeric text converted); nothing otherwise.
inline std::optional<double> numberOf(const json& v) { return engine::loose::toNumber(v); }
inline double number(const json& v, double fallback = 0) { return engine::loose::toNumber(v).value_or(fallback); }
// The text of a number as the game prints it (40, 127.5).
inline std::string numberText(double v) { return engine::loose::numberText(v); }

// The ids of a list counted by their text form, in the order each first appears (entries
// that are no id are skipped; nothing for a value that is no list).
std::vector<std::pair<std::string, int>> countIds(const json& list);

// Sets the text of a TrueType or bitmap-font label; other nodes are left alone.
void setLabelText(engine::Node* label, const std::string& text);
// The text of a TrueType or bitmap-font label ("" for other nodes).
std::string labelText(const engine::Node* label);

}  // namespace toolkit
}  // namespace game
