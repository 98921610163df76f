// The red-dot store: the main_page request and its alerts, the due rules, new cards and
// pieces, the smelting rule, the combiner piece watch and the bought counts.
#include <gtest/gtest.h>

#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

// Keeps a copy of each payload, so a test can check both how often the store called it and what it
// passed: the reply's data part.
class Listener : public game::MainPageListener {
 public:
  void updateDataByMainPage(const json& data) override { seen.push_back(data); }
  std::vector<json> seen;
};

class MarkTest : public StoreFixture {
 protected:
  // The fake replaces the network in the context, while the fixture keeps its own reference to
  // read and answer the requests.
  MarkTest() : requests(std::make_shared<FakeRequests>()) { ctx->network = requests; }
  // One full round trip: ask, check that main_page is the only request pending, and answer with
  // success. A request left open by an earlier step makes it fail.
  void mainPage(json data) {
    marks().checkMainPageInfo();
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(requests->pending[0].tag, "main_page");
    requests->answer(json{{"status", "0"}, {"data", std::move(data)}}.dump());
  }
  // Without a sub key the question is about the kind as a whole. A sub key may be text or a
  // number: "7" and 9 both find their entries in the active_show test.
  bool due(const char* kind, json sub = nullptr) { return marks().getTipsStatus(kind, sub); }
  const json& tips() { return marks().getTipsTable(); }
  std::shared_ptr<FakeRequests> requests;
};

// Ids from 1000 go to reward 102, the upper part below 3000 to reward 103, and ids above 3000 to
// task 101, while 999 and 3000 fall into none. The cases place the border between 102 and 103 only
// somewhere between 1500 and 2500.
TEST_F(MarkTest, RewardOnceIdsFallIntoTheirRanges) {
  struct Case {
    json ids;
    json reward102, reward103, task101;
  };
  const Case cases[] = {
      {{999}, nullptr, nullptr, nullptr},
      {{1000}, 1000, nullptr, nullptr},
      {{2999}, nullptr, 2999, nullptr},
      {{3000}, nullptr, nullptr, nullptr},  // 3000 is not above 3000
      {{3001}, nullptr, nullptr, 3001},
      {{1500, 2500, 3000, 3001}, 1500, 2500, 3001},
      {{1200, 1300}, 1300, nullptr, nullptr},  // the last id of a range wins
  };
  for (const Case& c : cases) {
    // Each case gets its own store, since an entry written by an earlier case would otherwise show
    // up where none is expected.
    game::GameMarkData fresh(*ctx);
    fresh.handleMainPageData({{"alerts", {{"reward_once", c.ids}}}});
    const json& t = fresh.getTipsTable();
    // A missing key reads as null here, which is what nullptr in the case table stands for.
    EXPECT_EQ(t["reward"].value("102", json()), c.reward102) << c.ids.dump();
    EXPECT_EQ(t["reward"].value("103", json()), c.reward103) << c.ids.dump();
    EXPECT_EQ(t["task"].value("101", json()), c.task101) << c.ids.dump();
  }
}

TEST_F(MarkTest, AlertsWriteTheirEntriesAndZeroLowersAMark) {
  // The values cover the forms an alert can take: a number or true writes an entry, false writes
  // none, and 0 is written as 0. So rank_down leaves no arena entry, while coin_status leaves
  // daily_sign 102 at 0, which is present but not due.
  mainPage({{"alerts", {{"reward_daily", 1}, {"free_card_gacha", 1}, {"notify", 3},
                        {"friend_apply", true}, {"rank_down", false}, {"coin_status", 0}}},
            {"shop_record", {{"5", 2}}}});
  EXPECT_TRUE(due("task", "102"));
  EXPECT_TRUE(due("gacha", "card"));
  EXPECT_TRUE(due("email"));
  EXPECT_TRUE(due("friend", "apply"));
  EXPECT_FALSE(tips().contains("arena")) << "false is not present";
  EXPECT_EQ(tips()["daily_sign"]["102"], 0);
  EXPECT_FALSE(due("daily_sign"));
  EXPECT_EQ(marks().getBuyCountInfo(), json({{"5", 2}}));

  // This reply has only reward_daily and another shop record. The 0 overwrites the earlier mark,
  // the gacha mark stays as it was, and the bought counts are merged: 5 keeps its 2 and 6 is
  // added.
  mainPage({{"alerts", {{"reward_daily", 0}}}, {"shop_record", {{"6", 1}}}});
  EXPECT_EQ(tips()["task"]["102"], 0);
  EXPECT_FALSE(due("task", "102"));
  EXPECT_TRUE(due("gacha", "card")) << "a reply never clears a mark by omission";
  EXPECT_EQ(marks().getBuyCountInfo(), json({{"5", 2}, {"6", 1}}));
  ASSERT_NE(marks().getMainpageData(), nullptr);
  EXPECT_EQ((*marks().getMainpageData())["alerts"]["reward_daily"], 0);
}

