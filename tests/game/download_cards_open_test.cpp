// The post-login download: cards_open applied in order, failures and retries, missing members.
#include <gtest/gtest.h>

#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

// Drives the post-login download through a fake request layer that holds each request until the
// test answers it. start() queues the request, and answer() first refreshes the store from the
// reply and then runs the oldest request's callback, which applies the data and reports to the
// handler. The handler notes each result in outcomes, so that list shows how often it was called
// as well as what it was told. A test has to start a run before it can answer one.
class DownloadTest : public StoreFixture {
 protected:
  // The fixture and the context share the fake, so a test can look at what the download queued and
  // still holds it after the context lets go.
  DownloadTest() : requests(std::make_shared<FakeRequests>()) { ctx->network = requests; }

  game::GameDataDownload& download() { return *ctx->game_data_download; }
  void start() {
    download().start([this](bool ok) {
      outcomes.push_back(ok);
      // The marks are initialised only after the handler returns.
      marksArmedInHandler = marks().firstMainPage();
    });
  }
  // Returns a fresh value each time, so a test can erase members freely. A is in the line-up, B is
  // an assistant and C is neither; e1 is worn and e2 is not, which gives the ordering checks
  // something to tell apart.
  static json data() {
    json d = {{"assistant", team({"B"})},
              {"alignment", team({"A", "0", "0"})},
              {"equip_pos", {{"0", {"e1", 0, 0, 0, 0, 0}}}},
              {"items", {{"12", {3}}}},
              {"cards", {{"A", card("A", 104)}, {"B", card("B", 103)}, {"C", card("C", 101)}}},
              {"equip", {{"e1", piece("e1", 201, 1)}, {"e2", piece("e2", 202, 1)}}},
              {"battle_card_num", {{"position_num", 3}, {"alternate_num", 1}}},
              {"combiner", {{"1", {{"quality", 1}}}}},
              {"combiner_in_use", {"1"}},
              {"leader_card_id", "A"},
              {"battle_master_hist", {2}},
              {"assis_active", {true, false, false, false, false, false, false, false, false}}};
    return d;
  }
  void answer(const json& d, json status = {{"uid", "10001"}, {"level", 3}}) {
    ASSERT_FALSE(requests->pending.empty());
    // user_status stands beside data in the reply, not within it.
    json root = {{"status", "0"}, {"msg", ""}, {"data", d}, {"user_status", std::move(status)}};
    // The request layer refreshes the store from the reply before the handler runs.
    host::util_json node = host::util_json::fromValue(root);
    game::responseGameData(*ctx, node);
    // Copied and taken off the queue before the callback runs, so the callback may queue another
    // request without disturbing the one being answered. Taking the front answers requests in the
    // order they were sent.
    FakeRequests::Pending p = requests->pending.front();
    requests->pending.erase(requests->pending.begin());
    p.callback(p.tag, node, game::kNetOk, "0", "");
  }

  std::shared_ptr<FakeRequests> requests;
  std::vector<bool> outcomes;
  // Starts as true, so a false afterwards proves that the handler ran and found the marks not yet
  // set.
  bool marksArmedInHandler = true;
};

TEST_F(DownloadTest, ASuccessfulRunStoresEveryPartThenCallsTheHandlerOnce) {
  store().setPhoneNum("13800000000");
  start();
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].tag, "cards_open");
  EXPECT_NE(requests->pending[0].url.find("method=cards.open"), std::string::npos);
  // Compares the whole object, so the phone number must be the only parameter sent.
  EXPECT_EQ(requests->pending[0].params, json({{"tel", "13800000000"}}));
  EXPECT_EQ(download().pendingCount(), 1);

  answer(data());
  // Exactly one entry: the handler was called once, with success.
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(marksArmedInHandler);
  EXPECT_TRUE(marks().firstMainPage()) << "the marks are initialised after the handler";
  EXPECT_EQ(download().pendingCount(), 0);
  EXPECT_TRUE(download().keys().empty());

  // Default order with the line-up first, then the assistant; worn pieces first.
  EXPECT_EQ(ids(store().getCardsIdTable()), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(ids(store().getEquipIdTable()), (std::vector<std::string>{"e1", "e2"}));
  EXPECT_EQ(store().getItemCountByCid(12), 3);
  EXPECT_EQ(store().getLeaderIdData(), "A");
  // The id comes with its place in the line-up; A stands first, so the place is 1.
  EXPECT_EQ(store().getTeamLeaderId(), std::make_pair(std::string("A"), 1));
  EXPECT_EQ(*store().getBattleMasterHist(), json({2}));
  // The reply has no such member. It is filled from position_num, which is 3.
  EXPECT_EQ(store().getBattleCardNumData()["temp_position_num"], 3);
  EXPECT_EQ(*store().getCombinersInUseData(), json({"1"}));
  // Comes from the reply's user_status, which answer() hands to responseGameData before the
  // callback.
  EXPECT_EQ(store().getUserStatusDataByKey("uid"), "10001");
  EXPECT_EQ(store().getCombinersIdTable(), (std::vector<std::string>{"1"}));
}

