// The arena, its ranking list, the leaderboards and the line-up pop over the real framework,
// with a request layer the test answers: the arena's labels and challenge gate, the points
// countdown's request and merge, the two reward countdowns restarting without a request on a
// stepped clock, the shop's and the battle's ways back; the ranking's and the boards' pages;
// the likes; the line-up's pages and positions.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/ui/game_pvp_scene/game_pvp_scene.h"
#include "game/ui/game_pvp_scene/rank_scene/rank_scene.h"
#include "game/ui/main_rank_scene/main_rank_info/main_rank_info.h"
#include "game/ui/main_rank_scene/main_rank_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "host/ui/table_view.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

namespace pvp = game::ui::game_pvp_scene;
namespace rank = game::ui::game_pvp_scene_rank_scene;
namespace boards = game::ui::main_rank_scene;
namespace info = game::ui::main_rank_scene_main_rank_info;

// The fake request layer, also keeping the loading kind of each request.
class LoadingRecorder : public FakeRequests {
 public:
  // Notes the loading kind, then hands the request on unchanged, so replies, failures and the
  // pending list still work as in the base class.
  void sendHttpRequest(Callback callback, const std::string& url, const std::string& method, const json& params,
                       const std::string& tag, int loadingKind, bool notifyOnError) override {
    loading.push_back(loadingKind);
    FakeRequests::sendHttpRequest(std::move(callback), url, method, params, tag, loadingKind, notifyOnError);
  }
  // One entry per request in sending order, and never cleared here. Tests read back() for the
  // newest one, so check that a request was sent first; back() on an empty vector is undefined.
  std::vector<int> loading;
};

// Every opponent differs in uid, rank, combat and card id, so a battle's parameters show which row
// was pressed. Row 2, counted from 0, is uid 20112 with rank 12, combat 9002 and the card "o2".
json opponents() {
  json out = json::array();
  for (int i = 0; i < 5; ++i)
    out.push_back({{"uid", std::to_string(20110 + i)}, {"name", "对手" + std::to_string(i)}, {"rank", 10 + i}, {"combat", 9000 + i},
                   {"head_icon", 1}, {"attacker", {{"cards", {{"o" + std::to_string(i), {{"pos", 0}, {"attrs", {{"hp", 10}}}}}}}}}});
  return out;
}

// The reply to "arena_index". The keys in extra replace whole top-level values and are not merged
// deeper, so an empty front_user removes all five opponents. The default must be an object, since
// update() throws on any other kind, null included. daily_award_expire starts the long countdown;
// award_expire starts both the short one and the points one.
json arenaData(json extra = json::object()) {
  json d = {{"combat", 15800}, {"point", 1200}, {"rank", 30}, {"daily_award_expire", 5000}, {"award_expire", 3000},
            {"can_battle_times", 4}, {"front_user", opponents()}, {"log", json::array()},
            {"attacker", {{"cards", {{"mine", {{"pos", 0}}}}}}}};
  d.update(extra);
  return d;
}

// Puts the recorder in place of the request layer and adds the configs, screens and fuel that the
// arena needs. The ranking, leaderboard and line-up fixtures below derive from it and so begin
// from the same state.
class ArenaScreens : public LoginRoadFixture {
 protected:
  ArenaScreens() {
    recorder = std::make_shared<LoadingRecorder>();
    // The screens send through ctx->network while the tests look at fake->pending, so both must
    // point to the same recorder; with two objects a sent request would never be seen.
    fake = recorder;
    ctx->network = recorder;
    // One reward row covering ranks 11 to 30, both ends included: 30 points per period and 200 as
    // the long reward. The default rank of 30 lies on its upper end, and a rank outside the row
    // has no reward to show.
    writeConfigs({{"arena_award", {{"1", {{"start_rank", 11}, {"end_rank", 30}, {"per_point", 30}, {"per_reward", {{5, 0, 200}}}}}}},
                  {"role_head_icon", {{"1", {{"icon", "1"}}}}}});
    // Destinations the arena opens. The tests look at the name and the parameters they are opened
    // with, not at their contents.
    for (const char* name : {"battle", "game_shop_pvp"}) addScreen(name, {});
    addScreen("quick_to_buy.quick_buy_item", popSpec());
    addScreen("game_main_scene", {});
    // Well above the 2 fuel a challenge needs, so the fuel check stops a test only where that test
    // lowers it.
    setFuel(20);
  }
  void setFuel(double fuel) {
    // May be called with the arena already open: the challenge reads the fuel when the button is
    // pressed, so a new value counts from the next press.
    ctx->game_data->setUserStatusDataByJsonData({{"uid", "10001"}, {"level", 12}, {"head_icon", 1}, {"cmdr_energy", fuel}});
  }
  // Opens the main scene first, so that closing the arena has a screen to return to, then answers
  // the arena's own request. A failed ASSERT here leaves this helper but not the test that called
  // it.
  void openArena(json data = arenaData()) {
    open("game_main_scene");
    open(pvp::kViewName);
    ASSERT_TRUE(pendingIs("arena_index"));
    EXPECT_EQ(recorder->loading.back(), 1) << "the full loading pop";
    reply(data);
    frames(2);
    ASSERT_EQ(rootName(), pvp::kViewName);
  }
  // The cast is unchecked and holds only while the arena is the root. Fetch the view again after a
  // change of screen, as the old reference belongs to a screen that may be gone.
  pvp::View& arenaView() { return static_cast<pvp::View&>(*root()->m_view); }
  std::string label(host::LayoutNode& layout, const char* name) {
    if (auto l = layout.getLabelBMFont(name)) return l->getString();
    if (auto l = layout.getLabelTTF(name)) return l->getString();
    return "<none>";
  }
  std::string arenaLabel(const char* name) { return label(*arenaView().m_layout, name); }
  // Presses the challenge button of the opponents' row (from 0).
  void challengeRow(int index) {
    // The row's layout is the cell's child with tag 1; the button belongs to that layout, not to
    // the cell.
    auto cell = arenaView().m_list->cellAtIndex(index);
    ASSERT_TRUE(cell);
    auto row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1));
    ASSERT_TRUE(row);
    tap(row->getControlButton("pvp_cell_btn"));
    frames(3);
  }

  // The same object as fake, kept under its own type because the loading list is not part of
  // FakeRequests.
  std::shared_ptr<LoadingRecorder> recorder;
};

