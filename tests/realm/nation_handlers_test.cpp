// The nation server on the sample data: the map of 20 cities with the battle of city 7 and the
// twelve marchers, public ids only, the march checked and moved by the clock into the enemy
// city's attacker queue, the assault and retreat rules, the bouts, the borrowed general, the
// fights' teams and seeds, and the rewards granted once.
#include <set>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"

namespace {

using nlohmann::json;

// Each test gets a fresh fixture, so marches, queues and claims made by one test never reach the
// next. Within a test they add up: the calls share one world and one player, and their order
// matters.
class NationMethods : public ::testing::Test {
 protected:
  // The player is a copy of the sample row, so rewards granted in a test change this copy and
  // leave data.players as loaded.
  NationMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {
    // The war clock starts at 1000 and the tests move it by nation_war_advance, which is what lets
    // them expect exact positions and countdowns.
    realm::nation_war_fix_clock(world, 1000);
  }

  // Runs a handler directly, with no HTTP in between. The request only points at the fixture's
  // configs and world, so the handler's changes are seen by later calls. A method name missing
  // from the table throws from at() instead of giving a refusal status. Without who, the sample
  // player asks.
  realm::Reply call(const std::string& method, realm::Params params = {}, realm::Player* who = nullptr) {
    realm::Request request;
    request.server = realm::Server::nation;
    request.method = method;
    request.params = std::move(params);
    request.configs = &data.configs;
    request.world = &world;
    return realm::nation_handlers().at(method)(request, who ? *who : player);
  }

  // Looks a player up by public id and returns a copy of the row, or a JSON null when the map
  // doesn't list that id. Tests check is_null() before reading fields where absence is possible.
  json own(const json& map, const std::string& id = "10001") {
    for (const json& p : map["players"])
      if (p["id"] == id) return p;
    return nullptr;
  }

  json map() { return call("whole_map").data; }

