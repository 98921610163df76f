// The quick-buy money pop "quick_to_buy.quick_buy_money": an action short of money sells the
// missing money in packs of shop row 1005, or sends the player to earn it.
//
// Parameters (from quick_to_buy_common_func): openType, money_bought (the purchase count of
// row 1005), need_money (the money missing). The offer (game/shop/quick_buy_offer.h) gives
// the packs (the missing money over the pack size, rounded up), their cost by the price rule
// and the remaining stock; the stock shows green above 0, red at 0 (the buy then greyed and
// the cost hidden). Tags: 102 buys the packs (`shop_shop_buy` {shop_id 1005, count}, once
// until its reply; on success the purchase counts, the goods as tips, "quick_buy_callback"
// with "" to openType, close), 1021 closes and opens the campaign map "chapter", 1022 closes
// and opens the town "game_main_scene" {id 6, par {key "1002"}}, 99999 closes.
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

namespace game::ui::quick_to_buy_quick_buy_money {

inline constexpr int kTagClose = 99999;
inline constexpr int kTagBuy = 102;
inline constexpr int kTagCampaign = 1021;
inline constexpr int kTagActivity = 1022;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(quickBuyMoneyModel);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_openType;
  shop::MoneyOffer m_offer;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(quickBuyMoneyView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(quickBuyMoneyControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  shop::InFlight m_inFlight;
};

ScreenFactory screenFactory();

}  // namespace game::ui::quick_to_buy_quick_buy_money