// The figures come from arenaData() and the config row: 4 battles left out of 10, and rank 30
// still inside the row that ends at 30, hence 30 and 200.
TEST_F(ArenaScreens, TheArenaShowsItsStandingAndTheRewardsOfTheRank) {
  openArena();
  EXPECT_EQ(arenaLabel("pvp_pm_label"), "30");
  EXPECT_EQ(arenaLabel("pvp_all_reward_label"), "1200");
  EXPECT_EQ(arenaLabel("pvp_num_label"), "4/10");
  EXPECT_EQ(arenaLabel("short_reward"), "30");
  EXPECT_EQ(arenaLabel("long_reward"), "200");
  EXPECT_EQ(arenaLabel("cur_energy"), "20");
  EXPECT_EQ(arenaLabel("pvp_battle_value"), "15800");
  EXPECT_EQ(arenaView().m_list->numberOfCells(), 5);
  EXPECT_EQ(arenaView().m_list->rectForIndex(0).size.height, pvp::kRowHeight);
  ASSERT_TRUE(arenaView().m_pointsCountdown && arenaView().m_longCountdown && arenaView().m_shortCountdown);
  // The two counts differ in the data (5000 and 3000), so swapped countdowns would be noticed.
  EXPECT_EQ(arenaView().m_longCountdown->getTime(), 5000);
  EXPECT_EQ(arenaView().m_shortCountdown->getTime(), 3000);
}

// The standing panel reads: the portrait lies above the first caption, and the panel holds
// every caption and button of the standing column.
TEST_F(ArenaScreens, TheStandingPanelHoldsItsCaptionsAndButtonsAndThePortraitCoversNone) {
  openArena();
  host::LayoutNode& layout = *arenaView().m_layout;
  // A bounding box is given in the parent's space, so it is the parent's transform that takes it
  // to world space. The node must have a parent.
  auto world = [](const engine::Node& n) { return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox()); };
  engine::NodePtr holder = layout.getMember("pvp_character_node");
  ASSERT_TRUE(holder && holder->getChildrenCount() == 1) << "the portrait is drawn";
  const engine::Rect portrait = world(*holder->getChildren().front());
  ASSERT_GT(portrait.size.width, 0);
  engine::NodePtr panel = layout.getMember("info_bg");
  ASSERT_TRUE(panel);
  const engine::Rect box = world(*panel);
  // Touching the edge still counts as inside.
  auto inside = [&](const engine::Rect& r) {
    return r.minX() >= box.minX() && r.maxX() <= box.maxX() && r.minY() >= box.minY() && r.maxY() <= box.maxY();
  };
  EXPECT_TRUE(inside(portrait)) << "the portrait";
  int captions = 0;
  for (const engine::NodePtr& child : layout.getChildren()) {
    auto text = std::dynamic_pointer_cast<engine::LabelTTF>(child);
    if (!text || text->getPosition().x > box.maxX()) continue;  // the screen's title
    ++captions;
    SCOPED_TRACE(text->getString());
    EXPECT_TRUE(inside(world(*text)));
    EXPECT_FALSE(world(*text).intersects(portrait)) << "the portrait covers a caption";
  }
  // Without a minimum, the loop would also pass when it found no captions to check.
  EXPECT_GE(captions, 8) << "排名 to 每日奖励";
  for (const char* name : {"btn_rank", "btn_shop", "btn_history"}) {
    SCOPED_TRACE(name);
    auto button = layout.getControlButton(name);
    ASSERT_TRUE(button);
    EXPECT_TRUE(inside(world(*button)));
  }
}

