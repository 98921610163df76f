// The mysterious shop "game_shop_scene.shop_mysterious": a panel of the shop scene (touches go
// through to the scene), opened without parameters. Its record and requests are the slot
// shops' (game/shop/slot_shop.h): the model asks `shop_open_stochastic_shop`; the countdown
// starts when the view is made, before the grid; prices are listed amounts in money or
// diamonds; a refresh (tag 201) is sent at once when diamonds cover it; a cell tap opens
// "pops.shop_mysterious_pop" for its goods; each purchase or refresh tells the scene
// "update_money".
#pragma once
#include <memory>

#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/slot_shop.h"

namespace game::ui::game_shop_scene_shop_mysterious {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(shopMysteriousModel);
  void onCreate() override;
};

class View : public popBase, public shop::SlotShopView {
 public:
  RC_CLASS_NAME(shopMysteriousView);
  void onCreate() override;
  void rebuild() override;
  void restartCountdown() override;
  void balancesChanged() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::CountdownLabel> m_countdown;
  shop::PagedGrid m_grid;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_shop_scene_shop_mysterious
