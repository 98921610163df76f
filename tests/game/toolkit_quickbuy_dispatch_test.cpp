// The description pop of a reward, the quick-buy dispatch, and the chosen server's addresses.
#include <gtest/gtest.h>

#include "game/game_url_config.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {
namespace {

// The pops open as children of scene_a, so a test reads off the root's child list which pop came
// up and with what data.
class ToolkitQuickbuyTest : public ToolkitCellsFixture {
 protected:
  ToolkitQuickbuyTest() {
    // The folders are written with slashes, while the opened views are listed with dots, as in
    // unit_description.card_description.
    for (const char* folder : {"unit_description/card_description", "unit_description/equip_description",
                               "unit_description", "quick_to_buy/quick_buy_item", "quick_to_buy/quick_buy_money"})
      addScreen(folder, popSpec());
    addScreen("scene_a", {});
    open("scene_a");
    // Item 30 needs its name here because the second buy type falls back on it for a title.
    writeConfig("item", {{"30", {{"name", "护盾发生器"}}}, {"34", {{"name", "体力药剂"}}}});
  }
  // The data the pop of that name was opened with; null when it is not open.
  json opened(const std::string& name) {
    auto it = root()->m_chilrenList.find(name);
    if (it == root()->m_chilrenList.end()) return nullptr;
    // An entry can hold something other than a control. get_if then gives null, and the result is
    // a null json, the same as for a pop that is not open.
    auto* control = std::get_if<game::ControlPtr>(&it->second);
    return control ? (*control)->m_model->m_params->data : json();
  }
  // Comparing the whole list with a single name also shows that no second pop was opened.
  std::vector<std::string> openPops() {
    std::vector<std::string> out;
    for (auto& [name, entry] : root()->m_chilrenList) out.push_back(name);
    return out;
  }
};

TEST_F(ToolkitQuickbuyTest, DescriptionPopByRewardKind) {
  struct Case {
    json kind, id;
    std::string view;
    json data;
  };
  // Kinds 1 and 2 have pops of their own and the rest go to the general one. The kind may be a
  // number or a string, and the id is passed on in the type it came in: "2140" stays a string,
  // 1010 a number. An id of 0 is passed on too.
  const Case cases[] = {
      {1, 1010, "unit_description.card_description", {{"cardId", 1010}}},
      {"2", "2140", "unit_description.equip_description", {{"equipId", "2140"}}},
      {5, 0, "unit_description", {{"item_type", 5}, {"item_id", 0}}},
      {3, "101", "unit_description", {{"item_type", 3}, {"item_id", "101"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    util().openDescriptionPopView(c.kind, c.id, *root());
    EXPECT_EQ(openPops(), std::vector<std::string>{c.view});
    EXPECT_EQ(opened(c.view), c.data);
    // The pop is closed so that the next case starts with an empty list.
    root()->closeView(c.view);
  }
}

TEST_F(ToolkitQuickbuyTest, ARewardTuplesDetailIsTheDescriptionPopOfItsTypeAndId) {
  // The tuple is type, id and a third value, which does not appear in the data of the pop.
  util().lookItemDetal(json::array({2, "2140", 1}), *root());
  EXPECT_EQ(openPops(), std::vector<std::string>{"unit_description.equip_description"});
  EXPECT_EQ(opened("unit_description.equip_description"), (json{{"equipId", "2140"}}));
  root()->closeView("unit_description.equip_description");
  // A tuple without an id and an object in place of an array are both ignored.
  util().lookItemDetal(json::array({3}), *root());
  util().lookItemDetal(json::object(), *root());
  EXPECT_TRUE(openPops().empty()) << "no type and id, no pop";
}

TEST_F(ToolkitQuickbuyTest, ItemQuickBuyByBuyType) {
  // Bought counts are kept by shop id. Only 1001 has one, so buy type 1 reports 3 and buy type 2,
  // which leads to shop 1002, reports 0.
  ctx->game_mark_data->handleBuyCountInfo({{"1001", 3}});
  struct Case {
    json buyType;
    json data;
  };
  const Case cases[] = {
      {1, {{"openType", "pops.stage_raid_pop"}, {"item_id", "34"}, {"shop_id", "1001"}, {"bought", 3}, {"title", "体力"}}},
      {"2", {{"openType", "pops.stage_raid_pop"}, {"item_id", "30"}, {"shop_id", "1002"}, {"bought", 0},
             {"title", "护盾发生器"}}},  // no title in the row: the item's name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buyType.dump());
    util().quick_to_buy_common_func({{"buy_type", c.buyType}, {"openType", "pops.stage_raid_pop"}});
    EXPECT_EQ(opened("quick_to_buy.quick_buy_item"), c.data);
    root()->closeView("quick_to_buy.quick_buy_item");
  }
}

// The shortfall is the wanted count less the money owned: 5000 - 3200 = 1800. It is not held at 0,
// so a player with more than enough gets a negative number, 1000 - 3200 = -2200. The count may
// also be a string.
TEST_F(ToolkitQuickbuyTest, MoneyQuickBuyPassesTheShortfallAsComputed) {
  store().setUserStatusDataByJsonData({{"money", 3200}});
  struct Case {
    json count;
    double need;
  };
  for (const Case& c : {Case{5000, 1800}, Case{"3200", 0}, Case{1000, -2200}}) {
    util().quick_to_buy_common_func({{"buy_type", "6"}, {"openType", "equip_new.equip_enhance"}, {"count", c.count}});
    const json data = opened("quick_to_buy.quick_buy_money");
    EXPECT_EQ(data["openType"], "equip_new.equip_enhance");
    EXPECT_EQ(data["money_bought"], 0);
    EXPECT_EQ(data["need_money"], c.need) << c.count.dump();
    root()->closeView("quick_to_buy.quick_buy_money");
  }
  // The bought count of the money row (shop row 1005).
  ctx->game_mark_data->handleBuyCountInfo({{"1005", 2}});
  util().quick_to_buy_common_func({{"buy_type", 6}, {"openType", "a.b"}, {"count", 4000}});
  EXPECT_EQ(opened("quick_to_buy.quick_buy_money")["money_bought"], 2);
}

TEST_F(ToolkitQuickbuyTest, BuyTypesWithoutARowOpenNothing) {
  // 2.5 is not rounded to a neighbouring buy type, and text or null is turned down quietly like an
  // unknown number.
  for (const json& type : {json(0), json(7), json("x"), json(2.5), json(nullptr)}) {
    util().quick_to_buy_common_func({{"buy_type", type}, {"openType", "a.b"}});
    EXPECT_TRUE(openPops().empty()) << type.dump();
  }
}

TEST_F(ToolkitQuickbuyTest, ServerAddressesLoseOneTrailingSlash) {
  // Calling this before a server is chosen is allowed and leaves the address unset.
  util().setSelectServerGameUrl();
  EXPECT_FALSE(ctx->game_url->dataosha_url) << "no server chosen yet";

  store().setServerData(json::array({{{"server", 1},
                                      {"master_url", "http://master.test//"},
                                      {"lua_url", "http://lua.test/"},
                                      {"lua_ver_url", "http://ver.test"},
                                      {"domain", "http://game.test/"},
                                      {"dataosha_url", "http://royale.test/"},
                                      {"chat_ip", "10.0.0.1"},
                                      {"chat_port", "9000"}}}));
  // The id picks the entry from the list stored just before. The addresses are then worked out by
  // the next call, which has to follow a change of server.
  store().setServerId(1);
  util().setSelectServerGameUrl();
  const game::ServerAddresses& a = util().serverAddresses();
  EXPECT_EQ(a.master_url, "http://master.test/") << "two slashes keep one";
  EXPECT_EQ(a.lua_url, "http://lua.test");
  EXPECT_EQ(a.lua_ver_url, "http://ver.test");
  // service_url is filled from the domain field of the server entry; the other addresses checked
  // here keep their field names.
  EXPECT_EQ(a.service_url, "http://game.test");
  EXPECT_EQ(a.dataosha_url, "http://royale.test");
  EXPECT_EQ(a.chat_ip, "10.0.0.1");
  // The port arrives as text and is stored as a number.
  EXPECT_EQ(a.chat_port, 9000);
  // This one address is also copied to game_url, where code that does not ask the toolkit can read
  // it.
  EXPECT_EQ(ctx->game_url->dataosha_url, "http://royale.test");
  EXPECT_EQ(log.count("service_url = http://game.test"), 1);
}

}  // namespace
}  // namespace game_test
