/*
 * Reads player records of several shapes into one summary by trying each value's possible keys in
 * order, and turns loosely typed values into text for display. summaryOf keeps the json values as
 * they came; shown and shownVip decide later what can be printed.
 */
#include "game/friends/player_summary.h"

#include <initializer_list>

#include "engine/platform/loose.h"

namespace game::friends {

namespace {

const nlohmann::json& first(const nlohmann::json& record, std::initializer_list<const char*> keys) {
  // Callers get a reference, so the null fallback is static and outlives the call. A null value
  // counts as absent: {"level": null, "lv": 7} gives 7.
  static const nlohmann::json none;
  if (!record.is_object()) return none;
  for (const char* key : keys) {
    auto it = record.find(key);
    if (it != record.end() && !it->is_null()) return *it;
  }
  return none;
}

}  // namespace

PlayerSummary summaryOf(const nlohmann::json& record) {
  PlayerSummary s;
  s.level = first(record, {"level", "send_level", "lv"});
  s.name = first(record, {"name", "send_name"});
  s.combat = first(record, {"combat", "send_combat"});
  s.head = first(record, {"head_icon", "send_head_icon"});
  s.uid = first(record, {"uid", "send_uid"});
  const nlohmann::json& online = first(record, {"online", "send_online"});
  if (online.is_boolean()) s.online = online.get<bool>();
  s.vip = first(record, {"vip"});
  return s;
}

// The result refers into params, so params must outlive it.
const nlohmann::json& recordOf(const nlohmann::json& params) {
  if (params.is_object()) {
    auto it = params.find("data");
    if (it != params.end() && it->is_object()) return *it;
  }
  return params;
}

std::string tagOf(const nlohmann::json& params) {
  const nlohmann::json& tag = engine::loose::field(params, "tag");
  return tag.is_string() ? tag.get<std::string>() : "";
}

std::string shown(const nlohmann::json& value) {
  if (!(value.is_string() || value.is_number())) return "";
  return engine::loose::idText(value).value_or("");
}

std::string shownVip(const nlohmann::json& value) {
  const std::string text = shown(value);
  return text.empty() ? "0" : text;
}

}  // namespace game::friends
