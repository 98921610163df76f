// The combat value the realm keeps in user_status: the client's rule over the player's records
// and the config tables, what a line-up counts, hand-edited records, and the figure a new
// player's replies carry over HTTP as its line-up grows. (That it equals the client's figure
// for the same records is tests/game/integration/combat_realm_test.cpp.)
#include "realm/rules/combat.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/realm.h"
#include "realm/types.h"
#include "tests/realm/realm_client.h"

namespace {

using nlohmann::json;

// Card kind 1: atk 10 and speed 100 (attack term 60.9), hp 50 growing 10 a level; kind 2: hp
// 1e300, which is no number of a record.
realm::ConfigTables tables() {
  realm::ConfigTables t;
  t["character_detail"] = {
      {"1", {{"character_id", 1}, {"base_atk", 10}, {"base_speed", 100}, {"base_hp", 50}, {"growth_hp", 10}}},
      {"2", {{"character_id", 2}, {"base_hp", 1e300}}}};
  return t;
}

// A player whose line-up holds card c1 (kind 1 at level 3) at position 1, and `combiner` in use.
realm::Player with(const json& combinerAttrs = nullptr) {
  realm::Player p;
  p.data["user_status"] = {{"combat", 0}};
  json& state = p.data["cards_open"];
  state["alignment"] = {"c1", "0", "-1", "-1", "-1", "-1", "-1", "-1", "-1"};
  state["cards"]["c1"] = {{"id", "c1"}, {"c_id", 1}, {"level", 3}, {"pos", "0"}};
  if (!combinerAttrs.is_null()) {
    state["combiner_in_use"] = {"7"};
    state["combiner"]["7"] = {{"attrs", combinerAttrs}};
  }
  return p;
}

TEST(Combat, TheClientsRuleOverTheRecordsAndTables) {
  const realm::ConfigTables configs = tables();
  EXPECT_EQ(realm::player_combat(with(), &configs), 130) << "60.9 + hp 50 + 2 x 10";
  EXPECT_EQ(realm::player_combat(with({{"atk", 200}, {"crit", 20}, {"marp", 10}, {"parp", 30}}), &configs), 130 + 779);
  EXPECT_EQ(realm::player_combat(with(json::object()), &configs), 130) << "a combiner without attributes";
  EXPECT_EQ(realm::player_combat(with(), nullptr), 0) << "no tables: the card's row is missing";

  realm::Player p = with();
  json& state = p.data["cards_open"];
  state["cards"]["c2"] = {{"id", "c2"}, {"c_id", 1}, {"level", 1}, {"pos", "8"}};
  state["cards"]["bench"] = {{"id", "bench"}, {"c_id", 1}, {"level", 90}, {"pos", "-1"}};  // in no position
  state["alignment"][8] = "c2";                                                             // a reserve counts
  state["alignment"][7] = "gone";  // a card the record lacks adds nothing
  state["combiner_in_use"] = {"not-owned"};
  EXPECT_EQ(realm::player_combat(p, &configs), 130 + 110);

  // A hand-edited record: a card of hp 1e300 counts no number, many strong combiners saturate.
  state["cards"]["c3"] = {{"id", "c3"}, {"c_id", 2}, {"level", 1}, {"pos", "7"}};
  state["alignment"][7] = "c3";
  EXPECT_EQ(realm::player_combat(p, &configs), 130 + 110);
  for (int i = 0; i < 100; ++i) {
    state["combiner"][std::to_string(i)] = {{"attrs", {{"atk", 1e18}}}};
    state["combiner_in_use"].push_back(std::to_string(i));
  }
  EXPECT_EQ(realm::player_combat(p, &configs), std::numeric_limits<std::int64_t>::max());

  realm::Player none;
  EXPECT_EQ(realm::player_combat(none, &configs), 0) << "no line-up records";
}

TEST(Combat, TheRefreshSetsTheStatusAndTheReplysStatus) {
  const realm::ConfigTables configs = tables();
  realm::Player p = with();
  realm::Reply reply = realm::Reply::ok();
  reply.user_status = p.data["user_status"];
  realm::refresh_combat(p, reply, &configs);
  EXPECT_EQ(p.data["user_status"]["combat"], 130);
  EXPECT_EQ(reply.user_status["combat"], 130);

  realm::Reply bare = realm::Reply::ok();
  realm::refresh_combat(p, bare, &configs);
  EXPECT_TRUE(bare.user_status.is_null()) << "a reply without the status gets none";

  realm::Player statusless;
  statusless.data["cards_open"] = p.data["cards_open"];
  realm::refresh_combat(statusless, reply, &configs);
  EXPECT_FALSE(statusless.data.contains("user_status"));
}

// Over HTTP: a new player's first reply carries its starter card's figure, the arena shows the
// same, and the card of a won stage, put into the line-up, raises it in that request's reply.
TEST(CombatOverHttp, ANewPlayersRepliesCarryTheFigureOfItsLineUp) {
  using realm_test::envelope;
  using realm_test::form;
  realm::Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  const json made = envelope(realm_test::get(
      realm, realm::Server::master,
      "/login/?method=new_user&" + form({{"role", "1"}, {"account", "fighter"}, {"server_name", "1"}, {"show_name", "斗士"}})));
  ASSERT_EQ(made["status"], "0");
  const std::string token = made["data"]["uid"];
  auto call = [&](const std::string& method, realm_test::Pairs params = {}) {
    params.push_back({"user_token", token});
    return envelope(realm_test::get(realm, realm::Server::game, "/api/?method=" + method + "&" + form(params)));
  };
  // The figure of a line-up as the client downloads it, over the realm's own tables.
  const realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
  auto figureOf = [&](const json& open) {
    realm::Player p;
    p.data["cards_open"] = open["data"];
    p.data["user_status"] = open["user_status"];  // the portraits count
    return realm::player_combat(p, &data.configs);
  };
  const json open = call("cards.open");
  ASSERT_EQ(open["status"], "0");
  const long long starter = figureOf(open);
  EXPECT_GT(starter, 0);
  EXPECT_EQ(open["user_status"]["combat"], starter) << "from the first reply on";
  EXPECT_EQ(call("arena.index")["data"]["combat"], starter);

  // The first stage's card, put into the line-up: the line-up's own reply carries the new figure.
  const realm_test::Pairs stage = {{"chapter", "101"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}};
  ASSERT_EQ(call("forward.pre_forward", stage)["status"], "0");
  realm_test::Pairs won = stage;
  won.push_back({"is_win", "1"});
  const json win = call("forward.forward", won);
  ASSERT_EQ(win["status"], "0") << win["msg"];
  EXPECT_EQ(win["user_status"]["combat"], starter) << "a card in no position adds nothing";
  json list = call("cards.open")["data"]["alignment"];
  list[1] = win["data"]["reward"]["cards"][0];
  std::string wire;
  for (const json& v : list) wire += (wire.empty() ? "" : "_") + v.get<std::string>();
  const json placed = call("cards.set_alignment", {{"align", wire}});
  ASSERT_EQ(placed["status"], "0") << placed["msg"];
  const long long after = figureOf(call("cards.open"));
  EXPECT_GT(after, starter);
  EXPECT_EQ(placed["user_status"]["combat"], after);
  EXPECT_EQ(call("arena.index")["data"]["combat"], after);
}

}  // namespace