TEST_F(ArenaScreens, ARankAboveEveryRowShows999AndNoOpponentsGiveAnEmptyList) {
  // Rank 501 is past the config row's end of 30, so no row matches and both rewards fall back to
  // 999.
  openArena(arenaData({{"rank", 501}, {"front_user", json::array()}}));
  EXPECT_EQ(arenaLabel("short_reward"), "999");
  EXPECT_EQ(arenaLabel("long_reward"), "999");
  EXPECT_EQ(arenaView().m_list->numberOfCells(), 0);
}

TEST_F(ArenaScreens, TheChallengeChecksTimesThenFuelThenFightsTheOpponentsOwnRank) {
  // Fuel is still 20 here, so the alert can come only from the used-up battles, and the quick buy
  // must stay closed.
  openArena(arenaData({{"can_battle_times", 0}}));
  challengeRow(0);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0])["text"], "当天挑战次数已经使用完");
  EXPECT_EQ(alertData(alerts()[0])["ok_text"], "确定");
  EXPECT_TRUE(instances("quick_to_buy.quick_buy_item").empty());
  EXPECT_EQ(rootName(), pvp::kViewName);
  alerts()[0]->closeView();
  frames(2);

  // Changes the data the open screen holds, with no new request: the check reads the count at the
  // time of the press. With 3 battles left, the next press gets as far as the fuel check.
  static_cast<pvp::Control&>(*root()).arenaData()["can_battle_times"] = 3;
  setFuel(1);
  challengeRow(1);
  ASSERT_EQ(instances("quick_to_buy.quick_buy_item").size(), 1u) << "fuel 1: the quick buy";
  EXPECT_EQ(instances("quick_to_buy.quick_buy_item")[0]->m_model->m_params->data["openType"], "game_pvp_scene");
  EXPECT_EQ(rootName(), pvp::kViewName);
  instances("quick_to_buy.quick_buy_item")[0]->closeView();
  frames(2);

  // The limit includes 2: fuel 1 opened the quick buy, fuel 2 goes to battle.
  setFuel(2);
  challengeRow(2);
  ASSERT_EQ(rootName(), "battle") << "fuel exactly 2 fights";
  // Row 2 must bring its own rank and cards: 10 + 2 = 12 and "o2". The player's side is the "mine"
  // card from the arena's data.
  const json params = rootParams();
  EXPECT_EQ(params["battle_type"], 3);
  EXPECT_EQ(params["stage_name"], "竞技场");
  EXPECT_EQ(params["rank"], 12) << "the third opponent's own rank";
  EXPECT_TRUE(params["defender"]["cards"].contains("o2"));
  EXPECT_TRUE(params["attacker"]["cards"].contains("mine"));
}

TEST_F(ArenaScreens, ATouchOnTheCloseButtonOverARowScrolledOutOfViewChallengesNobody) {
  openArena();
  // Row 1's challenge button lies above the list's top edge, under the close button.
  arenaView().m_list->setContentOffset({0, -100});
  frames(2);
  auto cell = arenaView().m_list->cellAtIndex(0);
  ASSERT_TRUE(cell);
  auto hidden = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1))->getControlButton("pvp_cell_btn");
  auto close = arenaView().m_layout->getControlButton("btn_close");
  // Takes the close button's centre to world space and then into the space of the hidden button's
  // parent, where that button's bounding box is measured. If the two did not overlap, the tap
  // below would prove nothing about clipped rows.
  ASSERT_TRUE(hidden->getBoundingBox().containsPoint(hidden->getParent()->convertToNodeSpace(
      close->convertToWorldSpace({close->getContentSize().width / 2, close->getContentSize().height / 2}))))
      << "the hidden button lies under the close button";
  tap(close);
  frames(3);
  EXPECT_EQ(rootName(), "game_main_scene") << "closed";
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(instances("quick_to_buy.quick_buy_item").empty());
}

