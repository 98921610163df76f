// The shops and the bag on the game server: the general shop (config `shop` with the player's
// purchase counts), the use and sale of items, the sale of cards and equipment pieces, and
// fragment synthesis.
//
// Prices follow the client's rule: without a limit (sell_max 0) every purchase costs the first
// entry of need_value; with one, the k-th purchase of a row costs entry k (the last entry past
// the end); the charge is that sum x sell_off / 100, the figure the client shows. A refusal is
// an error status with a message and changes nothing. Every change of the player goes through
// realm/player_state and is sent back as its `_client_cache_update` delta, with the player
// record beside it.
#include <cmath>
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/player_state.h"
#include "realm/request/params.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

// The goods map of the general shop: every config row with the player's purchase count.
json goods_map(const Request& request, Player& player) {
  json items = json::object();
  const json& shop = config(request, "shop");
  const json& record = shop_record(player);
  for (auto it = shop.begin(); it != shop.end(); ++it) {
    if (!it->is_object()) continue;
    json goods = {{"bought", number(field(record, it.key()))},
                  {"need_value", field(*it, "need_value")},
                  {"need_sort", field(*it, "need_sort")},
                  {"sell_max", number(field(*it, "sell_max"))},
                  {"sell_off", field(*it, "sell_off").is_null() ? json(100) : field(*it, "sell_off")},
                  {"shop_reward", field(*it, "shop_reward")}};
    items[it.key()] = std::move(goods);
  }
  return items;
}

Reply shop_open(const Request& request, Player& player) {
  return Reply::ok({{"items", goods_map(request, player)}});
}

Reply shop_buy(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("shop_id", 1, 99999999));
  // "use": the bought item is used at once (the quick buy's "buy and use").
  const bool useNow = n.whole_or("use", 0, 1, 0) == 1;
  if (auto refused = n.refusal()) return *refused;
  const json& row = field(config(request, "shop"), id);
  const auto count = request_params::whole_text(request.param("count"), 1, 9999);
  if (!row.is_object()) return Reply::error("error_shop", "商品不存在");
  if (!count || *count < 1 || *count > 9999) return Reply::error("error_count", "购买数量不正确");
  json& record = shop_record(player);
  const double bought = number(field(record, id));
  const double cap = number(field(row, "sell_max"));
  if (cap > 0 && bought + *count > cap) return Reply::error("error_sold_out", "商品售罄");
  const double charge = goods_charge(row, bought, static_cast<double>(*count));
  const std::string currency = text(field(row, "need_sort")) == "1" ? "coin" : "money";
  json& status = user_status(player);
  if (number(field(status, currency)) < charge) {
    return Reply::error("error_funds", currency == "coin" ? "钻石不足" : "Quorath币不足");
  }
  const json& goods = field(row, "shop_reward");
  const json tuple = goods.is_array() && !goods.empty() ? goods[0] : json();
  const bool isItem = tuple.is_array() && tuple.size() >= 3 && number(tuple[0]) == 3;
  if (useNow && (!isItem || !usable(request, text(tuple[1])))) return Reply::error("error_use", "该道具无法使用");
  if (auto refused = grant_refusal(player, json::array({tuple}), static_cast<double>(*count))) return *refused;
  Grant grant;
  grant_tuple(request, player, tuple, static_cast<double>(*count), grant);
  if (useNow) {
    const std::string item = text(tuple[1]);
    const double pieces = number(tuple[2]) * static_cast<double>(*count);
    use_item(request, player, item, pieces, grant);
    grant.delta.merge(take_items(player, item, pieces));
  }
  status[currency] = number(field(status, currency)) - charge;
  record[id] = bought + static_cast<double>(*count);
  Reply reply = Reply::ok({{"items", goods_map(request, player)},
                           {"shop_record", {{id, record[id]}}},
                           {"goods", grant.bundle}});
  return grant.finish(player, reply);
}

// item.use {item_id, num}: the gains are sent under "effect" (read by the bag) and "reward"
// (read by the quick buy).
Reply item_use(const Request& request, Player& player) {
  request_params::Numbers n(request);
  const std::string id = request_params::key_text(n.whole("item_id", 1, 99999999));
  if (auto refused = n.refusal()) return *refused;
  const auto num = request_params::whole_text(request.param("num"), 1, 999999);
  if (!num) return Reply::error("error_count", "使用数量不正确");
  if (owned_count(player, id) < static_cast<double>(*num)) return Reply::error("error_item", "道具数量不足");
  Grant grant;
  if (!use_item(request, player, id, static_cast<double>(*num), grant)) {
    return Reply::error("error_use", "该道具无法使用");
  }
  grant.delta.merge(take_items(player, id, static_cast<double>(*num)));
  Reply reply = Reply::ok({{"effect", grant.bundle}, {"reward", grant.bundle}});
  return grant.finish(player, reply);
}

// item.sell {id_num = "<id>_<count>"}: the price is the item's is_sell per piece.
Reply item_sell(const Request& request, Player& player) {
  const std::string idNum = request.param("id_num");
  const auto cut = idNum.rfind('_');
  const std::string id = cut == std::string::npos ? "" : idNum.substr(0, cut);
  const auto num =
      cut == std::string::npos ? std::nullopt : request_params::whole_text(idNum.substr(cut + 1), 1, 999999);
  if (!num || *num < 1) return Reply::error("error_count", "出售数量不正确");
  const double price = number(field(field(config(request, "item"), id), "is_sell"));
  if (price <= 0) return Reply::error("error_sell", "道具无法出售");
  if (owned_count(player, id) < static_cast<double>(*num)) return Reply::error("error_item", "道具数量不足");
  Grant grant;
  grant.delta.merge(take_items(player, id, static_cast<double>(*num)));
  grant.money(player, price * static_cast<double>(*num));
  Reply reply = Reply::ok({{"reward", grant.bundle}});
  return grant.finish(player, reply);
}

}  // namespace

HandlerTable shop_handlers() {
  HandlerTable table = {
      {"shop.shop_open", shop_open},
      {"shop.shop_buy", shop_buy},
      {"item.use", item_use},
      {"item.sell", item_sell},
  };
  table.merge(bag_handlers());
  table.merge(slot_shop_handlers());
  return table;
}

}  // namespace realm
