// The quick-buy pops over the real framework: what the item and money pops offer, which
// request each button sends, one request in flight, and the answer to the opener.
#include <gtest/gtest.h>

#include "game/shared/game_util.h"
#include "game/ui/quick_to_buy/quick_buy_activity/quick_buy_activity.h"
#include "game/ui/quick_to_buy/quick_buy_item/quick_buy_item.h"
#include "game/ui/quick_to_buy/quick_buy_money/quick_buy_money.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using ItemView = game::ui::quick_to_buy_quick_buy_item::View;
using MoneyView = game::ui::quick_to_buy_quick_buy_money::View;
using ActivityView = game::ui::quick_to_buy_quick_buy_activity::View;
// Opens the item, money and activity pops with hand-written shop rows and checks what they show
// against the request that a button leaves pending. Opening parameters carry the opener's name and
// the purchases already made, and together with the shop row they settle price, stock and whether
// buying is enabled. A successful reply updates the purchase counts, closes the pop and answers
// the opener; a failure only makes the button usable again. Requests stay pending until a test
// answers, fails or clears them.
constexpr const char* kItemPop = "quick_to_buy.quick_buy_item";
constexpr const char* kMoneyPop = "quick_to_buy.quick_buy_money";

class QuickBuyPopsTest : public ShopFixture {
 protected:
  QuickBuyPopsTest() {
    writeConfig("item", {{"30", {{"name", "护盾发生器"}, {"icon", "shield"}, {"quality", 4}, {"is_use", 0}}},
                         {"31", {{"name", "体力药剂"}, {"icon", "potion"}, {"quality", 2}, {"is_use", 1}}}});
    // Row "1001" sells the usable item "31" and row "1002" the unusable "30". Row "1005" sells
    // money, in packs of 500.
    shopRows({{"1001", goods(31, 1, {10, 20, 30}, 10)}, {"1002", goods(30, 1, {50}, 0, 80)},
              {"1005", goods(0, 500, {10, 20, 40}, 3, 100, 4)}});
  }
  // `prices` holds the cost of the first, second and later purchases. A `cap` of 0 means no limit,
  // `off` is the percentage of the price that is paid, so 100 is full price, and `type` is 3 for
  // an item or 4 for money.
  static json goods(int item, int count, json prices, int cap, int off = 100, int type = 3) {
    return {{"shop_reward", {{type, item, count}}}, {"need_value", std::move(prices)}, {"sell_max", cap},
            {"sell_off", off}, {"need_sort", 1}, {"name", "Quorath币"}};
  }
  void shopRows(json rows) { writeConfig("shop", std::move(rows)); }
  // `bought` is the number of purchases already made from the row; it sets both the remaining
  // stock and the place in the price list.
  void openItem(const std::string& item, const std::string& shopId, double bought, const std::string& opener = "scene_a") {
    open(kItemPop, game::makeParams({{"openType", opener}, {"item_id", item}, {"shop_id", shopId},
                                     {"bought", bought}, {"title", "体力"}}));
    frames(2);
  }
  // `missing` is the amount of money the player lacks, not the number of packs; the pop works out
  // the packs from it.
  void openMoney(double missing, double bought, const std::string& opener = "scene_a") {
    open(kMoneyPop, game::makeParams({{"openType", opener}, {"money_bought", bought}, {"need_money", missing}}));
    frames(2);
  }
  host::LayoutNode* item() { return layoutOf<ItemView>(kItemPop); }
  host::LayoutNode* money() { return layoutOf<MoneyView>(kMoneyPop); }
};

