// The welfare screen over the real framework, opened over the town: the first tab by btnID, the
// tab badges, the close sequence, the login gift's claim (one at a time, its failure leaves the
// button live), the level rewards (rows by text ranges, fetched once per visit, a failed fetch
// tried again, the claim's rebuild and dot, the tutorial at 1114 and 1203), the online reward's
// countdown and claim, and the free energy's window, claim, tip and timer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/shared/game_util_tips.h"
#include "game/ui/game_reward/game_reward.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

namespace gr = game::ui::game_reward;

// Tests follow one pattern: openWelfare starts a tab, pendingIs names the request now waiting in
// fake, reply or fake->fail settles it, and frames lets the framework build the views before
// anything is read. A reply therefore has to come before tabView, because a tab has no view until
// its data arrives.
class Welfare : public TownFixture {
 protected:
  Welfare() {
    // Rows come from the server's reply rather than from this table: 105 has no entry here and
    // still gets an item in the level test. The guide team holds 1203 and 1205 but not 1204, so
    // once 1204 is recorded the controller reports 1205.
    writeConfigs({{"main_mission", {{"1001", {{"story", "达到5级领取"}, {"reward", {{4, 0, 500}}}, {"banner", "banner_2001"}}},
                                    {"1010", {{"reward", {{5, 0, 10}}}}},
                                    {"2001", {{"story", "在线1分钟"}, {"reward", {{4, 0, 100}}}}}}},
                  {"server_daily_award", daily()},
                  {"guide", {{"1", {{"1201", {{"id", 1201}}}, {"1203", {{"id", 1203}}}, {"1205", {{"id", 1205}}}}}}}});
  }
  // Day d gives 1000 * d, so day 4 gives 4000, the amount used in the login gift's claim reply.
  static json daily() {
    json t = json::object();
    for (int d = 1; d <= 7; ++d) t[std::to_string(d)] = {{"award", {{4, 0, 1000 * d}}}, {"banner", "banner_100" + std::to_string(d)}};
    return t;
  }
  // Opens the town first and drops its waiting requests, so that a later pendingIs or empty check
  // sees just what the welfare screen sent. Null params are passed on as nullptr, which is the
  // opening without a btnID.
  void openWelfare(json params = nullptr) {
    openTown();
    frames(2);
    fake->pending.clear();  // the town's main page
    control().openView(gr::kViewName, params.is_null() ? nullptr : game::makeParams(std::move(params)));
    frames(3);
  }
  // The at(0) throws when the screen is not open, so call this and sceneView only between an
  // opening and its close.
  gr::reward_control& scene() { return static_cast<gr::reward_control&>(*instances(std::string(gr::kViewName)).at(0)); }
  gr::reward_view& sceneView() { return static_cast<gr::reward_view&>(*scene().m_view); }
  bool isOpen(std::string_view name) { return !instances(std::string(name)).empty(); }
  game::ControlPtr tab(std::string_view name) { return instances(std::string(name)).at(0); }
  // V must be the view class that belongs to name, as the cast is unchecked. Look the view up
  // again after a claim or a tab switch instead of keeping the old reference.
  template <class V>
  V& tabView(std::string_view name) {
    return static_cast<V&>(*tab(name)->m_view);
  }
  // Puts guide team 1 at the step in both places that hold it, the saved user status and the live
  // controller, so the two agree before the screen opens. The status is copied, changed and set
  // back whole, which keeps its other fields.
  void reach(int step) {
    json status = *ctx->game_data->getUserStatusData();
    status["guide"] = {{"1", step}};
    ctx->game_data->setUserStatusDataByJsonData(status);
    ctx->game_guide_controller.setGuideData(1, step);
  }
  void pressTab(int tag) {
    scene().updateMsg(tag);
    frames(3);
  }
  // An ASSERT in here leaves just this helper and not the calling test, which carries on with the
  // failure recorded.
  void press(const std::shared_ptr<host::LayoutNode>& item, std::string_view member) {
    ASSERT_TRUE(item);
    auto b = item->getControlButton(member);
    ASSERT_TRUE(b);
    tap(b);
    frames(2);
  }
  // A null item or a missing member reads as not shown.
  bool shown(const std::shared_ptr<host::LayoutNode>& item, std::string_view member) {
    engine::NodePtr n = item ? item->getMember(member) : nullptr;
    return n && n->isVisible();
  }
  std::vector<std::string> ids(const game::missions::MissionList& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.id);
    return out;
  }
  // Wraps rows the way reward_once_index answers. A row is progress, need and state: {5, 5, 1} is
  // claimable, {3, 10, 0} is still waiting and state 2 is already claimed.
  json onceReply(json result) { return {{"once", {{"result", std::move(result)}}}}; }
  // The index counts from 0 while the tags start at 101, so badge(2) is tab 103.
  bool badge(size_t tabIndex) {
    return sceneView().m_tabs->m_btnTable.at(tabIndex)->getChildByTag(game::GameUtilTips::kRedPointTag) != nullptr;
  }
};

