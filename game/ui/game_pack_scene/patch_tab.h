// The bag's fragment tabs, one design built twice: "game_pack_scene.pack_card_patch" (card
// fragments, exchange change_sort "1") and "game_pack_scene.pack_equip_patch" (equipment
// fragments, "2"). On opening the model asks `item_view` for the exchange log while the view
// builds the synthesis grid from what is known (every done count 0 until the log comes; the
// grid is rebuilt once more when it comes).
//
// Synthesis press (a ready cell's button): none possible gives "您的碎片不足，请凑足碎片再来吧!";
// exactly one asks "碎片合成所需Quorath币：<money>" (global_pop), or, with the money short,
// the card tab sends the player to the money quick buy (buy_type 6, the synthesis pending
// until "quick_buy_callback") and the equipment tab shows "碎片合成需要 <money> Quorath币!";
// two or more open the synthesis count pop. OK checks the money again on the card tab, then
// sends `item_exchange` {change_id, num}. The card tab examines the first card of the reply:
// a legendary card plays the reveal on "chuanqi_card_layer" (tags 90 to 93), any other result
// shows "碎片合成成功！". Sale mode sells like the items tab ("此碎片无法出售，请重新选择!" for a
// fragment without a price). Every request goes out once until its reply.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/bag_rules.h"
#include "game/shop/bag_tab_view.h"
#include "game/shop/paged_grid.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_pack_scene_patch_tab {

// Tags of the legendary reveal's children.
inline constexpr int kCelebrationTag = 90;
inline constexpr int kHeroTag = 91;
inline constexpr int kNamePlateTag = 92;
inline constexpr int kLegendIconTag = 93;

class Model : public dataBase {
 public:
  explicit Model(bool cards) : m_cards(cards) {}
  RC_CLASS_NAME(pack_patch_model);
  void onCreate() override { getData(); }
  std::vector<shop::ItemEntry> getCardPatchTable();

  bool m_cards;
  nlohmann::json exchange_table = nlohmann::json::object();
};

class View : public shop::BagTabView {
 public:
  RC_CLASS_NAME(pack_patch_view);
  void onCreate() override;
  void refreshTableView() override;
  engine::Node* getChuanqiCardLayer() const;

  std::vector<shop::ItemEntry> m_entries;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pack_patch_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  struct Pending {
    std::string item, change;
    double count = 0, money = 0;
  };
  std::optional<Pending> m_pending;

 private:
  bool cards() const;
  std::string selfName() const;
  void sendRequestForExchangeLog();
  void synthesisPress(const std::string& item);
  void cardPatchSyntheticRequest(const Pending& p);
  void exchangeDone(const nlohmann::json& reply);
  void toQuickBuy(const Pending& p);
  void sendRequestOfCardPatchSale(const std::string& item, double count);
  void legendaryReveal(const nlohmann::json& card, const nlohmann::json& row);
  shop::InFlight m_inFlight;
};

ScreenFactory patchTabFactory(bool cards);

}  // namespace game::ui::game_pack_scene_patch_tab

namespace game::ui::game_pack_scene_pack_card_patch {
ScreenFactory screenFactory();
}
namespace game::ui::game_pack_scene_pack_equip_patch {
ScreenFactory screenFactory();
}
