// The realm's combiner methods against the client's own checks: on the sample player every
// refusal carries the text of the client's check for the same state and changes nothing, and
// the attributes of an advanced record are the client's preview at the new quality; an engulf
// reaches the level and value the engulf pop previews.
#include <cmath>

#include <gtest/gtest.h>

#include "game/combiners/combiner_rules.h"
#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"
#include "tests/game/combiners/combiner_screen_fixture.h"

namespace game_test {
namespace {

namespace c = game::combiners;

// Runs the realm's handlers in-process on one sample player and puts the same questions to the
// client's store. The handlers edit server, the store holds its own picture of the player, and
// sync() carries the first into the second. A test that edits server or runs a handler therefore
// has to sync before it asks the store anything, or the store answers for the earlier state.
// call() returns the reply's status and text, and state() shows what the handler did to the
// record.
class CombinerRealm : public CombinerScreens {
 protected:
  // The initialisers run in the order the members are declared, and sync() in the body needs both
  // of them ready.
  CombinerRealm() : data(realm::load_data(RC_REALM_DATA_DIR)), server(data.players.at("10001")) { sync(); }

  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request request;
    request.method = method;
    request.params = std::move(params);
    // Points at the fixture's own data member and is set anew for each call, so a test that
    // reloads data also gets the reloaded configs here.
    request.configs = &data.configs;
    return realm::game_handlers().at(method)(request, server);
  }
  json& state() { return realm::player_state(server); }
  // The client's store takes the server's state, as after a download.
  void sync() {
    // Money and level are kept in user_status, apart from the record state() returns, so both
    // updates are needed to bring the store level with the server.
    store().setUserStatusDataByJsonData(server.data["user_status"]);
    // ASSERT_TRUE needs a function that returns void. A failure leaves sync() only; the test that
    // called it runs on.
    ASSERT_TRUE(store().updateCardsOpenByJsonData(state()));
  }

