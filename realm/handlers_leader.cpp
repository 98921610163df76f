// The leader-mode methods of the game server: a captain's activation (`cards.active_leader`,
// fragments and money), the captain in fight (`cards.change_leader` with a captain index), a
// captain's skin stage (`cards.leader_evolution`), and what the hero methods do differently for
// the leader-mode card: its level-up also sets `leader_lv`, and its step-up follows the leader
// row's `material` and the captain candidate rule and moves `leader_c_id` on.
//
// The record lives in the player's state as "leader_info" (the post-login download sends it);
// every change travels back whole in the delta leaf cards.leader_info, beside the items, the
// cards and the player record it also changed, so the client's record is new before the
// request's callback reads it.
//
// Every method checks first and changes nothing when it refuses: a refusal is an error status
// with the message the client shows. Captain indexes are the record's keys; anything else is
// refused ("队长不存在"); the activation and the skin stage read the index by the request number
// rule. Fragment counts are the sums of the item's stacks.
#include <set>
#include <string>
#include <vector>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
namespace ss = shop_state;

constexpr int kTopSkinStage = 10;
constexpr long long kMaxCaptain = 999999;  // the highest captain index a request may name

json& leader_info(Player& player) { return player_state(player)["leader_info"]; }

// The captain entry of a known index, or null.
json* captain(Player& player, const std::string& n) {
  json& info = leader_info(player);
  if (!info.is_object() || !info.contains("leader") || !info["leader"].is_object() || n.empty()) return nullptr;
  auto it = info["leader"].find(n);
  return it == info["leader"].end() ? nullptr : &*it;
}

bool actived(const json& entry) {
  const json& v = ss::field(entry, "actived");
  return v.is_boolean() ? v.get<bool>() : ss::number(v) != 0;
}

CacheDelta info_delta(Player& player) { return CacheDelta().leader_info(leader_info(player)); }

// Takes the first material tuple's fragments (when the row names one) and the money.
std::optional<Reply> pay(Player& player, const json& row, const char* shortText, ss::Grant& grant) {
  const json& materials = ss::field(row, "materials");
  std::string item;
  double count = 0;
  if (materials.is_array() && !materials.empty() && materials[0].is_array() && materials[0].size() >= 3) {
    item = ss::text(materials[0][1]);
    count = ss::number(materials[0][2]);
  }
  const double owned = item.empty() ? 0 : ss::owned_count(player, item);
  if (!item.empty() && owned < count) return Reply::error("error_item", shortText);
  const double price = ss::number(ss::field(row, "need_money"));
  if (ss::number(ss::user_status(player)["money"]) < price) return Reply::error("error_money", "Quorath币不足！");
  if (!item.empty() && count > 0) grant.delta.merge(ss::take_items(player, item, count));
  grant.money(player, -price);
  return std::nullopt;
}

Reply finish(Player& player, ss::Grant& grant) {
  grant.bundle = json::object();  // what was taken is a cost, not a reward
  grant.delta.merge(info_delta(player));
  Reply reply = Reply::ok();
  return grant.finish(player, reply);
}

Reply active_leader(const Request& request, Player& player) {
  request_params::Numbers numbers(request);
  const std::string n = request_params::key_text(numbers.whole("leader", 0, kMaxCaptain));
  if (auto refused = numbers.refusal()) return *refused;
  json* entry = captain(player, n);
  if (!entry) return Reply::error("error_leader", "队长不存在");
  if (actived(*entry)) return Reply::error("error_leader", "队长已激活");
  const json& row = ss::field(ss::config(request, "leader_unlock"), n);
  if (!row.is_object()) return Reply::error("error_leader", "队长不存在");
  ss::Grant grant;
  if (auto refusal = pay(player, row, "碎片不足！", grant)) return *refusal;
  (*captain(player, n))["actived"] = true;
  return finish(player, grant);
}