TEST_F(Welfare, TheFirstTabIsTheNumberBtnIDAndATextOpensNone) {
  openWelfare();
  EXPECT_TRUE(pendingIs("server_daily_award_index")) << "without parameters: the login gift";
  EXPECT_EQ(sceneView().m_tabs->getCurrentTag(), 101);
  // Opening over the town leaves the town as the home scene.
  EXPECT_EQ(ctx->framework.static_homeName, "game_main_scene");
  scene().updateMsg(gr::kCloseTag);
  frames(3);

  openWelfare({{"btnID", "102"}});
  EXPECT_TRUE(fake->pending.empty()) << "a text tag opens no tab";
  EXPECT_EQ(sceneView().m_tabs->getCurrentTag(), game::VQTabBar::kNoTag);
  EXPECT_EQ(scene().m_cur_view, "");
  pressTab(103);
  EXPECT_TRUE(pendingIs("reward_once_index")) << "a pressed tab opens normally";
  // The current view is set as soon as the tab is pressed, while its request is still waiting.
  EXPECT_EQ(scene().m_cur_view, gr::kOnlineTab);
  // The tab's request failed: no tab view, and the close still works.
  fake->fail(game::kNetTransportFailure);
  frames(2);
  EXPECT_FALSE(isOpen(gr::kOnlineTab));
  scene().updateMsg(gr::kCloseTag);
  frames(3);
  EXPECT_FALSE(isOpen(gr::kViewName));
  EXPECT_TRUE(pendingIs("main_page")) << "the town heard game_reward_close and asks for its dots";
}

TEST_F(Welfare, TabBadgesFollowTheRewardDots) {
  // The dots are set before the opening, as numbers and as booleans, so the first build of the
  // tabs has to read both kinds: 0 and false give no badge, 1 and true give one.
  ctx->game_mark_data->updateTipsStatus("reward", "101", json(0));
  ctx->game_mark_data->updateTipsStatus("reward", "102", json(false));
  ctx->game_mark_data->updateTipsStatus("reward", "103", json(1));
  ctx->game_mark_data->updateTipsStatus("reward", "104", json(true));
  openWelfare({{"btnID", 102}});
  EXPECT_EQ((std::vector<bool>{badge(0), badge(1), badge(2), badge(3)}), (std::vector<bool>{false, false, true, true}));
  ctx->game_mark_data->updateTipsStatus("reward", "103", json(0));
  scene().updateMsg("refreshRedPoint");
  frames(2);
  EXPECT_FALSE(badge(2));
}

