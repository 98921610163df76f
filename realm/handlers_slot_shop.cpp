// The slot shops on the game server: the honour shop (shop.*_pvp_shop) and the mysterious shop
// (shop.*_stochastic_shop). Each stock is drawn from its pool in config `slot_shop` with the
// world's seeded generator, one pool entry per slot (slot ids "1".."n"), and lasts the pool's
// period on the realm's clock; `expire` is the time it has left, and an expired stock is drawn
// again when the shop is opened. A refresh draws at once for refresh_cost_money diamonds. A
// purchase charges the slot's first need_material tuple (honour discounted by `discont`, the
// price the client shows, rounded down; money or diamonds as listed), marks the slot bought and
// grants its first reward tuple. Every reply is the whole record.
//
// A purchase sells only a slot of the stock the player saw: once that stock has expired the
// purchase is refused with kRefreshedMsg and the newly drawn stock (the refusal's data), so
// nothing is charged for goods the player never saw.
#include <string>

#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "realm/request/params.h"
#include "realm/rules/clock.h"

namespace realm {
namespace {

using nlohmann::json;
using namespace shop_state;

constexpr const char* kRefreshedMsg = "商品已刷新，请重新选购";
// A stock holds at most this many slots, numbered from 1.
constexpr long long kMaxSlot = 99;

double now_seconds(const Request& request, const Player& player) {
  // A player record may pin the clock (tests); else the realm's clock.
  if (auto it = player.data.find("realm_clock"); it != player.data.end() && it->is_number()) return it->get<double>();
  return realm_now(request);
}

json& stock_of(Player& player, const std::string& kind) {
  json& all = player.data["slot_shops"];
  if (!all.is_object()) all = json::object();
  return all[kind];
}

void draw(const Request& request, Player& player, const std::string& kind) {
  const json& pool = field(field(config(request, "slot_shop"), kind), "pool");
  const int slots = record_numbers::whole_int(field(field(config(request, "slot_shop"), kind), "slots"));
  json shops = json::object();
  if (pool.is_array() && !pool.empty()) {
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    for (int i = 1; i <= slots; ++i) {
      json slot = pool[pick(request.world->rng)];
      slot["bought"] = 0;
      if (!slot.contains("discont")) slot["discont"] = 100;
      shops[std::to_string(i)] = std::move(slot);
    }
  }
  stock_of(player, kind) = {{"shops", shops}, {"drawn_at", now_seconds(request, player)}};
}

json record_of(const Request& request, Player& player, const std::string& kind) {
  const json& rules = field(config(request, "slot_shop"), kind);
  const json& stock = stock_of(player, kind);
  const double left = number(field(rules, "period")) - (now_seconds(request, player) - number(field(stock, "drawn_at")));
  return {{"shops", field(stock, "shops")},
          {"expire", left > 0 ? left : 0},
          {"refresh_cost_money", field(rules, "refresh_cost_money")}};
}

bool expired(const Request& request, Player& player, const std::string& kind) {
  const json& stock = stock_of(player, kind);
  if (!field(stock, "shops").is_object()) return true;
  return number(record_of(request, player, kind)["expire"]) <= 0;
}

Reply open_shop(const Request& request, Player& player, const std::string& kind) {
  if (expired(request, player, kind)) draw(request, player, kind);
  Reply reply = Reply::ok(record_of(request, player, kind));
  reply.user_status = user_status(player);
  return reply;
}

Reply refresh_shop(const Request& request, Player& player, const std::string& kind) {
  const double cost = number(field(field(config(request, "slot_shop"), kind), "refresh_cost_money"));
  json& status = user_status(player);
  if (number(field(status, "coin")) < cost) return Reply::error("error_funds", "钻石不足");
  status["coin"] = number(field(status, "coin")) - cost;
  draw(request, player, kind);
  Reply reply = Reply::ok(record_of(request, player, kind));
  reply.user_status = status;
  return reply;
}

Reply buy_slot(const Request& request, Player& player, const std::string& kind) {
  request_params::Numbers n(request);
  const std::string pos = request_params::key_text(n.whole("pos_id", 1, kMaxSlot));
  if (auto refused = n.refusal()) return *refused;
  if (expired(request, player, kind)) {
    draw(request, player, kind);
    Reply refused = Reply::error("error_refreshed", kRefreshedMsg);
    refused.data = record_of(request, player, kind);
    refused.keeps_upkeep = true;  // the new stock stays: the next buy is from it
    return refused;
  }
  json& shops = stock_of(player, kind)["shops"];
  if (!shops.is_object() || !shops.contains(pos)) return Reply::error("error_slot", "商品不存在");
  json& slot = shops[pos];
  if (text(field(slot, "bought")) != "0") return Reply::error("error_sold_out", "商品已售出");
  const json& price = field(slot, "need_material").is_array() && !slot["need_material"].empty() ? slot["need_material"][0] : json();
  const int type = price.is_array() && price.size() >= 3 ? static_cast<int>(number(price[0])) : 0;
  double amount = price.is_array() && price.size() >= 3 ? number(price[2]) : 0;
  const char* currency = type == 8 ? "honor_point" : type == 4 ? "money" : type == 5 ? "coin" : nullptr;
  if (!currency) return Reply::error("error_price", "无法购买");
  if (type == 8) amount = discounted(amount, number(field(slot, "discont")));
  json& status = user_status(player);
  if (number(field(status, currency)) < amount) return Reply::error("error_funds", type == 8 ? "荣耀不足" : "余额不足");
  status[currency] = number(field(status, currency)) - amount;
  Grant grant;
  const json& reward = field(slot, "reward");
  grant_tuple(request, player, reward.is_array() && !reward.empty() ? reward[0] : json(), 1, grant);
  slot["bought"] = 1;
  json data = record_of(request, player, kind);
  data["reward"] = grant.bundle;
  Reply reply = Reply::ok(std::move(data));
  return grant.finish(player, reply);
}

}  // namespace

HandlerTable slot_shop_handlers() {
  auto bind = [](Reply (*fn)(const Request&, Player&, const std::string&), const char* kind) {
    return [fn, kind](const Request& r, Player& p) { return fn(r, p, kind); };
  };
  return {
      {"shop.open_pvp_shop", bind(open_shop, "pvp")},
      {"shop.refresh_pvp_shop", bind(refresh_shop, "pvp")},
      {"shop.pvp_shop_buy", bind(buy_slot, "pvp")},
      {"shop.open_stochastic_shop", bind(open_shop, "stochastic")},
      {"shop.refresh_stochastic_shop", bind(refresh_shop, "stochastic")},
      {"shop.stochastic_shop_buy", bind(buy_slot, "stochastic")},
  };
}

}  // namespace realm