TEST_F(ArenaScreens, ThePointsCountdownAsksSilentlyAndTakesOnlyPointsAndTheirTime) {
  // Five steps of 0.5 make 2.5 seconds, past the points count of 2. The daily count of 500 is kept
  // far from zero, so the long countdown plays no part.
  openArena(arenaData({{"award_expire", 2}, {"daily_award_expire", 500}}));
  for (int i = 0; i < 5; ++i) frame(0.5f);
  frames(3);
  ASSERT_TRUE(pendingIs("arena_index")) << "the points countdown reached zero";
  EXPECT_EQ(recorder->loading.back(), 0) << "no loading pop";
  // The rank, the battles left and the opponents differ from the first reply on purpose: if more
  // than the points and their time were taken over, the checks below would show it.
  reply(arenaData({{"point", 1230}, {"award_expire", 7200}, {"rank", 1}, {"can_battle_times", 10}, {"front_user", json::array()}}));
  frames(2);
  EXPECT_EQ(arenaLabel("pvp_all_reward_label"), "1230");
  EXPECT_EQ(arenaView().m_pointsCountdown->getTime(), 7200);
  EXPECT_EQ(arenaLabel("pvp_pm_label"), "30") << "the rank stays";
  EXPECT_EQ(arenaLabel("pvp_num_label"), "4/10");
  EXPECT_EQ(arenaView().m_list->numberOfCells(), 5) << "the opponents stay";
  // Checks the stored data as well as the labels, because the arena is rebuilt from it on the way
  // back from the shop.
  const json& data = static_cast<pvp::Control&>(*root()).arenaData();
  EXPECT_EQ(data["rank"], 30);
  EXPECT_EQ(data["point"], 1230);
}

TEST_F(ArenaScreens, AFailedPointsRequestLeavesTheLabelAndStartsNoCountdown) {
  openArena(arenaData({{"award_expire", 1}}));
  for (int i = 0; i < 3; ++i) frame(0.5f);
  frames(3);
  ASSERT_TRUE(pendingIs("arena_index"));
  fake->fail(game::kNetTransportFailure);
  frames(3);
  EXPECT_EQ(arenaLabel("pvp_all_reward_label"), "1200");
  EXPECT_TRUE(alerts().empty()) << "the failure is not reported";
  // Six steps make 3 seconds, three times the count of 1 in the data, so a countdown started again
  // from that count would have sent its request by now.
  for (int i = 0; i < 6; ++i) frame(0.5f);
  EXPECT_TRUE(fake->pending.empty()) << "no new points countdown";
}

TEST_F(ArenaScreens, TheRewardCountdownsRestartFromADayAndTwoHoursWithNoRequest) {
  openArena(arenaData({{"daily_award_expire", 1}, {"award_expire", 1}}));
  // Plain addresses, kept just for comparison: a restart replaces the countdown object instead of
  // resetting it, so these must not be dereferenced later.
  auto* longBefore = arenaView().m_longCountdown.get();
  auto* shortBefore = arenaView().m_shortCountdown.get();
  for (int i = 0; i < 4; ++i) frame(0.5f);
  frames(3);
  ASSERT_TRUE(arenaView().m_longCountdown && arenaView().m_shortCountdown);
  EXPECT_NE(arenaView().m_longCountdown.get(), longBefore);
  EXPECT_NE(arenaView().m_shortCountdown.get(), shortBefore);
  // Some stepped time passes after the restart, so the count may already be a little under the
  // full day; the margin of 2 allows for that.
  EXPECT_NEAR(arenaView().m_longCountdown->getTime(), 86400, 2);
  EXPECT_NEAR(arenaView().m_shortCountdown->getTime(), 7200, 2);
  // All three countdowns reach zero in this stretch, yet one request is sent: the reward
  // countdowns restart from fixed lengths.
  ASSERT_EQ(fake->pending.size(), 1u) << "only the points countdown asks";
  EXPECT_TRUE(pendingIs("arena_index"));
}

TEST_F(ArenaScreens, AZeroAfterTheArenaWentSendsNothing) {
  // The arena closes with 1 second left, and 2 seconds are then stepped, so a countdown that
  // outlived its screen would send a request.
  openArena(arenaData({{"award_expire", 1}}));
  root()->updateMsg("closeClick");
  frames(3);
  ASSERT_EQ(rootName(), "game_main_scene");
  for (int i = 0; i < 4; ++i) frame(0.5f);
  frames(3);
  EXPECT_TRUE(fake->pending.empty());
}

TEST_F(ArenaScreens, BackFromTheShopKeepsTheDataAndBackFromTheBattleAsksAgain) {
  openArena(arenaData({{"award_expire", 3000}}));
  // Lets 2 seconds go by before leaving. A countdown that went on from where it stood would be
  // below 3000 on the return; a rebuilt one begins again at the count in the data.
  for (int i = 0; i < 4; ++i) frame(0.5f);
  root()->updateMsg("buyClick");
  frames(3);
  ASSERT_EQ(rootName(), "game_shop_pvp");
  root()->goBack(false);
  frames(3);
  ASSERT_EQ(rootName(), pvp::kViewName);
  EXPECT_TRUE(fake->pending.empty()) << "rebuilt from the kept data";
  EXPECT_EQ(arenaView().m_pointsCountdown->getTime(), 3000) << "its countdowns start again from the data's counts";
  EXPECT_EQ(arenaLabel("pvp_pm_label"), "30");

  challengeRow(0);
  ASSERT_EQ(rootName(), "battle");
  // This return differs from the shop's in the screen left and in the flag passed. Rank and
  // battles left may have changed in the fight, so the reply to the new request must replace the
  // old figures.
  root()->goBack(true);
  frames(2);
  ASSERT_TRUE(pendingIs("arena_index")) << "back from the arena result: a fresh request";
  reply(arenaData({{"rank", 10}, {"can_battle_times", 3}}));
  frames(2);
  EXPECT_EQ(arenaLabel("pvp_pm_label"), "10");
  EXPECT_EQ(arenaLabel("pvp_num_label"), "3/10");
}

