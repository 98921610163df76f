// The general shop panel "game_shop_scene.shop_general": a pop shown inside a host full screen
// (the summon screen's tab 103, the shop scene's tab 101), opened without parameters.
//
// The model asks `shop_shop_open` for the goods map (`items`, an object of ShopGoodsRecords by
// shop id; anything else is a failure and the panel closes at once). The view hides the
// countdown holder, lets touches through (the host's tab bar stays usable), moves itself to
// draw order -3 beneath the host's layout, shows the balances and a paged grid of the goods,
// shop ids in ascending text order ("1010" before "999"), on the page last turned to.
//
// A cell shows the first goods tuple, its stock, its currency and the price of the next piece
// by the shops' price rule with the discount charged (game/shop/shop_price.h). Its buy button
// buys one; a tap on the cell opens the buy-count pop "pops.shop_general_pop", whose buy
// comes back here as "btn_buy". Every purchase runs the checks (sold out, count beyond the
// stock, funds at the charged price; a shop id without a config `shop` row cannot be bought),
// then `shop_shop_buy` {shop_id, count}, once until its reply. The reply replaces the goods
// map whole, merges `shop_record` into the purchase counts, shows `goods` as tips and
// rebuilds the grid on the same page. The back button (99999) sends "close_shop" to the host.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/paged_grid.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_shop_scene_shop_general {

inline constexpr const char* kViewName = "game_shop_scene.shop_general";
inline constexpr int kTagBack = 99999;
inline constexpr int kDrawOrder = -3;
inline constexpr int kGridPriority = 3;
inline constexpr int kCellButtonPriority = 2;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(shopGeneralModel);
  void onCreate() override;
  void onEnter() override;

  // Shop ids in ascending text order.
  std::vector<std::string> sortedIds() const;
  bool valid() const { return m_goods.is_object(); }

  nlohmann::json m_goods;  // the goods map
};

class View : public popBase {
 public:
  RC_CLASS_NAME(shopGeneralView);
  void onCreate() override;
  void onEnter() override;
  // Balances and grid from the model and the player state.
  void refresh();

  std::shared_ptr<host::LayoutNode> m_layout;
  shop::PagedGrid m_grid;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(shopGeneralControl);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void buy(const std::string& shopId, double count);
  shop::InFlight m_inFlight;
};

ScreenFactory screenFactory();

// Fills a shop cell (shared with the slot shops) from a goods tuple, the stock and the price.
struct CellLook {
  nlohmann::json tuple;            // the goods
  bool limited = false;
  double remaining = 0;            // limited only
  std::string moneyFrame;          // the currency's sprite frame ("" keeps the layout's)
  double price = 0;                // before the discount
  double sellOff = 100;
  std::optional<bool> soldOut;     // the slot shops' own mark; else a limited row's empty stock
  std::string countPrefix = "x";   // before the goods' count
};
void fillShopCell(AppContext& ctx, host::LayoutNode& cell, const CellLook& look);

}  // namespace game::ui::game_shop_scene_shop_general
