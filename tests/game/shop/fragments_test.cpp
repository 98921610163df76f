// Fragment synthesis: the rule's counts and costs, the fragment tabs' entry order, the
// synthesis count pop, and the card tab's roads to `item_exchange`, the money quick buy and
// the legendary reveal.
#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/shop/fragment_rules.h"
#include "game/ui/game_pack_scene/count_pop.h"
#include "game/ui/game_pack_scene/pack_patch_synthetic_pop/pack_patch_synthetic_pop.h"
#include "game/ui/game_pack_scene/patch_tab.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using game::shop::SynthesisPlan;
using TabView = game::ui::game_pack_scene_patch_tab::View;
using CountView = game::ui::game_pack_scene_count_pop::View;
// Checks fragment synthesis at three levels: the pure counting functions, the card fragment tab
// driven by messages, and the pop that shows the result. In the tab tests an `item.view` reply
// first supplies the log of syntheses already done. A "btn_synthetic" message then leads to a tip,
// the money quick buy, the count pop or a confirmation, and confirming sends `item.exchange`. The
// plans compared here hold three numbers in order: syntheses, fragments used and money.
constexpr const char* kTab = "game_pack_scene.pack_card_patch";

// `needs` lists the fragments for the first, second and later syntheses, `times` caps how many may
// be made, and `money` is charged per synthesis.
json rule(json needs, int times, int money) {
  return {{"need_num", std::move(needs)}, {"change_time", times}, {"need_money", money}, {"change_sort", 1}};
}

TEST(FragmentRules, PossibleSynthesesAndCosts) {
  struct Case {
    const char* what;
    json rule;
    double done, owned;
    SynthesisPlan plan;
  };
  // In the worked example one synthesis is done, so the next needs are 20 and 40. They add up to
  // 60 of the 75 owned, and a further 40 would make 100, so two fit and cost 2 x 50 = 100. In the
  // second case 10 fits into 15 but 10 + 20 does not.
  const Case cases[] = {
      {"the worked example", rule({10, 20, 40}, 5, 50), 1, 75, {2, 60, 100}},
      {"the second need does not fit", rule({10, 20}, 4, 500), 0, 15, {1, 10, 500}},
      {"cap used up", rule({10, 20}, 4, 500), 4, 999, {0, 0, 0}},
      {"the loop reaches the cap", rule({1}, 3, 10), 0, 99, {3, 3, 30}},
      {"too few", rule({10}, 5, 10), 0, 9, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::shop::possibleSyntheses(c.rule, c.done, c.owned), c.plan) << c.what;
  // Starting after one synthesis, three more need 20 + 30 + 30 = 80 fragments, the last entry
  // being used twice, and 3 x 500 money.
  EXPECT_EQ(game::shop::synthesisCost(rule({10, 20, 30}, 9, 500), 1, 3), (SynthesisPlan{3, 80, 1500}));
  EXPECT_EQ(game::shop::synthesisCost(rule({10, 20, 30}, 9, 500), 0, 2), (SynthesisPlan{2, 30, 1000}));
  // The second argument counts syntheses already done, so 3 points past the two entries.
  EXPECT_EQ(game::shop::needOf(rule({10, 20}, 4, 0), 3), 20) << "the last entry repeats";
}

class FragmentTabTest : public ShopFixture {
 protected:
  FragmentTabTest() {
    addScreen("global_pop", popSpec());
    // An item's `sort` is the key of its exchange rule: "201" uses rule "1", "87" rule "4", "301"
    // rule "2" and "202" rule "3". The zero `is_sell` of "87" is what makes its sale refused.
    writeConfig("item", {{"201", {{"name", "雷霆碎片"}, {"quality", 5}, {"sort", 1}, {"is_sell", 50}}},
                         {"87", {{"name", "钢拳碎片"}, {"quality", 5}, {"sort", 4}, {"is_sell", 0}}},
                         {"301", {{"name", "光束剑碎片"}, {"quality", 3}, {"sort", 2}, {"is_sell", 50}}},
                         {"202", {{"name", "烈焰碎片"}, {"quality", 3}, {"sort", 3}, {"is_sell", 50}}}});
    writeConfig("exchange", {{"1", rule({10, 20}, 4, 500)}, {"2", rule({1}, 5, 10)}, {"3", rule({10}, 5, 50)},
                             {"4", rule({4}, 3, 50000)}});
    writeConfig("shop", {{"1005", {{"shop_reward", {{4, 0, 10000}}}, {"need_value", {10}}, {"sell_max", 0}, {"need_sort", 1}}}});
    addScreen("quick_to_buy/quick_buy_money", popSpec());
    // 30000 covers the 500 of rule "1" but not the 50000 of rule "4", so "87" is the item that
    // runs short of money.
    store().setUserStatusDataByJsonData({{"money", 30000}});
  }
  // `log` maps a rule's key to the syntheses already made with it; the default, an empty object,
  // means none. Answering the opening request here leaves nothing pending, so a test can count its
  // own requests from zero.
  void openTab(json log = json::object()) {
    open(kTab);
    frames(2);
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), "item.view");
    requests->answer(json{{"status", "0"}, {"data", {{"exchange_log", log}}}}.dump());
    frames(2);
  }
  // Null if the tab is not open or its view has another class.
  TabView* tab() {
    auto list = instances(kTab);
    return list.empty() ? nullptr : dynamic_cast<TabView*>(list.front()->m_view.get());
  }
  // Runs the callback without pressing the button, so the pop has to be closed here; left open, it
  // would upset later checks that count "global_pop" instances.
  void okTheConfirmation() {
    ASSERT_EQ(instances("global_pop").size(), 1u);
    instances("global_pop").front()->m_model->m_params->call("onOkCall");
    root()->closeView("global_pop");
    frames(2);
  }
};

