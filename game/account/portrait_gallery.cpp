/*
 * Turns the portrait table and the player's status record into what the gallery shows: an order, a
 * count, a button look, bonus texts and bonus sums. The functions keep no state and work only from
 * their arguments. Ordering and bonus sums both read a portrait's state through stateOf, so they
 * agree on what an absent entry means. Malformed JSON is skipped or read as 0 rather than
 * reported.
 */
#include "game/account/portrait_gallery.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "game/game_display_tables.h"

namespace game::portraits {

namespace {

using engine::loose::field;

double number(const json& v) { return engine::loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return engine::loose::idText(v).value_or(""); }

// Sums a bonus list's amounts for one attribute index.
double amountFor(const json& bonus, int index) {
  double sum = 0;
  if (!bonus.is_array()) return sum;
  for (const json& pair : bonus) {
    // Pairs for the same attribute add up: [[1,50],[2,5],[1,20]] gives 70 for index 1. Pairs that
    // are too short are passed over.
    if (pair.is_array() && pair.size() >= 2 && number(pair[0]) == index) sum += number(pair[1]);
  }
  return sum;
}

}  // namespace

int stateOf(const json& headStatus, const std::string& id) {
  const json* v = engine::loose::find(headStatus, id);
  return v ? engine::loose::wholeInt(number(*v), kLocked) : kLocked;
}

std::vector<std::string> sorted(const json& table, const json& headStatus) {
  struct Entry {
    int state;
    double number;
    std::string id;
  };
  std::vector<Entry> entries;
  if (table.is_object()) {
    for (auto it = table.begin(); it != table.end(); ++it) {
      entries.push_back({stateOf(headStatus, it.key()), engine::loose::toNumber(std::string_view(it.key())).value_or(0),
                         it.key()});
    }
  }
  // With states {"10":1, "2":1, "7":2} the order is 7, 2, 10. Keys that are not numbers count as
  // 0, and the final text comparison gives ids with equal numbers a fixed order.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.state != b.state) return a.state > b.state;
    if (a.number != b.number) return a.number < b.number;
    return a.id < b.id;
  });
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(std::move(e.id));
  return out;
}

int activatedCount(const json& headStatus) {
  int n = 0;
  if (!headStatus.is_object()) return n;
  // Counts over the record, not the config table, so an activated id that the table lacks is
  // counted too.
  for (const auto& [id, state] : headStatus.items()) n += number(state) == kActivated ? 1 : 0;
  return n;
}

ButtonLook buttonLook(int state, bool current) {
  switch (state) {
    case kActivated:
      return current ? ButtonLook{"已选用", false, false, false, ButtonAction::none}
                     : ButtonLook{"选  用", true, false, false, ButtonAction::select};
    case kActivatable:
      return {"激  活", true, false, true, ButtonAction::activate};
    // Takes kLocked and also any state outside the known three, so an unexpected value gives a
    // greyed button without an action.
    default:
      return {"激  活", false, true, false, ButtonAction::none};
  }
}

std::vector<std::string> selectionTexts(const json& row) {
  std::vector<std::string> out;
  for (int i = 1; i <= 3; ++i) {
    const std::string key = "select_effection" + std::to_string(i);
    const json& bonus = field(row, key);
    const long long career = engine::loose::wholeNumber(number(field(row, key + "_career")));
    // A skipped bonus leaves no blank line, so the result holds from zero to three texts and a
    // text's position need not match its bonus number.
    if (!bonus.is_array() || bonus.empty() || career == 0) continue;
    const json& pair = bonus[0];
    if (!pair.is_array() || pair.size() < 2) continue;
    const auto* profession = game_config::PROFESSION_CARD_TABLE.find(career);
    const auto* property = game_config::COMM_PROPERTY_TABLE.find(engine::loose::wholeNumber(number(pair[0])));
    std::string line = "增加所有";
    // An id unknown to either display table only drops its words; the line is still added with the
    // value.
    if (profession) line += profession->name2;
    if (property) line += property->name;
    line += text(pair[1]);
    if (property) line += property->unit;
    out.push_back(std::move(line));
  }
  return out;
}

std::array<AttrFigures, 4> activationFigures(const json& table, const json& headStatus,
                                             const std::string& selected) {
  std::array<AttrFigures, 4> rows{};
  if (!table.is_object()) return rows;
  for (auto it = table.begin(); it != table.end(); ++it) {
    const json& bonus = field(*it, "add_effection");
    const bool activated = stateOf(headStatus, it.key()) == kActivated;
    for (int index = 1; index <= 4; ++index) {
      const double amount = amountFor(bonus, index);
      // The two sums are independent. If the selected portrait grants 70 attack and is activated,
      // 70 goes into both total and own; if it is not activated, only own gets it, and total stays
      // the sum of the others.
      if (activated) rows[static_cast<size_t>(index - 1)].total += amount;
      if (it.key() == selected) rows[static_cast<size_t>(index - 1)].own += amount;
    }
  }
  return rows;
}

}  // namespace game::portraits
