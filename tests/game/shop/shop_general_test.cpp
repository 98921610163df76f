// The general shop panel and its buy-count pop over the real framework: the grid's order and
// page, the cells' prices, the purchase checks before any request, one purchase in flight,
// the reply replacing the goods, and the pop's stepper and totals.
#include <gtest/gtest.h>

#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"

#include "game/game_data.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_shop_scene/shop_general/shop_general.h"
#include "game/ui/pops/shop_general_pop/shop_general_pop.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using PanelView = game::ui::game_shop_scene_shop_general::View;
using PanelModel = game::ui::game_shop_scene_shop_general::Model;
using PopView = game::ui::pops_shop_general_pop::View;
constexpr const char* kPanel = "game_shop_scene.shop_general";
constexpr const char* kPop = "pops.shop_general_pop";

// Builds one goods row as the server would send it. In these tests sort 1 is paid from coin and 2
// from money, a cap of 0 means no purchase limit, and off is the percentage still to pay, so 100
// is full price.
json record(json prices, int cap, int bought, int off = 100, int sort = 1, json tuple = {3, 5, 2}) {
  return {{"bought", bought}, {"need_value", std::move(prices)}, {"need_sort", sort}, {"sell_max", cap},
          {"sell_off", off}, {"shop_reward", {std::move(tuple)}}};
}

class ShopGeneralTest : public ShopFixture {
 protected:
  // The balances are picked against the goods: 45 money falls short of the 50 asked for 999 but
  // covers 1003, whose 50 at 80 % comes to 40.
  ShopGeneralTest() {
    store().setUserStatusDataByJsonData({{"coin", 100}, {"money", 45}});
    // Each row stands for one pricing state: 999 is unlimited with four bought, 1001 has two of
    // three left, 1002 is sold out, 1003 and 1004 are discounted, and 1008 has a cap longer than
    // its price list. Changing a number here moves the expected labels, tips and totals in the
    // tests below.
    goods = {{"999", record({50, 60}, 0, 4, 100, 2)},  {"1001", record({10, 20, 30}, 3, 1)},
             {"1002", record({10, 20, 30}, 3, 3)},     {"1003", record({50}, 0, 0, 80, 2)},
             {"1004", record({150}, 0, 0, 85)},        {"1005", record({1}, 0, 0)},
             {"1006", record({1}, 0, 0)},              {"1007", record({1}, 0, 0)},
             {"1008", record({10, 20}, 5, 3)}};
    json config = json::object();
    // The purchase check takes its limit from the config row and refuses goods that have none, so
    // every row's cap is copied over. An id left out of goods, such as 4242, therefore counts as
    // sold out.
    for (auto it = goods.begin(); it != goods.end(); ++it) config[it.key()] = {{"sell_max", (*it)["sell_max"]}};
    writeConfig("shop", config);
  }
  // Opening the panel sends its own request, which has to be answered before there are goods to
  // show. Answering it here also leaves the pending list empty, so later checks count purchases
  // alone.
  void openPanel() {
    open(kPanel);
    frames(1);
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), "shop.shop_open");
    requests->answer(json{{"status", "0"}, {"data", {{"items", goods}}}}.dump());
    frames(3);
  }
  PanelView* panel() {
    auto list = instances(kPanel);
    return list.empty() ? nullptr : dynamic_cast<PanelView*>(list.front()->m_view.get());
  }
  // Reads the order from the panel's model rather than from the cells, so it covers goods that are
  // not on the page shown. The panel must be open, as the first instance is used unchecked.
  std::vector<std::string> ids() {
    auto list = instances(kPanel);
    return std::dynamic_pointer_cast<PanelModel>(list.front()->m_model)->sortedIds();
  }
  // The cell layout of an overall index on the page shown.
  host::LayoutNode* cell(int index) {
    // The panel must be open. Null comes back when no page view exists yet or when no cell on it
    // carries that index.
    auto gallery = panel()->m_grid.gallery();
    auto view = gallery ? gallery->getView() : nullptr;
    if (!view) return nullptr;
    for (auto& child : view->getContainer()->getChildren()) {
      auto* c = dynamic_cast<host::TableViewCell*>(child.get());
      if (!c) continue;
      auto* layout = dynamic_cast<host::LayoutNode*>(c->getChildByTag(10).get());
      auto b = layout ? layout->getControlButton("btn_buy") : nullptr;
      // The buy button's tag is the overall index plus one, so index 0 is found by tag 1. This
      // identifies a cell whatever its place among the container's children.
      if (b && b->getTag() == index + 1) return layout;
    }
    return nullptr;
  }
  // Sends the panel the buy message directly instead of tapping, which lets a test ask for counts
  // above 1 and for ids that have no cell.
  void buy(const std::string& id, int count) {
    instances(kPanel).front()->updateMsg("btn_buy", {{"shop_id", id}, {"count", count}});
    frames(2);
  }
  // The rows openPanel answers with. A test may edit them afterwards and send them again as the
  // reply to a purchase.
  json goods;
};

