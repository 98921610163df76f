// The price rule of the shops' goods rows, shared by every place that prices or checks a
// purchase: the shop cells, the buy-count pop, the purchase checks and the quick-buy pops.
//
// A goods row (a `ShopGoodsRecord` of a reply, or a config `shop` row) has a price list
// `need_value`, a purchase limit `sell_max` (0: no limit) and a discount `sell_off` in percent
// (100, or absent: none). Without a limit every purchase costs the first entry; with one, the
// k-th purchase of the row (k from 1, over all the player's purchases) costs entry k, and the
// last entry once k passes the end of the list. Buying c pieces after b costs purchases
// b + 1 to b + c.
//
// The discount is charged: what a purchase costs is the rule's price x sell_off / 100 rounded
// down to a whole number (85 % of 150 is 127), each purchase on its own, and that one figure is
// shown on the cell, totalled in the pops, compared with the balance and charged by the server
// (realm/handlers_shop_state.h rounds the same way), so the price shown is the price checked
// and paid.
//
// purchaseRefusal runs the checks of a purchase in their fixed order and gives the floating
// tip of the first that fails: no config row (the goods cannot be bought), sold out, a count
// beyond the remaining stock, a short balance.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::shop {

using json = nlohmann::json;

// The price list's entry for the k-th purchase (k from 1) of a row; 0 for an empty list.
double purchasePrice(const json& needValue, bool limited, double k);
// The undiscounted sum of purchases bought + 1 to bought + count.
double listPrice(const json& needValue, bool limited, double bought, double count);

// The discount of a row in percent (100 when absent or unreadable).
double sellOffOf(const json& row);
// A row is limited when its sell_max is a number above 0 (or numeric text).
bool isLimited(const json& row);
// One purchase's price after a discount in percent: price x sellOff / 100 rounded down (the
// price itself at 100).
double discountedPrice(double price, double sellOff);
// The charge of `count` pieces of the row after `bought`: each purchase's discounted price.
double chargeOf(const json& row, double bought, double count);
// The discount label of a cell: sell_off / 10 and "折" (80 gives "8折", 85 gives "8.5折").
std::string discountLabel(const json& sellOff);

// The remaining stock of a limited row (sell_max - bought, never below 0).
double remainingOf(const json& row, double bought);

// The currency of a row by need_sort (compared as text): the player record's field and the
// name in tips; nothing for another sort.
struct Currency {
  std::string field;  // "coin" or "money"
  std::string name;   // "钻石" or "Quorath币"
};
std::optional<Currency> currencyOf(const json& needSort);

// The checks of a purchase of `count` pieces of `record` (the goods map's record, whose
// `bought` counts), with the limit read from the config row; nothing when they all pass,
// else the tip to show.
std::optional<std::string> purchaseRefusal(const json& record, const json* configRow, double count,
                                           const json& userStatus);

}  // namespace game::shop