TEST_F(FragmentTabTest, EntriesReadyFirstThenQualityThenStacks) {
  store().setItemsDataByJsonData({{"201", {6, 5}}, {"87", {4}}, {"202", {12}}});
  using E = game::shop::ItemEntry;
  // Readiness goes by the single stack. Together 6 and 5 would meet the first need of 10, and
  // quality 5 would then put "201" ahead of "202"; since neither stack reaches 10 alone, both come
  // last, the larger first.
  EXPECT_EQ(game::shop::patchEntries(*ctx, true, json::object()),
            (std::vector<E>{{"87", 4}, {"202", 12}, {"201", 6}, {"201", 5}}))
      << "87 and 202 are ready (quality 5 first), 201's stacks of 6 and 5 are not (11 owned)";
}

TEST_F(FragmentTabTest, OneSynthesisConfirmsAndItsResultIsShown) {
  store().setItemsDataByJsonData({{"201", {15}}});
  openTab();
  // With 15 owned the first need of 10 fits and the second of 20 does not. Just one synthesis is
  // possible, so the count pop is skipped and the confirmation comes at once.
  instances(kTab).front()->updateMsg("btn_synthetic", {{"item_id", "201"}, {"item_count", 15}});
  frames(2);
  ASSERT_EQ(instances("global_pop").size(), 1u);
  EXPECT_EQ(instances("global_pop").front()->m_model->m_params->get("text"), "碎片合成所需Quorath币：500");
  okTheConfirmation();
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(method(requests->pending[0]), "item.exchange");
  EXPECT_EQ(requests->pending[0].params, (json{{"change_id", "1"}, {"num", 1}}));
  requests->answer(R"({"status": "0", "data": {"reward": {"cards": ["new-1"]}}})");
  frames(2);
  EXPECT_EQ(method(requests->pending.at(0)), "item.view") << "the log is asked for again";
  EXPECT_TRUE(tipShown("碎片合成成功！")) << "a card not in the store is no legendary card";
  EXPECT_FALSE(tab()->getChuanqiCardLayer()->isVisible());

  // A legendary first card shows the reveal layer.
  requests->pending.clear();
  // The repeated log request is dropped unanswered, so the next pending request can only be the
  // new exchange. The card has to be in the store before the reply names it, since the reveal
  // depends on finding it there.
  store().updateOneCardDataByJsonData(card("L1", 101, 1, 1));
  store().setItemsDataByJsonData({{"201", {15}}});
  instances(kTab).front()->updateMsg("btn_synthetic", {{"item_id", "201"}, {"item_count", 15}});
  frames(2);
  okTheConfirmation();
  ASSERT_EQ(requests->pending.size(), 1u);
  // "new-2" is not in the store, and the reveal shows all the same because the first card decides.
  requests->answer(R"({"status": "0", "data": {"reward": {"cards": ["L1", "new-2"]}}})");
  frames(2);
  EXPECT_TRUE(tab()->getChuanqiCardLayer()->isVisible());
}