Reply leader_evolution(const Request& request, Player& player) {
  request_params::Numbers numbers(request);
  const std::string n = request_params::key_text(numbers.whole("leader", 0, kMaxCaptain));
  if (auto refused = numbers.refusal()) return *refused;
  json* entry = captain(player, n);
  if (!entry) return Reply::error("error_leader", "队长不存在");
  if (!actived(*entry)) return Reply::error("error_leader", "请先激活队长！");
  const int stage = record_numbers::whole_int(ss::field(*entry, "skin_step"));
  if (stage >= kTopSkinStage) return Reply::error("error_leader", "已达到最高阶！");
  const json& row = ss::field(ss::config(request, "leader_step_up"), n + "-" + std::to_string(stage));
  if (!row.is_object()) return Reply::error("error_leader", "队长不存在");
  if (ss::number(ss::field(leader_info(player), "leader_lv")) < ss::number(ss::field(row, "need_level"))) {
    return Reply::error("error_level", "等级不足！");
  }
  ss::Grant grant;
  if (auto refusal = pay(player, row, "材料不足！", grant)) return *refusal;
  (*captain(player, n))["skin_step"] = stage + 1;
  return finish(player, grant);
}

bool listed(const json& state, const char* list, const std::string& id) {
  const json& l = ss::field(state, list);
  if (!l.is_array()) return false;
  for (const json& v : l) {
    if (ss::text(v) == id) return true;
  }
  return false;
}

std::vector<std::string> split_ids(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c == '_') {
      out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!text.empty()) out.push_back(part);
  return out;
}

}  // namespace

std::optional<Reply> leader_change_captain(const Request& request, Player& player) {
  const std::string n = request.param("leader");
  json* entry = captain(player, n);
  if (!entry) return std::nullopt;  // a card id: the formation's leader
  if (!actived(*entry)) return Reply::error("error_leader", "请先激活队长！");
  const std::optional<long long> index = request_params::whole_text(n, 0, 999999);
  if (!index) return request_params::bad_param("leader");
  leader_info(player)["leader_in_use"] = *index;
  ss::Grant grant;
  return finish(player, grant);
}

CacheDelta leader_card_levelled(Player& player, const std::string& cardId) {
  json& info = leader_info(player);
  if (!info.is_object() || ss::text(ss::field(info, "leader_card_id")) != cardId) return {};
  const json& card = ss::field(ss::field(player_state(player), "cards"), cardId);
  info["leader_lv"] = card.value("level", json(0));
  return info_delta(player);
}

std::optional<Reply> leader_step_up(const Request& request, Player& player) {
  json& info = leader_info(player);
  const std::string master = request.param("master");
  if (!info.is_object() || master.empty() || ss::text(ss::field(info, "leader_card_id")) != master) return std::nullopt;
  json& state = player_state(player);
  const std::string cId = ss::text(ss::field(info, "leader_c_id"));
  const json& details = ss::config(request, "character_detail");
  const json& infos = ss::config(request, "character_info");
  const json& detail = ss::field(details, cId);
  const json& row = ss::field(ss::config(request, "step_up"), cId);
  if (!row.is_object()) return Reply::error("error_step", "已达到最高阶！");
  const long long wanted = record_numbers::whole(ss::field(row, "material"));
  const std::vector<std::string> ids = split_ids(request.param("materials"));
  if (ids.empty() || static_cast<long long>(ids.size()) != wanted) return Reply::error("error_material", "进阶材料不足！");
  std::set<std::string> seen;
  for (const std::string& id : ids) {
    const json& m = ss::field(ss::field(state, "cards"), id);
    if (!m.is_object() || id == master || !seen.insert(id).second || listed(state, "alignment", id)) {
      return Reply::error("error_material", "材料错误");
    }
    const json& md = ss::field(details, ss::text(ss::field(m, "c_id")));
    const json& mi = ss::field(infos, ss::text(ss::field(md, "character_id")));
    if (ss::number(ss::field(mi, "is_leader")) == 1 || ss::number(ss::field(md, "quality")) != ss::number(ss::field(detail, "quality")) ||
        ss::number(ss::field(md, "step")) != 0) {
      return Reply::error("error_material", "材料错误");
    }
  }
  const double price = ss::number(ss::field(row, "need_money"));
  if (ss::number(ss::user_status(player)["money"]) < price) return Reply::error("error_money", "Quorath币不足！");

  ss::Grant grant;
  const json end = ss::field(row, "end_character_id");
  json updated = state["cards"][master];
  updated["c_id"] = end;
  remove_cards(player, json(ids));
  add_or_update_cards(player, json::array({updated}));
  grant.delta.merge(CacheDelta().cards(json::array({updated}), json(ids)));
  grant.money(player, -price);
  leader_info(player)["leader_c_id"] = end;
  return finish(player, grant);
}

HandlerTable leader_handlers() {
  return {
      {"cards.active_leader", active_leader},
      {"cards.leader_evolution", leader_evolution},
  };
}

}  // namespace realm
