// The honour shop, the shop scene and the mysterious shop over the real framework: slot order,
// the price checks (honour at the discounted price shown), the refresh, one request in flight,
// the countdown (an expired stock re-opens nothing), and the scene's tabs and balances.
#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/shop/slot_shop.h"
#include "game/ui/game_shop_pvp/game_shop_pvp.h"
#include "game/ui/game_shop_scene/game_shop_scene.h"
#include "game/ui/game_shop_scene/shop_mysterious/shop_mysterious.h"
#include "game/shared/table_view_helper.h"
#include "host/ui/countdown_label.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using PvpView = game::ui::game_shop_pvp::View;
using MysteriousView = game::ui::game_shop_scene_shop_mysterious::View;

// The price is a triple whose first number selects the currency and whose last is the amount. In
// these tests 8 is paid from honor_point, 4 from money and 5 from coin.
json slot(int type, int amount, int discont = 100, json bought = 0) {
  return {{"reward", {{3, 5, 1}}}, {"need_material", {{type, 0, amount}}}, {"bought", bought}, {"discont", discont}};
}

// Slots are keyed "1" upwards and all list 150, but only the first is discounted, to 120. Up to
// nine slots, text order and number order agree, so cell index i shows slot i + 1.
json stock(int slots, double expire, int type = 8) {
  json shops = json::object();
  for (int i = 1; i <= slots; ++i) shops[std::to_string(i)] = slot(type, 150, i == 1 ? 80 : 100);
  return {{"shops", shops}, {"expire", expire}, {"refresh_cost_money", 20}};
}

class SlotShopsTest : public ShopFixture {
 protected:
  // The balances sit on the edge of the prices: 120 honour pays for slot 1 but not for a slot at
  // 150, 20 coin pays for exactly one refresh, and 499 money matches the dearer slot in the scene
  // test.
  SlotShopsTest() {
    // The refresh question opens under this name, so the screen has to be registered before a test
    // presses refresh.
    addScreen("global_pop", popSpec());
    store().setUserStatusDataByJsonData({{"honor_point", 120}, {"coin", 20}, {"money", 499}});
  }
  // Opens the shop as the root screen and answers its opening request with the given record,
  // leaving nothing pending for the test to trip over.
  void openPvp(const json& record) {
    open("game_shop_pvp");
    frames(1);
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), "shop.open_pvp_shop");
    requests->answer(json{{"status", "0"}, {"data", record}}.dump());
    frames(3);
  }
  // Valid only while the honour shop is the root screen; with another screen there the cast gives
  // null.
  PvpView* pvp() { return dynamic_cast<PvpView*>(root()->m_view.get()); }
  // Takes the grid as an argument because the honour shop and the mysterious shop each own one.
  // The cell is found by its buy button's tag, index plus one, and null means that it is not on
  // the page shown.
  host::LayoutNode* cellOf(game::shop::PagedGrid& grid, int index) {
    auto gallery = grid.gallery();
    auto view = gallery ? gallery->getView() : nullptr;
    if (!view) return nullptr;
    for (auto& child : view->getContainer()->getChildren()) {
      auto* layout = dynamic_cast<host::LayoutNode*>(child->getChildByTag(10).get());
      auto b = layout ? layout->getControlButton("btn_buy") : nullptr;
      if (b && b->getTag() == index + 1) return layout;
    }
    return nullptr;
  }
};