TEST_F(MarkTest, FirstReplyAfterInitOnlyAppliesActiveShowAndExpedition) {
  const json alerts = {{"alerts", {{"active_show", {7, "9"}}, {"expedition_can_reset", 1}}}};
  mainPage(alerts);
  EXPECT_FALSE(due("active_show")) << "before the first init the flag is not set";
  // init arms the one-time part: the next reply applies active_show and the expedition mark, and
  // replies after it leave them alone until init runs again.
  marks().init(json::object(), json::object());
  mainPage(alerts);
  EXPECT_TRUE(due("active_show", "7"));
  EXPECT_TRUE(due("active_show", 9));
  EXPECT_TRUE(due("zhengzhan"));
  // Both marks are cleared so that the same reply would visibly raise them again if it were still
  // applied.
  marks().clearTipsStatus("active_show");
  marks().clearTipsStatus("zhengzhan");
  mainPage(alerts);
  EXPECT_FALSE(due("active_show")) << "a second reply changes nothing";
  EXPECT_FALSE(due("zhengzhan"));
  marks().init(json::object(), json::object());
  mainPage(alerts);
  EXPECT_TRUE(due("active_show"));
}

TEST_F(MarkTest, TheListenerIsToldAndFailuresChangeNothing) {
  auto listener = std::make_shared<Listener>();
  marks().setListener(listener);
  mainPage({{"alerts", {{"notify", 1}}}, {"mission", {{"id", 3}}}});
  ASSERT_EQ(listener->seen.size(), 1u);
  EXPECT_EQ(listener->seen[0]["mission"]["id"], 3);

  // Two kinds of failure follow, a transport error and a reply with status "0" but no data.
  // Neither may change the marks or reach the listener.
  const json before = tips();
  marks().checkMainPageInfo();
  requests->fail(game::kNetTransportFailure);
  marks().checkMainPageInfo();
  requests->answer(R"({"status": "0"})");
  EXPECT_EQ(tips(), before);
  EXPECT_EQ(listener->seen.size(), 1u);

  marks().removeListener();
  mainPage({{"alerts", {{"notify", 2}}}});
  EXPECT_EQ(listener->seen.size(), 1u);
  // A listener gone before its reply is not called.
  auto shortLived = std::make_shared<Listener>();
  marks().setListener(shortLived);
  shortLived.reset();
  mainPage({{"alerts", {{"notify", 4}}}});
  // The reply is still applied to the marks when its listener has been released.
  EXPECT_EQ(tips()["email"], 4);
}

TEST_F(MarkTest, DueRulesWritesAndClears) {
  EXPECT_FALSE(due("nothing"));
  EXPECT_FALSE(due("email")) << "0 at start";
  marks().updateTipsStatus("email", 5);  // the second argument is ignored
  EXPECT_FALSE(tips().contains("email"));
  marks().updateTipsStatus("email", nullptr, 2);
  EXPECT_TRUE(due("email"));
  marks().updateTipsStatus("email", false);
  EXPECT_FALSE(tips().contains("email")) << "no third argument removes the entry";

  marks().markNewCard("c1", card("c1", 101));
  marks().markNewCard("c2", card("c2", 102));
  // For the pack cards the third argument names the id to take out of the set, while for email it
  // is the value to store. Its meaning depends on the kind.
  marks().updateTipsStatus("pack", "card", "c1");
  EXPECT_EQ(tips()["pack"]["card"], json({{"c2", 1}})) << "removes one id from the set";
  marks().updateTipsStatus("reward", "101", 1);
  EXPECT_TRUE(due("reward", 101));
  marks().updateTipsStatus("unknown", "x", 1);
  EXPECT_FALSE(tips().contains("unknown"));
  marks().clearTipsStatus("pack");
  // Clearing puts a kind back to its own empty form: an empty object for pack, 0 for arena.
  EXPECT_EQ(tips()["pack"], json::object());
  marks().clearTipsStatus("reward", "101");
  EXPECT_FALSE(due("reward"));
  marks().clearTipsStatus("arena");
  EXPECT_EQ(tips()["arena"], 0);
}

