// The item use-or-sell pop: its layouts by what the item allows, the stepper bounded by the
// amount owned, and the use and the confirmed sale handed to the root screen.
#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/ui/pops/item_use_sell_pop/item_use_sell_pop.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using PopView = game::ui::pops_item_use_sell_pop::View;
// Opens the pop for three items that differ in whether they can be used and sold, then steps the
// amount and sells. The pop sends no sale request itself in this flow: after the confirmation it
// closes and passes the item and count to the screen below, whose journal the test reads.
constexpr const char* kPop = "pops/item_use_sell_pop";

class ItemUseSellPopTest : public ShopFixture {
 protected:
  ItemUseSellPopTest() {
    addScreen("global_pop", popSpec());
    // "31" can be used and sold, "33" only sold, and "30" neither.
    writeConfig("item", {{"31", {{"name", "体力药剂"}, {"is_use", 1}, {"is_sell", 10}, {"short_story", "恢复体力"}}},
                         {"33", {{"name", "扫荡券"}, {"is_use", 0}, {"is_sell", 5}}},
                         {"30", {{"name", "护盾"}, {"is_use", 0}, {"is_sell", 0}}}});
    store().setItemsDataByJsonData({{"31", {3}}, {"33", {2, 3}}, {"30", {1}}});
  }
  // Looks the layout up afresh on each call.
  host::LayoutNode* pop() { return layoutOf<PopView>(kPop); }
  void openFor(const std::string& id) {
    open(kPop, game::makeParams({{"item_id", id}}));
    frames(2);
  }
};

TEST_F(ItemUseSellPopTest, LayoutsByWhatTheItemAllows) {
  openFor("30");
  ASSERT_TRUE(pop());
  EXPECT_EQ(pop()->getPath().find("ui_item_no_button_pop") != std::string::npos, true);
  root()->closeView(kPop);

  openFor("33");
  EXPECT_FALSE(parentShown(pop(), "item_use_btn"));
  EXPECT_TRUE(shown(pop(), "item_sell_node"));
  // With the use button hidden, the sale node moves to the middle of its background.
  EXPECT_FLOAT_EQ(pop()->getMember("item_sell_node")->getPositionX(), pop()->getMember("two_btn_bg")->getContentSize().width / 2);
}

TEST_F(ItemUseSellPopTest, StepperUseAndSale) {
  openFor("31");
  // Ten more than one is cut to the three owned, and the charge is 3 x 10 = 30. Taking ten away
  // then stops at one.
  press(pop(), "btn_plus_10");
  frames(3);
  EXPECT_EQ(label(pop(), "item_count_label"), "3");
  EXPECT_EQ(label(pop(), "item_charge_label"), "30");
  press(pop(), "btn_minus_10");
  frames(3);
  EXPECT_EQ(label(pop(), "item_count_label"), "1");
  // One step up from one gives the two named in the confirmation.
  press(pop(), "btn_plus_1");
  frames(3);
  press(pop(), "item_sell_btn");
  frames(3);
  ASSERT_EQ(instances("global_pop").size(), 1u);
  EXPECT_EQ(instances("global_pop").front()->m_model->m_params->get("text"), "确定出售2个体力药剂");
  instances("global_pop").front()->m_model->m_params->call("onOkCall");
  frames(4);
  // The count travels as a floating-point number, which is why the journal prints 2.0.
  EXPECT_EQ(got("scene_a got item_sell"), std::vector<std::string>{R"(scene_a got item_sell {"count":2.0,"itemID":"31"})"});
  EXPECT_TRUE(instances(kPop).empty());
}

}  // namespace
}  // namespace game_test
