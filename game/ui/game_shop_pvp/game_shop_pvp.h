// The honour shop "game_shop_pvp": a full screen over the arena, opened without parameters.
// Its record and requests are the slot shops' (game/shop/slot_shop.h): the model asks
// `shop_open_pvp_shop`; the view starts the countdown, writes the honour label (plain digits)
// and builds the grid; a refresh (tag 201) with enough diamonds asks "您确定花费%s钻石刷新一次么？"
// first. Back (99999) goes back without reload.
#pragma once
#include <memory>

#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/slot_shop.h"

namespace game::ui::game_shop_pvp {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(shopPvpModel);
  void onCreate() override;
};

class View : public sceneBase, public shop::SlotShopView {
 public:
  RC_CLASS_NAME(shopPvpView);
  void onCreate() override;
  void onEnter() override;
  void rebuild() override;
  void restartCountdown() override;
  void balancesChanged() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::CountdownLabel> m_countdown;
  shop::PagedGrid m_grid;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_shop_pvp