  // Must stay declared before player: members are built in declaration order, and player is copied
  // out of data.
  realm::RealmData data;
  realm::World world;
  realm::Player player;
};

TEST_F(NationMethods, TheMapHoldsTwentyCitiesTheBattleOfCitySevenAndPublicIdsOnly) {
  // The token and the uid differ on purpose, so a row that carried the token as its id would be
  // noticed.
  realm::Player stranger{"secret-token-xyz", json{{"user_status", {{"uid", "20555"}, {"show_name", "路人"}}}}};
  const json m = call("whole_map", {}, &stranger).data;
  ASSERT_EQ(m["cities"].size(), 20u);
  std::set<int> nations;
  for (const auto& [key, c] : m["cities"].items()) nations.insert(c["country"].get<int>());
  EXPECT_EQ(nations, (std::set<int>{1, 2, 3}));
  const json& seven = m["cities"]["7"];
  EXPECT_EQ(seven["status"], 1);
  EXPECT_EQ(seven["country"], 1);
  EXPECT_EQ(seven["players"]["attacker"].size(), 4u);
  EXPECT_EQ(seven["players"]["defender"].size(), 2u);
  // Asking for the map puts the asker on it. The sample player has not asked yet, so the sum is 19
  // and not 20.
  EXPECT_EQ(m["players"].size(), 12u + 6u + 1u) << "the marchers, the battle's six and the stranger";
  for (const json& p : m["players"]) {
    EXPECT_NE(p["id"], "secret-token-xyz") << "no token in the map";
    for (const char* key : {"ctry", "loc", "fc", "fcl", "hp", "hp_x"}) EXPECT_TRUE(p.contains(key)) << key;
  }
  EXPECT_FALSE(own(m, "20555").is_null());
  // The sample player's first request; it shows the start the marches below rely on, nation 2 in
  // city 9.
  const json sample = own(call("whole_map").data);
  ASSERT_FALSE(sample.is_null());
  EXPECT_EQ(sample["ctry"], 2);
  EXPECT_EQ(sample["loc"], 9);
}

TEST_F(NationMethods, AMarchIsCheckedMovedByTheClockAndQueuesThePlayerFifthInTheEnemyCity) {
  struct Case {
    const char* list;
    const char* why;
  };
  // Each refusal must leave the player standing in city 9, because the accepted marches below
  // start there. City 7 is refused only as a city to pass through; as the last city of 9_8_7_ it
  // is allowed.
  for (const Case& c : {Case{"8_7_", "does not start in the player's city"},
                        Case{"9_7_", "not neighbours"},
                        Case{"9_8_7_2_", "crosses the fighting enemy city"},
                        Case{"9_x_", "not a city list"},
                        Case{"9_99_", "no such city"}}) {
    realm::Reply r = call("go", {{"city_list", c.list}});
    EXPECT_NE(r.status, "0") << c.why;
  }
  // could_go is 0 for accepted and 1 for refused. This list is accepted but starts no walk,
  // otherwise the next march would be refused as the one after it is.
  EXPECT_EQ(call("go", {{"city_list", "9_9_"}}).data["could_go"], 0) << "already there";
  ASSERT_EQ(call("go", {{"city_list", "9_8_7_"}}).data["could_go"], 0);
  EXPECT_EQ(call("go", {{"city_list", "9_4_"}}).data["could_go"], 1) << "refused while walking";
  json p = own(map());
  // During the walk fcl keeps the whole route and fc the destination, while loc is the last city
  // reached.
  EXPECT_EQ(p["fcl"], json::array({9, 8, 7}));
  EXPECT_EQ(p["fc"], 7);
  EXPECT_EQ(p["loc"], 9);
  // One step takes 4 seconds: 9 to 8 here, 8 to 7 with the next advance. Other tests cover both
  // steps with a single advance of 8.
  realm::nation_war_advance(world, 4);
  p = own(map());
  EXPECT_EQ(p["loc"], 8);
  EXPECT_EQ(p["fcl"], json::array({9, 8, 7}));
  realm::nation_war_advance(world, 4);
  const json m = map();
  p = own(m);
  EXPECT_EQ(p["loc"], 7);
  EXPECT_EQ(p["fc"], 7);
  EXPECT_TRUE(p["fcl"].empty()) << "emptied at the end";
  const json& attackers = m["cities"]["7"]["players"]["attacker"];
  // The four attackers of the sample battle plus the player, who joins at the end, hence index 4.
  ASSERT_EQ(attackers.size(), 5u);
  EXPECT_EQ(attackers[4]["id"], "10001");
  EXPECT_EQ(attackers[4]["name"], "机甲新兵");
  EXPECT_EQ(call("go", {{"city_list", "7_8_"}}).data["could_go"], 1) << "refused while queued";
}

TEST_F(NationMethods, AssaultAndRetreatFollowTheQueueRule) {
  ASSERT_EQ(call("go", {{"city_list", "9_8_7_"}}).data["could_go"], 0);
  realm::nation_war_advance(world, 8);
  map();
  // Fifth against two defenders: an assault (5 > 4) and a retreat (5 > 2) are both allowed.
  EXPECT_NE(call("assault", {{"city_list", "8_7_"}}).status, "0") << "not the fought city";
  EXPECT_NE(call("assault", {{"city_list", "7_2_1_"}}).status, "0") << "through a city of another nation";
  // City 2 belongs to another nation too, but here it is the end of the route and not a city on
  // the way, so the assault is accepted.
  realm::Reply assault = call("assault", {{"city_list", "7_2_"}});
  ASSERT_EQ(assault.status, "0") << assault.msg;
  json m = map();
  EXPECT_EQ(m["cities"]["7"]["players"]["attacker"].size(), 4u) << "out of the queue";
  EXPECT_EQ(own(m)["fcl"], json::array({7, 2}));
  // The accepted assault took the player out of the queue, and a retreat needs a place in it.
  EXPECT_NE(call("retreat", {{"city_list", "7_8_"}}).status, "0") << "no longer queued";
  realm::nation_war_advance(world, 4);  // the walk into city 2 (undefended, taken at once)
  m = map();
  EXPECT_EQ(m["cities"]["2"]["country"], 2);
}

// With two defenders, the fourth place fails the assault rule (4 > 4 is false) and passes the
// retreat rule (4 > 2).
TEST_F(NationMethods, FromFourthTheAssaultIsRefusedAndTheRetreatAllowed) {
  map();
  // A reference into the live world, not a copy as map() returns: erasing one of the four
  // attackers makes the arriving player fourth.
  json& attackers = world.nation_war["cities"]["7"]["players"]["attacker"];
  attackers.erase(attackers.begin());
  ASSERT_EQ(call("go", {{"city_list", "9_8_7_"}}).data["could_go"], 0);
  // Eight seconds stay below the 60 before the first bout, so no fighter has fallen and the places
  // are still as set up.
  realm::nation_war_advance(world, 8);
  ASSERT_EQ(map()["cities"]["7"]["players"]["attacker"][3]["id"], "10001");
  realm::Reply refused = call("assault", {{"city_list", "7_2_"}});
  EXPECT_NE(refused.status, "0");
  EXPECT_EQ(refused.msg, "队列不满足条件，不能突进");
  EXPECT_EQ(call("retreat", {{"city_list", "7_8_"}}).status, "0");
}

TEST_F(NationMethods, BoutsEveryMinuteShortenAQueueUntilTheBattleEnds) {
  const json first = call("city_info", {{"city", "7"}}).data["data"]["city_info"];
  EXPECT_EQ(first["id"], 7);
  EXPECT_EQ(first["next_fight_remain"], 60);
  realm::nation_war_advance(world, 20);
  EXPECT_EQ(call("city_info", {{"city", "7"}}).data["data"]["city_info"]["next_fight_remain"], 40);
  // 20 + 40 seconds complete the minute: one bout is fought, six fighters become five, and the
  // countdown starts again at 60.
  realm::nation_war_advance(world, 40);
  const json after = call("city_info", {{"city", "7"}}).data["data"]["city_info"];
  EXPECT_EQ(after["players"]["attacker"].size() + after["players"]["defender"].size(), 5u) << "one bout, one loser";
  EXPECT_EQ(after["next_fight_remain"], 60);
  // Each bout removes one fighter, so after the first at most four more are needed until one side
  // is empty. Six minutes are more than enough whichever side wins.
  realm::nation_war_advance(world, 60 * 6);
  const json m = map();
  EXPECT_EQ(m["cities"]["7"]["status"], 0) << "six fighters end the battle within five bouts";
  // Holds for either winner: surviving attackers don't stay queued once the battle is over.
  EXPECT_TRUE(m["cities"]["7"]["players"]["attacker"].empty());
  EXPECT_NE(call("city_info", {{"city", "0"}}).status, "0");
}

TEST_F(NationMethods, ABorrowedGeneralJoinsThePlayersSideAndFightsCarryTeamsAndSeeds) {
  // The player has not marched here, so the fifth attacker is the general alone, placed behind the
  // four of the sample.
  const json info = call("assist", {{"city", "7"}}).data["data"]["city_info"];
  ASSERT_EQ(info["players"]["attacker"].size(), 5u) << "nation 2 attacks city 7";
  EXPECT_EQ(info["players"]["attacker"][4]["name"], "猛将");
  EXPECT_NE(call("assist", {{"city", "9"}}).status, "0") << "no battle in city 9";
  EXPECT_EQ(call("challenge", {{"city", "9"}}).status, "no_battle") << "a duel only in a city at war";
  const json duel = call("challenge", {{"city", "7"}}).data;
  EXPECT_FALSE(duel["attacker"]["cards"].empty());
  EXPECT_FALSE(duel["defender"]["cards"].empty());
  EXPECT_TRUE(duel["seed"].is_number());
  const json watch1 = call("watch_log", {{"city", "7"}}).data;
  // Asked again without moving the clock; seed and attacking team must both match the first
  // answer.
  const json watch2 = call("watch_log", {{"city", "7"}}).data;
  EXPECT_EQ(watch1["seed"], watch2["seed"]) << "a watched fight repeats";
  EXPECT_EQ(watch1["attacker"], watch2["attacker"]);
}

TEST_F(NationMethods, RewardsAreGrantedOnceThroughTheDeltas) {
  const double moneyBefore = player.data["user_status"].value("money", 0.0);
  EXPECT_EQ(call("get_feats").data["data"]["feats"], 2);
  const json supplies = call("get_citynum_data").data;
  EXPECT_EQ(supplies["have_citynum"], 10);
  EXPECT_EQ(supplies["reward"].size(), 2u);
  realm::Reply claim = call("get_citynum_reward");
  ASSERT_EQ(claim.status, "0");
  // The claim must grant exactly what the preview listed.
  EXPECT_EQ(claim.data["data"]["reward"], supplies["reward"]);
  EXPECT_EQ(claim.data["data"]["have_citynum"], 10);
  EXPECT_FALSE(claim.user_status.is_null());
  // The handler changes the player passed to it, so the 5000 shows up in the fixture's own copy.
  EXPECT_EQ(player.data["user_status"]["money"].get<double>(), moneyBefore + 5000);
  EXPECT_NE(call("get_citynum_reward").status, "0");

  const json tasks = call("get_country_task").data["data"];
  EXPECT_EQ(tasks["task1"]["got_reward"], false);
  EXPECT_EQ(tasks["task2"]["got_reward"], true);
  // Task 2 is already taken in the sample data, so its very first claim here is refused.
  EXPECT_NE(call("get_task_reward", {{"task_id", "2"}}).status, "0") << "already claimed";
  realm::Reply task = call("get_task_reward", {{"task_id", "1"}});
  ASSERT_EQ(task.status, "0");
  EXPECT_EQ(task.data["data"]["reward"], json::parse("[[4, 0, 10000], [3, 31, 1]]")) << "the last matching row";
  EXPECT_EQ(task.data["data"]["task1"]["got_reward"], true);

  for (const char* method : {"get_single_reward", "get_city_reward", "get_official_reward"}) {
    realm::Reply r = call(method);
    ASSERT_EQ(r.status, "0") << method;
    EXPECT_FALSE(r.data["data"]["reward"].empty()) << method;
    EXPECT_NE(call(method).status, "0") << method << " twice";
  }
}

TEST_F(NationMethods, RankingsCarryTheirRowsAndThePlayersFigures) {
  const json single = call("get_single_rank").data["data"];
  EXPECT_FALSE(single["top"].empty());
  // Config tables are JSON objects with text keys, so the numeric level is turned into text before
  // the lookup.
  EXPECT_TRUE(data.configs.at("dynasty_vs_rank").contains(std::to_string(single["do_level"].get<int>())));
  EXPECT_TRUE(single.contains("single_win"));
  const json city = call("get_city_rank").data["data"];
  EXPECT_TRUE(data.configs.at("dynasty_siege_rank").contains(std::to_string(city["do_level"].get<int>())));
  EXPECT_TRUE(city.contains("get_city"));
  const json official = call("get_arena_rank").data["data"];
  ASSERT_EQ(official["top"].size(), 20u);
  EXPECT_GT(official["rank"].get<int>(), 0);
  for (const json& row : official["top"])
    EXPECT_TRUE(data.configs.at("dynasty_official").contains(std::to_string(row["official_level"].get<int>())));
}

}  // namespace

