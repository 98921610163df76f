// The combat value the realm keeps in user_status: the card and combiner terms over the stored
// attributes, what a line-up counts, the bounds of hand-edited records, and the figure a new
// player's replies carry over HTTP as its line-up grows.
#include "realm/rules/combat.h"

#include <string>

#include <gtest/gtest.h>

#include "realm/realm.h"
#include "realm/types.h"
#include "tests/realm/realm_client.h"

namespace {

using nlohmann::json;

// A player whose line-up holds one card with `attrs` at position 1, or `combiner` in use.
realm::Player with(const json& cardAttrs, const json& combinerAttrs = nullptr) {
  realm::Player p;
  p.data["user_status"] = {{"combat", 0}};
  json& state = p.data["cards_open"];
  state["alignment"] = {"c1", "0", "-1", "-1", "-1", "-1", "-1", "-1", "-1"};
  state["cards"]["c1"] = {{"attrs", cardAttrs}};
  if (!combinerAttrs.is_null()) {
    state["combiner_in_use"] = {"7"};
    state["combiner"]["7"] = {{"attrs", combinerAttrs}};
  }
  return p;
}

TEST(Combat, TheTermsOfACardAndACombiner) {
  struct Case {
    const char* what;
    json card, combiner;
    long long want;
  } cases[] = {
      {"a card with every attribute",
       {{"atk", 10}, {"speed", 100}, {"crit", 10}, {"crit_extra", 50}, {"accuracy", 0}, {"pdef", 5}, {"mdef", 5},
        {"dodge", 10}, {"anti_hurt", 0}, {"anti_crit", 0}, {"hp", 50}},
       nullptr, 138},  // 66.99 + 21.6 + 50
      {"the starter card's stored attributes", {{"atk", 500}, {"hp", 2500}, {"pdef", 250}, {"mdef", 250}, {"speed", 101}},
       nullptr, 6575},
      {"an absent attribute counts 0", {{"hp", 40}}, nullptr, 40},
      {"a combiner beside the card", {{"hp", 1}}, {{"atk", 200}, {"crit", 20}, {"marp", 10}, {"parp", 30}}, 1 + 779},
      {"a combiner without attributes", {{"hp", 1}}, json::object(), 1},
      {"a negative card counts nothing", {{"hp", -5000}}, nullptr, 0},
      {"attributes as text", {{"hp", "12"}, {"atk", "x"}}, nullptr, 12},
      {"a term past the bound counts the bound", {{"hp", 9e18}}, nullptr, static_cast<long long>(realm::kMaxCombatTerm)},
      {"1e300 is no number of a record", {{"hp", 1e300}, {"atk", 1}, {"speed", 100}}, nullptr, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(realm::player_combat(with(c.card, c.combiner)), c.want) << c.what;
}

TEST(Combat, TheLineUpCountsItsNinePositionsAndOwnedCombinersOnly) {
  realm::Player p = with({{"hp", 100}});
  json& state = p.data["cards_open"];
  state["cards"]["c2"] = {{"attrs", {{"hp", 20}}}};
  state["cards"]["bench"] = {{"attrs", {{"hp", 5000}}}};  // owned, in no position
  state["alignment"][8] = "c2";                           // a reserve position counts
  state["alignment"][7] = "gone";                          // a card the record lacks adds nothing
  state["combiner_in_use"] = {"not-owned"};
  EXPECT_EQ(realm::player_combat(p), 120);

  // A hand-edited record with a great many strong combiners in use stops at the bound.
  for (int i = 0; i < 100; ++i) {
    state["combiner"][std::to_string(i)] = {{"attrs", {{"atk", 1e18}}}};
    state["combiner_in_use"].push_back(std::to_string(i));
  }
  EXPECT_EQ(realm::player_combat(p), realm::kMaxCombatTotal);

  realm::Player none;
  EXPECT_EQ(realm::player_combat(none), 0) << "no line-up records";
}

TEST(Combat, TheRefreshSetsTheStatusAndTheReplysStatus) {
  realm::Player p = with({{"hp", 300}});
  realm::Reply reply = realm::Reply::ok();
  reply.user_status = p.data["user_status"];
  realm::refresh_combat(p, reply);
  EXPECT_EQ(p.data["user_status"]["combat"], 300);
  EXPECT_EQ(reply.user_status["combat"], 300);

  realm::Reply bare = realm::Reply::ok();
  realm::refresh_combat(p, bare);
  EXPECT_TRUE(bare.user_status.is_null()) << "a reply without the status gets none";

  realm::Player statusless;
  statusless.data["cards_open"] = p.data["cards_open"];
  realm::refresh_combat(statusless, reply);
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
  // The figure of a line-up as the client downloads it.
  auto figureOf = [](const json& open) {
    realm::Player p;
    p.data["cards_open"] = open["data"];
    return realm::player_combat(p);
  };
  const json open = call("cards.open");
  ASSERT_EQ(open["status"], "0");
  const long long starter = figureOf(open);
  EXPECT_EQ(starter, realm::player_combat(with(open["data"]["cards"][open["data"]["alignment"][0].get<std::string>()]["attrs"])))
      << "the starter card alone";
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
