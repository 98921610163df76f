/*
 * Sends three kinds of request on their way: a tapped reward to a description view, a quick-buy
 * request to the view its table row selects, and the chosen server's record into the stored
 * addresses. The view-opening methods are const and leave the object as it is.
 * setSelectServerGameUrl is the one writer of addresses_, so serverAddresses() holds empty strings
 * and no port until that method has run with a server chosen.
 */
#include "game/shared/game_util_quickbuy.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_config_field.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/shared/debug.h"
#include "game/shared/game_util_lookup.h"

namespace game {

namespace {

namespace gc = game_config;
using toolkit::field;
using toolkit::number;
using toolkit::text;

// Values of a row's openView that lead to a view; any other value ends in the logging branch of
// quick_to_buy_common_func.
constexpr int kItemQuickBuy = 2;
constexpr int kMoneyQuickBuy = 3;

// The value without one trailing "/".
std::string withoutTrailingSlash(std::string value) {
  // The empty test comes first because back() and pop_back() are undefined on an empty string. One
  // slash goes at most: "a//" becomes "a/".
  if (!value.empty() && value.back() == '/') value.pop_back();
  return value;
}

}  // namespace

void GameUtilQuickbuy::lookItemDetal(const json& tuple, controlBase& control) const {
  // Guards the two index reads below; a count in third place is ignored.
  if (!tuple.is_array() || tuple.size() < 2) return;
  openDescriptionPopView(tuple[0], tuple[1], control);
}

void GameUtilQuickbuy::openDescriptionPopView(const json& kind, const json& id, controlBase& control) const {
  // An empty optional equals neither 1 nor 2, so a kind that is no number takes the last branch,
  // which forwards the original json value.
  const std::optional<double> k = toolkit::numberOf(kind);
  if (k == 1) {
    control.openView("unit_description.card_description", makeParams({{"cardId", id}}));
  } else if (k == 2) {
    control.openView("unit_description.equip_description", makeParams({{"equipId", id}}));
  } else {
    control.openView("unit_description", makeParams({{"item_type", kind}, {"item_id", id}}));
  }
}

void GameUtilQuickbuy::quick_to_buy_common_func(const json& request) const {
  const std::optional<double> buyType = toolkit::numberOf(field(request, "buy_type"));
  // Only whole types are looked up: 2.5 differs from its whole number, so it gives no row instead
  // of landing on a neighbouring one.
  const gc::QuickBuyRow* row =
      buyType && *buyType == static_cast<double>(engine::loose::wholeNumber(*buyType))
          ? gc::QUICK_TO_BUY_TABLE.find(engine::loose::wholeNumber(*buyType))
          : nullptr;
  if (!row) {
    cclog("quick_to_buy_common_func: no quick buy of type " + text(field(request, "buy_type")));
    return;
  }
  const json& openType = field(request, "openType");
  const std::string shopId(row->shop_id);
  double bought = 0;
  if (ctx_.game_mark_data) bought = number(field(ctx_.game_mark_data->getBuyCountInfo(), shopId));

  if (row->openView == kItemQuickBuy) {
    std::string title(row->title);
    // A title in the row wins; the item's configured name is looked up only when the row has none.
    if (title.empty()) {
      toolkit::Row item = toolkit::configRow(ctx_, game_config_field::item, std::string(row->item_id));
      title = text(field(item.get(), "name"));
    }
    ctx_.framework.openView("quick_to_buy.quick_buy_item",
                            makeParams({{"openType", openType},
                                        {"item_id", std::string(row->item_id)},
                                        {"shop_id", shopId},
                                        {"bought", bought},
                                        {"title", title}}));
  } else if (row->openView == kMoneyQuickBuy) {
    const double money = ctx_.game_data ? number(ctx_.game_data->getUserStatusDataByKey("money")) : 0;
    ctx_.framework.openView("quick_to_buy.quick_buy_money",
                            makeParams({{"openType", openType},
                                        {"money_bought", bought},
                                        {"need_money", number(field(request, "count")) - money}}));
  } else {
    cclog("quick_to_buy_common_func: nothing to open for type " + text(field(request, "buy_type")));
  }
}

void GameUtilQuickbuy::setSelectServerGameUrl() {
  // Without a server the method returns before any write, so addresses from an earlier call stay
  // in place.
  const json* server = ctx_.game_data ? ctx_.game_data->getServer().first : nullptr;
  if (!server) {
    cclog("setSelectServerGameUrl: no server chosen");
    return;
  }
  // The name is used for the log line and the key for the lookup; they differ for service_url,
  // which is read from "domain".
  auto take = [&](const char* name, const char* key) {
    std::string value = withoutTrailingSlash(text(field(*server, key)));
    cclog(std::string(name) + " = " + value);
    return value;
  };
  addresses_.master_url = take("master_url", "master_url");
  addresses_.lua_url = take("lua_url", "lua_url");
  addresses_.lua_ver_url = take("lua_ver_url", "lua_ver_url");
  addresses_.service_url = take("service_url", "domain");
  addresses_.dataosha_url = take("dataosha_url", "dataosha_url");
  addresses_.chat_ip = take("chat_ip", "chat_ip");
  // Kept optional so that a record without a port stays distinct from port 0; the log shows it as
  // "nil".
  addresses_.chat_port = toolkit::numberOf(field(*server, "chat_port"));
  cclog("chat_port = " + (addresses_.chat_port ? toolkit::numberText(*addresses_.chat_port) : std::string("nil")));
  // Has to follow the assignment above, or the URL builder would receive the address of the
  // previous call.
  if (ctx_.game_url) ctx_.game_url->dataosha_url = addresses_.dataosha_url;
}

}  // namespace game
