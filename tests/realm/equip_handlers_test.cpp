// The equipment growth methods against a hostile client: money enhancement (`equip.level_up`
// without materials) never raises a soldier, nor a piece past its kind's `lv_limit`; the
// soldier refine keeps its cap.
#include <gtest/gtest.h>

#include "tests/realm/hostile_client.h"

namespace {

using realm_test::HostileClient;
using realm_test::json;

// The sample player (level 12, 30000 money) wears the soldier e0006 (sort 5, level 4, lv_limit
// 11) at position 2 and owns the soldier e0015 (sort 5, level 9); e0008 is a sword at level 2.
TEST(EquipHandlers, HostileRequestsAreRefused) {
  HostileClient client;
  client.refuses({
      {"a worn soldier enhanced for money", "equip.level_up", {{"equip_id", "e0006"}, {"to_max", "1"}}, "1",
       "请选择升级材料"},
      {"an unworn soldier enhanced one level", "equip.level_up", {{"equip_id", "e0015"}, {"to_max", "0"}}, "1",
       "请选择升级材料"},
      {"a soldier refined past its cap", "equip.level_up", {{"equip_id", "e0006"}, {"materials", "1_0_0"}}, "1",
       "精炼到最高级了！",
       [](realm::Player& p, realm::World&) { p.data["cards_open"]["equip"]["e0006"]["level"] = 11; }},
      {"a piece at the player's level", "equip.level_up", {{"equip_id", "e0007"}}, "error_equip",
       "已达到当前等级上限!"},
      {"a piece the player does not own", "equip.level_up", {{"equip_id", "e9999"}}, "error_equip", "没有这件装备"},
  });
}

// `to_max` is read by the request number rule (0 or 1; absent is 0).
TEST(EquipHandlers, ToMaxIsAStrictFlag) {
  HostileClient client;
  client.refuses({
      {"to_max in words", "equip.level_up", {{"equip_id", "e0008"}, {"to_max", "yes"}}, "error_param",
       "参数错误：to_max"},
      {"to_max 1.5", "equip.level_up", {{"equip_id", "e0008"}, {"to_max", "1.5"}}, "error_param", "参数错误：to_max"},
      {"to_max past every range", "equip.level_up", {{"equip_id", "e0008"}, {"to_max", "9223372036854775807"}},
       "error_param", "参数错误：to_max"},
  });
  client.accepts({
      {"to_max spelt 1.0 climbs more than one level", "equip.level_up", {{"equip_id", "e0008"}, {"to_max", "1.0"}},
       nullptr, [](const realm::Reply&, realm::Player& p) {
         EXPECT_GT(p.data["cards_open"]["equip"]["e0008"]["level"].get<int>(), 3);
       }},
      {"to_max absent raises one level", "equip.level_up", {{"equip_id", "e0008"}}, nullptr,
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["cards_open"]["equip"]["e0008"]["level"], 3); }},
  });
}

TEST(EquipHandlers, EnhancementStopsAtTheCap) {
  HostileClient client;
  // The sword's kind given a cap of 5: to_max stops there with money to spare.
  client.configs()["equip"]["2120"]["lv_limit"] = 5;
  client.refuses({
      {"a capped piece at its cap", "equip.level_up", {{"equip_id", "e0008"}}, "error_equip", "已强化到最高等级",
       [](realm::Player& p, realm::World&) { p.data["cards_open"]["equip"]["e0008"]["level"] = 5; }},
  });
  client.accepts({
      {"to_max climbs to the cap", "equip.level_up", {{"equip_id", "e0008"}, {"to_max", "1"}}, nullptr,
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["cards_open"]["equip"]["e0008"]["level"], 5); }},
      {"a refine with items raises the soldier", "equip.level_up", {{"equip_id", "e0006"}, {"materials", "2_0_0"}}},
  });
}

}  // namespace
