// The bag scene, its items tab and the count pops over the real framework: the tab rows of
// each open type, the entry order, the stepper, and the use and sale roads to their requests.
#include <functional>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "game/shop/bag_rules.h"
#include "game/shop/count_stepper.h"
#include "game/ui/game_pack_scene/count_pop.h"
#include "game/ui/game_pack_scene/pack_item/pack_item.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using CountView = game::ui::game_pack_scene_count_pop::View;
using ItemTabView = game::ui::game_pack_scene_pack_item::View;
constexpr const char* kTab = "game_pack_scene.pack_item";

class BagItemTest : public ShopFixture {
 protected:
  // The rows are chosen to separate the rules. Item 9 is owned in two stacks and can be sold but
  // not used, 10 can be neither used nor sold, 11 can be used but not sold, 31 can be both, and 87
  // is a fragment with sort 4. Changing one of these values shifts the expected order and the
  // roads taken below. The global_pop screen is added so that the sale confirmation has something
  // to open.
  BagItemTest() {
    writeConfig("item", {{"9", {{"name", "九"}, {"quality", 3}, {"is_use", 0}, {"is_sell", 30}, {"sort", 0}}},
                         {"10", {{"name", "十"}, {"quality", 3}, {"is_use", 0}, {"is_sell", 0}, {"sort", 0}}},
                         {"11", {{"name", "金币袋"}, {"quality", 2}, {"is_use", 1}, {"is_sell", 0}, {"sort", 0}}},
                         {"31", {{"name", "体力药剂"}, {"quality", 2}, {"is_use", 1}, {"is_sell", 10}, {"sort", 0}}},
                         {"87", {{"name", "碎片"}, {"quality", 5}, {"is_use", 0}, {"sort", 4}}}});
    store().setItemsDataByJsonData({{"9", {3, 7}}, {"10", {1}}, {"11", {5}}, {"31", {4}}, {"87", {2}}});
    addScreen("global_pop", popSpec());
  }
  // Gives null when the tab isn't open or has another view type. The pointer belongs to the live
  // instance, so it is fetched anew for each use instead of being kept across a close.
  ItemTabView* tab() {
    auto list = instances(kTab);
    return list.empty() ? nullptr : dynamic_cast<ItemTabView*>(list.front()->m_view.get());
  }
  // Hands the message straight to the first open instance of the target, so one must exist. The
  // frames afterwards let pops that the message opens be built before the test looks for them.
  void send(const std::string& target, const game::MsgKey& msg, json data) {
    instances(target).front()->updateMsg(msg, std::move(data));
    frames(3);
  }
};

// The first tag of a list is the panel the bag opens with. An open type without tabs gives an
// empty list, not an error.
TEST_F(BagItemTest, TabRowsByOpenType) {
  struct Case {
    double openType;
    std::vector<int> tags;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {1, {101, 104}, {"卡 牌", "卡牌碎片"}},
      {2, {102, 106, 105}, {"装 备", "模组", "装备碎片"}},
      {3, {103}, {"道 具"}},
      {4, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> tags;
    std::vector<std::string> titles;
    for (const auto& t : game::shop::bagTabs(c.openType)) {
      tags.push_back(t.tag);
      titles.push_back(t.title);
      // A switch message carries just the tag, so looking up the panel by tag has to agree with
      // the view named in the tab row.
      EXPECT_EQ(game::shop::bagPanelOf(t.tag), t.view);
    }
    EXPECT_EQ(tags, c.tags) << c.openType;
    EXPECT_EQ(titles, c.titles) << c.openType;
  }
}

TEST_F(BagItemTest, TheBagOpensItsFirstPanelSwitchesAndRelays) {
  addScreen("game_pack_scene/pack_equip", popSpec());
  addScreen("game_pack_scene/pack_mozu", popSpec());
  addScreen("game_pack_scene/pack_equip_patch", popSpec());
  // The mark is set before the bag opens, so that finding it cleared at the end proves something.
  ctx->game_mark_data->updateTipsStatus("pack", "card", true);
  open("game_pack_scene", game::makeParams({{"openType", 2}}));
  frames(3);
  EXPECT_EQ(instances("game_pack_scene.pack_equip").size(), 1u);
  // A tab tag sent to the root swaps panels: the old instance is gone before the new one is
  // checked. Other messages, such as item_use below, are passed on to the panel that is open at
  // that time.
  root()->updateMsg(106);
  frames(3);
  EXPECT_TRUE(instances("game_pack_scene.pack_equip").empty());
  EXPECT_EQ(instances("game_pack_scene.pack_mozu").size(), 1u);
  root()->updateMsg("item_use", {{"itemID", "31"}});
  frames(3);
  EXPECT_EQ(got("game_pack_scene.pack_mozu got item_use"),
            std::vector<std::string>{R"(game_pack_scene.pack_mozu got item_use {"itemID":"31"})"});
  root()->updateMsg(99999);
  frames(3);
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("pack", "card")) << "leaving clears the pack red dots";
}