TEST_F(ShopGeneralTest, GridOrderPageAndCells) {
  openPanel();
  ASSERT_TRUE(panel());
  // The ids sort as text, so 999 comes after 1008; by number it would come first.
  EXPECT_EQ(ids(), (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "999"}));
  EXPECT_FALSE(panel()->m_layout->getMember("parent_down_time")->isVisible());
  EXPECT_EQ(panel()->getPriority(), -3);
  EXPECT_EQ(label(panel()->m_layout.get(), "label_taikongjuan"), "100");

  struct Case {
    int index;
    std::string price;
    bool soldOut, stockShown;
    std::string remaining, discount;
  };
  // The price shown is that of the next piece. With one of [10, 20, 30] bought it is the second
  // entry, 20; with three bought the list is used up and its last entry, 30, stays.
  const Case cases[] = {
      {0, "20", false, true, "2", ""},     // [10, 20, 30] cap 3, one bought
      {1, "30", true, true, "0", ""},      // all three bought
      {2, "40", false, false, "", "8折"},   // 80 % of 50
      {3, "127", false, false, "", "8.5折"},  // 85 % of 150, rounded down
      {7, "20", false, true, "2", ""},     // [10, 20] cap 5, three bought
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    host::LayoutNode* layout = cell(c.index);
    ASSERT_TRUE(layout);
    EXPECT_EQ(label(layout, "label_need_count"), c.price);
    EXPECT_EQ(shown(layout, "node_sold_out"), c.soldOut);
    // Goods without a limit hide the stock label through its parent, so the parent's visibility is
    // read; the label's own flag would not tell.
    EXPECT_EQ(parentShown(layout, "label_canbuy_count"), c.stockShown);
    if (c.stockShown) EXPECT_EQ(label(layout, "label_canbuy_count"), c.remaining);
    EXPECT_EQ(shown(layout, "node_discount"), !c.discount.empty());
    if (!c.discount.empty()) EXPECT_EQ(label(layout, "label_discount"), c.discount);
  }
}

// A cell reads: its name lies under its picture, not over it, and every part stays inside the
// cell.
TEST_F(ShopGeneralTest, ACellsNameLiesUnderItsPictureAndItsPartsInsideTheCell) {
  // Must be written before the panel opens, since the cells take their names from it. Item 5 is
  // the one in record()'s default reward tuple {3, 5, 2}.
  writeConfig("item", {{"5", {{"name", "强化石"}, {"icon", "5"}, {"quality", 2}}}});
  for (int q = 1; q <= 6; ++q)  // the quality plates, at their size
    eng.frames.addSpriteFrame(engine::SpriteFrame::create(std::make_shared<engine::Texture>(108, 108)),
                              "pin_" + std::to_string(q) + ".png");
  openPanel();
  host::LayoutNode* layout = cell(0);
  ASSERT_TRUE(layout);
  ASSERT_EQ(label(layout, "label_name"), "强化石");
  // A bounding box is in the coordinates of the node's parent, so the parent's transform brings it
  // to world space, where parts at different depths can be compared.
  auto world = [](const engine::Node& n) { return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox()); };
  const engine::Rect box = layout->getParent()->nodeToWorldTransform().applyRect(layout->boundingBox());
  auto inside = [&](const engine::Rect& r) {
    return r.minX() >= box.minX() && r.maxX() <= box.maxX() && r.minY() >= box.minY() && r.maxY() <= box.maxY();
  };
  const engine::Rect picture = world(*layout->getMember("bg_quality_list_item"));
  const engine::Rect name = world(*layout->getMember("label_name"));
  // An empty picture would make the comparisons below pass or fail without meaning.
  EXPECT_GT(picture.size.height, 0);
  // World y grows upwards, so lying under means that the upper edge of one is below the lower edge
  // of the other.
  EXPECT_LT(name.maxY(), picture.minY()) << "the name under the picture";
  for (const char* part : {"bg_quality_list_item", "label_name", "icon_need_money", "label_need_count", "btn_buy"}) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(inside(world(*layout->getMember(part))));
  }
  EXPECT_LT(world(*layout->getMember("label_need_count")).maxY(), name.minY()) << "the price under the name";
  EXPECT_LT(world(*layout->getMember("btn_buy")).maxY(), world(*layout->getMember("label_need_count")).minY());
}

