// The realm's leader-mode methods on the sample player: activation, the captain in fight, the
// skin stage, and the leader-mode card's level-up and step-up. Refusals change nothing; every
// change comes back as the whole record in the cards.leader_info delta.
#include <gtest/gtest.h>

#include "game/leader/leader_rules.h"
#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"

namespace {

using nlohmann::json;

// Names the card's record, not its kind: after the step-up the kind number c_id is 3002, but the
// card is still found under this id.
constexpr const char* kLeaderCard = "3001-261229080040-l00040";

// Calls the realm's handlers directly, without HTTP. GoogleTest builds a new fixture for each
// test, so the sample data is loaded afresh and changes made by one test are not seen by the next.
class LeaderMethods : public ::testing::Test {
 protected:
  // `player` is a copy taken out of `data`, so `data` has to stay declared first; handlers change
  // the copy and leave the loaded sample as it was.
  LeaderMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request request;
    request.method = method;
    request.params = std::move(params);
    request.configs = &data.configs;
    // Throws for a method name that is not in the handler table, so a misspelt name stops the test
    // instead of looking like a refusal.
    return realm::game_handlers().at(method)(request, player);
  }
  json& state() { return realm::player_state(player); }
  // A reference into the live player: writing through it changes what the next call sees. Tests
  // that compare before and after therefore take a json copy.
  json& info() { return state()["leader_info"]; }
  double money() { return player.data["user_status"]["money"].get<double>(); }
  // Meant for replies that changed the record; a refusal or another card's level-up carries no
  // leader_info to read.
  json sentInfo(const realm::Reply& r) { return r.client_cache_update["cards"]["leader_info"]["update"]; }

  realm::RealmData data;
  realm::Player player;
};

TEST_F(LeaderMethods, TheSampleRecordIsCoherent) {
  const json& thessil = data.configs.at("thessil_leader");
  EXPECT_EQ(game::leader::leaderIdTable(info(), thessil, game::leader::LeaderOrder::ActiveFirst),
            (std::vector<std::string>{"4", "2", "3", "1"}));
  EXPECT_TRUE(state()["cards"].contains(info()["leader_card_id"].get<std::string>()));
  EXPECT_LT(info()["leader_lv"].get<double>(), player.data["user_status"]["level"].get<double>());
  EXPECT_EQ(data.configs.at("leader_step_up").size(), 44u);
  EXPECT_EQ(state()["items"]["7"].size(), 2u) << "item 7 in two stacks";
}

TEST_F(LeaderMethods, ActivationTakesFragmentsAndMoneyAndRefusesShortOrDone) {
  const double before = money();
  realm::Reply r = call("cards.active_leader", {{"leader", "1"}});  // exactly the fragments needed
  ASSERT_EQ(r.status, "0") << r.msg;
  EXPECT_EQ(info()["leader"]["1"]["actived"], true);
  EXPECT_EQ(sentInfo(r), info());
  EXPECT_EQ(money(), before - 1000);
  // An item used up loses its key altogether instead of staying with a count of zero.
  EXPECT_FALSE(state()["items"].contains("751")) << "all ten fragments taken";

  // The captain activated above is now the "already done" case; the other rows are too few
  // fragments, an unknown captain and an empty parameter.
  const json kept = info();
  for (auto [leader, msg] : std::vector<std::pair<const char*, const char*>>{
           {"1", "队长已激活"}, {"3", "碎片不足！"}, {"9", "队长不存在"}, {"", "参数错误：leader"}}) {
    SCOPED_TRACE(leader);
    realm::Reply refused = call("cards.active_leader", {{"leader", leader}});
    EXPECT_NE(refused.status, "0");
    EXPECT_EQ(refused.msg, msg);
    EXPECT_EQ(info(), kept);
  }
}

TEST_F(LeaderMethods, ChangeLeaderTakesAnActivatedCaptainAndKeepsTheCardMeaning) {
  realm::Reply r = call("cards.change_leader", {{"leader", "2"}});
  ASSERT_EQ(r.status, "0") << r.msg;
  EXPECT_EQ(info()["leader_in_use"], 2);
  EXPECT_EQ(sentInfo(r)["leader_in_use"], 2);
  EXPECT_EQ(call("cards.change_leader", {{"leader", "1"}}).msg, "请先激活队长！");
  EXPECT_EQ(info()["leader_in_use"], 2);
  // A card id is still the formation's leader.
  const std::string formationLeader = state()["leader_card_id"].get<std::string>();
  // The same parameter takes a card id as well. That changes leader_card_id in the state and must
  // leave leader_in_use in the leader record alone.
  realm::Reply card = call("cards.change_leader", {{"leader", "1020-261202080001-a00001"}});
  ASSERT_EQ(card.status, "0") << card.msg;
  EXPECT_NE(state()["leader_card_id"], formationLeader);
  EXPECT_EQ(info()["leader_in_use"], 2);
}