  // Must stay declared above server, which is initialised from data.players.
  realm::RealmData data;
  realm::Player server;
};

TEST_F(CombinerRealm, EachRefusalIsTheClientsCheck) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* method;
    realm::Params params;
    // The level handed to the member checks is a literal and has to agree with the server's
    // record: the top-level case sets member 401 to 3 and asks at 3, while the cases that leave
    // the member alone ask at 1.
    std::function<game::CheckResult()> check;
  } cases[] = {
      {"synthesis of an owned combiner", [] {}, "combiner.synthesis_combiner", {{"combiner_id", "1"}},
       [this] { return store().isCombinerCanCombineById("1"); }},
      {"synthesis without a row", [] {}, "combiner.synthesis_combiner", {{"combiner_id", "77"}},
       [this] { return store().isCombinerCanCombineById("77"); }},
      {"synthesis of a hidden combiner", [] {}, "combiner.synthesis_combiner", {{"combiner_id", "4"}},
       [this] { return store().isCombinerCanCombineById("4"); }},
      {"synthesis short of money", [this] { server.data["user_status"]["money"] = 2999; }, "combiner.synthesis_combiner",
       {{"combiner_id", "5"}}, [this] { return store().isCombinerCanCombineById("5"); }},
      {"synthesis a piece short", [this] { state()["items"]["416"] = {4}; }, "combiner.synthesis_combiner", {{"combiner_id", "5"}},
       [this] { return store().isCombinerCanCombineById("5"); }},
      {"advance at the top quality", [] {}, "combiner.quality_up", {{"combiner_id", "2"}},
       [this] { return store().isCombinerCanAdvanceById("2"); }},
      {"advance of a combiner not owned", [] {}, "combiner.quality_up", {{"combiner_id", "3"}},
       [this] { return store().isCombinerCanAdvanceById("3"); }},
      {"advance short of money", [this] { server.data["user_status"]["money"] = 1999; }, "combiner.quality_up",
       {{"combiner_id", "1"}}, [this] { return store().isCombinerCanAdvanceById("1"); }},
      {"advance with members below the quality", [this] { state()["combiner"]["1"]["quality"] = 4; }, "combiner.quality_up",
       {{"combiner_id", "1"}}, [this] { return store().isCombinerCanAdvanceById("1"); }},
      {"member at its top level", [this] { state()["combiner"]["1"]["leaguer"]["401"] = 3; }, "combiner.leaguer_step_up",
       {{"combiner_id", "1"}, {"leaguer_id", "401"}}, [this] { return store().isLeaguerCanAdvanceByIdAndLevel("401", 3); }},
      {"member short of money", [this] { server.data["user_status"]["money"] = 499; }, "combiner.leaguer_step_up",
       {{"combiner_id", "1"}, {"leaguer_id", "401"}}, [this] { return store().isLeaguerCanAdvanceByIdAndLevel("401", 1); }},
      {"member above the base level", [this] { server.data["user_status"]["level"] = 4; }, "combiner.leaguer_step_up",
       {{"combiner_id", "1"}, {"leaguer_id", "401"}}, [this] { return store().isLeaguerCanAdvanceByIdAndLevel("401", 1); }},
      {"member short of materials", [this] { state()["items"]["101"] = {1}; }, "combiner.leaguer_step_up",
       {{"combiner_id", "1"}, {"leaguer_id", "401"}}, [this] { return store().isLeaguerCanAdvanceByIdAndLevel("401", 1); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case starts from a fresh load. Otherwise one case's edit, such as money at 2999, would
    // still be there in the next and could cause a refusal of its own.
    data = realm::load_data(RC_REALM_DATA_DIR);
    server = data.players.at("10001");
    k.setUp();
    // Has to follow setUp, so that the client's check sees the edited player and not the one of
    // the previous case.
    sync();
    // A copy taken after setUp, so the comparison below finds only what the handler changed and
    // not the case's own edit.
    const json before = state();
    const game::CheckResult check = k.check();
    // If the client would allow the action there is no refusal text to compare with. Being an
    // ASSERT inside the loop, it ends the whole test, and the cases after it do not run.
    ASSERT_FALSE(check.ok);
    const realm::Reply reply = call(k.method, k.params);
    EXPECT_NE(reply.status, "0");
    EXPECT_EQ(reply.msg, check.msg) << "code " << check.code;
    EXPECT_EQ(state(), before) << "a refusal changes nothing";
  }
}

TEST_F(CombinerRealm, AnAdvancedRecordHasTheClientsPreviewAttributes) {
  // Copied out of the store before the call, because the sync() below replaces what the store
  // computes its preview from. 4 is the quality the advance reaches.
  const json preview = *store().getCombinerNatureData("1", 4.0);
  const double money = server.data["user_status"]["money"].get<double>();
  const realm::Reply reply = call("combiner.quality_up", {{"combiner_id", "1"}});
  ASSERT_EQ(reply.status, "0") << reply.msg;
  sync();
  EXPECT_EQ(state()["combiner"]["1"]["quality"], 4);
  for (const char* a : {"atk", "parp", "marp", "crit", "speed"}) {
    EXPECT_DOUBLE_EQ(state()["combiner"]["1"]["attrs"][a].get<double>(), preview[a].get<double>()) << a;
  }
  // The cost is 2000, which is why the refusal cases set money to 1999 to fall exactly one short.
  EXPECT_EQ(server.data["user_status"]["money"].get<double>(), money - 2000);

  // A member advance: level + 1, and the attributes again by the rule at the record's quality.
  ASSERT_EQ(call("combiner.leaguer_step_up", {{"combiner_id", "1"}, {"leaguer_id", "402"}}).status, "0");
  sync();
  EXPECT_EQ(state()["combiner"]["1"]["leaguer"]["402"], 2);
  // The preview is asked for again after the sync, as it now has to take in member 402 at level 2;
  // the quality is still 4.
  EXPECT_DOUBLE_EQ(state()["combiner"]["1"]["attrs"]["atk"].get<double>(), (*store().getCombinerNatureData("1", 4.0))["atk"].get<double>());
  // An item is kept as a list of counts, and after the spending one entry is left, 139 - 2 = 137.
  // The same cost of 2 makes the single piece of item 101 too few in the refusal cases.
  EXPECT_EQ(state()["items"]["101"], json({137})) << "99 + 40 less the 2 of level 1";

  // The sample's own records follow the rule.
  EXPECT_DOUBLE_EQ(state()["combiner"]["1"]["attrs"]["crit"].get<double>(), (*store().getCombinerNatureData("1", 4.0))["crit"].get<double>());
}

TEST_F(CombinerRealm, EngulfReachesThePreview) {
  // Built from the attributes as they are before any engulf, so it must come ahead of the
  // successful call, which rewrites them.
  c::EngulfPreview preview(*ctx->config.getConfigTable("combiner_engulf"), "2", 2, state()["combiner"]["2"]["attrs"]);
  // Three additions stand for the three pieces of "1_3": the text gives a material and then its
  // count.
  for (int i = 0; i < 3; ++i) preview.add(50, 100);
  EXPECT_EQ(call("combiner.engulf", {{"combiner_id", "2"}, {"materials", "1_3_"}}).msg, "请选择吞噬的材料!") << "pairs complete";
  EXPECT_EQ(call("combiner.engulf", {{"combiner_id", "2"}, {"materials", "3_1"}}).msg, "材料不存在") << "not an item";
  EXPECT_EQ(call("combiner.engulf", {{"combiner_id", "2"}, {"materials", "4_1"}}).msg, "材料不存在") << "feeds another combiner";
  // One more than the player has: 12 are held, as the 9 left after three are eaten show below.
  EXPECT_EQ(call("combiner.engulf", {{"combiner_id", "2"}, {"materials", "1_13"}}).msg, "材料不足");
  const realm::Reply reply = call("combiner.engulf", {{"combiner_id", "2"}, {"materials", "1_3"}});
  ASSERT_EQ(reply.status, "0") << reply.msg;
  EXPECT_EQ(state()["combiner"]["2"]["level"], preview.level());
  // Both sides are cut to whole numbers, so a difference in the fraction alone passes.
  EXPECT_EQ(std::floor(state()["combiner"]["2"]["attrs"]["atk"].get<double>()), std::floor(preview.after()));
  // 12 - 3 = 9. The refused calls above took nothing, or fewer would be left.
  EXPECT_EQ(state()["items"]["501"], json({9}));

  // The line-up: two owned combiners at most, "" for none.
  EXPECT_EQ(call("combiner.set_combiner", {{"combiner_ids", "1_2"}}).status, "0");
  EXPECT_EQ(state()["combiner_in_use"], json({"1", "2"}));
  EXPECT_NE(call("combiner.set_combiner", {{"combiner_ids", "1_3"}}).status, "0") << "3 is not owned";
  // Both ids are owned here, so it is the repetition that is refused.
  EXPECT_NE(call("combiner.set_combiner", {{"combiner_ids", "1_1"}}).status, "0");
  EXPECT_EQ(call("combiner.set_combiner", {{"combiner_ids", ""}}).status, "0");
  // The empty text gives an empty list, not a list holding one empty id.
  EXPECT_EQ(state()["combiner_in_use"], json::array());
}

}  // namespace
}  // namespace game_test
