// The slot shops: the honour shop "game_shop_pvp" (a full screen, prices in honour) and the
// mysterious shop "game_shop_scene.shop_mysterious" (a panel of the shop scene, prices in
// money or diamonds). Both keep one `ShopSlotRecord` ({shops: slot id -> {reward,
// need_material, bought, discont}, expire, refresh_cost_money}), replaced whole by every reply;
// a record whose `shops` is not an object is a failure.
//
// Their one control runs the requests (open again when the countdown ends, refresh, buy
// {pos_id}), each once until its reply; a refused purchase opens the shop again (the server
// refuses a slot of a stock that has expired and draws a new one); the view kind tells the
// differences (the honour shop
// asks to confirm a refresh and shows the discounted price; the mysterious shop refreshes at
// once, shows the listed price and opens the goods' detail pop on a cell tap).
//
// A countdown of 0 s or less is not started and re-opens nothing, so an `expire` <= 0 cannot
// make a shop request every tick.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/shop/paged_grid.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
class CountdownLabel;
}  // namespace host

namespace game::shop {

using json = nlohmann::json;

struct SlotShopKind {
  const char* openKey;
  const char* refreshKey;
  const char* buyKey;
  bool honour;
};
inline constexpr SlotShopKind kHonourShop{"shop_open_pvp_shop", "shop_refresh_pvp_shop", "shop_pvp_shop_buy", true};
inline constexpr SlotShopKind kMysteriousShop{"shop_open_stochastic_shop", "shop_refresh_stochastic_shop",
                                              "shop_stochastic_shop_buy", false};

// Slot ids in ascending text order ("10" before "2").
std::vector<std::string> slotIds(const json& record);
bool validSlotRecord(const json& record);

// What a buy press does: send, show a tip, or nothing (a price type the shop does not take).
struct SlotBuyCheck {
  bool send = false;
  std::optional<std::string> tip;
};
// Honour: type 8 against honor_point with the discounted price (shop_price.h's discountedPrice,
// rounded down: the price shown is the price checked and charged); mysterious: type 4 against
// money, type 5 against coin, the listed amount.
SlotBuyCheck checkSlotBuy(const SlotShopKind& kind, const json& slot, const json& userStatus);

// The refresh: nothing when diamonds cover the cost, else the tip.
std::optional<std::string> refreshRefusal(const json& record, const json& userStatus);

// The panel or screen side the control talks to.
class SlotShopView {
 public:
  virtual ~SlotShopView() = default;
  virtual void rebuild() = 0;            // grid and balances
  virtual void restartCountdown() = 0;   // from the record's expire
  virtual void balancesChanged() = 0;    // honour label, or "update_money" to the scene
};

class SlotShopControl : public controlBase {
 public:
  explicit SlotShopControl(const SlotShopKind& kind) : m_kind(kind) {}
  RC_CLASS_NAME(slotShopControl);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  json& record();
  const SlotShopKind& m_kind;

 private:
  SlotShopView* shopView();
  void request(const std::string& action, const char* key, json params, bool purchase, bool refresh);
  InFlight m_inFlight;
  json m_noRecord;
};

// The cells and countdown both views share.
void buildSlotGrid(AppContext& ctx, const SlotShopKind& kind, host::LayoutNode& layout, PagedGrid& grid,
                   std::weak_ptr<controlBase> control);
// Replaces the countdown in the holder; nothing is started for expire <= 0.
std::shared_ptr<host::CountdownLabel> startSlotCountdown(AppContext& ctx, engine::Node* holder, double expire,
                                                         std::weak_ptr<controlBase> control, bool bitmapFont);

}  // namespace game::shop