TEST_F(DownloadTest, AFailedRequestGivesFalseAndTheRetrySendsANewRequest) {
  start();
  requests->fail(game::kNetTransportFailure);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_EQ(store().getCardsCount(), 0);
  EXPECT_FALSE(marks().firstMainPage()) << "no marks after a failed run";

  start();
  // One request, not two: the failed one has left the queue and the retry sent its own.
  ASSERT_EQ(requests->pending.size(), 1u);
  answer(data());
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(store().getCardsCount(), 3);
}

TEST_F(DownloadTest, MissingRequiredMembersOrDataAreFailuresThatApplyNothing) {
  // The rounds share one store, which works only because a failed run applies nothing. Each reply
  // still carries three cards, so a count of 0 shows that the required members are checked before
  // anything is stored.
  for (const char* member : {"assistant", "alignment", "equip_pos", "leader_card_id", "assis_active"}) {
    outcomes.clear();
    json d = data();
    d.erase(member);
    start();
    answer(d);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << member;
    EXPECT_EQ(store().getCardsCount(), 0) << member;
  }
  outcomes.clear();
  start();
  ASSERT_FALSE(requests->pending.empty());
  FakeRequests::Pending p = requests->pending.front();
  requests->pending.clear();
  host::util_json noData = host::util_json::fromValue(json{{"status", "0"}});
  // The callback is run directly because answer() puts a data member into every reply. The request
  // itself succeeded here, and the run still fails for want of data.
  p.callback(p.tag, noData, game::kNetOk, "0", "");
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(DownloadTest, OptionalMembersMayBeAbsent) {
  // A card the reply does not name, so that a list left alone can be told from one that was
  // emptied or replaced.
  store().setCardsByJsonData({{"old", card("old", 101)}});
  json d = data();
  d.erase("cards");
  d.erase("items");
  start();
  answer(d);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(ids(store().getCardsIdTable()), (std::vector<std::string>{"old"}))
      << "the owned cards stay as they were";
  EXPECT_EQ(store().getEquipCount(), 2) << "the rest still loads";
}

TEST_F(DownloadTest, AReplyOfAnEarlierRunIsNotCountedInTheNextOne) {
  start();
  start();  // replaces the handler and the counters
  ASSERT_EQ(requests->pending.size(), 2u);
  answer(data());  // the first run's reply
  EXPECT_TRUE(outcomes.empty());
  // Still 1, since the counters belong to the second run. Had the late reply been counted, this
  // would be 0 and the handler would already have been called.
  EXPECT_EQ(download().pendingCount(), 1);
  answer(data());
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(DownloadTest, WithoutARequestLayerTheRunFailsAtOnce) {
  // Only the context's hold on the fake is dropped.
  ctx->network.reset();
  start();
  // The handler has been called by the time start() returns, so a caller must be ready for the
  // result inside that call.
  EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(DownloadTest, PlatformRecordFromTheSelectedServerAndThePlayer) {
  // No server is chosen here, and the list's only entry is the one reported.
  store().setServerData(json::array({{{"server", 3}, {"server_name", "一区"}, {"sort_id", 1}}}));
  store().setUserStatusDataByJsonData({{"show_name", "机甲"}, {"uid", "u1"}});
  json info = download().sendInfotoPlatform();
  EXPECT_EQ(info["serverID"], 3);
  EXPECT_EQ(info["serverName"], "一区");
  EXPECT_EQ(info["userName"], "机甲");
  EXPECT_EQ(info["userId"], "u1");
  // The player's record above has no level, and the platform is told 1.
  EXPECT_EQ(info["userLevel"], 1);
  EXPECT_EQ(info["sdkToken"], "");
}

}  // namespace
}  // namespace game_test