// ---- The arena ranking ----

json rankRows(int n, int from = 1) {
  // The uid follows the rank, so with from = 1 rank 3 is uid 20103, and from = 21 continues where
  // a first page of 20 ended. Every second row has an empty guild name, so both kinds of row get
  // built.
  json out = json::array();
  for (int i = 0; i < n; ++i)
    out.push_back({{"uid", std::to_string(20100 + from + i)}, {"rank", from + i}, {"name", "p"}, {"guild_name", i % 2 ? "" : "盟"},
                   {"combat", 100}, {"head_icon", 1}});
  return out;
}

class RankingScreens : public ArenaScreens {
 protected:
  // The ranking opens over the arena once page 0 is answered, so the arena must be open first.
  // Page numbers count from 0 and are compared as text.
  void openRanking(json first) {
    openArena();
    root()->updateMsg("rankClick");
    frames(2);
    ASSERT_TRUE(pendingIs("arena_top"));
    EXPECT_EQ(param(pending(), "page"), "0");
    reply({{"top", std::move(first)}});
    frames(2);
    ASSERT_EQ(instances(rank::kViewName).size(), 1u);
  }
  // Found by name among the open screens, since the ranking is a pop and the arena stays the root.
  rank::Control& ranking() { return static_cast<rank::Control&>(*instances(rank::kViewName).at(0)); }
  rank::View& rankingView() { return static_cast<rank::View&>(*ranking().m_view); }
};

TEST_F(RankingScreens, APullAsksTheNextPageOnceAndItsReplyIsAppendedOnce) {
  openRanking(rankRows(20));
  EXPECT_EQ(rankingView().m_list->numberOfCells(), 20);
  ranking().requestNextPage();
  ranking().requestNextPage();
  frames(2);
  ASSERT_EQ(fake->pending.size(), 1u) << "a second pull while page 1 is on the way sends nothing";
  EXPECT_EQ(param(pending(), "page"), "1");
  EXPECT_EQ(recorder->loading.back(), 0) << "later pages are silent";
  reply({{"top", rankRows(20, 21)}});
  frames(2);
  EXPECT_EQ(rankingView().m_list->numberOfCells(), 40);
  // 18 rows of 140, or -2520: two rows fewer than the 20 just added, so the list does not jump to
  // an end when a page arrives.
  EXPECT_EQ(rankingView().m_list->getContentOffset().y, -18 * 140.0f);
  // A failed page is asked again.
  ranking().requestNextPage();
  fake->fail(game::kNetTransportFailure);
  frames(2);
  EXPECT_TRUE(alerts().empty());
  // The failure must both clear the waiting state, or this pull would send nothing, and leave the
  // page number alone, so page 2 is asked for again and no rows are skipped.
  ranking().requestNextPage();
  ASSERT_TRUE(pendingIs("arena_top"));
  EXPECT_EQ(param(pending(), "page"), "2");
  reply({{"top", rankRows(5, 41)}});
  frames(2);
  // 20 + 20 + 5 rows. The last page has fewer than 20, which the pager takes as the end.
  EXPECT_EQ(ranking().model().m_pager.rows(), 45);
  EXPECT_FALSE(ranking().model().m_pager.canRefresh()) << "a short page ends the pulls";
}

TEST_F(RankingScreens, ARowTapAsksThePlayersLineUpAndOpensThePop) {
  // A plain pop under the line-up's name: this test checks the parameters handed over, and its
  // short reply has no slots for the real pop to show. LineUpPop opens the pop without this.
  addScreen(info::kViewName, popSpec());
  openRanking(rankRows(3));
  // Index 2 is the third row, so rank 3 and uid 20103; it shows a medal in place of the number.
  auto cell = rankingView().m_list->cellAtIndex(2);
  ASSERT_TRUE(cell);
  auto row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1));
  EXPECT_FALSE(row->getMember("rank_label")->isVisible()) << "a medal for rank 3";
  EXPECT_TRUE(row->getMember("rank_sprite")->isVisible());
  tap(row);
  frames(3);
  ASSERT_TRUE(pendingIs("user_info"));
  EXPECT_EQ(param(pending(), "uid"), "20103");
  EXPECT_EQ(recorder->loading.back(), 2) << "the small loading pop";
  reply({{"user", {{"name", "x"}}}, {"cards", json::object()}});
  frames(3);
  ASSERT_EQ(instances(info::kViewName).size(), 1u);
  EXPECT_EQ(instances(info::kViewName)[0]->m_model->m_params->data["data"]["user"]["name"], "x");
}

