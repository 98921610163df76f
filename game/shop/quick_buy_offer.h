// What the quick-buy pops offer, worked out from the config tables, the player's items and
// purchase counts, before anything is drawn.
//
// The item pop finds the goods row that sells its item through an index of config `shop` by
// the id of each row's first goods tuple (the first row in key order wins). Its modes: an item
// whose `is_use` is 0 cannot be used (one centred "购   买" button, a plain purchase); any
// other item offers its use (active when one is owned) beside "购买并使用". The money pop
// sells shop row 1005 in packs of its first tuple's count, enough packs to cover the money
// missing. Both price by the shops' price rule with the row's discount. A missing row, a pack
// size of 0 or a sold-out limit disables the buy.
#pragma once
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {
class AppContext;
}

namespace game::shop {

using json = nlohmann::json;

// Item id (text) -> shop id of the first config `shop` row whose first goods tuple is that
// item; ids compared as numbers.
std::map<std::string, std::string> indexShopByGoods(const json& shopTable);

struct ItemOffer {
  std::string name, icon;
  double quality = 0;
  bool usable = false;     // is_use other than 0
  double owned = 0;
  bool useActive = false;  // usable and at least one owned
  std::optional<std::string> priceRow;  // the goods row's shop id
  bool limited = false;
  double remaining = 0;    // limited rows only
  bool canBuy = false;
  double price = 0;        // the next piece, discounted
};
ItemOffer itemOffer(AppContext& ctx, const json& itemId, double bought);

inline constexpr const char* kMoneyShopId = "1005";

struct MoneyOffer {
  std::string name;
  double missing = 0;
  double packSize = 0;
  double packs = 0;
  double cost = 0;
  bool limited = false;
  double remaining = 0;
  bool canBuy = false;
};
MoneyOffer moneyOffer(AppContext& ctx, double missing, double bought);

}  // namespace game::shop
