// The bag's card, equipment and module tabs over the real framework: what each lists, the
// detail each opens, the sale refusals and the one sale in flight, and the sort buttons.
#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/ui/game_pack_scene/unit_tab.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

using TabView = game::ui::game_pack_scene_unit_tab::View;

// Seeds a store with three cards, four pieces and a team, then drives the tabs by opening them and
// sending them messages, and reads back ids, pops, tips and pending requests. Card "a" is in the
// team and "e1" and "e2" sit in equipment slots, while "b" and "e3" are free: the sale cases turn
// on that difference. A tab has to be open before send() can reach it.
class BagUnitsTest : public ShopFixture {
 protected:
  BagUnitsTest() {
    // Screens are registered here with slashes in their names but looked up with dots, as in
    // instances("hero_new.hero_info_scene").
    addScreen("global_pop", popSpec());
    for (const char* s : {"hero_new/hero_info_scene", "equip_new/equip_info_scene", "soldier/soldier_info_pop"})
      addScreen(s, popSpec());
    store().setCardsByJsonData({{"a", card("a", 101, 1, 5)}, {"b", card("b", 102, 2, 30)}, {"d", card("d", 103, 3, 30)}});
    store().setTeamByJsonData(team({"a"}));
    // "s1" is the one piece of sort 5, so it belongs to the module tab, and the other three belong
    // to the equipment tab.
    store().setEquipDataByJsonData({{"e1", piece("e1", 201, 1, 4)}, {"e2", piece("e2", 202, 2, 1)},
                                    {"s1", piece("s1", 205, 5, 1)}, {"e3", piece("e3", 201, 1, 2)}});
    store().setEquipPosDataByJsonData({{"0", {"e1", "0", "0", "0", "0", "0"}}, {"2", {"0", "e2", "0", "0", "0", "0"}}});
  }
  // Null when the tab is not open or its view is of another class, so a test can assert on the
  // result before using it.
  TabView* tab(const std::string& name) {
    auto list = instances(name);
    return list.empty() ? nullptr : dynamic_cast<TabView*>(list.front()->m_view.get());
  }
  void openTab(const std::string& name) {
    open(name);
    frames(2);
  }
  // The view must already be open, because front() on an empty list is undefined.
  void send(const std::string& name, const game::MsgKey& msg, json data = nullptr) {
    instances(name).front()->updateMsg(msg, std::move(data));
    frames(3);
  }
};

TEST_F(BagUnitsTest, EachTabListsItsOwn) {
  struct Case {
    const char* view;
    size_t count;
  };
  // The two gear tabs split the four stored pieces between them without overlap: 3 + 1.
  for (const Case& c : {Case{"game_pack_scene.pack_card", 3}, Case{"game_pack_scene.pack_equip", 3},
                        Case{"game_pack_scene.pack_mozu", 1}}) {
    openTab(c.view);
    ASSERT_TRUE(tab(c.view)) << c.view;
    EXPECT_EQ(tab(c.view)->m_ids.size(), c.count) << c.view;
    root()->closeView(c.view);
  }
}

TEST_F(BagUnitsTest, DetailsByKind) {
  openTab("game_pack_scene.pack_equip");
  send("game_pack_scene.pack_equip", "cellOnClick",
       {{"equipId", "e2"}, {"index", 2}, {"pos", 3}, {"openType", "game_pack_scene.pack_equip"}});
  ASSERT_EQ(instances("equip_new.equip_info_scene").size(), 1u);
  // The detail gets the position carried by the message.
  EXPECT_EQ(instances("equip_new.equip_info_scene").front()->m_model->m_params->get("pos"), 3);
  openTab("game_pack_scene.pack_mozu");
  send("game_pack_scene.pack_mozu", "cellOnClick", {{"equip_id", "s1"}, {"index", 5}, {"pos", -1}});
  EXPECT_EQ(instances("soldier.soldier_info_pop").size(), 1u) << "sorts 5 and 6 open the soldier pop";
  openTab("game_pack_scene.pack_card");
  send("game_pack_scene.pack_card", "cellOnClick", {{"cardId", "b"}});
  ASSERT_EQ(instances("hero_new.hero_info_scene").size(), 1u);
  // Comparing the whole parameter object makes an extra or missing key fail too.
  EXPECT_EQ(instances("hero_new.hero_info_scene").front()->m_model->m_params->data,
            (json{{"openType", "game_pack_scene.pack_card"}, {"cardId", "b"}}));
}

TEST_F(BagUnitsTest, SalesRefusedAndSentOnce) {
  struct Case {
    const char* view;
    std::string id;
    std::string tip;   // "" reaches the confirmation
    std::string key;
  };
  const Case cases[] = {
      {"game_pack_scene.pack_card", "a", "已上阵的角色无法出售，请下阵后再出售!", ""},
      {"game_pack_scene.pack_card", "b", "", "cards"},
      {"game_pack_scene.pack_equip", "e1", "已装备的装备无法出售，请卸下后再出售!", ""},
      {"game_pack_scene.pack_equip", "e3", "", "equips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    openTab(c.view);
    // Message 11 switches the tab into bulk selling, which the next line confirms before a sale is
    // tried.
    send(c.view, 11);
    EXPECT_TRUE(tab(c.view)->bulkSell());
    send(c.view, "bulk_sell", {{"select_id", c.id}});
    if (!c.tip.empty()) {
      EXPECT_TRUE(tipShown(c.tip));
      EXPECT_TRUE(instances("global_pop").empty());
    } else {
      ASSERT_EQ(instances("global_pop").size(), 1u);
      auto params = instances("global_pop").front()->m_model->m_params;
      // Calling the callback directly leaves the pop open, so it can be confirmed twice. For the
      // same reason the pop is closed by hand below; otherwise the next case, "e1", would find it
      // where none is expected.
      params->call("onOkCall");
      params->call("onOkCall");
      frames(2);
      ASSERT_EQ(requests->pending.size(), 1u) << "two confirmations before the reply sell once";
      EXPECT_EQ(requests->pending[0].params, (json{{c.key, c.id}}));
      requests->answer(R"({"status": "0", "data": {"reward": {"money": 310}}})");
      frames(2);
      // A finished sale leaves the tab in selling mode.
      EXPECT_TRUE(tab(c.view)->bulkSell());
      root()->closeView("global_pop");
    }
    root()->closeView(c.view);
    frames(1);
  }
}

TEST_F(BagUnitsTest, SortButtonsReorderThePlayersCards) {
  openTab("game_pack_scene.pack_card");
  press(tab("game_pack_scene.pack_card")->m_layout.get(), "sort_btn_103");
  frames(3);
  EXPECT_EQ(store().getCardSortType(), "lv");
  // The full order is "b", "d", "a": levels 30, 30 and 5.
  const std::vector<std::string>& ids = tab("game_pack_scene.pack_card")->m_ids;
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.back(), "a") << "level 5 after the two of level 30";
  EXPECT_EQ(ids.front(), "b") << "equal levels: the higher quality first";
}

}  // namespace
}  // namespace game_test