// ---- The leaderboards ----

json boardRows(int n, int from = 1) {
  // combat (900) and score (50) differ, so a label shows which field a board reads. No row is
  // liked at first.
  json out = json::array();
  for (int i = 0; i < n; ++i)
    out.push_back({{"uid", std::to_string(30000 + from + i)}, {"rank", from + i}, {"name", "b"}, {"level", 20}, {"combat", 900},
                   {"score", 50}, {"head_icon", 1}, {"parise_flag", false}});
  return out;
}

class BoardScreens : public ArenaScreens {
 protected:
  // likeTimes is the number of likes already used, while the label shows those left of 10: 7 used
  // reads "3/10".
  void openBoards(json first, int likeTimes = 0) {
    open("game_main_scene");
    root()->openView(boards::kViewName);
    frames(3);
    ASSERT_TRUE(pendingIs("top_rank"));
    EXPECT_EQ(param(pending(), "sort"), "combat");
    EXPECT_EQ(param(pending(), "page"), "0");
    reply({{"top", std::move(first)}, {"like_times", likeTimes}});
    frames(2);
  }
  // The leaderboards are a pop over the main scene, so they are looked up by name and not through
  // root().
  boards::Control& board() { return static_cast<boards::Control&>(*instances(boards::kViewName).at(0)); }
  boards::View& boardView() { return static_cast<boards::View&>(*board().m_view); }
  std::string likes() { return label(*boardView().m_layout, "zan_count"); }
};

TEST_F(BoardScreens, OpeningLoadsTheFirstBoardAndItsLikesLeft) {
  openBoards(boardRows(20), 7);
  EXPECT_EQ(likes(), "3/10");
  EXPECT_EQ(boardView().m_right->numberOfCells(), 20);
  EXPECT_EQ(boardView().m_left->numberOfCells(), 8);
  // Index 1 is the second board; "choose_item" counts from 1, so the same board is 2 there.
  auto left = std::dynamic_pointer_cast<host::LayoutNode>(boardView().m_left->cellAtIndex(1)->getChildByTag(1));
  EXPECT_EQ(label(*left, "item_name"), "等  级");
  auto right = std::dynamic_pointer_cast<host::LayoutNode>(boardView().m_right->cellAtIndex(0)->getChildByTag(1));
  EXPECT_TRUE(right->getMember("combat_node")->isVisible());
  EXPECT_EQ(label(*right, "combat_label"), "900") << "combat on board 1";
}

TEST_F(BoardScreens, ABoardUnder20RowsIsAskedAgainEachTimeAndShownOnce) {
  openBoards(boardRows(20));
  // Two passes, because the second is where appending would show: 15 rows must replace the 15
  // already held, not make 30.
  for (int pass = 0; pass < 2; ++pass) {
    board().updateMsg("choose_item", 2);
    frames(2);
    ASSERT_TRUE(pendingIs("top_rank")) << pass;
    EXPECT_EQ(param(pending(), "sort"), "level");
    reply({{"top", boardRows(15)}, {"like_times", 0}});
    frames(2);
    EXPECT_EQ(boardView().m_right->numberOfCells(), 15) << "the fresh page, never twice";
  }
  auto right = std::dynamic_pointer_cast<host::LayoutNode>(boardView().m_right->cellAtIndex(0)->getChildByTag(1));
  EXPECT_EQ(label(*right, "combat_label"), "900") << "combat on board 2 as well";
  // Board 1 got a full page of 20 when the pop opened, so it is shown from memory.
  board().updateMsg("choose_item", 1);
  frames(2);
  EXPECT_TRUE(fake->pending.empty()) << "20 rows held: no request";
  EXPECT_EQ(boardView().m_right->numberOfCells(), 20);
  board().updateMsg("choose_item", 3);
  frames(2);
  reply({{"top", boardRows(5)}, {"like_times", 0}});
  frames(2);
  right = std::dynamic_pointer_cast<host::LayoutNode>(boardView().m_right->cellAtIndex(0)->getChildByTag(1));
  EXPECT_TRUE(right->getMember("world_boss_hurt_node")->isVisible());
  EXPECT_EQ(label(*right, "world_boss_hurt_value"), "50") << "score from board 3 on";
}

