// The realm's equipment methods on the sample player: a level-up by one and to the cap at the
// shown price, the refusals (player's level, money, table top), a step-up with its checks and
// deltas, and a forced move between two positions.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"

namespace {

using nlohmann::json;

// Runs the realm's handlers directly on a copy of player 10001 and compares the replies with what
// the player's data holds afterwards. call() finds a handler by method name and passes it the
// loaded configs and the fixture's player. state(), piece() and status() return references into
// that same player, so tests use them both to arrange a case and to check its outcome.
// data.players keeps the unchanged sample, and a test that runs several cases copies it into
// player again before each one.
class EquipMethods : public ::testing::Test {
 protected:
  EquipMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request request;
    request.method = method;
    request.params = std::move(params);
    request.configs = &data.configs;
    // at() throws for an unknown method name, so a misspelt one fails the test instead of looking
    // like a refusal.
    return realm::game_handlers().at(method)(request, player);
  }
  json& state() { return realm::player_state(player); }
  // operator[] inserts a null entry for an unknown id and so changes the player. To check that a
  // piece is gone, use contains() on state()["equip"].
  json& piece(const std::string& id) { return state()["equip"][id]; }
  json& status() { return player.data["user_status"]; }
  // price(n) of a quality-4 piece: the row of level n.
  double price(int level) {
    return data.configs.at("equip_level_up")[std::to_string(level)]["strongthen_quality_4_money"].get<double>();
  }

  // data must stay declared before player: members are initialised in this order, and the
  // constructor copies player out of data.
  realm::RealmData data;
  realm::Player player;
};

TEST_F(EquipMethods, LevelUpByOneAndToTheCapAtTheShownPrice) {
  // e0001: kind 2140 (quality 4) at level 6, the player at 12.
  const double money = status()["money"].get<double>();
  realm::Reply one = call("equip.level_up", {{"equip_id", "e0001"}, {"to_max", "0"}});
  ASSERT_EQ(one.status, "0") << one.msg;
  EXPECT_EQ(piece("e0001")["level"], 7);
  // The cost is the row of the level being left: going from 6 to 7 takes price(6), not price(7).
  EXPECT_EQ(status()["money"].get<double>(), money - price(6));
  EXPECT_EQ(one.user_status["money"], status()["money"]);
  EXPECT_EQ(one.client_cache_update["equip"]["_equip"]["update"]["e0001"], piece("e0001"));

  // Five steps, from 7 to 12, cost price(7) to price(11); price(12) would pay for level 13 and
  // stays out.
  double spent = 0;
  for (int l = 7; l < 12; ++l) spent += price(l);
  const double before = status()["money"].get<double>();
  realm::Reply cap = call("equip.level_up", {{"equip_id", "e0001"}, {"to_max", "1"}});
  ASSERT_EQ(cap.status, "0") << cap.msg;
  EXPECT_EQ(piece("e0001")["level"], 12) << "never above the player's level";
  EXPECT_EQ(status()["money"].get<double>(), before - spent);

  // To the cap with money for two levels only: two levels, the rest kept.
  piece("e0002")["level"] = 3;
  // One short of the third step: levels 3 and 4 are paid, price(5) - 1 is left, and the piece
  // stops at 5. Running out on the way still counts as success.
  status()["money"] = price(3) + price(4) + price(5) - 1;
  ASSERT_EQ(call("equip.level_up", {{"equip_id", "e0002"}, {"to_max", "1"}}).status, "0");
  EXPECT_EQ(piece("e0002")["level"], 5);
  EXPECT_EQ(status()["money"].get<double>(), price(5) - 1);
}

TEST_F(EquipMethods, LevelUpRefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* id;
    const char* msg;
  } cases[] = {
      {"at the player's level", [this] { piece("e0001")["level"] = 12; }, "e0001", "已达到当前等级上限!"},
      {"money short of price(L)", [this] { status()["money"] = price(6) - 1; }, "e0001", "金币不足"},
      {"at the table's top", [this] {
         // The player's level goes up to 120 as well; at the sample's 12 the piece would already
         // be over the player's level, and the table's top would not be the sole obstacle.
         piece("e0001")["level"] = 100;
         status()["level"] = 120;
       }, "e0001", "已强化到最高等级"},
      {"no such piece", [] {}, "e9999", "没有这件装备"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // setUp edits player, so each case starts from a new copy.
    player = data.players.at("10001");
    c.setUp();
    // Taken after setUp, so that the comparison below shows just what the handler changed.
    const json before = player.data;
    realm::Reply r = call("equip.level_up", {{"equip_id", c.id}, {"to_max", "1"}});
    EXPECT_NE(r.status, "0");
    EXPECT_EQ(r.msg, c.msg);
    EXPECT_EQ(player.data, before);
  }
}