TEST_F(Welfare, LevelRowsAreFetchedOncePerVisitAndAFailedFetchIsRetried) {
  // A flag left over from a missions visit that ended without its close button.
  ctx->mission_lists.getOnceDataStatus = true;
  // The leftover flag must not pass for fetched rows, otherwise this opening would show an empty
  // tab and send nothing.
  openWelfare({{"btnID", 102}});
  ASSERT_TRUE(pendingIs("reward_once_index")) << "the emptied list is fetched again";
  fake->fail(game::kNetTransportFailure);
  frames(2);
  EXPECT_FALSE(isOpen(gr::kLevelTab));
  EXPECT_FALSE(ctx->mission_lists.getOnceDataStatus) << "only stored rows count as fetched";
  // Going through another tab makes the next press of 102 a real change of tab. The login gift's
  // own request is cleared so that it cannot be mistaken for the retry.
  pressTab(101);
  fake->pending.clear();
  pressTab(102);
  ASSERT_TRUE(pendingIs("reward_once_index")) << "asked again";
  // Ids are compared as text, so 105 belongs to the level rows and sorts after 1010, while 999
  // falls outside the range. 1002 is dropped as claimed, and 2001 is not a level row.
  reply(onceReply({{"1001", {5, 5, 1}}, {"1010", {3, 10, 0}}, {"105", {8, 5, 0}}, {"999", {1, 1, 1}}, {"1002", {5, 5, 2}},
                   {"2001", {0, 60, 0}}}));
  frames(3);
  ASSERT_TRUE(isOpen(gr::kLevelTab));
  EXPECT_EQ(ids(*ctx->mission_lists.main_mission_data), (std::vector<std::string>{"1001", "1010", "105"}));
  auto& view = tabView<gr::reward_main_view>(gr::kLevelTab);
  ASSERT_EQ(view.m_items.size(), 3u);
  EXPECT_TRUE(shown(view.m_items[0], "nowNode")) << "1001 claimable";
  EXPECT_TRUE(shown(view.m_items[1], "noNode")) << "1010 waiting";
  EXPECT_TRUE(shown(view.m_items[2], "overNode")) << "105 at its need in state 0: finished, no claim";
  // Another tab and back: the stored rows, no request.
  pressTab(104);
  fake->pending.clear();
  pressTab(102);
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_EQ(tabView<gr::reward_main_view>(gr::kLevelTab).m_items.size(), 3u);

  // The claim rebuilds from the reply's table; the dot stays while another row is claimable.
  press(tabView<gr::reward_main_view>(gr::kLevelTab).m_items[0], "btn_get");
  ASSERT_TRUE(pendingIs("reward_once_award"));
  EXPECT_EQ(param(pending(), "award_id"), "1001");
  // 1001 comes back in state 2 and leaves the list, while 1010 has reached 10 of 10 in state 1.
  // That makes 1010 the first item and keeps the dot lit.
  reply({{"reward", {{"money", 500}}}, {"once", {{"result", {{"1001", {5, 5, 2}}, {"1010", {10, 10, 1}}, {"105", {8, 5, 0}}}}}}});
  frames(3);
  EXPECT_EQ(ids(*ctx->mission_lists.main_mission_data), (std::vector<std::string>{"1010", "105"}));
  EXPECT_TRUE(ctx->game_mark_data->getTipsStatus("reward", "102"));
  press(tabView<gr::reward_main_view>(gr::kLevelTab).m_items[0], "btn_get");
  // What remains is 105, at 8 of 5 but in state 0, which does not count as claimable, so the dot
  // goes out.
  reply({{"reward", {{"coin", 10}}}, {"once", {{"result", {{"1010", {10, 10, 2}}, {"105", {8, 5, 0}}}}}}});
  frames(3);
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("reward", "102")) << "the last claimable row taken";

  // Close: all five globals none, so the next opening asks again.
  scene().updateMsg(gr::kCloseTag);
  frames(3);
  const auto& lists = ctx->mission_lists;
  EXPECT_FALSE(lists.main_mission_data || lists.online_mission_data || lists.daily_mission_data ||
               lists.getOnceDataStatus || lists.getDailyDataStatus);
  EXPECT_FALSE(isOpen(gr::kLevelTab));
}

TEST_F(Welfare, TheLevelTabCarriesTheTutorialFrom1114To1205) {
  reach(1114);
  openWelfare({{"btnID", 102}});
  reply(onceReply({{"1001", {5, 5, 1}}}));
  frames(3);
  ASSERT_TRUE(isOpen(game::kGuidePointerPop));
  auto& view = tabView<gr::reward_main_view>(gr::kLevelTab);
  // Compares node identity: the pointer must hold the very button of the first row. The back()
  // takes the newest pointer in case an earlier one still exists.
  EXPECT_EQ(instances(game::kGuidePointerPop).back()->m_model->m_params->nodes.at("tempNode"),
            view.m_items.at(0)->getControlButton("btn_get"));
  // The claim records 1204 and the pointer moves to the close button.
  press(view.m_items.at(0), "btn_get");
  reply({{"reward", {{"money", 500}}}, {"once", {{"result", {{"1001", {5, 5, 2}}}}}}});
  frames(6);
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 1205);
  EXPECT_EQ(instances(game::kGuidePointerPop).back()->m_model->m_params->nodes.at("tempNode"),
            sceneView().m_layout->getControlButton("mission_btn_close"));
  scene().updateMsg(gr::kCloseTag);
  frames(4);
  EXPECT_FALSE(isOpen(game::kGuidePointerPop)) << "the close closes the pointer";
}