TEST_F(BoardScreens, PullsLoadPagesUpTo80RowsEachOnce) {
  openBoards(boardRows(20));
  struct Case {
    int page;
    int rowsAfter;
  };
  // Page n adds rows n * 20 + 1 to n * 20 + 20, so page 3 brings ranks 61 to 80 and reaches the
  // limit.
  for (const Case& c : {Case{1, 40}, Case{2, 60}, Case{3, 80}}) {
    board().requestNextPage();
    board().requestNextPage();
    ASSERT_EQ(fake->pending.size(), 1u) << "one page at a time";
    EXPECT_EQ(param(pending(), "page"), std::to_string(c.page));
    // The reply claims 9 likes used; if a later page's count were taken over, the label would read
    // "1/10" instead of "10/10".
    reply({{"top", boardRows(20, c.page * 20 + 1)}, {"like_times", 9}});
    frames(2);
    EXPECT_EQ(boardView().m_right->numberOfCells(), c.rowsAfter);
    EXPECT_EQ(boardView().m_right->getContentOffset().y, -18 * 100.0f);
  }
  EXPECT_EQ(likes(), "10/10") << "pages do not change likes left";
  board().requestNextPage();
  EXPECT_TRUE(fake->pending.empty()) << "80 rows: a pull sends nothing";
}

TEST_F(BoardScreens, ALikeWithLikesLeftMarksTheRowAndWithNoneChangesNothing) {
  openBoards(boardRows(5), 7);
  // index counts from 1 like the ranks, so index 2 is uid 30002 and lies at position 1 in the
  // stored rows.
  board().updateMsg("zan", {{"id", "30002"}, {"sort", 1}, {"index", 2}});
  frames(2);
  ASSERT_TRUE(pendingIs("open_like"));
  EXPECT_EQ(param(pending(), "rank_key"), "30002");
  EXPECT_EQ(param(pending(), "sort"), "combat");
  // The reply carries no like count, so the screen takes one off by itself: 3 left becomes 2.
  reply({{"reward", {{"money", 500}}}});
  frames(2);
  EXPECT_EQ(likes(), "2/10");
  EXPECT_TRUE(board().model().m_boards.rows("combat")[1]["parise_flag"]);
  // The mark stays when the list is rebuilt (another board and back).
  board().updateMsg("choose_item", 2);
  frames(2);
  reply({{"top", boardRows(3)}, {"like_times", 10}});
  frames(2);
  EXPECT_EQ(likes(), "0/10");
  board().updateMsg("zan", {{"id", "30001"}, {"sort", 2}, {"index", 1}});
  frames(2);
  // The screen does not hold the request back at 0 likes; it is the reply that must then leave
  // both the count and the row's mark alone.
  ASSERT_TRUE(pendingIs("open_like")) << "sent with none left";
  reply({{"reward", {{"money", 500}}}});
  frames(2);
  EXPECT_EQ(likes(), "0/10");
  EXPECT_FALSE(board().model().m_boards.rows("level")[0]["parise_flag"]) << "nothing changes";
  board().updateMsg("choose_item", 1);
  frames(2);
  // Board 1 has just 5 rows, under a full page, so choosing it again sends a request that needs an
  // answer.
  reply({{"top", boardRows(5)}, {"like_times", 10}});
  frames(2);
  // The fresh page of board 1 comes from the server, which keeps its own marks.
  EXPECT_EQ(boardView().m_right->numberOfCells(), 5);
}

TEST_F(BoardScreens, TheLikeMarkIsKeptAcrossRebuildsOfABoardHeld) {
  // A full page of 20 rows matters here: the board is then kept and shown again with no request,
  // so the mark can come only from the stored rows.
  openBoards(boardRows(20), 0);
  board().updateMsg("zan", {{"id", "30003"}, {"sort", 1}, {"index", 3}});
  frames(2);
  reply({{"reward", {{"money", 500}}}});
  frames(2);
  board().updateMsg("choose_item", 2);
  frames(2);
  reply({{"top", boardRows(3)}, {"like_times", 1}});
  frames(2);
  board().updateMsg("choose_item", 1);
  frames(2);
  EXPECT_TRUE(fake->pending.empty());
  auto right = std::dynamic_pointer_cast<host::LayoutNode>(boardView().m_right->cellAtIndex(2)->getChildByTag(1));
  ASSERT_TRUE(right);
  auto mark = right->getSprite("zan_spr");
  ASSERT_TRUE(mark);
  EXPECT_TRUE(board().model().m_boards.rows("combat")[2]["parise_flag"]);
}

// ---- The line-up pop ----

class LineUpPop : public ArenaScreens {
 protected:
  // The pop sends no request; it shows what is passed under "data", in the same form as the
  // "user_info" reply.
  void openPop(json data) {
    open("game_main_scene");
    root()->openView(info::kViewName, game::makeParams({{"data", std::move(data)}}));
    frames(3);
    ASSERT_EQ(instances(info::kViewName).size(), 1u);
  }
  info::View& pop() { return static_cast<info::View&>(*instances(info::kViewName).at(0)->m_view); }
  std::string popLabel(const char* name) { return label(*pop().m_layout, name); }
  // Slots and their frames are numbered from 1 to 9.
  bool frameShown(int i) { return pop().m_layout->getMember("choose_spr_" + std::to_string(i))->isVisible(); }
  // Tags are 100 plus the slot number for a slot (104 is slot 4), 1001 for the line-up page, 1002
  // for the assistants and 99999 to close. After a close, pop() has no screen to return.
  void pressTag(int tag) {
    instances(info::kViewName).at(0)->updateMsg(tag);
    frames(2);
  }
};

