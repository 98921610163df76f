// `PlayerSummary`: the player a card shows, read from any of its three forms (a user record, a
// friend message record, a chat record), each value from the first of its fields present (a
// false `online` counts as present), and the card's record and opener from its params.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::friends {

struct PlayerSummary {
  nlohmann::json level, name, combat, head, uid;  // null when absent
  std::optional<bool> online;                     // absent, or the record's boolean
  nlohmann::json vip;
};

// The summary of a record in any of the three forms.
PlayerSummary summaryOf(const nlohmann::json& record);
// The record of a card's params: their `data`, or the params themselves when they have none.
const nlohmann::json& recordOf(const nlohmann::json& params);
// The opener's `tag` ("" when absent).
std::string tagOf(const nlohmann::json& params);
// A shown value as text ("" when absent or not a text or number). A missing `vip` shows "0".
std::string shown(const nlohmann::json& value);
std::string shownVip(const nlohmann::json& value);

}  // namespace game::friends
