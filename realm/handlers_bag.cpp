// The bag's methods on the game server: selling cards and equipment pieces, the synthesis log
// and fragment synthesis.
//
// A sale is refused for a card at any alignment position or in an assistant slot, and for a
// piece worn in any slot; the money granted is the price the client's sale cells show (config
// level_up "sell_money_quality_<q>" of the card's level, equip_level_up
// "sell_extra_money_quality_<q>" of the piece's level). A synthesis under an `exchange` rule
// needs, for the n-th synthesis of the rule, need_num[n] fragments (the last entry repeating),
// need_money per synthesis, and at most change_time syntheses in all; it makes new level-1
// records of the rule's product. The rule's `change_id` and the count `num` are whole numbers by
// the request number rule.
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

bool listed(const json& list, const std::string& id) {
  if (!list.is_array()) return false;
  for (const json& v : list)
    if (text(v) == id) return true;
  return false;
}

Reply cards_sell(const Request& request, Player& player) {
  const std::string id = request.param("cards");
  json& state = player_state(player);
  const json& card = field(field(state, "cards"), id);
  if (!card.is_object()) return Reply::error("error_card", "卡牌不存在");
  if (listed(field(state, "alignment"), id) || listed(field(state, "assistant"), id)) {
    return Reply::error("error_in_team", "已上阵的角色无法出售");
  }
  const std::string level = text(field(card, "level"));
  const std::string quality = text(field(field(config(request, "character_detail"), text(field(card, "c_id"))), "quality"));
  const double price = number(field(field(config(request, "level_up"), level), "sell_money_quality_" + quality));
  Grant grant;
  grant.delta.merge(remove_cards(player, json::array({id})));
  grant.money(player, price);
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

bool worn(const json& equipPos, const std::string& id) {
  if (!equipPos.is_object()) return false;
  for (const auto& [pos, slots] : equipPos.items())
    if (listed(slots, id)) return true;
  return false;
}

Reply equip_sell(const Request& request, Player& player) {
  const std::string id = request.param("equips");
  json& state = player_state(player);
  const json& piece = field(field(state, "equip"), id);
  if (!piece.is_object()) return Reply::error("error_equip", "装备不存在");
  if (worn(field(state, "equip_pos"), id)) return Reply::error("error_worn", "已装备的装备无法出售");
  const std::string level = text(field(piece, "level"));
  const std::string quality = text(field(field(config(request, "equip"), text(field(piece, "c_id"))), "quality"));
  const double price = number(field(field(config(request, "equip_level_up"), level), "sell_extra_money_quality_" + quality));
  Grant grant;
  grant.delta.merge(remove_equips(player, json::array({id})));
  grant.money(player, price);
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

json& exchange_log(Player& player) {
  json& log = player.data["exchange_log"];
  if (!log.is_object()) log = json::object();
  return log;
}

Reply item_view(const Request&, Player& player) { return Reply::ok({{"exchange_log", exchange_log(player)}}); }

// The fragment item of a rule: the item whose sort is the change id.
std::string fragment_of(const Request& request, const std::string& changeId) {
  const json& items = config(request, "item");
  for (auto it = items.begin(); it != items.end(); ++it)
    if (text(field(*it, "sort")) == changeId) return it.key();
  return "";
}

Reply item_exchange(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string changeId = request_params::key_text(n.whole("change_id", 1, 999999));
  const std::optional<long long> num = n.whole("num", 1, 999999);
  if (auto refused = n.refusal()) return *refused;
  const json& rule = field(config(request, "exchange"), changeId);
  const std::string fragment = fragment_of(request, changeId);
  if (!rule.is_object() || fragment.empty()) return Reply::error("error_exchange", "无法合成");
  json& log = exchange_log(player);
  const double done = number(field(log, changeId));
  if (done + static_cast<double>(*num) > number(field(rule, "change_time"))) {
    return Reply::error("error_exchange_time", "合成次数已达上限");
  }
  const json& needs = field(rule, "need_num");
  if (!needs.is_array() || needs.empty()) return Reply::error("error_exchange", "无法合成");
  double need = 0;
  for (double k = done + 1; k <= done + static_cast<double>(*num); ++k) {
    const size_t at = static_cast<size_t>(std::min<double>(k, static_cast<double>(needs.size())));
    need += number(needs[at - 1]);
  }
  if (owned_count(player, fragment) < need) return Reply::error("error_fragment", "碎片不足");
  const double money = number(field(rule, "need_money")) * static_cast<double>(*num);
  if (number(field(user_status(player), "money")) < money) return Reply::error("error_funds", "Quorath币不足");
  if (auto refused = grant_refusal(player, json::array({field(rule, "change_id")}), static_cast<double>(*num)))
    return *refused;
  Grant grant;
  grant.delta.merge(take_items(player, fragment, need));
  grant.amount(player, "money", -money);
  grant.bundle.erase("money");
  grant_tuple(request, player, field(rule, "change_id"), static_cast<double>(*num), grant);
  log[changeId] = done + static_cast<double>(*num);
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

}  // namespace

HandlerTable bag_handlers() {
  return {
      {"cards.sell", cards_sell},
      {"equip.sell", equip_sell},
      {"item.view", item_view},
      {"item.exchange", item_exchange},
  };
}

}  // namespace realm
