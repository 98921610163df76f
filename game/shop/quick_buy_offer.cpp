/*
 * Gathers everything the quick-buy pops show into plain structs, so the drawing code needs no
 * table lookups or price sums of its own. Both functions read a config row, then take limit, stock
 * and charge from the shop price functions. When a table or row is missing they return early, and
 * the fields not yet set keep their defaults, with canBuy false.
 */
#include "game/shop/quick_buy_offer.h"

#include <cmath>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config.h"
#include "game/game_data.h"
#include "game/shop/shop_price.h"

namespace game::shop {

namespace {

namespace loose = engine::loose;
using loose::field;

const json kNone;

double num(const json& v) { return loose::toNumber(v).value_or(0); }
std::string text(const json& v) { return loose::idText(v).value_or(""); }

const json& firstGoods(const json& row) {
  // The result is returned by reference, so the null for a row without goods has to be a static
  // that outlives the call.
  static const json none;
  const json& goods = field(row, "shop_reward");
  return goods.is_array() && !goods.empty() ? goods.front() : none;
}

}  // namespace

std::map<std::string, std::string> indexShopByGoods(const json& shopTable) {
  std::map<std::string, std::string> index;
  if (!shopTable.is_object()) return index;
  for (auto it = shopTable.begin(); it != shopTable.end(); ++it) {
    const json& tuple = firstGoods(*it);
    if (!tuple.is_array() || tuple.size() < 2) continue;
    const auto id = loose::toNumber(tuple[1]);
    if (!id) continue;
    // emplace leaves an existing key alone, which is what makes the first row win when several
    // rows sell the same item.
    index.emplace(loose::numberText(*id), it.key());
  }
  return index;
}

ItemOffer itemOffer(AppContext& ctx, const json& itemId, double bought) {
  ItemOffer offer;
  const std::string id = text(itemId);
  TablePtr items = ctx.config.getConfigTable("item");
  const json& item = items ? field(*items, id) : kNone;
  offer.name = text(field(item, "name"));
  offer.icon = text(field(item, "icon"));
  offer.quality = num(field(item, "quality"));
  // An item missing from the config is not usable, whereas an item that exists without an is_use
  // field is, since its empty text differs from "0".
  offer.usable = item.is_object() && text(field(item, "is_use")) != "0";
  offer.owned = ctx.game_data ? ctx.game_data->getItemCountByCid(Id(id)) : 0;
  offer.useActive = offer.usable && offer.owned >= 1;

  TablePtr shop = ctx.config.getConfigTable("shop");
  if (!shop) return offer;
  const auto index = indexShopByGoods(*shop);
  const auto numeric = loose::toNumber(itemId);
  // An id that is not a number cannot match the index, whose keys are all numbers as text, so it
  // goes straight to the no-row case.
  auto found = numeric ? index.find(loose::numberText(*numeric)) : index.end();
  if (found == index.end()) return offer;
  offer.priceRow = found->second;
  const json& row = field(*shop, found->second);
  offer.limited = isLimited(row);
  offer.remaining = remainingOf(row, bought);
  // The limit is tested first because remaining is 0 for an unlimited row too, and stock alone
  // would make such a row look sold out.
  offer.canBuy = !offer.limited || offer.remaining > 0;
  offer.price = chargeOf(row, bought, 1);
  return offer;
}

MoneyOffer moneyOffer(AppContext& ctx, double missing, double bought) {
  MoneyOffer offer;
  offer.missing = missing;
  TablePtr shop = ctx.config.getConfigTable("shop");
  const json& row = shop ? field(*shop, kMoneyShopId) : kNone;
  if (!row.is_object()) return offer;
  offer.name = text(field(row, "name"));
  const json& tuple = firstGoods(row);
  offer.packSize = tuple.is_array() && tuple.size() >= 3 ? num(tuple[2]) : 0;
  // Packs are rounded up to cover the whole gap: 2500 missing with packs of 1000 gives 3. A
  // negative gap is raised to 0 packs, and a pack size of 0 skips the division.
  if (offer.packSize > 0) offer.packs = std::max(0.0, std::ceil(missing / offer.packSize));
  offer.cost = chargeOf(row, bought, offer.packs);
  offer.limited = isLimited(row);
  offer.remaining = remainingOf(row, bought);
  // Nothing missing means 0 packs, which also turns the buy off.
  offer.canBuy = offer.packSize > 0 && offer.packs > 0 && (!offer.limited || offer.remaining > 0);
  return offer;
}

}  // namespace game::shop