TEST_F(SlotShopsTest, SlotIdsSortAsText) {
  json shops = json::object();
  // It takes at least ten slots for text order to differ from number order: "10" sorts right after
  // "1".
  for (int i = 1; i <= 12; ++i) shops[std::to_string(i)] = slot(8, 1);
  EXPECT_EQ(game::shop::slotIds({{"shops", shops}}),
            (std::vector<std::string>{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
  // Shops given as a list instead of an object yield no ids, and such a record is not accepted as
  // valid either.
  EXPECT_TRUE(game::shop::slotIds({{"shops", json::array()}}).empty());
  EXPECT_FALSE(game::shop::validSlotRecord({{"shops", json::array()}}));
}

TEST_F(SlotShopsTest, PriceChecksByShop) {
  const json status = {{"honor_point", 120}, {"money", 500}, {"coin", 39}};
  struct Case {
    const char* what;
    const game::shop::SlotShopKind& kind;
    json slot;
    bool send;
    std::optional<std::string> tip;
  };
  // The honour shop compares the balance with the discounted price rounded down, so 142 at 85 %
  // still passes with 120 owned. A slot priced in a currency the shop does not take is refused
  // without a tip, which is why send and tip are checked separately.
  const Case cases[] = {
      {"honour at the discounted price (150 at 80)", game::shop::kHonourShop, slot(8, 150, 80), true, std::nullopt},
      {"honour below it (160 at 80 is 128)", game::shop::kHonourShop, slot(8, 160, 80), false, "荣耀不足!"},
      {"a fraction rounds down (141 at 85 is 119.85: 119)", game::shop::kHonourShop, slot(8, 141, 85), true,
       std::nullopt},
      {"and one above it (142 at 85 is 120.7: 120)", game::shop::kHonourShop, slot(8, 142, 85), true, std::nullopt},
      {"but not below the balance (143 at 85 is 121)", game::shop::kHonourShop, slot(8, 143, 85), false,
       "荣耀不足!"},
      {"honour does nothing for money", game::shop::kHonourShop, slot(4, 1), false, std::nullopt},
      {"money at the price", game::shop::kMysteriousShop, slot(4, 500), true, std::nullopt},
      {"money one short", game::shop::kMysteriousShop, slot(4, 501), false, "您的Quorath币不足！"},
      {"diamonds short", game::shop::kMysteriousShop, slot(5, 40), false, "您的钻石不足！"},
      {"the mysterious shop takes no honour", game::shop::kMysteriousShop, slot(8, 1), false, std::nullopt},
  };
  for (const Case& c : cases) {
    auto check = game::shop::checkSlotBuy(c.kind, c.slot, status);
    EXPECT_EQ(check.send, c.send) << c.what;
    EXPECT_EQ(check.tip, c.tip) << c.what;
  }
}

TEST_F(SlotShopsTest, HonourShopCellsBuyOnceAndKeepTheCountdown) {
  openPvp(stock(9, 300));
  ASSERT_TRUE(pvp());
  EXPECT_EQ(label(pvp()->m_layout.get(), "label_pvpPoint"), "120");
  ASSERT_TRUE(pvp()->m_countdown);
  host::LayoutNode* first = cellOf(pvp()->m_grid, 0);
  ASSERT_TRUE(first);
  // 150 at 80 % is 120, exactly the honour owned, so the purchase below goes through.
  EXPECT_EQ(label(first, "label_need_count"), "120");
  EXPECT_EQ(label(first, "label_discount"), "8折");
  EXPECT_EQ(label(first, "label_sell_count"), "X1");
  press(first, "btn_buy");
  press(first, "btn_buy");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u) << "two taps send one purchase";
  EXPECT_EQ(requests->pending[0].params, (json{{"pos_id", "1"}}));
  auto countdown = pvp()->m_countdown;
  // The new expiry differs widely from the 300 the shop opened with, as a reply to a purchase may
  // carry one; the running countdown must be left alone all the same.
  json after = stock(9, 9999);
  after["shops"]["1"]["bought"] = 1;
  after["reward"] = {{"item", {"5"}}};
  requests->answer(json{{"status", "0"}, {"data", after}}.dump());
  frames(3);
  EXPECT_TRUE(shown(cellOf(pvp()->m_grid, 0), "node_sold_out"));
  EXPECT_EQ(pvp()->m_countdown, countdown) << "a purchase does not restart the countdown";

  // Not enough honour for the second slot's 150: a tip, nothing sent.
  press(cellOf(pvp()->m_grid, 1), "btn_buy");
  frames(2);
  EXPECT_TRUE(tipShown("荣耀不足!"));
  EXPECT_TRUE(requests->pending.empty());
}

TEST_F(SlotShopsTest, RefreshAsksFirstAndRestartsTheCountdown) {
  openPvp(stock(3, 300));
  press(pvp()->m_layout.get(), "btn_refresh");
  frames(3);
  ASSERT_EQ(instances("global_pop").size(), 1u);
  // The amount in the question is the record's refresh_cost_money.
  EXPECT_EQ(instances("global_pop").front()->m_model->m_params->get("text"), "您确定花费20钻石刷新一次么？");
  // Confirms the question through the callback handed to the pop; the refresh request is expected
  // only after this.
  instances("global_pop").front()->m_model->m_params->call("onOkCall");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(method(requests->pending[0]), "shop.refresh_pvp_shop");
  requests->answer(json{{"status", "0"}, {"data", stock(4, 77)}}.dump());
  frames(3);
  ASSERT_TRUE(pvp()->m_countdown);
  // The tolerance of one second allows for the time that passes in the frames after the reply.
  EXPECT_NEAR(pvp()->m_countdown->getTime(), 77, 1);

  // One coin short of the cost of 20, so the tip replaces the question and no pop opens.
  store().setUserStatusDataByJsonData({{"honor_point", 120}, {"coin", 19}});
  // The first question has to be closed here, or the check for no open pop at the end would find
  // it.
  root()->closeView("global_pop");
  press(pvp()->m_layout.get(), "btn_refresh");
  frames(3);
  EXPECT_TRUE(tipShown("钻石不足，请充值！"));
  EXPECT_TRUE(instances("global_pop").empty());
}

TEST_F(SlotShopsTest, TheCountdownReopensOnceAndAnExpiredStockNever) {
  openPvp(stock(2, 1));
  // Long enough for the one-second countdown to run out.
  frames(90);
  ASSERT_EQ(requests->pending.size(), 1u) << "the countdown's end opens the shop again";
  EXPECT_EQ(method(requests->pending[0]), "shop.open_pvp_shop");
  // A reply that is already expired must not start another countdown, since its end would ask the
  // server again and the shop would loop.
  requests->answer(json{{"status", "0"}, {"data", stock(2, 0)}}.dump());
  frames(3);
  EXPECT_FALSE(pvp()->m_countdown) << "no countdown runs from 0";
  frames(240);
  EXPECT_TRUE(requests->pending.empty()) << "an expired stock makes no request";
}

TEST_F(SlotShopsTest, SceneTabsAndTheMysteriousShop) {
  open("game_shop_scene");
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(method(requests->pending[0]), "shop.shop_open");
  requests->answer(R"({"status": "0", "data": {"items": {}}})");
  frames(2);
  EXPECT_EQ(instances("game_shop_scene.shop_general").size(), 1u);

  // Message 102 switches the tab: the general panel closes and the mysterious one opens with a
  // request of its own.
  root()->updateMsg(102, json::object());
  frames(2);
  EXPECT_TRUE(instances("game_shop_scene.shop_general").empty());
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(method(requests->pending[0]), "shop.open_stochastic_shop");
  json record = stock(2, 300, 4);
  // Raises the second slot to exactly the money owned, so the purchase further down tests that an
  // equal balance is enough.
  record["shops"]["2"]["need_material"] = {{4, 0, 499}};
  requests->answer(json{{"status", "0"}, {"data", record}}.dump());
  frames(3);
  auto* panel = dynamic_cast<MysteriousView*>(instances("game_shop_scene.shop_mysterious").front()->m_view.get());
  ASSERT_TRUE(panel);
  // Slot 1 carries a discount of 80, yet this shop shows the full 150 and no discount mark, unlike
  // the honour shop.
  EXPECT_EQ(label(cellOf(panel->m_grid, 0), "label_need_count"), "150") << "the listed amount";
  EXPECT_FALSE(shown(cellOf(panel->m_grid, 0), "node_discount"));
  press(cellOf(panel->m_grid, 1), "btn_buy");
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u) << "499 covers 499";
  // The balance changes before the reply arrives, so the scene's label can show 0 only if it is
  // refreshed once the purchase is answered.
  store().setUserStatusDataByJsonData({{"coin", 20}, {"money", 0}});
  json bought = record;
  bought["reward"] = json::object();
  requests->answer(json{{"status", "0"}, {"data", bought}}.dump());
  frames(4);
  auto* scene = dynamic_cast<game::ui::game_shop_scene::View*>(root()->m_view.get());
  ASSERT_TRUE(scene);
  EXPECT_EQ(label(scene->m_layout.get(), "label_quorathbi"), "0") << "the panel told the scene";

  // A tap on a cell outside its buy button shows the goods.
  instances("game_shop_scene.shop_mysterious").front()->updateMsg("cellOnclick", {{"shop_reward", {4, 0, 500}}});
  frames(3);
  EXPECT_EQ(instances("pops.shop_mysterious_pop").size(), 1u);
}

}  // namespace
}  // namespace game_test
