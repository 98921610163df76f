// The rules of the portrait gallery ("game_role_select"): how portraits are ordered, what the
// gallery's button offers, and the bonus figures it shows, over config `role_head_icon` (rows by
// portrait id as text) and the server's `head_status` record (id -> state: 0 locked, 1 can be
// activated, 2 activated).
//
// A portrait of the config that the record lacks counts as locked (state 0): the server has
// not unlocked it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::portraits {

using json = nlohmann::json;

inline constexpr int kLocked = 0;
inline constexpr int kActivatable = 1;
inline constexpr int kActivated = 2;

// The state of a portrait in the record (0 when absent or unreadable).
int stateOf(const json& headStatus, const std::string& id);

// The portrait ids of the table: state 2, then 1, then 0; within a state by id as a number.
std::vector<std::string> sorted(const json& table, const json& headStatus);

// The number of activated portraits.
int activatedCount(const json& headStatus);

enum class ButtonAction { none, select, activate };
struct ButtonLook {
  std::string text;
  bool touchable = false;
  bool greyed = false;  // the button's container
  bool glow = false;    // the "btn_ok" glow marks it
  ButtonAction action = ButtonAction::none;
  bool operator==(const ButtonLook&) const = default;
};
// The button over the selected portrait's state and whether it is the player's portrait.
ButtonLook buttonLook(int state, bool current);

// The texts of the selection bonus rows of a portrait row: for each of its three bonuses in
// order whose list is not empty and whose profession is not 0, "增加所有" + the profession's
// plain name + the name of the first pair's attribute + that pair's value (+ the attribute's
// unit). Only the first pair of a list is shown.
std::vector<std::string> selectionTexts(const json& row);

// The activation bonus of one attribute row (1 attack, 2 physical defence, 3 magic defence,
// 4 hit points): the total over the activated portraits and the selected portrait's own amount.
struct AttrFigures {
  double total = 0;
  double own = 0;
  bool operator==(const AttrFigures&) const = default;
};
std::array<AttrFigures, 4> activationFigures(const json& table, const json& headStatus,
                                             const std::string& selected);

}  // namespace game::portraits
