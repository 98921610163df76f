// The sign-in pop over a recording request layer: it opens only on its reply with the red dots
// its lists decide; a claim of today goes once however often the cell is tapped before the
// reply, a refused claim leaves the cell current, the luxury day at status 0 opens the recharge
// tips and sends nothing, and close asks the root for its red dots.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/sprite_frame_cache.h"
#include "game/ui/daily_sign/daily_sign.h"
#include "game/widget/vq_tab_bar.h"
#include "host/ui/scroll_view.h"
#include "tests/game/shop/shop_fixture.h"

namespace game_test {
namespace {

namespace ds = game::ui::daily_sign;
// Drives the sign-in pop through taps and canned replies and checks what it shows, sends and
// marks. Each test opens the pop with a record, taps cells or tabs, lets frames run, then reads
// the pending requests, the cells and the red dots. The request layer holds each request until the
// test answers or fails it, so the state between tap and reply can be examined. Frames must run
// after a reply or tap before its effects are checked.
constexpr const char* kPop = "daily_sign";

// Day 3 alone carries vip_extra, so a test can compare a cell that has the badge with one that has
// none.
json loop(int n) {
  json t = json::object();
  for (int d = 1; d <= n; ++d) t[std::to_string(d)] = {{"award", {{4, 0, 100 * d}}}};
  t["3"]["vip_extra"] = {{3, 2}};
  return t;
}

// The two tracks differ in length, seven daily days against six luxury ones, so the cell count
// tells which track is on show.
class SignInScreen : public ShopFixture {
 protected:
  SignInScreen() {
    json tables = toolkitConfigs();
    tables["daily_award_loop"] = loop(7);
    tables["month_award_coin"] = loop(6);
    writeConfigs(tables);
    writeBitmapFont("font/comm_literal.fnt");
    writeBitmapFont("font/title_font_orange.fnt");
    // The generated badge's size, in the cache the layouts read.
    engine::SpriteFrameCache::shared().addSpriteFrame(
        engine::SpriteFrame::create(std::make_shared<engine::Texture>(80, 30)), "dailysign_vip_badge.png");
    addScreen("global_pop", popSpec());
    addScreen(ds::kRechargeTips, popSpec());
  }
  // Answers the pop's own all_reward request with the given record, so tests start with nothing
  // pending and any later request comes from a tap. It returns void because the ASSERT macros need
  // that.
  void openWith(const json& record) {
    open(kPop);
    frames(1);
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(method(requests->pending[0]), "daily_award.all_reward");
    requests->answer(json{{"status", "0"}, {"data", record}}.dump());
    frames(3);
  }
  // Null while no pop is open, which is also the state between the request and its reply.
  ds::View* view() {
    auto list = instances(kPop);
    return list.empty() ? nullptr : dynamic_cast<ds::View*>(list.front()->m_view.get());
  }
  // Takes a position counted from 1, as the day labels do, and taps the cell's button wherever it
  // now lies.
  void tapCell(int position) {
    ASSERT_TRUE(view());
    ASSERT_LE(static_cast<size_t>(position), view()->m_cells.size());
    tap(view()->m_cells[static_cast<size_t>(position - 1)]->getControlButton("btn_click"));
  }
  // Sub-key "101" is the daily track's dot and "102" the luxury track's.
  bool dot(const char* sub) { return ctx->game_mark_data->getTipsStatus("daily_sign", sub); }
  std::string dayLabel(int position) { return label(view()->m_cells[static_cast<size_t>(position - 1)].get(), "blabel_day"); }
};

// The record makes day 3 the current daily day with a token and luxury day 1 claimable, so both
// dots must be lit although just the daily list is on show.
TEST_F(SignInScreen, OpensOnItsReplyWithTheDotsOfBothLists) {
  open(kPop);
  frames(2);
  EXPECT_FALSE(view()) << "nothing before the reply";
  requests->answer(json{{"status", "0"}, {"data", {{"score", 3}, {"reward", {"t3"}}, {"coin_days", 0}, {"coin_status", 1}}}}.dump());
  frames(3);
  ASSERT_TRUE(view());
  EXPECT_TRUE(dot("101"));
  EXPECT_TRUE(dot("102"));
  ASSERT_EQ(view()->m_cells.size(), 7u);
  EXPECT_EQ(dayLabel(3), "第3天");
  // The current day's label takes the orange title font; the done day beside it keeps the plain
  // one.
  EXPECT_EQ(view()->m_cells[2]->getLabelBMFont("blabel_day")->getFntFile(), "font/title_font_orange.fnt");
  EXPECT_EQ(view()->m_cells[1]->getLabelBMFont("blabel_day")->getFntFile(), "font/comm_literal.fnt");
  EXPECT_TRUE(shown(view()->m_cells[2].get(), "sprite_select"));
  EXPECT_TRUE(shown(view()->m_cells[0].get(), "sprite_done"));
  EXPECT_TRUE(view()->m_cells[0]->getMember("node_item")->isGrey());
  EXPECT_EQ(label(view()->m_cells[2].get(), "blabel_sign_info"), "V3双倍");
  EXPECT_FALSE(shown(view()->m_cells[1].get(), "sprite_vipsign"));
  {
    // The VIP badge sits beside the day, not over it.
    auto world = [](const engine::Node& n) {
      return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox());
    };
    auto badge = view()->m_cells[2]->getMember("sprite_vipsign");
    auto day = view()->m_cells[2]->getLabelBMFont("blabel_day");
    ASSERT_TRUE(badge && day);
    // An empty box intersects nothing, so without these size checks a badge or label that failed
    // to load would pass the test below.
    ASSERT_GT(badge->getContentSize().width, 0);
    ASSERT_GT(day->getContentSize().width, 0);
    EXPECT_FALSE(world(*badge).intersects(world(*day)));
  }
  EXPECT_EQ(label(view()->m_layout.get(), "blabel_title"), "每日签到领奖");
  // The seventh day starts a second line below the first.
  EXPECT_LT(view()->m_cells[6]->getPosition().y, view()->m_cells[5]->getPosition().y);
  // The cell's button catches touches without being drawn over the day, reward and count.
  auto button = view()->m_cells[2]->getControlButton("btn_click");
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->getDisplayedOpacity(), 0);
  EXPECT_EQ(view()->m_cells[2]->getLabelBMFont("blabel_day")->getDisplayedOpacity(), 255);
}