// There is one entry per stack, so item 9 shows up twice. Traced: 11 and 31 are usable and come
// first, and as both have quality 2 their ids decide. 10 and 9 follow at quality 3, with "10"
// before "9" because ids are compared as text. The stack of 7 then precedes the stack of 3.
TEST_F(BagItemTest, EntriesPerStackInOrder) {
  using E = game::shop::ItemEntry;
  EXPECT_EQ(game::shop::itemEntries(*ctx, "default"),
            (std::vector<E>{{"11", 5}, {"31", 4}, {"10", 1}, {"9", 7}, {"9", 3}}))
      << "usable first, then quality, then ids as text, then the larger stack; no fragments";
  EXPECT_EQ(game::shop::itemEntries(*ctx, "count").front(), (E{"9", 7})) << "the count kind: most owned first";
}

// The sum is held between 1 and the maximum: 5 + 10 = 15 is cut to 12, and 2 - 10 = -8 is raised
// to 1. With a maximum of 1 the count can't move at all. A step that overshoots still goes as far
// as it can instead of being refused.
TEST_F(BagItemTest, TheCountStepper) {
  struct Case {
    double count, step, max, result;
  };
  for (const Case& c : {Case{5, 10, 12, 12}, Case{12, -10, 12, 2}, Case{2, -10, 12, 1}, Case{1, 1, 1, 1},
                        Case{1, 10, 1, 1}, Case{1, -1, 1, 1}, Case{3, 1, 12, 4}}) {
    EXPECT_EQ(game::shop::stepCount(c.count, c.step, c.max), c.result) << c.count << " " << c.step;
  }
}

TEST_F(BagItemTest, UseRoads) {
  open("game_pack_scene", game::makeParams({{"openType", 3}}));
  frames(3);
  ASSERT_TRUE(tab());
  // The message says 5, but this item skips the count pop and asks for a single piece.
  send(kTab, "item_use", {{"itemID", "11"}, {"count", 5}});
  ASSERT_EQ(requests->pending.size(), 1u) << "item 11 is used at once, one piece";
  EXPECT_EQ(requests->pending[0].params, (json{{"item_id", "11"}, {"num", 1}}));
  // Answering takes the request off the pending list, which the next check for an empty list
  // depends on.
  requests->answer(R"({"status": "0", "data": {"effect": {"money": 5000}}})");
  frames(2);

  // Item 31 takes the other road: the count pop opens first, and no request leaves until OK is
  // pressed.
  send(kTab, "item_use", {{"itemID", "31"}, {"count", 4}});
  EXPECT_TRUE(requests->pending.empty());
  host::LayoutNode* pop = layoutOf<CountView>("game_pack_scene.pack_item_use_pop");
  ASSERT_TRUE(pop);
  EXPECT_EQ(label(pop, "item_own_count"), "4");
  // The step of ten is cut to the 4 pieces owned, and that clamped count is what the request
  // carries after OK.
  press(pop, "btn_plus_10");
  frames(2);
  EXPECT_EQ(label(pop, "change_num"), "4");
  press(pop, "btn_ok");
  frames(4);
  EXPECT_TRUE(instances("game_pack_scene.pack_item_use_pop").empty());
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].params, (json{{"item_id", "31"}, {"num", 4}}));
}