// Of the attributes only hp is chosen by the caller, so the hp label tells which card is selected.
json card(const char* name, int level, double hp) {
  return {{"img", 1}, {"quality", 3}, {"level", level}, {"name", name},
          {"attrs", {{"hp", hp}, {"atk", 10}, {"pdef", 5}, {"mdef", 4}, {"speed", 90}}}};
}

TEST_F(LineUpPop, ThePagesChooseTheirFirstFilledSlotAndAnEmptyPageKeepsTheAttributes) {
  // The line-up has cards in slots 3 ("a") and 4 ("b"). The others cover the ways a slot shows no
  // card: "-1", "0", and an id that cards does not contain. The first filled slot is therefore 3,
  // and on the assistants' page it is 2 ("h").
  openPop({{"user", {{"head_icon", 1}, {"name", "对手"}}},
           {"cards", {{"a", card("甲", 12, 1000)}, {"b", card("乙", 13, 2000)}, {"h", card("助", 9, 3000)}}},
           {"alignment", {"-1", "0", "a", "b", "missing", "0", "0", "0", "-1"}},
           {"assistant", {"0", "h", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}}});
  EXPECT_EQ(popLabel("name_label"), "对手");
  EXPECT_EQ(pop().m_current, 3);
  EXPECT_TRUE(frameShown(3));
  EXPECT_EQ(popLabel("hp_bmlabel"), "1000");
  EXPECT_EQ(popLabel("node_level_3"), "Lv.12");
  EXPECT_EQ(popLabel("node_name_4"), "乙");
  EXPECT_EQ(popLabel("node_name_5"), "") << "a card id absent from cards shows nothing";
  EXPECT_TRUE(pop().m_layout->getMember("title_node")->isVisible());
  EXPECT_FALSE(pop().m_layout->getControlButton("zhenxing_button")->isEnabled());
  EXPECT_TRUE(pop().m_layout->getControlButton("zhuwei_button")->isEnabled());

  pressTag(104);
  EXPECT_EQ(popLabel("hp_bmlabel"), "2000");
  EXPECT_TRUE(frameShown(4));
  EXPECT_FALSE(frameShown(3));
  // One slot of each kind without a card: "-1", "0" and the unknown id. Pressing them must not
  // move the selection off slot 4.
  for (int locked : {101, 102, 105}) {
    pressTag(locked);
    EXPECT_TRUE(frameShown(4)) << locked << " leaves the previous frame";
    EXPECT_EQ(popLabel("hp_bmlabel"), "2000") << locked << " leaves the attributes";
  }

  pressTag(1002);
  EXPECT_EQ(pop().m_page, 2);
  EXPECT_EQ(pop().m_current, 2) << "the assistants' first filled slot";
  EXPECT_EQ(popLabel("hp_bmlabel"), "3000");
  EXPECT_FALSE(pop().m_layout->getMember("title_node")->isVisible());
  EXPECT_EQ(popLabel("node_level_3"), "") << "the line-up's labels are cleared";
  EXPECT_TRUE(pop().m_layout->getControlButton("zhenxing_button")->isEnabled());
  // Coming back chooses the first filled slot afresh: slot 3 with hp 1000, not slot 4, which was
  // selected before the page changed.
  pressTag(1001);
  EXPECT_EQ(pop().m_current, 3);
  EXPECT_EQ(popLabel("hp_bmlabel"), "1000");
  pressTag(99999);
  EXPECT_TRUE(instances(info::kViewName).empty());
}

TEST_F(LineUpPop, APageWithNoCardHidesTheFramesAndKeepsTheOldLabels) {
  openPop({{"user", {{"head_icon", 1}, {"name", "对手"}}},
           {"cards", {{"a", card("甲", 12, 1000)}}},
           {"alignment", {"a", "0", "0", "0", "0", "0", "0", "-1", "-1"}},
           {"assistant", {"0", "0", "0", "-1", "-1", "-1", "-1", "-1", "-1"}}});
  EXPECT_EQ(popLabel("hp_bmlabel"), "1000");
  pressTag(1002);
  // No selection at all, rather than a slot number left over from the line-up page.
  EXPECT_FALSE(pop().m_current);
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(frameShown(i)) << i;
  EXPECT_EQ(popLabel("hp_bmlabel"), "1000") << "the attribute labels keep what they showed";
  EXPECT_EQ(popLabel("speed_bmlabel"), "90");
}

}  // namespace
}  // namespace game_test
