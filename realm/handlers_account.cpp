// The game server's portrait methods (the name's "user.rename" is the town's).
//
// Portrait states, one for every row of config `role_head_icon`: 2 activated (the ids in the
// player's `actived_head_icon`), 1 can be activated (the ids in the record's
// `head_activatable`, the server's own unlocking already done), 0 locked. Only a state-1
// portrait can be activated, and only an activated one can be the player's portrait. The
// `icon_id` of a request is a whole number (the request number rule), the portrait row's key.
#include <algorithm>
#include <optional>

#include "realm/handlers.h"
#include "realm/record/config_tables.h"
#include "realm/record/numbers.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;

constexpr long long kMaxIconId = 999999999999LL;  // a portrait id a request may name

// An id as text: numbers without a fraction as integers.
std::string id_text(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) {
    if (const std::optional<long long> n = record_numbers::whole_if(v)) return std::to_string(*n);
  }
  return v.dump();
}

bool holds(const json& list, const std::string& id) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [&](const json& v) { return id_text(v) == id; });
}

json& status_of(Player& player) {
  json& status = player.data["user_status"];
  if (!status.is_object()) status = json::object();
  return status;
}

// The stored form of a portrait id: a number where the id is numeric, as the records hold it.
json stored_id(const std::string& id) {
  if (!id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    if (const std::optional<long long> n = request_params::whole_text(id, 0, kMaxIconId)) return *n;
  }
  return id;
}

int head_state(Player& player, const std::string& id) {
  if (holds(status_of(player)["actived_head_icon"], id)) return 2;
  const auto it = player.data.find("head_activatable");
  if (it != player.data.end() && holds(*it, id)) return 1;
  return 0;
}

json head_status(const Request& request, Player& player) {
  json states = json::object();
  for (const auto& [id, row] : config_table(request, "role_head_icon").items()) states[id] = head_state(player, id);
  return {{"head_status", std::move(states)}};
}

bool is_portrait(const Request& request, const std::string& id) {
  return config_table(request, "role_head_icon").contains(id);
}

Reply with_status(Reply reply, Player& player) {
  reply.user_status = status_of(player);
  return reply;
}

// "user.get_head_status": {head_status}.
Reply get_head_status(const Request& request, Player& player) {
  return Reply::ok(head_status(request, player));
}

// "user.active_head" {icon_id}: a state-1 portrait becomes activated; {head_status}.
Reply active_head(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("icon_id", 0, kMaxIconId));
  if (auto refused = n.refusal()) return *refused;
  if (!is_portrait(request, id)) return Reply::error("error_head", "头像不存在");
  if (head_state(player, id) != 1) return Reply::error("error_head_state", "头像还不能激活");
  json& active = status_of(player)["actived_head_icon"];
  if (!active.is_array()) active = json::array();
  active.push_back(stored_id(id));
  json& pending = player.data["head_activatable"];
  pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const json& v) { return id_text(v) == id; }),
                pending.end());
  return with_status(Reply::ok(head_status(request, player)), player);
}

// "user.set_head" {icon_id}: an activated portrait becomes the player's portrait.
Reply set_head(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("icon_id", 0, kMaxIconId));
  if (auto refused = n.refusal()) return *refused;
  if (!is_portrait(request, id)) return Reply::error("error_head", "头像不存在");
  if (head_state(player, id) != 2) return Reply::error("error_head_state", "头像未激活");
  status_of(player)["head_icon"] = stored_id(id);
  return with_status(Reply::ok(), player);
}

}  // namespace

HandlerTable account_handlers() {
  return {
      {"user.get_head_status", get_head_status},
      {"user.active_head", active_head},
      {"user.set_head", set_head},
  };
}

}  // namespace realm