TEST_F(ShopGeneralTest, ChecksComeBeforeAnyRequest) {
  openPanel();
  struct Case {
    std::string id;
    int count;
    std::string tip;  // "" sends the purchase
  };
  // 1002 has all three bought, 1008 has 5 - 3 = 2 left when 3 are asked for, and 999 costs 50 with
  // 45 owned.
  const Case cases[] = {
      {"1002", 1, "商品售罄!"},          {"1008", 3, "请选择合适的数量!"}, {"999", 1, "您的Quorath币不足!"},
      {"1003", 1, ""},                  // 40 after the discount, 45 owned
      {"4242", 1, "商品售罄!"},          // no such goods
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    buy(c.id, c.count);
    if (c.tip.empty()) {
      ASSERT_EQ(requests->pending.size(), 1u);
      EXPECT_EQ(requests->pending[0].params, (json{{"shop_id", c.id}, {"count", c.count}}));
      // Settles the purchase so that the next case starts with nothing in flight; its check for an
      // empty pending list depends on this.
      requests->fail(game::kNetServerFailure);
      frames(2);
    } else {
      EXPECT_TRUE(tipShown(c.tip));
      EXPECT_TRUE(requests->pending.empty());
    }
  }
}

TEST_F(ShopGeneralTest, OnePurchaseInFlightAndTheReplyReplacesTheGoods) {
  openPanel();
  press(cell(0), "btn_buy");
  press(cell(0), "btn_buy");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u) << "two taps before the reply buy once";
  EXPECT_EQ(requests->pending[0].params, (json{{"shop_id", "1001"}, {"count", 1}}));
  // With two bought, the next piece costs the third entry of [10, 20, 30], which is why the price
  // label turns from 20 to 30 after the reply.
  goods["1001"]["bought"] = 2;
  requests->answer(json{{"status", "0"},
                        {"data", {{"items", goods}, {"shop_record", {{"1001", 2}}}, {"goods", {{"item", {"5"}}}}}}}
                       .dump());
  frames(3);
  EXPECT_EQ(label(cell(0), "label_need_count"), "30");
  // The count comes from the reply's shop_record, which is kept apart from the goods' own bought
  // field.
  EXPECT_EQ(ctx->game_mark_data->getBuyCountInfo()["1001"], 2);
  press(cell(0), "btn_buy");
  frames(2);
  EXPECT_EQ(requests->pending.size(), 1u) << "the reply released the guard";
}

TEST_F(ShopGeneralTest, PopStepsAndHandsTheBuyToThePanel) {
  openPanel();
  struct Case {
    std::string id;
    std::vector<const char*> presses;
    std::vector<std::string> counts, totals;
  };
  // 1001 has two left: minus 10 stays at 1, plus 10 stops at 2 for 20 + 30 = 50, and plus 1
  // changes nothing. 999 has no limit, so 1 + 10 = 11 pieces cost 11 * 50 = 550. The sold-out 1002
  // stays at 1 and shows the last price, 30.
  const Case cases[] = {
      {"1001", {"btn_minus_10", "btn_plus_10", "btn_plus_1"}, {"1", "2", "2"}, {"20", "50", "50"}},
      {"999", {"btn_plus_10"}, {"11"}, {"550"}},
      {"1002", {"btn_plus_1"}, {"1"}, {"30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    instances(kPanel).front()->updateMsg("cellOnclick", {{"shop_id", c.id}, {"shopData", goods[c.id]}});
    frames(2);
    host::LayoutNode* pop = layoutOf<PopView>(kPop);
    ASSERT_TRUE(pop);
    EXPECT_EQ(label(pop, "label_buy_count"), "1");
    for (size_t i = 0; i < c.presses.size(); ++i) {
      press(pop, c.presses[i]);
      frames(2);
      EXPECT_EQ(label(pop, "label_buy_count"), c.counts[i]) << c.presses[i];
      EXPECT_EQ(label(pop, "label_need_money"), c.totals[i]) << c.presses[i];
    }
    // layoutOf reads the first pop open under the name, so this one has to go before the next case
    // opens its own.
    root()->closeView(kPop);
  }
  // The pop's buy closes it and the panel checks and sends.
  instances(kPanel).front()->updateMsg("cellOnclick", {{"shop_id", "1003"}, {"shopData", goods["1003"]}});
  frames(2);
  press(layoutOf<PopView>(kPop), "btn_buy");
  frames(4);
  EXPECT_TRUE(instances(kPop).empty());
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].params, (json{{"shop_id", "1003"}, {"count", 1}}));
}

// The reply reports success, but its items are a list where an object keyed by id is needed, and
// the panel does not stay open.
TEST_F(ShopGeneralTest, GoodsThatAreNoObjectOpenNoPanel) {
  open(kPanel);
  frames(1);
  requests->answer(R"({"status": "0", "data": {"items": [1, 2]}})");
  frames(3);
  EXPECT_TRUE(instances(kPanel).empty());
}

TEST_F(ShopGeneralTest, BackAsksTheHost) {
  openPanel();
  press(panel()->m_layout.get(), "btn_back");
  frames(3);
  EXPECT_EQ(got("scene_a got close_shop"), std::vector<std::string>{"scene_a got close_shop {}"});
  // The panel only sends the message and stays open; closing it is left to the screen that
  // receives close_shop.
  EXPECT_EQ(instances(kPanel).size(), 1u);
}

}  // namespace
}  // namespace game_test