#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"

namespace {

// The nation's rewards once a day each: the supplies, the tasks, the two rankings and the post's
// salary are refused a second time the same day and given again the next.
TEST(NationHostileClient, RewardsOnceADay) {
  realm_test::HostileClient client(realm::Server::nation);
  realm::nation_war_fix_clock(client.world(), 1000);
  const char* const once[] = {"get_citynum_reward", "get_single_reward", "get_city_reward", "get_official_reward"};
  for (const char* method : once) {
    SCOPED_TRACE(method);
    ASSERT_EQ(client.call(method, {}).status, "0");
    // A copy of the whole player after the first claim; comparing all of it shows a second grant
    // of any kind, not just money.
    const json after = client.player().data;
    const realm::Reply again = client.call(method, {});
    EXPECT_EQ(again.status, "taken");
    EXPECT_EQ(again.msg, "已领取");
    EXPECT_EQ(client.player().data, after) << "the refusal grants nothing";
  }
  ASSERT_EQ(client.call("get_task_reward", {{"task_id", "1"}}).status, "0");
  EXPECT_EQ(client.call("get_task_reward", {{"task_id", "1"}}).status, "taken");
  EXPECT_EQ(client.call("get_task_reward", {{"task_id", "2"}}).status, "taken");
  // An unknown task has its own status, distinct from one already taken.
  EXPECT_EQ(client.call("get_task_reward", {{"task_id", "7"}}).status, "no_task");

  // 86400 seconds is 24 hours, which crosses exactly one midnight whatever the time of day at the
  // start.
  realm::advance_clock(client.world(), 86400);
  for (const char* method : once) EXPECT_EQ(client.call(method, {}).status, "0") << method << " the next day";
  const json tasks = client.call("get_country_task", {}).data["data"];
  EXPECT_EQ(tasks["task1"]["got_reward"], false);
  // The new day also clears the claim that came with the sample data, so task 2, refused above,
  // can now be claimed.
  EXPECT_EQ(tasks["task2"]["got_reward"], false);
  EXPECT_EQ(client.call("get_task_reward", {{"task_id", "2"}}).status, "0");
}

// The task of `get_task_reward` is read by the request number rule.
TEST(NationHostileClient, TaskIdsAreStrictNumbers) {
  realm_test::HostileClient client(realm::Server::nation);
  // These fail while the number is read, with error_param; a well-formed but unknown id such as 7
  // gets no_task instead.
  client.refuses({
      {"a task in words", "get_task_reward", {{"task_id", "first"}}, "error_param", "参数错误：task_id"},
      {"a task 1.5", "get_task_reward", {{"task_id", "1.5"}}, "error_param", "参数错误：task_id"},
      {"a task past every range", "get_task_reward", {{"task_id", "9223372036854775807"}}, "error_param",
       "参数错误：task_id"},
      {"no task", "get_task_reward", {}, "error_param", "参数错误：task_id"},
  });
  // The rule goes by value and not by spelling: 1.0 is the whole number 1 and claims task 1, while
  // 1.5 above is refused.
  client.accepts({
      {"task 1 spelt 1.0", "get_task_reward", {{"task_id", "1.0"}}, nullptr,
       [](const realm::Reply& r, realm::Player&) { EXPECT_EQ(r.data["data"]["task1"]["got_reward"], true); }},
  });
}

}  // namespace