TEST_F(LeaderMethods, EvolutionChecksThenRaisesTheStage) {
  realm::Reply r = call("cards.leader_evolution", {{"leader", "2"}});
  ASSERT_EQ(r.status, "0") << r.msg;
  EXPECT_EQ(info()["leader"]["2"]["skin_step"], 4);
  EXPECT_EQ(sentInfo(r)["leader"]["2"]["skin_step"], 4);
  EXPECT_EQ(call("cards.leader_evolution", {{"leader", "4"}}).msg, "已达到最高阶！");
  EXPECT_EQ(call("cards.leader_evolution", {{"leader", "1"}}).msg, "请先激活队长！");
  // Lowers the level directly in the record, so captain 2, which passed a moment ago, now fails on
  // the level alone.
  info()["leader_lv"] = 1;
  EXPECT_EQ(call("cards.leader_evolution", {{"leader", "2"}}).msg, "等级不足！");
  EXPECT_EQ(info()["leader"]["2"]["skin_step"], 4);
}

TEST_F(LeaderMethods, TheLeaderCardsLevelUpSetsTheLeaderLevel) {
  // Four counts joined by underscores. The first is taken from item 7: 300 points from those 30
  // and 2000 from the last four make 2300, enough to pass 1500.
  realm::Reply r = call("cards.strengthen", {{"master", kLeaderCard}, {"item_count", "30_0_0_4"}});
  ASSERT_EQ(r.status, "0") << r.msg;
  EXPECT_EQ(info()["leader_lv"], 11) << "30 x 10 + 4 x 500 passes the 1500 of level 10";
  EXPECT_EQ(info()["leader_lv"], state()["cards"][kLeaderCard]["level"]);
  EXPECT_EQ(sentInfo(r)["leader_lv"], info()["leader_lv"]);
  // Taking 30 from two stacks that hold 44 leaves 14, and they must be left as one stack.
  EXPECT_EQ(state()["items"]["7"], json::array({14})) << "30 of the two stacks' 44";
  // Another card's level-up leaves the record alone.
  const json kept = info();
  realm::Reply other = call("cards.strengthen", {{"master", "1011-261201080000-a00000"}, {"item_count", "1_0_0_0"}});
  ASSERT_EQ(other.status, "0") << other.msg;
  EXPECT_EQ(info(), kept);
  EXPECT_FALSE(other.client_cache_update["cards"].contains("leader_info"));
}

TEST_F(LeaderMethods, TheLeaderCardsStepUpFollowsTheLeaderRow) {
  const std::string a = "1020-261229080041-l00041", b = "1020-261229080042-l00042", c = "1030-261229080043-l00043";
  struct Refusal {
    std::string materials;
    const char* msg;
  };
  const Refusal refusals[] = {
      {a + "_" + b, "进阶材料不足！"},                          // the row takes three
      {a + "_" + a + "_" + b, "材料错误"},                    // one card twice
      {a + "_" + b + "_1020-261202080001-a00001", "材料错误"},  // in the alignment
      {a + "_" + b + "_1041-261204080003-a00003", "材料错误"},  // another quality
  };
  for (const Refusal& f : refusals) {
    SCOPED_TRACE(f.materials);
    // Refusals must not use up materials: a, b and c are needed whole for the step-up that
    // succeeds below.
    EXPECT_EQ(call("cards.step_up", {{"master", kLeaderCard}, {"materials", f.materials}}).msg, f.msg);
    EXPECT_EQ(info()["leader_c_id"], 3001);
  }
  const double before = money();
  realm::Reply r = call("cards.step_up", {{"master", kLeaderCard}, {"materials", a + "_" + b + "_" + c}});
  ASSERT_EQ(r.status, "0") << r.msg;
  EXPECT_EQ(info()["leader_c_id"], 3002);
  EXPECT_EQ(state()["cards"][kLeaderCard]["c_id"], 3002);
  EXPECT_EQ(sentInfo(r)["leader_c_id"], 3002);
  EXPECT_FALSE(state()["cards"].contains(a));
  EXPECT_EQ(money(), before - 2000);
  // The three materials leave the player's cards, and the delta has to list them so the client
  // drops them as well.
  EXPECT_EQ(r.client_cache_update["cards"]["cards"]["remove"].size(), 3u);
}

}  // namespace