TEST_F(EquipMethods, StepUpChecksTheMaterialAndKeepsIdAndLevel) {
  // The first four rows offer an unsuitable piece and leave the player as he is. The last three
  // offer e0021, which a later test uses successfully, so what setUp changed is the reason for the
  // refusal.
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* material;
  } refusals[] = {
      {"a worn material", [] {}, "e0002"},
      {"another sort", [] {}, "e0009"},
      {"another quality", [] {}, "e0007"},
      {"the master itself", [] {}, "e0001"},
      {"a material of step 1", [this] { piece("e0021")["c_id"] = 2141; }, "e0021"},
      {"the player's level below need_level", [this] { status()["level"] = 9; }, "e0021"},
      {"money short", [this] { status()["money"] = 1999; }, "e0021"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    player = data.players.at("10001");
    c.setUp();
    const json before = player.data;
    EXPECT_NE(call("equip.step_up", {{"master", "e0001"}, {"material", c.material}}).status, "0");
    EXPECT_EQ(player.data, before);
  }
  // The last refusal left the money at 1999, one below the 2000 this step costs, so the sample has
  // to be restored first.
  player = data.players.at("10001");
  const double money = status()["money"].get<double>();
  realm::Reply ok = call("equip.step_up", {{"master", "e0001"}, {"material", "e0022"}});
  ASSERT_EQ(ok.status, "0") << ok.msg;
  EXPECT_EQ(piece("e0001")["c_id"], 2141);
  EXPECT_EQ(piece("e0001")["level"], 6);
  // The material is used up: it leaves the state, and the reply lists its id under remove, while
  // the master comes under update with its new kind.
  EXPECT_FALSE(state()["equip"].contains("e0022"));
  EXPECT_EQ(status()["money"].get<double>(), money - 2000);
  const json& leaf = ok.client_cache_update["equip"]["_equip"];
  EXPECT_EQ(leaf["update"]["e0001"], piece("e0001"));
  EXPECT_EQ(leaf["remove"], json::array({"e0022"}));
  EXPECT_EQ(ok.data["reward"], json::object());
  EXPECT_NE(call("equip.step_up", {{"master", "e0001"}, {"material", "e0021"}}).status, "0")
      << "kind 2141 has no further row";
}

TEST_F(EquipMethods, AForcedPutOnMovesThePieceBetweenPositions) {
  // e0001 is worn by position 1 (row "0"); position 2 (row "1") takes it by force.
  EXPECT_NE(call("equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}}).status, "0") << "without force it is refused";
  realm::Reply r = call("equip.put_on", {{"equip_id", "e0001"}, {"pos", "1"}, {"force", "1"}});
  ASSERT_EQ(r.status, "0") << r.msg;
  // The position is stored twice, as the row in equip_pos and as pos in the piece's record, and a
  // move must change both. The parameter and the row key are the string "1", but the record holds
  // the number 1.
  EXPECT_EQ(state()["equip_pos"]["1"][0], "e0001");
  EXPECT_FALSE(state()["equip_pos"]["0"][0].is_string());
  EXPECT_EQ(piece("e0001")["pos"], 1);
}

}  // namespace

namespace {

// The older screens show the server's attr_abilitys: the sample records and both methods keep
// them by the config (base + (L - 1) x growth per index).
TEST_F(EquipMethods, BothMethodsKeepTheAttributesByTheConfig) {
  const json& kinds = data.configs.at("equip");
  // Reads the piece's current kind and level on each call. kinds is const, so operator[] does not
  // insert a missing key and its behaviour is undefined; the kind must exist in the config.
  auto byConfig = [&](const std::string& id) {
    const json& record = piece(id);
    return realm::config_attr_abilitys(kinds[std::to_string(record["c_id"].get<long long>())],
                                       record["level"].get<double>());
  };
  EXPECT_EQ(piece("e0001")["attr_abilitys"], json({{"1", 80}})) << "kind 2140 [1, 40, 8] at level 6";
  // No method has run on these pieces, so this checks the sample records themselves.
  for (const char* id : {"e0006", "e0007", "e0021", "e0022"}) EXPECT_EQ(piece(id)["attr_abilitys"], byConfig(id)) << id;

  ASSERT_EQ(call("equip.level_up", {{"equip_id", "e0001"}, {"to_max", "0"}}).status, "0");
  EXPECT_EQ(piece("e0001")["attr_abilitys"], json({{"1", 88}}));
  ASSERT_EQ(call("equip.level_up", {{"equip_id", "e0001"}, {"to_max", "1"}}).status, "0");
  ASSERT_EQ(piece("e0001")["level"], 12);
  realm::Reply up = call("equip.step_up", {{"master", "e0001"}, {"material", "e0021"}});
  ASSERT_EQ(up.status, "0") << up.msg;
  EXPECT_EQ(piece("e0001")["c_id"], 2141);
  // 44 + 11 x 9 = 143. The old kind would give 40 + 11 x 8 = 128 at this level, so attributes left
  // over from before the step-up would fail here.
  EXPECT_EQ(piece("e0001")["attr_abilitys"], json({{"1", 44 + 11 * 9}})) << "the new kind [1, 44, 9] at level 12";
  EXPECT_EQ(up.client_cache_update["equip"]["_equip"]["update"]["e0001"]["attr_abilitys"], piece("e0001")["attr_abilitys"]);
  // Two abilities of one index add up; a kind without abilities gives none.
  EXPECT_EQ(realm::config_attr_abilitys({{"abilitys", {{1, 10, 1}, {1, 5, 0}, {11, 4, 0}}}}, 3), json({{"1", 17}, {"11", 4}}));
  // The result must be an empty object; a null json would not compare equal to it.
  EXPECT_EQ(realm::config_attr_abilitys(json::object(), 3), json::object());
}

}  // namespace