// The claim sends the token from the opening record, and the cell turns done from the reply to
// that claim, with no second all_reward.
TEST_F(SignInScreen, TodaysClaimGoesOnceAndTurnsTheCellDone) {
  openWith({{"score", 2}, {"reward", {"t2"}}, {"coin_days", 0}, {"coin_status", 0}});
  tapCell(2);
  // No frame runs between the two taps and the first claim is still unanswered, so a second
  // request here would mean a doubled claim.
  tapCell(2);
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u) << "the second tap waits for the first claim";
  EXPECT_EQ(method(requests->pending[0]), "reward.get_daily_reward");
  EXPECT_EQ(requests->pending[0].params, (json{{"reward", "t2"}}));
  requests->answer(json{{"status", "0"}, {"data", {{"reward", {{"money", 200}}}}}}.dump());
  frames(3);
  EXPECT_FALSE(dot("101"));
  EXPECT_TRUE(shown(view()->m_cells[1].get(), "sprite_done"));
  EXPECT_FALSE(shown(view()->m_cells[1].get(), "sprite_select"));
  // Now it only describes; no claim, no new all_reward.
  tapCell(2);
  frames(3);
  EXPECT_TRUE(requests->pending.empty());
}

// A failure must undo the block that an outstanding claim puts on the cell, or today's award could
// not be claimed again without reopening the pop.
TEST_F(SignInScreen, ARefusedClaimLeavesTheCellCurrentAndFreesTheNextTap) {
  openWith({{"score", 1}, {"reward", {"t1"}}, {"coin_days", 0}, {"coin_status", 0}});
  tapCell(1);
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u);
  requests->fail(game::kNetServerFailure);
  frames(3);
  EXPECT_TRUE(shown(view()->m_cells[0].get(), "sprite_select"));
  EXPECT_TRUE(dot("101"));
  tapCell(1);
  frames(2);
  EXPECT_EQ(requests->pending.size(), 1u) << "tapped again, sent again";
}

// With coin_days 2 the third luxury day is current, and coin_status 0 decides between the recharge
// tips and a claim. The cell keeps its current look at status 0, while the dot stays off because
// nothing can be claimed.
TEST_F(SignInScreen, LuxuryTrackByStatus) {
  openWith({{"score", 1}, {"coin_days", 2}, {"coin_status", 0}});
  ASSERT_TRUE(view()->m_tabs);
  // Entry 1 is the luxury tab. The switch replaces m_cells, so cells must be fetched again after
  // it.
  tap(view()->m_tabs->m_btnTable[1]);
  frames(3);
  EXPECT_EQ(label(view()->m_layout.get(), "blabel_title"), "豪华签到领奖");
  ASSERT_EQ(view()->m_cells.size(), 6u);
  EXPECT_TRUE(shown(view()->m_cells[2].get(), "sprite_select")) << "current even at status 0";
  EXPECT_FALSE(dot("102"));
  tapCell(3);
  frames(3);
  EXPECT_TRUE(requests->pending.empty());
  EXPECT_EQ(instances(ds::kRechargeTips).size(), 1u);
}