TEST_F(FragmentTabTest, ShortMoneyGoesThroughTheQuickBuyAndBack) {
  store().setItemsDataByJsonData({{"87", {4}}});
  openTab();
  instances(kTab).front()->updateMsg("btn_synthetic", {{"item_id", "87"}, {"item_count", 4}});
  frames(2);
  auto money = instances("quick_to_buy.quick_buy_money");
  ASSERT_EQ(money.size(), 1u);
  // The shortfall is 50000 - 30000 = 20000, and `openType` names this tab as the one to be
  // answered.
  EXPECT_EQ(money.front()->m_model->m_params->get("need_money"), 20000);
  EXPECT_EQ(money.front()->m_model->m_params->get("openType"), kTab);
  root()->closeView("quick_to_buy.quick_buy_money");
  // The test plays the quick buy's part: it closes the pop, raises the money above the price and
  // sends the callback message. The message names no item, so the tab must have remembered which
  // synthesis was waiting.
  store().setUserStatusDataByJsonData({{"money", 60000}});
  instances(kTab).front()->updateMsg("quick_buy_callback", "");
  frames(2);
  EXPECT_EQ(instances("global_pop").front()->m_model->m_params->get("text"), "碎片合成所需Quorath币：50000")
      << "the pending synthesis is confirmed again";
  okTheConfirmation();
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].params, (json{{"change_id", "4"}, {"num", 1}}));
}

TEST_F(FragmentTabTest, SeveralSynthesesOpenTheCountPop) {
  store().setItemsDataByJsonData({{"201", {75}}});
  writeConfig("exchange", {{"1", rule({10, 20, 40}, 5, 50)}});
  // One synthesis under rule "1" is already logged, so counting starts from the second need, 20.
  openTab({{"1", 1}});
  instances(kTab).front()->updateMsg("btn_synthetic", {{"item_id", "201"}, {"item_count", 75}});
  frames(2);
  host::LayoutNode* pop = layoutOf<CountView>("game_pack_scene.pack_item_hecheng_pop");
  ASSERT_TRUE(pop);
  // 75 fragments cover 20 + 40, so two are possible. The pop starts at one synthesis, which costs
  // 20.
  EXPECT_EQ(label(pop, "item_hecheng_count"), "2");
  EXPECT_EQ(label(pop, "patch_cost_count"), "20");
  // Adding ten stops at the two possible, and the cost becomes 20 + 40 = 60.
  press(pop, "btn_plus_10");
  frames(2);
  EXPECT_EQ(label(pop, "change_num"), "2");
  EXPECT_EQ(label(pop, "patch_cost_count"), "60");
  press(pop, "btn_ok");
  frames(4);
  ASSERT_EQ(instances("global_pop").size(), 1u);
  // Two syntheses at 50 each.
  EXPECT_EQ(instances("global_pop").front()->m_model->m_params->get("text"), "碎片合成所需Quorath币：100");
}

