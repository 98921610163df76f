/*
 * Turns a goods row and the number already bought into prices, charges and refusals. purchasePrice
 * picks the list entry for one purchase; listPrice and chargeOf add such entries up, the latter
 * with the discount applied. purchaseRefusal builds on chargeOf, so the balance is compared with
 * the same figure that the pops total. Values are read loosely, and an unreadable number falls
 * back to a default.
 */
#include "game/shop/shop_price.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"

namespace game::shop {

namespace {

namespace loose = engine::loose;

double num(const json& v, double fallback = 0) { return loose::toNumber(v).value_or(fallback); }

}  // namespace

double purchasePrice(const json& needValue, bool limited, double k) {
  if (!needValue.is_array() || needValue.empty()) return 0;
  if (!limited) return num(needValue.front());
  const double n = static_cast<double>(needValue.size());
  // k is held inside the list: with three entries, k = 5 reads the third and k = 0 reads the
  // first.
  const double at = std::clamp(std::floor(k), 1.0, n);
  return num(needValue[static_cast<size_t>(loose::wholeNumber(at, 1)) - 1]);  // nan reads as 1
}

double listPrice(const json& needValue, bool limited, double bought, double count) {
  if (count <= 0) return 0;
  if (!limited) return purchasePrice(needValue, false, 1) * count;
  double sum = 0;
  // Past the end of the list every purchase costs the last entry: sum that tail at once.
  const double n = needValue.is_array() ? static_cast<double>(needValue.size()) : 0;
  double k = bought + 1;
  const double last = bought + count;
  // For the list 10, 20, 30 with 1 bought and a count of 4, the loop adds 20 and 30 and stops at k
  // = 4. The tail then adds 30 x (5 - 4 + 1) = 60, for a total of 110.
  for (; k <= last && k <= n; ++k) sum += purchasePrice(needValue, true, k);
  if (k <= last) sum += purchasePrice(needValue, true, n) * (last - k + 1);
  return sum;
}

double sellOffOf(const json& row) {
  const auto v = loose::toNumber(loose::field(row, "sell_off"));
  return v ? *v : 100;
}

bool isLimited(const json& row) { return num(loose::field(row, "sell_max")) > 0; }

double discountedPrice(double price, double sellOff) {
  return sellOff == 100 ? price : std::floor(price * sellOff / 100);
}

double chargeOf(const json& row, double bought, double count) {
  const double off = sellOffOf(row);
  const json& prices = loose::field(row, "need_value");
  const bool limited = isLimited(row);
  // Without a discount nothing needs rounding, so the plain sum is the charge.
  if (off == 100 || count <= 0) return listPrice(prices, limited, bought, count);
  // Each purchase is rounded on its own; past the end of a limited list (or without a limit)
  // every purchase costs the same entry.
  const double n = prices.is_array() ? static_cast<double>(prices.size()) : 0;
  double sum = 0, k = bought + 1;
  const double last = bought + count;
  // Rounding each purchase matters: at 85 % the prices 150 and 155 cost 127 + 131 = 258, while
  // discounting their sum of 305 would give 259.
  for (; limited && k <= last && k <= n; ++k) sum += discountedPrice(purchasePrice(prices, true, k), off);
  // Without a limit the loop above never runs, so k is still bought + 1 and the factor is the full
  // count, priced at the first entry.
  if (k <= last) sum += discountedPrice(purchasePrice(prices, limited, limited ? n : 1), off) * (last - k + 1);
  return sum;
}

std::string discountLabel(const json& sellOff) { return loose::numberText(num(sellOff, 100) / 10) + "折"; }

double remainingOf(const json& row, double bought) {
  return std::max(0.0, num(loose::field(row, "sell_max")) - bought);
}

std::optional<Currency> currencyOf(const json& needSort) {
  const std::string sort = loose::idText(needSort).value_or("");
  if (sort == "1") return Currency{"coin", "钻石"};
  if (sort == "2") return Currency{"money", "Quorath币"};
  return std::nullopt;
}

std::optional<std::string> purchaseRefusal(const json& record, const json* configRow, double count,
                                           const json& userStatus) {
  if (!configRow || !configRow->is_object() || !record.is_object()) return std::string("商品售罄!");
  const double bought = num(loose::field(record, "bought"));
  const json& limit = loose::field(*configRow, "sell_max");
  const bool limited = loose::idText(limit).value_or("0") != "0";
  // The sold-out test precedes the quantity test so that an exhausted row gets its own tip. With a
  // cap of 5 and 3 bought, a count of 2 passes and a count of 3 asks for another quantity.
  if (limited) {
    const double cap = num(limit);
    if (cap <= bought) return std::string("商品售罄!");
    if (bought + count > cap) return std::string("请选择合适的数量!");
  }
  json priced = record;
  // The price list and discount come from the record but the limit from the config row. The limit
  // is written into a copy, so chargeOf picks entries by the same limit that was just checked.
  priced["sell_max"] = limited ? num(limit) : 0;
  const double charge = chargeOf(priced, bought, count);
  // A need_sort without a known currency has no balance to compare, so this check is passed over.
  if (auto currency = currencyOf(loose::field(record, "need_sort"))) {
    if (num(loose::field(userStatus, currency->field)) < charge) return "您的" + currency->name + "不足!";
  }
  return std::nullopt;
}

}  // namespace game::shop