// The reply carries new coin_days and coin_status values, and the pop must work from them: 3 days
// done moves the current cell from the third to the fourth, and status 0 puts the dot out.
TEST_F(SignInScreen, LuxuryClaimTakesTheReplysRecord) {
  openWith({{"score", 1}, {"coin_days", 2}, {"coin_status", 1}});
  EXPECT_TRUE(dot("102"));
  tap(view()->m_tabs->m_btnTable[1]);
  frames(3);
  tapCell(3);
  frames(2);
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(method(requests->pending[0]), "reward.get_coin_award");
  requests->answer(
      json{{"status", "0"}, {"data", {{"reward", {{"coin", 300}}}, {"coin_status", 0}, {"coin_days", 3}, {"coin_pay_rmb", 6}}}}.dump());
  frames(3);
  EXPECT_FALSE(dot("102"));
  EXPECT_TRUE(shown(view()->m_cells[2].get(), "sprite_done"));
  EXPECT_TRUE(shown(view()->m_cells[3].get(), "sprite_select"));
  // Cell 4 is current now, so the tap rule reaches the status check. Had the pop kept the old
  // status 1, a second claim would be pending.
  tapCell(4);
  frames(3);
  EXPECT_TRUE(requests->pending.empty()) << "status 0 again: the tips, no claim";
}

// Covers both signs that just describe: daily day 3 is ahead of score 1, and luxury day 1 is
// behind coin_days 2. Status 1 and a token are present, so the cell's sign alone holds the claims
// back.
TEST_F(SignInScreen, OtherCellsDescribeAndSendNothing) {
  openWith({{"score", 1}, {"reward", {"t1"}}, {"coin_days", 2}, {"coin_status", 1}});
  tapCell(3);
  frames(3);
  EXPECT_TRUE(requests->pending.empty());
  ASSERT_EQ(instances("unit_description").size(), 1u) << "a future day's award described";
  // Closes the first description, so the count at the end belongs to the luxury cell.
  tapAt({480, 600});
  frames(3);
  ASSERT_TRUE(instances("unit_description").empty());
  tap(view()->m_tabs->m_btnTable[1]);
  frames(3);
  tapCell(1);
  frames(3);
  EXPECT_TRUE(requests->pending.empty()) << "a done luxury day only describes";
  EXPECT_EQ(instances("unit_description").size(), 1u);
}

// Day 1 is claimable here, so a touch that got through to the scrolled-out cell would show up as a
// pending claim.
TEST_F(SignInScreen, ATouchOutsideTheRewardAreaReachesNoCell) {
  openWith({{"score", 1}, {"reward", {"t1"}}, {"coin_days", 0}, {"coin_status", 0}});
  // Scroll the grid so that the first line leaves the area, then tap where its cell now is.
  auto scroll = view()->m_layout->getScrollView("scroll_rewards");
  ASSERT_TRUE(scroll);
  // Raising the content offset by 300 moves the cells up, while the area they are seen through
  // stays where it was.
  scroll->setContentOffset({0, scroll->getContentOffset().y + 300});
  frames(1);
  tapCell(1);
  frames(3);
  EXPECT_TRUE(requests->pending.empty());
}

// The counting layer lies in the root window under the pop. Its count must stay 0 both for a touch
// a cell takes and for one in the area that no cell takes.
TEST_F(SignInScreen, TouchesOnTheGridNeverReachTheScreenBeneath) {
  int below = 0;
  root()->getRootWin()->addChild(touchCountingLayer(below, 0));
  openWith({{"score", 2}, {"reward", {"t2"}}, {"coin_days", 0}, {"coin_status", 0}});
  tapCell(2);
  frames(3);
  EXPECT_EQ(requests->pending.size(), 1u) << "the cell answers before the screen's lower number";
  EXPECT_EQ(below, 0);
  engine::NodePtr area = view()->m_layout->getMember("node_rewards");
  ASSERT_TRUE(area);
  tapAt(area->convertToWorldSpace({360, 20}));  // inside the reward area, below the last line of cells
  frames(3);
  EXPECT_EQ(below, 0) << "a touch no cell takes stops at the pop";
}

// The journal holds the messages the root scene received. Its getTipsInfo entry shows that closing
// reached the scene as well as removing the pop.
TEST_F(SignInScreen, CloseAsksTheRootForItsDotsFirst) {
  openWith({{"score", 1}, {"coin_days", 0}, {"coin_status", 0}});
  press(view()->m_layout.get(), "btn_close");
  frames(3);
  EXPECT_TRUE(instances(kPop).empty());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "scene_a got getTipsInfo"), journal.end());
}

}  // namespace
}  // namespace game_test