TEST_F(QuickBuyPopsTest, ItemPopModesAndTheirRequests) {
  struct Case {
    const char* what;
    std::string itemId, shopId;
    json owned;  // stacks
    bool useShown, useActive;
    std::string buyText;
    const char* button;
    std::string method;
    json params;
  };
  const Case cases[] = {
      {"cannot be used: a plain purchase", "30", "1002", json::array(), false, false, "购   买", "btn_buy_and_use",
       "shop.shop_buy", {{"shop_id", "1002"}, {"count", 1}}},
      {"usable, none owned: buy and use", "31", "1001", json::array(), true, false, "购买并使用", "btn_buy_and_use",
       "shop.shop_buy", {{"shop_id", "1001"}, {"count", 1}, {"use", 1}}},
      {"usable, two owned: the use", "31", "1001", json::array({2}), true, true, "购买并使用", "btn_use", "item.use",
       {{"item_id", "31"}, {"num", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // For nothing owned the store gets an empty object, so the item has no entry at all rather
    // than an empty list of stacks.
    store().setItemsDataByJsonData(c.owned.empty() ? json::object() : json{{c.itemId, c.owned}});
    openItem(c.itemId, c.shopId, 0);
    host::LayoutNode* pop = item();
    ASSERT_TRUE(pop);
    EXPECT_EQ(shown(pop, "use_node"), c.useShown);
    // A usable item that is not owned still shows its use button, but greyed.
    if (c.useShown) EXPECT_EQ(pop->getMember("use_node")->isGrey(), !c.useActive);
    EXPECT_EQ(label(pop, "btn_buy_text"), c.buyText);
    const float width = pop->getMember("buy_node")->getParent()->getContentSize().width;
    // Beside the use button the purchase sits at three quarters of the width; alone, it is
    // centred.
    EXPECT_FLOAT_EQ(pop->getMember("buy_node")->getPositionX(), c.useShown ? width * 3 / 4 : width / 2);
    EXPECT_EQ(label(pop, "title_name"), "指挥官！您的体力不足...");
    press(pop, c.button);
    frames(2);
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), c.method);
    EXPECT_EQ(requests->pending[0].params, c.params);
    // The request is left unanswered, so it has to be removed before the next case expects exactly
    // one.
    requests->pending.clear();
    root()->closeView(kItemPop);
  }
}

TEST_F(QuickBuyPopsTest, ItemPopStockAndPrice) {
  struct Case {
    const char* what;
    json rows;
    double bought;
    bool stockShown;
    std::string remaining, price;
    bool canBuy;
  };
  // With 4 of 10 bought, 6 remain and the fifth purchase costs the last listed price, 30. An
  // unlimited row stays at its first price whatever was bought: 80% of 50 is 40, whereas the last
  // entry would give 48. In the final case row "1001" sells item "30" instead of "31", so neither
  // stock nor price is shown and buying is disabled.
  const Case cases[] = {
      {"past the price list: its last entry", {{"1001", goods(31, 1, {10, 20, 30}, 10)}}, 4, true, "6", "30", true},
      {"limit reached", {{"1001", goods(31, 1, {10, 20, 30}, 5)}}, 5, true, "0", "", false},
      {"unlimited at a discount", {{"1001", goods(31, 1, {50, 60}, 0, 80)}}, 3, false, "", "40", true},
      {"no row sells the item", {{"1001", goods(30, 1, {10}, 0)}}, 0, false, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shopRows(c.rows);
    openItem("31", "1001", c.bought);
    host::LayoutNode* pop = item();
    ASSERT_TRUE(pop);
    EXPECT_EQ(parentShown(pop, "item_can_buy_count"), c.stockShown);
    if (c.stockShown) EXPECT_EQ(label(pop, "item_can_buy_count"), c.remaining);
    EXPECT_EQ(parentShown(pop, "item_cost_coin_count"), c.canBuy);
    if (c.canBuy) EXPECT_EQ(label(pop, "item_cost_coin_count"), c.price);
    EXPECT_EQ(active(pop, "btn_buy_and_use"), c.canBuy);
    root()->closeView(kItemPop);
  }
}

TEST_F(QuickBuyPopsTest, MoneyPopPacksCostAndStock) {
  struct Case {
    const char* what;
    json row;
    double missing, bought;
    std::string cost;
    bool stockShown;
    std::string remaining;
    engine::Color3B colour;
    bool canBuy;
    double packs;
  };
  // Packs are rounded up: 1200 / 500 gives 3, and 1001 / 500 also gives 3. From no purchases they
  // cost 10 + 20 + 40 = 70; after one, 20 + 40 + 40 = 100, the last price repeating. The unlimited
  // row costs 3 x 15 = 45. A pack of zero money can never cover a shortfall, so nothing is
  // offered. The remaining count is green while stock is left and red at 0.
  const Case cases[] = {
      {"3 packs, 0 bought", goods(0, 500, {10, 20, 40}, 3, 100, 4), 1200, 0, "70", true, "3", {0, 255, 0}, true, 3},
      {"3 packs, 1 bought", goods(0, 500, {10, 20, 40}, 3, 100, 4), 1200, 1, "100", true, "2", {0, 255, 0}, true, 3},
      {"sold out", goods(0, 500, {10, 20, 40}, 3, 100, 4), 1000, 3, "", true, "0", {255, 0, 0}, false, 2},
      {"unlimited", goods(0, 500, {15}, 0, 100, 4), 1001, 5, "45", false, "", {}, true, 3},
      {"a pack of nothing", goods(0, 0, {15}, 0, 100, 4), 1000, 0, "", false, "", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shopRows({{"1005", c.row}});
    openMoney(c.missing, c.bought);
    host::LayoutNode* pop = money();
    ASSERT_TRUE(pop);
    EXPECT_EQ(label(pop, "need_money"), engine::loose::numberText(c.missing));
    EXPECT_EQ(parentShown(pop, "need_cost_coin"), c.canBuy);
    if (c.canBuy) EXPECT_EQ(label(pop, "need_cost_coin"), c.cost);
    EXPECT_EQ(parentShown(pop, "can_buy_count"), c.stockShown);
    if (c.stockShown) {
      EXPECT_EQ(label(pop, "can_buy_count"), c.remaining);
      // Colour is compared only when the stock is shown, so the empty colours in the table are not
      // used.
      EXPECT_EQ(pop->getLabelTTF("can_buy_count")->getColor(), c.colour);
    }
    // Despite its name, "item_btn_cancel" is the button that buys.
    EXPECT_EQ(active(pop, "item_btn_cancel"), c.canBuy);
    press(pop, "item_btn_cancel");
    frames(2);
    // The button is pressed in the disabled cases too, to prove that no request goes out.
    ASSERT_EQ(requests->pending.size(), c.canBuy ? 1u : 0u);
    if (c.canBuy) EXPECT_EQ(requests->pending[0].params, (json{{"shop_id", "1005"}, {"count", c.packs}}));
    requests->pending.clear();
    root()->closeView(kMoneyPop);
  }
}

TEST_F(QuickBuyPopsTest, OneRequestInFlightAndAFailureOnlyReleasesIt) {
  openMoney(1200, 0);
  // No frame runs between the two presses, so the guard must take effect as soon as the first one
  // is handled.
  press(money(), "item_btn_cancel");
  press(money(), "item_btn_cancel");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u) << "two taps before the reply send one request";
  requests->fail(game::kNetServerFailure);
  frames(2);
  EXPECT_EQ(instances(kMoneyPop).size(), 1u) << "a failure leaves the pop open";
  press(money(), "item_btn_cancel");
  frames(2);
  // The failed request has already left the list, so the one counted here is the new purchase.
  EXPECT_EQ(requests->pending.size(), 1u) << "after the failure the buy is sent again";
}

TEST_F(QuickBuyPopsTest, SuccessAnswersAnOpenerPopAndCloses) {
  // Registered as a pop, which is what allows the quick buy to find it by name and answer it.
  addScreen("opener/pop", popSpec());
  open("opener.pop");
  frames(2);
  openMoney(1200, 0, "opener.pop");
  press(money(), "item_btn_cancel");
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u);
  // `shop_record` carries the new purchase count for the row, and the test expects it in the
  // shared buy counts afterwards.
  requests->answer(R"({"status": "0", "data": {"shop_record": {"1005": 3}, "goods": {"money": 30000}}})");
  frames(4);
  EXPECT_TRUE(instances(kMoneyPop).empty());
  EXPECT_EQ(got("opener.pop got quick_buy_callback"), std::vector<std::string>{"opener.pop got quick_buy_callback \"\""});
  EXPECT_EQ(ctx->game_mark_data->getBuyCountInfo()["1005"], 3);

  // A full-screen opener is not reachable by its name: it gets nothing.
  journal.clear();
  // The journal is emptied first; otherwise the callback recorded for "opener.pop" would make the
  // final check fail.
  openItem("31", "1001", 0, "scene_a");
  press(item(), "btn_buy_and_use");
  frames(2);
  requests->answer(R"({"status": "0", "data": {"shop_record": {"1001": 1}, "goods": {"item": ["31"]}}})");
  frames(4);
  EXPECT_TRUE(instances(kItemPop).empty());
  EXPECT_TRUE(got("quick_buy_callback").empty());
}

TEST_F(QuickBuyPopsTest, MoneyPopRoutesCloseItFirst) {
  // Registered without the pop specification, so these two take the place of the root screen.
  for (const char* name : {"chapter", "game_main_scene"}) addScreen(name, {});
  openMoney(1200, 0);
  press(money(), "btn_challenge_1");
  frames(3);
  EXPECT_TRUE(instances(kMoneyPop).empty());
  EXPECT_EQ(root()->m_model->getName(), "chapter");
  // The first route has replaced the root and closed the pop, so the pop is opened again over
  // "chapter" to try the second button.
  openMoney(1200, 0);
  press(money(), "btn_challenge_2");
  frames(3);
  EXPECT_EQ(root()->m_model->getName(), "game_main_scene");
  EXPECT_EQ(root()->m_model->m_params->data, (json{{"id", 6}, {"par", {{"key", "1002"}}}}));
}

TEST_F(QuickBuyPopsTest, ActivityPopPricesTheNextAttempt) {
  // The length of the `buy` list is also the number of attempts on sale, here two.
  writeConfig("active_chapter", {{"7", {{"buy", {20, 40}}}}});
  struct Case {
    double bought;
    std::string price;
    bool tip;
  };
  // After one purchase the second entry, 40, is the price. After two the list is used up: the
  // label shows the first entry, 20, and confirming gives the tip.
  for (const Case& c : {Case{1, "40", false}, Case{2, "20", true}}) {
    open("quick_to_buy.quick_buy_activity",
         game::makeParams({{"active_chapterID", "7"}, {"activity_bought", c.bought}, {"openType", "x"}}));
    frames(2);
    host::LayoutNode* pop = layoutOf<ActivityView>("quick_to_buy.quick_buy_activity");
    EXPECT_EQ(label(pop, "activity_cost_coin"), c.price);
    press(pop, "btn_confirm");
    frames(2);
    EXPECT_EQ(tipShown("没有购买次数了"), c.tip) << c.bought;
    // Confirming sends no request from this pop in either case.
    EXPECT_TRUE(requests->pending.empty());
    root()->closeView("quick_to_buy.quick_buy_activity");
  }
}

}  // namespace
}  // namespace game_test