TEST_F(MarkTest, SmeltingThresholdIsElevenUnwornPiecesOrCards) {
  // The first `worn` pieces get 0 as their last argument and the others -1, which marks them as
  // not worn. With n = 12 and worn = 2, ten are left to count, one below the threshold.
  auto loadWeapons = [&](int n, int worn) {
    json equips = json::object();
    for (int i = 0; i < n; ++i) {
      const std::string id = "w" + std::to_string(i);
      equips[id] = piece(id, 201, 1, 1, i < worn ? 0 : -1);
    }
    // Soldier pieces never count.
    for (int i = 0; i < 20; ++i) equips["s" + std::to_string(i)] = piece("s" + std::to_string(i), 205, 5);
    store().setEquipDataByJsonData(equips);
  };
  struct Case {
    int pieces, worn;
    bool expected;
  };
  for (const Case& c : {Case{10, 0, false}, Case{11, 0, true}, Case{12, 2, false}}) {
    // The rule only raises its mark, so a shared store would carry the true of the second case
    // into the third.
    game::GameMarkData fresh(*ctx);
    loadWeapons(c.pieces, c.worn);
    fresh.markRongLian();
    EXPECT_EQ(fresh.getTipsStatus("ronglian", "equip"), c.expected) << c.pieces << "/" << c.worn;
  }
  json cards = json::object();
  for (int i = 0; i < 11; ++i) cards["c" + std::to_string(i)] = card("c" + std::to_string(i), 103);
  store().setCardsByJsonData(cards);
  marks().markRongLian();
  EXPECT_TRUE(due("ronglian", "card"));
  store().setCardsByJsonData(json::object());
  marks().markRongLian();
  EXPECT_TRUE(due("ronglian", "card")) << "the rule only sets";
}

TEST_F(MarkTest, PiecesOfUnownedCombinersAreReportedOnceGained) {
  // Combiner 1 needs piece 401, combiner 2 needs 402 and 403.
  writeConfig("combiner", {{"1", {{"num_id", {{3, 401, 10}}}}}, {"2", {{"num_id", {{3, 402, 10}, {3, 403, 10}}}}}});
  // At login piece 403 is held and combiner 1 is owned. The snapshot therefore leaves out combiner
  // 1 and watches combiner 2, for which only 402 is still to be gained.
  marks().init({{"403", {2}}}, {{"1", json::object()}});
  EXPECT_FALSE(marks().getTorvaneSnapshot().contains("1")) << "owned at login";
  auto [none, total] = marks().checkTorvaneSubunits({{"403", {5}}});
  EXPECT_TRUE(none.empty()) << "a piece owned at the snapshot is never reported";
  auto [changed, all] = marks().checkTorvaneSubunits({{"402", {1}}, {"403", {5}}});
  EXPECT_EQ(changed, json({{"2", {{"402", {1}}}}}));
  // The check compares but does not move the snapshot: 402 still stands at 0 there after it was
  // reported. Only the refresh below takes the piece in, after which a rise to 3 is no longer
  // news.
  EXPECT_EQ(all["2"]["402"], json({0}));
  marks().refreshTorvaneSubunits({{"402", {1}}});
  EXPECT_TRUE(marks().checkTorvaneSubunits({{"402", {3}}}).first.empty());
  EXPECT_EQ(marks().getBuyCountInfo(), json::object());
}

}  // namespace
}  // namespace game_test
