// The quick-buy item pop "quick_to_buy.quick_buy_item": a screen short of energy, fuel, a
// shield or an item offers the item that remedies it.
//
// Parameters (from quick_to_buy_common_func): openType (the opener's view name), item_id,
// shop_id (the row the purchase goes to), bought (its purchase count), title (the short
// thing's name, shown in "指挥官！您的<title>不足..."). The offer (game/shop/quick_buy_offer.h)
// decides the mode: a usable item shows its use (tag 101, `item_use` for one piece, active
// when one is owned) and "购买并使用" (tag 102, a purchase of one used at once); an item that
// cannot be used shows only the centred "购   买" (a plain purchase). The buy is greyed when
// the price row is missing or sold out. Tag 99999 closes.
//
// Each request goes out once until its reply (game/shop/request_guard.h). On success only:
// the rewards as floating tips, "quick_buy_callback" with "" to openType, then the pop closes;
// a failure leaves the pop as it was.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/quick_buy_offer.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
}

namespace game::ui::quick_to_buy_quick_buy_item {

inline constexpr int kTagClose = 99999;
inline constexpr int kTagUse = 101;
inline constexpr int kTagBuy = 102;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(quickBuyItemModel);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_openType, m_itemId, m_shopId, m_title;
  double m_bought = 0;
  shop::ItemOffer m_offer;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(quickBuyItemView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(quickBuyItemControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void succeeded();
  shop::InFlight m_inFlight;
};

ScreenFactory screenFactory();

}  // namespace game::ui::quick_to_buy_quick_buy_item
