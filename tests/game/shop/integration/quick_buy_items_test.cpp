// The quick-buy rows against the shipped shop and item tables: each item row's shop row sells
// that very item, the energy and fuel rows sell items that restore energy and fuel when used,
// and none of them is one of the soldiers' refine materials, which restore nothing; the card
// level-up's row sells one of the chips the level-up feeds.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/game_display_tables.h"
#include "game/heroes/level_up_rules.h"
#include "game/soldier/refine_feed.h"
#include "realm/data.h"

namespace {

using nlohmann::json;
namespace gc = game::game_config;

class QuickBuyItems : public ::testing::Test {
 protected:
  QuickBuyItems() : data(realm::load_data(RC_REALM_DATA_DIR)) {}
  const json& table(const char* name) const { return data.configs.at(name); }
  realm::RealmData data;
};

TEST_F(QuickBuyItems, EachItemRowsShopRowSellsItsItem) {
  for (const gc::QuickBuyRow& row : gc::QUICK_TO_BUY_TABLE) {
    if (row.openView != 2) continue;
    SCOPED_TRACE(std::string(row.shop_id));
    const json& goods = table("shop").at(std::string(row.shop_id));
    ASSERT_FALSE(goods["shop_reward"].empty());
    const json& first = goods["shop_reward"][0];
    EXPECT_EQ(first[0], 3) << "an item";
    EXPECT_EQ(std::to_string(first[1].get<int>()), row.item_id);
    EXPECT_TRUE(table("item").contains(std::string(row.item_id)));
  }
}

TEST_F(QuickBuyItems, TheLevelUpsRowSellsAChipItsSlotsFeed) {
  // Kind 5 is what the level-up's "不足" opens: a chip it never counts would be bought in vain.
  const int item = std::stoi(std::string(gc::QUICK_TO_BUY_TABLE.find(5)->item_id));
  const auto& slots = game::heroes::kFeedSlots;
  EXPECT_NE(std::find_if(slots.begin(), slots.end(), [&](const auto& slot) { return slot.itemId == item; }), slots.end())
      << item;
  EXPECT_GT(table("item").at(std::to_string(item))["use_effect"][0].get<double>(), 0) << "it gives experience";
}

TEST_F(QuickBuyItems, EnergyAndFuelRowsRestoreWhatIsShortAndAreNoRefineMaterial) {
  struct Case {
    int buyType;
    const char* restores;
  };
  for (const Case& c : {Case{1, "action_point"}, Case{3, "cmdr_energy"}}) {
    SCOPED_TRACE(c.buyType);
    const std::string id(gc::QUICK_TO_BUY_TABLE.find(c.buyType)->item_id);
    const json& item = table("item").at(id);
    EXPECT_EQ(item["is_use"], 1);
    ASSERT_TRUE(item.contains("use_reward"));
    EXPECT_GT(item["use_reward"].value(c.restores, 0), 0);
    const auto& refine = game::soldier::kRefineItems;
    EXPECT_EQ(std::find(refine.begin(), refine.end(), std::stoi(id)), refine.end());
  }
  for (int id : game::soldier::kRefineItems) {
    const json& item = table("item").at(std::to_string(id));
    EXPECT_FALSE(item.contains("use_reward")) << id;
    EXPECT_GT(item["use_effect"][0].get<double>(), 0) << id;
  }
}

}  // namespace