// Unlike the start at 1114, no claim is pressed here. Building the tab is enough to move the guide
// on, even though 1001 is still claimable.
TEST_F(Welfare, AtStep1203TheTabRecords1204AtOnce) {
  reach(1203);
  openWelfare({{"btnID", 102}});
  reply(onceReply({{"1001", {5, 5, 1}}}));
  frames(6);
  EXPECT_EQ(ctx->game_guide_controller.getIdByTeam(1), 1205);
  ASSERT_TRUE(isOpen(game::kGuidePointerPop));
  EXPECT_EQ(instances(game::kGuidePointerPop).back()->m_model->m_params->nodes.at("tempNode"),
            sceneView().m_layout->getControlButton("mission_btn_close"));
}

TEST_F(Welfare, TheLoginGiftClaimsOneAtATime) {
  openWelfare();
  ASSERT_TRUE(pendingIs("server_daily_award_index"));
  // Three days taken and status 0 make day 4 claimable today. The list starts there, runs on to
  // day 7 and puts the claimed days at the end.
  reply({{"days", 3}, {"status", 0}});
  frames(3);
  auto& view = tabView<gr::reward_daily_view>(gr::kDailyTab);
  ASSERT_EQ(view.m_items.size(), 7u);
  EXPECT_EQ(view.m_items[0]->getLabelTTF("daily_name")->getString(), "第  4  天");
  EXPECT_TRUE(shown(view.m_items[0], "nowNode"));
  auto model = std::static_pointer_cast<gr::reward_daily_model>(tab(gr::kDailyTab)->m_model);
  EXPECT_EQ(model->dailyData.back(), (game::welfare::GiftDay{3, game::welfare::kGiftClaimed})) << "day 3 claimed, last";
  EXPECT_TRUE(shown(view.m_items[1], "noNode")) << "day 5 not yet";
  press(view.m_items[0], "btn_get");
  press(view.m_items[0], "btn_get");
  ASSERT_EQ(fake->pending.size(), 1u) << "a second tap before the reply sends nothing";
  // The request carries 1, not the day number 4.
  EXPECT_EQ(param(pending(), "reward"), "1");
  fake->fail(game::kNetTransportFailure);
  frames(2);
  press(view.m_items[0], "btn_get");
  ASSERT_TRUE(pendingIs("get_server_daily_award")) << "after a failure the button is live again";
  // The dot is lit just before the reply, so finding it out afterwards shows that the successful
  // claim cleared it.
  ctx->game_mark_data->updateTipsStatus("reward", "101", json(1));
  // With days at 4 and status 1, today's gift is taken: day 5 moves to the front but cannot be
  // claimed yet.
  reply({{"days", 4}, {"status", 1}, {"reward", {{"money", 4000}}}});
  frames(3);
  auto& after = tabView<gr::reward_daily_view>(gr::kDailyTab);
  EXPECT_EQ(after.m_items[0]->getLabelTTF("daily_name")->getString(), "第  5  天");
  EXPECT_FALSE(shown(after.m_items[0], "nowNode")) << "nothing claimable today";
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("reward", "101"));
}

