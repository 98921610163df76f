// The formation methods of the game server on the sample player: the line-up's equipment rows
// follow the cards, refusals change nothing, and each change comes back as its delta.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"
#include "tests/realm/hostile_client.h"

namespace {

using nlohmann::json;

class FormationMethods : public ::testing::Test {
 protected:
  FormationMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request request;
    request.method = method;
    request.params = std::move(params);
    request.configs = &data.configs;
    return realm::game_handlers().at(method)(request, player);
  }
  json& state() { return realm::player_state(player); }
  json row(int position) { return state()["equip_pos"][std::to_string(position - 1)]; }

  realm::RealmData data;
  realm::Player player;
};

constexpr const char* A = "1011-261201080000-a00000";  // position 1, wears e0001..e0003
constexpr const char* B = "1020-261202080001-a00001";  // position 2, wears e0004
constexpr const char* G = "1070-261207080006-a00006";  // position 7 (reserve), wears nothing
constexpr const char* N = "1110-261202080010-a00010";  // not in the line-up

TEST_F(FormationMethods, SetAlignmentMovesRowsWithTheCards) {
  const json rowA = row(1), rowB = row(2), rowC = row(3);
  const std::string rest = "1030-261203080002-a00002_1041-261204080003-a00003_1050-261205080004-a00004_"
                           "1060-261206080005-a00005";
  struct Case {
    std::string align;
    std::vector<std::pair<int, json>> rows;  // positions and the row each must hold
  } cases[] = {
      // A swap: the two rows change places.
      {std::string(B) + "_" + A + "_" + rest + "_" + G + "_-1_-1", {{1, rowB}, {2, rowA}}},
      // A new card takes the row of its position; the card it replaced is out of the line-up.
      {std::string(N) + "_" + A + "_" + rest + "_" + G + "_-1_-1", {{1, rowB}, {2, rowA}}},
      // A removal clears the row; an open empty position sent as -1 is stored as "0".
      {std::string(N) + "_-1_" + rest + "_" + G + "_-1_-1", {{1, rowB}, {2, json({0, 0, 0, 0, 0, 0})}}},
  };
  json delta;
  for (const Case& c : cases) {
    realm::Reply reply = call("cards.set_alignment", {{"align", c.align}});
    ASSERT_EQ(reply.status, "0") << reply.msg;
    delta = reply.client_cache_update;
    for (const auto& [position, want] : c.rows) EXPECT_EQ(row(position), want) << c.align << " @" << position;
    EXPECT_EQ(reply.data["alignment"], state()["alignment"]);
  }
  EXPECT_EQ(state()["alignment"][1], "0");
  EXPECT_EQ(state()["alignment"][8], "-1");
  EXPECT_EQ(row(3), rowC);
  // The delta of the removal: the list, the card that left, the emptied row and the pieces it
  // held, now unworn.
  EXPECT_EQ(delta["cards"]["alignment"]["update"][1], "0");
  EXPECT_EQ(delta["cards"]["cards"]["update"][0]["id"], A);
  EXPECT_EQ(delta["cards"]["cards"]["update"][0]["pos"], "-1");
  EXPECT_EQ(delta["equip"]["equip_pos"]["update"]["1"], json({0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(delta["equip"]["_equip"]["update"]["e0001"]["pos"], -1);
  EXPECT_EQ(state()["equip"]["e0004"]["pos"], 0);
}

TEST_F(FormationMethods, RefusalsChangeNothing) {
  const json before = state();
  const std::string rest = "-1_-1_-1_-1_-1_-1_-1";
  const std::string twice = std::string(A) + "_1010-261207080015-a00015_" + rest;  // character 1 twice
  const std::string assistant = std::string(A) + "_1080-261208080007-a00007_" + rest;
  const std::string locked = std::string(A) + "_-1_-1_-1_-1_-1_-1_-1_" + B;
  const std::string none = "-1_-1_-1_-1_-1_-1_-1_-1_-1";
  for (const std::string& align : {twice, assistant, locked, none, std::string("x_y"), std::string(A) + "_nope_" + rest}) {
    realm::Reply reply = call("cards.set_alignment", {{"align", align}});
    EXPECT_NE(reply.status, "0") << align;
    EXPECT_FALSE(reply.msg.empty()) << align;
  }
  EXPECT_NE(call("cards.set_assistant", {{"assistant", std::string(B) + "_0_0_0_0_0_-1_-1_-1"}}).status, "0");
  EXPECT_NE(call("cards.active_assistant", {{"pos", "7"}}).status, "0");  // locked
  EXPECT_NE(call("cards.active_assistant", {{"pos", "1"}}).status, "0");  // already active
  EXPECT_NE(call("cards.active_assistant", {{"pos", "5"}}).status, "0");  // level 25 needed
  EXPECT_NE(call("cards.change_leader", {{"leader", N}}).status, "0");
  EXPECT_NE(call("equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}}).status, "0");  // worn, no force
  EXPECT_NE(call("equip.put_off", {{"pos", "4"}, {"sort", "1"}}).status, "0");
  EXPECT_EQ(state(), before);
}

TEST_F(FormationMethods, ActivationLeaderAndEquipment) {
  realm::Reply active = call("cards.active_assistant", {{"pos", "4"}});
  ASSERT_EQ(active.status, "0") << active.msg;
  EXPECT_EQ(state()["assis_active"][3], true);
  EXPECT_EQ(active.client_cache_update["cards"]["assis_active"]["update"][3], true);
  EXPECT_EQ(state()["items"]["102"], json({8}));  // 12 less the 4 of the cost

  ASSERT_EQ(call("cards.change_leader", {{"leader", G}}).status, "0");
  EXPECT_EQ(state()["leader_card_id"], G);

  // Forced: the piece leaves position 1 for position 2.
  realm::Reply moved = call("equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}, {"force", "1"}});
  ASSERT_EQ(moved.status, "0") << moved.msg;
  EXPECT_EQ(row(1)[0], 0);
  EXPECT_EQ(row(2)[0], "e0001");
  EXPECT_EQ(state()["equip"]["e0004"]["pos"], -1);
  EXPECT_EQ(moved.client_cache_update["equip"]["equip_pos"]["update"]["0"][0], 0);

  ASSERT_EQ(call("equip.put_off", {{"pos", "1"}, {"sort", "1"}}).status, "0");
  EXPECT_EQ(row(2)[0], 0);
  // One key: every empty slot of position 5 gets the best unworn piece of its sort.
  ASSERT_EQ(call("equip.auto_put_on", {{"pos", "4"}}).status, "0");
  for (const json& slot : row(5)) EXPECT_TRUE(slot.is_string()) << row(5);

  // Levels rise up to the player's level while the money lasts, and the money is charged.
  const double money = player.data["user_status"]["money"];
  realm::Reply up = call("equip.auto_level_up", {{"pos", "0"}});
  ASSERT_EQ(up.status, "0") << up.msg;
  EXPECT_EQ(state()["equip"]["e0002"]["level"], 12);
  EXPECT_EQ(state()["equip"]["e0003"]["level"], 12);
  EXPECT_LT(player.data["user_status"]["money"].get<double>(), money);
  EXPECT_EQ(up.user_status["money"], player.data["user_status"]["money"]);
  EXPECT_NE(call("equip.auto_level_up", {{"pos", "0"}}).status, "0");  // none rises any more
}

}  // namespace

namespace {

using realm_test::HostileClient;

// Position 2 (index "2") wears only the soldier e0006 (sort 5, level 4, lv_limit 11).
TEST(FormationHostileClient, OneKeyEnhanceRaisesEquipmentOnly) {
  HostileClient client;
  client.refuses({
      {"a worn soldier raised by the one-key enhance", "equip.auto_level_up", {{"pos", "2"}}, "error_equip",
       "装备已达到当前最高等级!"},
      {"a position out of the line-up", "equip.auto_level_up", {{"pos", "9"}}, "error_equip", "位置错误"},
      {"a position that is no number", "equip.auto_level_up", {{"pos", "x"}}, "error_equip", "位置错误"},
  });
  client.accepts({
      {"the worn equipment rises, its attributes with it", "equip.auto_level_up", {{"pos", "0"}}, nullptr,
       [&client](const realm::Reply& r, realm::Player& p) {
         const json& equip = p.data["cards_open"]["equip"];
         for (const char* id : {"e0001", "e0002", "e0003"}) {
           SCOPED_TRACE(id);
           const json& piece = equip[id];
           const json& kind = client.configs().at("equip")[std::to_string(piece["c_id"].get<long long>())];
           EXPECT_EQ(piece["attr_abilitys"], realm::config_attr_abilitys(kind, piece["level"].get<double>()));
           EXPECT_EQ(r.client_cache_update["equip"]["_equip"]["update"][id], piece);
         }
       }},
      {"a soldier beside the equipment stays as it was", "equip.auto_level_up", {{"pos", "2"}},
       [](realm::Player& p, realm::World&) { p.data["cards_open"]["equip_pos"]["2"][0] = "e0008"; },
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(p.data["cards_open"]["equip"]["e0006"]["level"], 4);
         EXPECT_FALSE(r.client_cache_update["equip"]["_equip"]["update"].contains("e0006"));
         EXPECT_GT(p.data["cards_open"]["equip"]["e0008"]["level"].get<int>(), 2);
       }},
  });
}

// `equip.put_on`'s `force` is read by the request number rule (0 or 1; absent is 0). The
// sample's e0001 is worn at position index 0.
TEST(FormationHostileClient, ForceIsAStrictFlag) {
  HostileClient client;
  client.refuses({
      {"force in words", "equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}, {"force", "yes"}}, "error_param",
       "参数错误：force"},
      {"force 1.5", "equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}, {"force", "1.5"}}, "error_param",
       "参数错误：force"},
      {"force past every range", "equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}, {"force", "9223372036854775807"}},
       "error_param", "参数错误：force"},
      {"no force for a worn piece", "equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}}, "error_equip",
       "该装备已被其他角色装备"},
  });
  client.accepts({
      {"force spelt 1.0 moves the piece", "equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}, {"force", "1.0"}},
       nullptr, [](const realm::Reply&, realm::Player& p) {
         EXPECT_EQ(p.data["cards_open"]["equip_pos"]["1"][0], "e0001");
         EXPECT_EQ(p.data["cards_open"]["equip_pos"]["0"][0], 0);
       }},
  });
}

}  // namespace
