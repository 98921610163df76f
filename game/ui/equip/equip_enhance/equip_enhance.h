// The enhance tab (201) of the older equipment scenes: tab node `equip_enhance`, index 2. It
// shows the piece's level now and after one level with the price of one level, price(L), and
// two buttons: 1042 one level (`to_max` "0") and 1041 as far as the server raises it ("1"),
// sent through the scene's model.
//
// Both buttons test and buy price(L), the price shown (the live pop's rule): the piece at the
// player's level gives the tip, money short of price(L) the money quick buy reporting to
// "equip_new.equip_enhance". A level without a price row shows no price and its buttons do
// nothing.
//
// The earlier folder's variant (`folderVariant`): short money gives the tip "Quorath币不足，请充值!!!"
// instead of the quick buy, both buttons' level tip is "已达到最高级，不能再升级了!!!", and there
// is no tutorial step. Its labels read "Lv. " with the piece's level and with the player's, and
// the cost "0"; after a level-up ("equipLevelUp") it fills the gain rows `equip_attr_node_1..6`
// (earlierEnhanceRows) with the folder's names and "+" (L - 1) x growth rounded up, and the
// cost shows price(L).
//
// Tutorial: from step 808 of team 1 each update asks for step 809 on `equip_enhance_btn`, then
// records 810.
#pragma once
#include <string>

#include "game/ui/equip/equip.h"

namespace game::ui::equip::equip_enhance {

inline constexpr int kTagToMax = 1041;
inline constexpr int kTagOneLevel = 1042;
inline constexpr const char* kQuickBuyTarget = "equip_new.equip_enhance";
inline constexpr int kGuideFrom = 808;

class Node : public equip_base_node {
 public:
  using equip_base_node::equip_base_node;
  std::string m_equid;

 protected:
  void onCreate(const engine::NodePtr& parent) override;
  void onUpdateContent(const json& data, std::string_view kind) override;
  bool btnPressed(int tag) override;

 private:
  void display();
  void variantLabels(bool afterLevelUp);
};

}  // namespace game::ui::equip::equip_enhance