TEST_F(FragmentTabTest, TooFewAndUnsellable) {
  store().setItemsDataByJsonData({{"201", {6}}, {"87", {1}}});
  openTab();
  // Six fragments are under the first need of 10, so a tip appears and neither pop nor request
  // follows.
  instances(kTab).front()->updateMsg("btn_synthetic", {{"item_id", "201"}, {"item_count", 6}});
  frames(2);
  EXPECT_TRUE(tipShown("您的碎片不足，请凑足碎片再来吧!"));
  instances(kTab).front()->updateMsg("bulk_sell", {{"select_id", "87"}, {"count", 1}});
  frames(2);
  EXPECT_TRUE(tipShown("此碎片无法出售，请重新选择!"));
  EXPECT_TRUE(instances("global_pop").empty());
  EXPECT_TRUE(requests->pending.empty());
}

}  // namespace
}  // namespace game_test


namespace game_test {
namespace {

using ResultView = game::ui::game_pack_scene_pack_patch_synthetic_pop::View;

TEST(FragmentResultPop, SectionRules) {
  // "impact" and "zaiju" each begin a chain. "daiji" follows itself, so the animation rests there,
  // and a name with no rule of its own, such as "impact5", falls back to it as well.
  const std::pair<const char*, const char*> rows[] = {
      {"impact", "impact2"}, {"impact2", "impact3"}, {"zaiju", "bianxing"},
      {"bianxing", "daiji"}, {"daiji", "daiji"},     {"impact5", "daiji"}};
  for (auto [ended, next] : rows) EXPECT_EQ(ResultView::nextSection(ended), next) << ended;
}

// Takes only the common shop setup, since the pop gets its product through its parameters and
// needs no exchange rules.
class FragmentResultPopTest : public ShopFixture {};

TEST_F(FragmentResultPopTest, TheProductShowsAtOnce) {
  struct Case {
    const char* kind;
    bool product;
  };
  for (const Case& c : {Case{"equip_patch", true}, Case{"other", false}}) {
    open("game_pack_scene.pack_patch_synthetic_pop",
         game::makeParams({{"openType", c.kind}, {"syntheticed_data", piece("e9", 201, 1, 1)}}));
    frames(1);
    auto* view = dynamic_cast<ResultView*>(instances("game_pack_scene.pack_patch_synthetic_pop").front()->m_view.get());
    ASSERT_TRUE(view);
    // The product is found by its tag, 20; for the kind "other" no such child exists and this is
    // null.
    engine::NodePtr product = view->m_layout->getMember("third_node")->getChildByTag(20);
    EXPECT_EQ(product != nullptr, c.product) << c.kind;
    // The product and the close button of "cut_node" stand wholly inside the screen, the
    // product in its middle (the layout is shared with the older summon result pop, which
    // leaves "cut_node" where the layout puts it).
    for (const engine::NodePtr& node : {product, view->m_layout->getMember("btn_cut")}) {
      if (!node) continue;
      // The node's own origin and its far corner, both in world coordinates, bound it against the
      // 960 x 640 screen.
      const engine::Vec2 low = node->convertToWorldSpace({0, 0});
      const engine::Vec2 high = node->convertToWorldSpace({node->getContentSize().width, node->getContentSize().height});
      EXPECT_TRUE(low.x >= 0 && low.y >= 0 && high.x <= 960 && high.y <= 640)
          << c.kind << " " << node->getName() << ": (" << low.x << ", " << low.y << ") to (" << high.x << ", " << high.y << ")";
    }
    // 480 is half the screen's width of 960.
    if (product) EXPECT_FLOAT_EQ(product->convertToWorldSpaceAR({0, 0}).x, 480) << "the product in the middle";
    EXPECT_FALSE(view->m_layout->getMember("once_node")->isVisible());
    press(view->m_layout.get(), "btn_ok");
    frames(3);
    EXPECT_TRUE(instances("game_pack_scene.pack_patch_synthetic_pop").empty());
  }
}

}  // namespace
}  // namespace game_test