TEST_F(BagItemTest, SaleRoads) {
  open("game_pack_scene", game::makeParams({{"openType", 3}}));
  frames(3);
  // The button switches the tab into bulk-sell mode, in which the bulk_sell messages below are
  // sent.
  press(tab()->m_layout.get(), "sale_btn");
  frames(2);
  EXPECT_TRUE(tab()->bulkSell());
  // A sale price of 0 marks an item as not for sale: a tip is shown and neither a pop nor a
  // request follows.
  send(kTab, "bulk_sell", {{"select_id", "10"}, {"count", 1}});
  EXPECT_TRUE(tipShown("道具无法出售，请重新选择!"));
  EXPECT_TRUE(instances("global_pop").empty());

  send(kTab, "bulk_sell", {{"select_id", "9"}, {"count", 7}});
  host::LayoutNode* pop = layoutOf<CountView>("game_pack_scene.pack_item_sell_pop");
  ASSERT_TRUE(pop);
  // The count starts at 1, so three presses make 4. The pop shows the unit price 30 and the total
  // 30 x 4 = 120, and the request joins id and count as "9_4".
  press(pop, "btn_plus_1");
  press(pop, "btn_plus_1");
  press(pop, "btn_plus_1");
  frames(6);
  EXPECT_EQ(label(pop, "item_price_1"), "30");
  EXPECT_EQ(label(pop, "item_price_2"), "120");
  press(pop, "btn_ok");
  frames(4);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].params, (json{{"id_num", "9_4"}}));
  requests->answer(R"({"status": "0", "data": {"reward": {"money": 120}}})");
  frames(2);
  EXPECT_TRUE(tab()->bulkSell()) << "after a sale the tab stays in bulk-sell mode";

  // This sale asks through the general confirmation pop instead of the count pop. The earlier sale
  // has been answered by now, so the one pending request found at the end must come from this
  // confirmation.
  send(kTab, "bulk_sell", {{"select_id", "31"}, {"count", 1}});
  ASSERT_EQ(instances("global_pop").size(), 1u);
  const auto& confirm = *instances("global_pop").front()->m_model->m_params;
  EXPECT_EQ(confirm.get("title"), "提示") << "a title the text table has";
  EXPECT_EQ(confirm.get("ok_btn"), "确定");
  EXPECT_EQ(confirm.get("cancel_btn"), "取消");
  // The callback is taken from the pop's parameters and run directly, in place of a press on its
  // OK button. The sale request goes out from there.
  instances("global_pop").front()->m_model->m_params->call("onOkCall");
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].params, (json{{"id_num", "31_1"}}));
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

