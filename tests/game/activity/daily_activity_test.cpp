// The difficulty screen of a daily activity: today's chapter, the attempt and price checks,
// the shared attempt record (cache, model and the battle's merge are one table), the buy pop's
// one request, and the list's cells.
#include <gtest/gtest.h>

#include "game/activity/daily_activity.h"
#include "game/battle/results/battle_results.h"
#include "game/ui/game_activity/game_activity_second_new_new/game_activity_buy/game_activity_buy.h"
#include "game/ui/game_activity/game_activity_second_new_new/game_activity_second_new_new.h"
#include "host/ui/table_view.h"
#include "tests/game/activity/activity_fixture.h"

namespace game_test {
namespace {

namespace rules = game::activity;
using DifficultyView = game::ui::game_activity_game_activity_second_new_new::View;
using DifficultyModel = game::ui::game_activity_game_activity_second_new_new::Model;
using BuyView = game::ui::game_activity_game_activity_second_new_new_game_activity_buy::View;
constexpr const char* kScreen = "game_activity/game_activity_second_new_new";
constexpr const char* kBuyPop = "game_activity/game_activity_second_new_new/game_activity_buy";

// chapterForDay walks the activity's ids in order and returns the first chapter that fits the
// weekday: time_sort 1 fits every day, time_sort 2 fits when its first open pair is the weekday
// twice, as {5, 5} for 5. When none fits, the last id is returned, so several rows below end on
// the last id through this fallback and not through a match.
TEST(DailyActivityRules, TodaysChapter) {
  const json chapters = {
      {"daily", {{"time_sort", 1}}},
      {"sun", {{"time_sort", 2}, {"open", {{7, 7}}}}},
      {"fri", {{"time_sort", 2}, {"open", {{5, 5}}}}},
      {"span", {{"time_sort", 2}, {"open", {{1, 3}}}}},
      {"tue", {{"time_sort", 2}, {"open", {{2, 2}, {5, 5}}}}},
      {"odd", {{"time_sort", 3}, {"open", {{5, 5}}}}},
  };
  struct Case {
    const char* what;
    json ids;
    int weekday;
    std::optional<std::string> chapter;
  };
  // Traced on weekday 5 with {tue, span}: tue's first pair is {2, 2}, its second pair {5, 5} is
  // not looked at, span's {1, 3} is no match, and the last id, span, comes back. On weekday 1
  // {span, fri} gives fri the same way, though 1 lies inside span's range.
  const Case cases[] = {
      {"Sunday is 7, not 0", {"fri", "sun", "span"}, rules::activityWeekday(0), "sun"},
      {"a span never matches, Monday", {"span", "fri"}, 1, "fri"},
      {"a span never matches, Wednesday", {"span", "fri", "sun"}, 3, "sun"},
      {"only the first pair: Tuesday", {"tue", "span"}, 2, "tue"},
      {"only the first pair: not Friday", {"tue", "span"}, 5, "span"},
      {"a daily chapter first is taken every day", {"daily", "fri"}, 5, "daily"},
      {"no match takes the last", {"fri", "sun"}, 4, "sun"},
      {"a kind other than 1 and 2 is passed over", {"odd", "sun"}, 5, "sun"},
      {"numbers as ids", json::array({"fri", "sun"}), 5, "fri"},
      {"an empty list opens nothing", json::array(), 5, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::chapterForDay({{"active_chapterID", c.ids}}, chapters, c.weekday), c.chapter) << c.what;
  EXPECT_EQ(rules::activityWeekday(6), 6);
  EXPECT_EQ(rules::chapterForDay(nullptr, chapters, 5), std::nullopt);
}

TEST(DailyActivityRules, ChallengeAndPurchaseChecks) {
  // The arguments after detail are the player's level and energy. Attempts are looked at first, so
  // with none left the answer is NoAttempts even at level 12 with 99 energy. Level and energy then
  // both have to reach the detail's 10 and 30; equality is enough, and falling short of either
  // gives the same BuyEnergy.
  const json detail = {{"level", {10}}, {"action_point", 30}};
  using C = rules::ChallengeCheck;
  EXPECT_EQ(rules::checkChallenge(-1, detail, 12, 99).kind, C::NoAttempts);
  EXPECT_EQ(rules::checkChallenge(0, detail, 12, 99).kind, C::NoAttempts);
  EXPECT_EQ(rules::checkChallenge(1, detail, 10, 30).kind, C::Battle) << "energy exactly the cost";
  EXPECT_EQ(rules::checkChallenge(1, detail, 10, 29).kind, C::BuyEnergy) << "one point short";
  EXPECT_EQ(rules::checkChallenge(1, detail, 9, 99).kind, C::BuyEnergy) << "below the level";

  // The price is buy[cur_buy_times]: the first purchase costs 10, the second 20, the third 50, and
  // a count of 3 runs past the list, which is SoldOut.
  const json chapter = {{"times", 5}, {"buy", {10, 20, 50}}};
  using B = rules::BuyCheck;
  struct Case {
    const char* what;
    json entry;
    double coin;
    B::Kind kind;
    double price;
  };
  // Attempts left are the entry's times less cur_times. 5 - 4 = 1 stops at AttemptsRemain with
  // price 0, whereas 6 used of 5 gives -1, which counts as none left and lets the sale go on. A
  // CoinShort result still carries the price it failed on, 20, while SoldOut reports 0.
  const Case cases[] = {
      {"attempts remain", {{"times", 5}, {"cur_times", 4}, {"cur_buy_times", 0}}, 999, B::AttemptsRemain, 0},
      {"over-used: the price check goes on", {{"times", 5}, {"cur_times", 6}, {"cur_buy_times", 0}}, 999, B::Offer, 10},
      {"second purchase", {{"times", 6}, {"cur_times", 6}, {"cur_buy_times", 1}}, 999, B::Offer, 20},
      {"all sold", {{"times", 8}, {"cur_times", 8}, {"cur_buy_times", 3}}, 999, B::SoldOut, 0},
      {"diamonds at the price", {{"times", 6}, {"cur_times", 6}, {"cur_buy_times", 1}}, 20, B::Offer, 20},
      {"one diamond short", {{"times", 6}, {"cur_times", 6}, {"cur_buy_times", 1}}, 19, B::CoinShort, 20},
  };
  for (const Case& c : cases) {
    const B got = rules::checkBuy(&c.entry, chapter, c.coin);
    EXPECT_EQ(got.kind, c.kind) << c.what;
    EXPECT_EQ(got.price, c.price) << c.what;
  }
  EXPECT_EQ(rules::checkBuy(nullptr, chapter, 999).kind, B::Nothing) << "no entry: the button does nothing";
  EXPECT_EQ(rules::attemptsLeft(json::object(), chapter, "1"), 5) << "no entry: the config's allowance";
}

class DifficultyScreen : public ActivityFixture {
 protected:
  // Opens the screen of an activity and answers its index with the given entries.
  void openWith(const std::string& key, const json& index) {
    // Expects no request to be waiting beforehand, as it counts exactly one after the open. A
    // failed ASSERT leaves only this helper, not the test that called it, so later lines in the
    // test still run.
    open(kScreen, game::makeParams({{"key", key}}));
    frames(1);
    ASSERT_EQ(requests->pending.size(), 1u);
    ASSERT_EQ(method(requests->pending[0]), "active.index");
    requests->answer(json{{"status", "0"}, {"data", {{"index", index}, {"other", 1}}}}.dump());
    frames(3);
  }
  DifficultyView* view() { return dynamic_cast<DifficultyView*>(root() ? root()->m_view.get() : nullptr); }
  DifficultyModel* model() { return dynamic_cast<DifficultyModel*>(root() ? root()->m_model.get() : nullptr); }
  // n counts from 1 like the difficulties, the table view from 0. The layout is the cell's first
  // child; a missing view, list, cell or child gives null.
  host::LayoutNode* cell(int n) {
    auto c = view() && view()->m_list ? view()->m_list->cellAtIndex(n - 1) : nullptr;
    return c && !c->getChildren().empty() ? dynamic_cast<host::LayoutNode*>(c->getChildren().front().get()) : nullptr;
  }
  void pressAdd() { press(view()->m_layout.get(), "add_count_btn"); }
  void challenge(int n) { press(cell(n), "present_btn"); }
  std::string left() { return label(view()->m_layout.get(), "shengyu_label"); }
};

TEST_F(DifficultyScreen, OpensOnTodaysChapterWithItsDifficulties) {
  // Activity 1001 lists chapters 4, 2 and 3. Friday is weekday 5: chapter 4 opens on {6, 6} and is
  // passed, chapter 2 on {5, 5} fits, so neither the first nor the last id is the answer here.
  openWith("1001", {{"2", entry(2, 0, 0)}});
  EXPECT_EQ(requests->pending.size(), 0u);
  ASSERT_TRUE(view());
  EXPECT_EQ(model()->m_chapter, "2") << "Friday's chapter";
  EXPECT_EQ(label(view()->m_layout.get(), "activity_name"), "战争学院");
  EXPECT_EQ(left(), "2");
  EXPECT_TRUE(view()->m_layout->getMember("add_count_sprite")->isGrey()) << "attempts remain";
  // The record is the cache entry itself, every tag 1.
  auto cached = store().getCacheNetData(std::string(rules::kActivityDataKey));
  // Compares the pointers, so it passes only if the model and the cache hold one object and a
  // change through either is seen by both.
  EXPECT_EQ(cached, model()->m_data);
  EXPECT_EQ((*cached)["index"]["2"]["tag"], 1);
  EXPECT_EQ((*cached)["other"], 1);
}

TEST_F(DifficultyScreen, AChapterlessActivityOpensNothing) {
  // Activity 1009 has an empty chapter list, so there is no chapter to ask for: no request goes
  // out and the earlier screen stays.
  open(kScreen, game::makeParams({{"key", "1009"}}));
  frames(2);
  EXPECT_TRUE(requests->pending.empty());
  EXPECT_EQ(root()->m_model->getName(), "scene_a");
}

TEST_F(DifficultyScreen, TheDayChangingBeforeTheReplyShowsTheNewDay) {
  open(kScreen, game::makeParams({{"key", "1001"}}));
  frames(1);
  ASSERT_EQ(requests->pending.size(), 1u);
  // The request has already gone out with Friday's chapter, so the day is worked out twice: once
  // for the request and again when the reply builds the screen.
  EXPECT_EQ(requests->pending[0].params, (json{{"chapter", "2"}}));
  status({{"server_time", kFriday + kDaySeconds}});  // Saturday by the reply
  requests->answer(json{{"status", "0"}, {"data", {{"index", {{"2", entry(2, 0, 0)}}}}}}.dump());
  frames(3);
  ASSERT_TRUE(view());
  EXPECT_EQ(model()->m_chapter, "4");
  EXPECT_EQ(left(), "4") << "no entry for Saturday's chapter: its config times";
}

TEST_F(DifficultyScreen, OverUsedAttemptsShowZeroRefuseTheFightAndSellMore) {
  // 5 allowed less 6 used is -1. The label clamps it to 0, the fight is refused, and the add
  // button still sells because any count below one passes as used up. One purchase is recorded, so
  // the pop quotes the second price, 20.
  openWith("1002", {{"1", entry(5, 6, 1)}});
  EXPECT_EQ(left(), "0");
  EXPECT_FALSE(view()->m_layout->getMember("add_count_sprite")->isGrey());
  challenge(1);
  frames(3);
  EXPECT_TRUE(tipShown("今日活动次数已耗尽!"));
  EXPECT_EQ(root()->m_model->getName(), kScreen);
  pressAdd();
  frames(3);
  auto layout = layoutOf<BuyView>(kBuyPop);
  ASSERT_TRUE(layout) << "the buy pop opens";
  EXPECT_EQ(label(layout, "cost_label"), "20");
}

TEST_F(DifficultyScreen, PurchaseRefusals) {
  struct Case {
    const char* what;
    json entry;
    double coin;
    const char* tip;
  };
  // Each entry fails one check alone: 3 - 1 leaves 2 attempts, 3 purchases use up the list of
  // three prices, and 19 diamonds miss the second price by one.
  const Case cases[] = {
      {"attempts remain", entry(3, 1, 0), 520, "当前活动次数未耗尽!"},
      {"all three sold", entry(6, 6, 3), 520, "今日活动次数已耗尽!"},
      {"one diamond short of 20", entry(4, 4, 1), 19, "钻石不足，请充值!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    status({{"coin", c.coin}});
    openWith("1002", {{"1", c.entry}});
    pressAdd();
    frames(3);
    EXPECT_TRUE(tipShown(c.tip));
    EXPECT_TRUE(instances(kBuyPop).empty());
    EXPECT_TRUE(requests->pending.empty());
  }
  status({{"coin", 20}});
  openWith("1002", {{"1", entry(4, 4, 1)}});
  pressAdd();
  frames(3);
  EXPECT_FALSE(instances(kBuyPop).empty()) << "diamonds exactly the price";
}

TEST_F(DifficultyScreen, ChallengeStartsTheBattleOrTheEnergyQuickBuy) {
  // The player has level 12 and 80 energy. The three details want level 5 for 80, level 10 for 81
  // and level 13 for 5, so each difficulty meets a different answer.
  openWith("1002", {{"1", entry(3, 0, 0)}});
  // Difficulty 2 costs 81 energy, one more than held: the energy quick buy.
  challenge(2);
  frames(3);
  EXPECT_FALSE(instances("quick_to_buy.quick_buy_item").empty());
  EXPECT_EQ(root()->m_model->getName(), kScreen);
  // The quick buy lies over the screen and takes every touch: the player closes it first.
  root()->closeView("quick_to_buy.quick_buy_item");
  // Difficulty 3 is above the player's level: masked, its button deaf.
  ASSERT_TRUE(cell(3));
  EXPECT_TRUE(shown(cell(3), "zhezhao_node"));
  EXPECT_EQ(label(cell(3), "open_describ"), "13级开启");
  EXPECT_TRUE(cell(3)->getMember("display_node")->isGrey());
  // Difficulty 1 costs exactly the 80 held: the battle.
  challenge(1);
  frames(3);
  ASSERT_EQ(root()->m_model->getName(), "battle");
  EXPECT_EQ(root()->m_model->m_params->data,
            (json{{"battle_type", 2}, {"active_id", "1"}, {"chapter", "1"}, {"stage_name", "Quorath遗产"}, {"tag", 1}}));
}

TEST_F(DifficultyScreen, CellsShowTheirRewardsAndTheirButtonsTheirOwn) {
  addFrame("icon_quorath_money.png");
  addFrame("frame1_3.png");
  openWith("1002", {{"1", entry(3, 0, 0)}});
  ASSERT_TRUE(cell(1) && cell(2));
  EXPECT_EQ(label(cell(1), "cell_zhangdouli_label"), "3000");
  EXPECT_EQ(label(cell(1), "physical_label"), "80");
  EXPECT_EQ(cell(1)->getControlButton("present_btn")->getTag(), 601);
  EXPECT_EQ(cell(2)->getControlButton("present_btn")->getTag(), 602);
  // Five rewards show three; one reward shows one icon and the empty markers 2 and 3.
  EXPECT_EQ(cell(1)->getMember("reward_node")->getChildren().size(), 9u);
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(shown(cell(1), "no_reward_node_" + std::to_string(k)));
  EXPECT_TRUE(shown(cell(2), "reward_btn_1"));
  EXPECT_FALSE(shown(cell(2), "reward_btn_2"));
  EXPECT_TRUE(shown(cell(2), "no_reward_node_2") && shown(cell(2), "no_reward_node_3"));
  const std::vector<std::string> texts = labelTexts(*cell(2)->getMember("reward_node"));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "X1000");
}

TEST_F(DifficultyScreen, TheBattlesCountsShowOnReturnWithoutARequest) {
  openWith("1002", {{"1", entry(3, 0, 0)}});
  // Taken before the battle and compared by pointer afterwards: the merge writes into this object,
  // and the rebuilt screen must hold the same one to show its counts.
  auto record = store().getCacheNetData(std::string(rules::kActivityDataKey));
  ASSERT_TRUE(record);
  challenge(1);
  frames(3);
  ASSERT_EQ(root()->m_model->getName(), "battle");
  // The battle's result merge patches the cached record.
  ASSERT_TRUE(game::battle::results::mergeActivity(record.get(), {{"times", 2}}, "1", 3));
  root()->goBack(false);
  frames(3);
  ASSERT_TRUE(view());
  EXPECT_TRUE(requests->pending.empty()) << "rebuilt from its kept record";
  EXPECT_EQ(model()->m_data, record);
  // 3 allowed less the 2 merged as used leaves 1; with no request sent, the number can only come
  // from the patched record.
  EXPECT_EQ(left(), "1");
  EXPECT_EQ((*record)["index"]["1"]["tag"], 1) << "every tag is 1 again at each build";
}

TEST_F(DifficultyScreen, TheBuyPopSendsOnePurchaseAndPatchesTheSharedRecord) {
  openWith("1002", {{"1", entry(3, 3, 0)}});
  auto record = store().getCacheNetData(std::string(rules::kActivityDataKey));
  pressAdd();
  frames(3);
  auto layout = layoutOf<BuyView>(kBuyPop);
  ASSERT_TRUE(layout);
  EXPECT_EQ(label(layout, "cost_label"), "10");
  press(layout, "btn_confirm");
  press(layout, "btn_confirm");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u) << "a double tap buys one attempt";
  EXPECT_EQ(method(requests->pending[0]), "active.buy");
  EXPECT_EQ(requests->pending[0].params, (json{{"chapter", "1"}}));
  // A refusal leaves the record and the pop.
  requests->fail(game::kNetServerFailure);
  frames(3);
  EXPECT_FALSE(instances(kBuyPop).empty());
  EXPECT_EQ((*record)["index"]["1"]["cur_buy_times"], 0);
  // The guard that swallowed the second tap has to be released by the failure, otherwise this
  // press would send nothing.
  press(layout, "btn_confirm");
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u);
  // The purchase reply holds the chapter's entry directly under its id, without the index level,
  // and it is patched into the record's index. 4 allowed less 3 used gives the one attempt shown
  // below.
  requests->answer(json{{"status", "0"}, {"data", {{"1", entry(4, 3, 1)}}}}.dump());
  frames(4);
  EXPECT_TRUE(instances(kBuyPop).empty());
  EXPECT_EQ(store().getCacheNetData(std::string(rules::kActivityDataKey)), record);
  EXPECT_EQ((*record)["index"]["1"]["cur_buy_times"], 1);
  EXPECT_EQ(left(), "1");
  EXPECT_TRUE(view()->m_layout->getMember("add_count_sprite")->isGrey());
}

}  // namespace
}  // namespace game_test
