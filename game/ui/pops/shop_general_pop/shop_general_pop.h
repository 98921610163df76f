// The general shop's buy-count pop "pops.shop_general_pop": {shop_id, shopData (the goods
// record as it stood at opening)}.
//
// Shows the goods (icon, name, a description by the tuple's type: a card's character story,
// an equipment piece's story, an item's short story, the money text, or the test text for any
// other), the currency, the chosen count (1 at first) and its total by the shops' price rule
// with the discount charged. Tags: 1, 10, -1, -10 step the count (game/shop/count_stepper.h,
// bounded by the remaining stock of a limited row), 12 hands "btn_buy" {shop_id, count} to
// the panel "game_shop_scene.shop_general" and closes (the panel checks and buys), 13 closes.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_shop_general_pop {

inline constexpr int kTagBuy = 12;
inline constexpr int kTagClose = 13;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(shopGeneralPopModel);
  void onCreate() override { getData(); }
  void onEnter() override;
  // The total of the chosen count.
  double total() const;

  std::string m_shopId;
  nlohmann::json m_record;
  bool m_limited = false;
  double m_remaining = 0;
  double m_count = 1;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(shopGeneralPopView);
  void onCreate() override;
  void showCount();
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(shopGeneralPopControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

// The description of a goods tuple.
std::string goodsDescription(AppContext& ctx, const nlohmann::json& tuple);

ScreenFactory screenFactory();

}  // namespace game::ui::pops_shop_general_pop