TEST_F(Welfare, TheOnlineRowCountsDownToClaimable) {
  openWelfare({{"btnID", 103}});
  ASSERT_TRUE(pendingIs("reward_once_index"));
  // Three online rows arrive but one is shown, the first unclaimed in text order. 2001 stands at
  // 58 of 60 seconds, which leaves a countdown of 2.
  reply(onceReply({{"2001", {58, 60, 0}}, {"2010", {0, 120, 0}}, {"202", {0, 60, 0}}, {"1001", {5, 5, 1}}}));
  frames(3);
  auto& view = tabView<gr::reward_online_view>(gr::kOnlineTab);
  ASSERT_EQ(view.m_items.size(), 1u);
  EXPECT_FALSE(shown(view.m_items[0], "nowNode")) << "2 s to go";
  EXPECT_TRUE(shown(view.m_items[0], "noBoard"));
  // A tap during the countdown must send nothing.
  press(view.m_items[0], "btn_get");
  EXPECT_TRUE(fake->pending.empty());
  // Long enough to run past the 2 seconds left.
  frames(150);
  EXPECT_TRUE(shown(view.m_items[0], "nowNode")) << "claimable at zero, without a request";
  EXPECT_TRUE(fake->pending.empty());
  press(view.m_items[0], "btn_get");
  ASSERT_TRUE(pendingIs("reward_once_award"));
  EXPECT_EQ(param(pending(), "award_id"), "2001");
  // 2001 is claimed, so 2010 takes its place at 60 of 120. 202 is claimable but comes later in
  // text order, so it neither shows nor lights the dot.
  reply({{"reward", {{"money", 100}}}, {"once", {{"result", {{"2001", {60, 60, 2}}, {"2010", {60, 120, 0}}, {"202", {60, 60, 1}}}}}}});
  frames(3);
  EXPECT_EQ(ids(*ctx->mission_lists.online_mission_data), (std::vector<std::string>{"2010"})) << "2010 before 202";
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("reward", "103")) << "the next row is in progress";
}

TEST_F(Welfare, FreeEnergyClaimTipAndTheTimersNewWindow) {
  openWelfare({{"btnID", 104}});
  ASSERT_TRUE(pendingIs("get_gift_award"));
  // The key is the window's id, sent back as award_id, and the value is the seconds until the tab
  // asks again. An empty object means no window is open.
  reply({{"reward", {{"2", 1}}}});
  frames(3);
  auto& view = tabView<gr::reward_free_action_view>(gr::kEnergyTab);
  // The same node is held to the end of the test, so later windows have to recolour it in place.
  engine::NodePtr sign = view.m_layout->getMember("sprite_sign");
  ASSERT_TRUE(sign);
  EXPECT_FALSE(sign->isGrey());
  EXPECT_EQ(view.m_layout->getMember("btn_get")->getOpacity(), 0);
  tab(gr::kEnergyTab)->updateMsg(gr::kClaimEnergyTag);
  tab(gr::kEnergyTab)->updateMsg(gr::kClaimEnergyTag);
  frames(3);
  ASSERT_EQ(fake->pending.size(), 1u) << "one claim at a time";
  ASSERT_TRUE(pendingIs("gift_award"));
  EXPECT_EQ(param(pending(), "award_id"), "2");
  reply({{"reward", {{"action_point", 30}}}});
  frames(3);
  EXPECT_TRUE(sign->isGrey());
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("reward", "104"));
  tab(gr::kEnergyTab)->updateMsg(gr::kClaimEnergyTag);
  frames(3);
  // About a dozen frames have passed since the window's reply, too few for its 1 second timer, so
  // a request here could come only from the second claim.
  EXPECT_TRUE(fake->pending.empty()) << "a second claim sends nothing";
  EXPECT_TRUE(isOpen("pops/tip_pop"));
  // The window's timer (1 s) asks again; a new window shows the sign in colour.
  frames(70);
  ASSERT_TRUE(pendingIs("get_gift_award"));
  // Window 1 lasts 2 seconds, so the next wait is longer than the first. The earlier claim of
  // window 2 must not keep the sign grey.
  reply({{"reward", {{"1", 2}}}});
  frames(3);
  EXPECT_FALSE(sign->isGrey());
  frames(130);
  ASSERT_TRUE(pendingIs("get_gift_award")) << "a new timer for the new window";
  reply({{"reward", json::object()}});
  frames(3);
  EXPECT_TRUE(sign->isGrey());
  // Longer than either of the earlier timers, so one left running would show up as a request.
  frames(200);
  EXPECT_TRUE(fake->pending.empty()) << "no window, no timer";
}

}  // namespace
}  // namespace game_test