class VipSceneTest : public ShopFixture {
 protected:
  VipSceneTest() {
    store().setUserStatusDataByJsonData({{"vip", 1}, {"vip_exp", 60}});
    // The rows are written out of numeric order, and 10 would come before 2 if the keys were
    // compared as text. The expected page has V2 before V10, which shows that levels are ordered
    // as numbers.
    writeConfig("vip", {{"2", {{"id", 2}, {"buy_point", 4}}}, {"0", {{"id", 0}, {"buy_point", 2}}}, {"1", {{"id", 1}, {"buy_point", 3}}},
                        {"10", {{"id", 10}, {"buy_point", 20}}}});
    // A pair in vip_extra is the VIP level needed and the reward factor: {1, 2} on day 5 is drawn
    // as V1 with a double reward, {3, 3} on day 30 as V3 with a triple one. Day 1 has no vip_extra
    // and gets no row on the page.
    writeConfig("daily_award_loop", {{"5", {{"award", {{4, 0, 100}}}, {"vip_extra", {{1, 2}}}}},
                                     {"1", {{"award", {{4, 0, 100}}}}},
                                     {"30", {{"award", {{5, 0, 20}}}, {"vip_extra", {{3, 3}}}}},
                                     {"10", {{"award", {{4, 0, 100}}}, {"vip_extra", {{1, 2}}}}}});
  }
  // The texts a page draws: its player line, then "level text" for every row, marked with "*"
  // where the row is the player's.
  std::vector<std::string> page(const std::string& view) {
    // A page that isn't open gives an empty list, so comparing it with expected texts fails
    // cleanly instead of reading through a null view.
    auto list = instances(view);
    if (list.empty() || !list.front()->m_view) return {};
    // Searches depth first and returns the first node whose whole name matches, so "row_1" doesn't
    // pick up "row_10". It is a std::function because the lambda has to call itself.
    std::function<engine::NodePtr(const engine::NodePtr&, const std::string&)> find =
        [&](const engine::NodePtr& n, const std::string& name) -> engine::NodePtr {
      if (n->getName() == name) return n;
      for (const auto& c : n->getChildren())
        if (auto hit = find(c, name)) return hit;
      return nullptr;
    };
    engine::NodePtr root = list.front()->m_view->getRootView();
    std::vector<std::string> out;
    auto text = [&](const engine::NodePtr& n, const std::string& name) {
      auto l = n ? std::dynamic_pointer_cast<engine::LabelTTF>(find(n, name)) : nullptr;
      return l ? l->getString() : "<none>";
    };
    out.push_back(text(root, "player_line"));
    // Rows are numbered from 1 without gaps. The loop stops at the first missing number, so a row
    // after a gap would not be listed.
    for (int i = 1;; ++i) {
      engine::NodePtr row = find(root, "row_" + std::to_string(i));
      if (!row) break;
      auto level = std::dynamic_pointer_cast<engine::LabelTTF>(find(row, "level"));
      // The player's own row is told apart by its text colour alone, so changing that colour in
      // the view means changing it here too.
      const bool own = level && level->getColor() == engine::Color3B{255, 220, 0};
      out.push_back(text(row, "level") + " " + text(row, "text") + (own ? " *" : ""));
    }
    return out;
  }
};

// The scene draws from config and player data already in the store. Tags 102 and 101 switch pages,
// and the page left behind is removed, not hidden. The own mark follows the level rather than a
// single row: for a VIP 1 player both V1 rows of the second page carry it, while V3 does not.
TEST_F(VipSceneTest, TwoPagesOneAtATimeEachDrawingItsRows) {
  open("user_vip", game::makeParams({{"anything", 1}}));
  frames(3);
  EXPECT_EQ(instances("user_vip.vip_privilege").size(), 1u);
  EXPECT_TRUE(requests->pending.empty()) << "the scene sends no request";
  EXPECT_EQ(page("user_vip.vip_privilege"),
            (std::vector<std::string>{"当前VIP等级：V1    VIP经验：60", "V0 每日可购买体力2次", "V1 每日可购买体力3次 *",
                                      "V2 每日可购买体力4次", "V10 每日可购买体力20次"}));
  root()->updateMsg(102);
  frames(3);
  EXPECT_TRUE(instances("user_vip.vip_privilege").empty());
  EXPECT_EQ(page("user_vip.vip_value_package"),
            (std::vector<std::string>{"当前VIP等级：V1    VIP经验：60", "V1 每日签到第5天奖励双倍 *", "V1 每日签到第10天奖励双倍 *",
                                      "V3 每日签到第30天奖励三倍"}));
  root()->updateMsg(101);
  frames(3);
  EXPECT_EQ(instances("user_vip.vip_privilege").size(), 1u);
  EXPECT_TRUE(instances("user_vip.vip_value_package").empty());
}

}  // namespace
}  // namespace game_test
