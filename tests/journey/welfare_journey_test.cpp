// The welfare screen from the game's real road. The sample realm's returning player presses the
// town's welfare button: the level rewards tab claims its due reward, the login gift tab claims
// day 3, the online tab claims the due reward and then counts the next one down to zero (the
// realm's hook puts its time online 3 s short of it) and claims it, the free energy tab claims
// the open window's energy and a second tap shows the tip; the close leads back to the town.
// Then the tutorial account at step 1200 of team 1: the town's dialogue and pointer 1201 on the
// welfare button, pointer 1203 on the level reward's claim, the claim (step 1204), pointer 1205
// on the close button, the close. Balances move by the rewards shown.
#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/ui/game_reward/game_reward.h"
#include "game/widget/vq_tab_bar.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "realm/handlers.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;
namespace gr = game::ui::game_reward;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kTopBar = "game_main_scene/user_info_node";
constexpr const char* kPointer = "guide/guide_dialog_pop";
constexpr const char* kDrama = "guide/drama_dialog_pop";
constexpr int kWelfareButton = 102;

double status(Journey& j, const char* field) { return j.ctx().game_data->getUserStatusDataByKey(field).get<double>(); }

void settle(Journey& j, int frames = 30) {
  for (int i = 0; i < frames; ++i) j.frame();
}

// The first row of a list tab as last built.
std::shared_ptr<host::LayoutNode> firstRow(Journey& j, std::string_view tab) {
  auto c = j.control(tab);
  auto* view = c ? dynamic_cast<gr::RewardListView*>(c->m_view.get()) : nullptr;
  return view && !view->m_items.empty() ? view->m_items.front() : nullptr;
}

bool shown(const std::shared_ptr<host::LayoutNode>& item, std::string_view member) {
  engine::NodePtr n = item ? item->getMember(member) : nullptr;
  return n && n->isVisible();
}

engine::NodePtr claimButton(Journey& j, std::string_view tab) {
  auto row = firstRow(j, tab);
  return row ? row->getControlButton("btn_get") : nullptr;
}

void openTab(Journey& j, int tag, std::string_view tab) {
  auto c = j.control(gr::kViewName);
  auto* view = c ? dynamic_cast<gr::reward_view*>(c->m_view.get()) : nullptr;
  ASSERT_TRUE(view && view->m_tabs);
  ASSERT_TRUE(j.tap(view->m_tabs->m_btnTable.at(static_cast<size_t>(tag - 101))));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(tab); }, 600, tab));
  EXPECT_EQ(view->m_tabs->getCurrentTag(), tag) << "the pressed tab is the selected one";
  settle(j);
}

TEST(WelfareJourney, LevelLoginOnlineAndEnergyRewardsFromTheTown) {
  Journey j({.shotDir = journey::shotDir("welfare"), .account = journey::kSampleAccount});
  // The realm's hooks: the online tab finds the next reward 3 s short; once the client has
  // counted those seconds down, the realm's time online has reached it too.
  std::atomic<bool> shortOfNext{false};
  realm::Handler index = realm::mission_handlers().at("reward.once_index");
  j.realm().set_handler(realm::Server::game, "reward.once_index",
                        [&shortOfNext, index](const realm::Request& request, realm::Player& player) {
                          if (shortOfNext.exchange(false)) realm::set_online_seconds(player, 1797);
                          return index(request, player);
                        });
  realm::Handler award = realm::mission_handlers().at("reward.once_award");
  j.realm().set_handler(realm::Server::game, "reward.once_award",
                        [award](const realm::Request& request, realm::Player& player) {
                          if (request.param("award_id") == "2501") realm::set_online_seconds(player, 1800);
                          return award(request, player);
                        });
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 1500, "the town"));
  settle(j);

  // The welfare button opens the level rewards: 1500 is due, 1800 (level 15) waits.
  ASSERT_TRUE(j.press(kTown, kWelfareButton));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(gr::kLevelTab) && firstRow(j, gr::kLevelTab); }, 600, "the level tab"));
  settle(j);
  EXPECT_EQ(firstRow(j, gr::kLevelTab)->getLabelTTF("reward_name")->getString(), "达到10级领取");
  EXPECT_TRUE(shown(firstRow(j, gr::kLevelTab), "nowNode"));
  double money = status(j, "money");
  double coin = status(j, "coin");
  ASSERT_TRUE(j.tap(claimButton(j, gr::kLevelTab)));
  ASSERT_TRUE(j.waitFor([&] { return status(j, "money") == money + 10000; }, 600, "the level reward"));
  settle(j);
  EXPECT_EQ(status(j, "coin"), coin + 50);
  EXPECT_TRUE(shown(firstRow(j, gr::kLevelTab), "noNode")) << "1800 waits for level 15";

  // The login gift: day 3 of seven (8000 money and 20 energy).
  openTab(j, 101, gr::kDailyTab);
  ASSERT_TRUE(j.waitFor([&] { return shown(firstRow(j, gr::kDailyTab), "nowNode"); }, 120, "day 3 claimable"));
  EXPECT_EQ(firstRow(j, gr::kDailyTab)->getLabelTTF("daily_name")->getString(), "第  3  天");
  money = status(j, "money");
  double energy = status(j, "action_point");
  ASSERT_TRUE(j.tap(claimButton(j, gr::kDailyTab)));
  ASSERT_TRUE(j.waitFor([&] { return status(j, "money") == money + 8000; }, 600, "the login gift"));
  settle(j);
  EXPECT_EQ(status(j, "action_point"), energy + 20);
  EXPECT_FALSE(shown(firstRow(j, gr::kDailyTab), "nowNode")) << "today's gift is taken";

  // Online: the due 2500, then 2501 counting its 3 s down to a claim.
  shortOfNext = true;
  openTab(j, 103, gr::kOnlineTab);
  ASSERT_TRUE(shown(firstRow(j, gr::kOnlineTab), "nowNode"));
  money = status(j, "money");
  ASSERT_TRUE(j.tap(claimButton(j, gr::kOnlineTab)));
  ASSERT_TRUE(j.waitFor([&] { return status(j, "money") == money + 2000; }, 600, "the online reward"));
  settle(j, 5);
  EXPECT_EQ(firstRow(j, gr::kOnlineTab)->getLabelTTF("reward_name")->getString(), "在线30分钟");
  EXPECT_FALSE(shown(firstRow(j, gr::kOnlineTab), "nowNode")) << "counting down";
  ASSERT_TRUE(j.waitFor([&] { return shown(firstRow(j, gr::kOnlineTab), "nowNode"); }, 400, "the countdown's end"));
  settle(j, 5);
  money = status(j, "money");
  ASSERT_TRUE(j.tap(claimButton(j, gr::kOnlineTab)));
  ASSERT_TRUE(j.waitFor([&] { return status(j, "money") == money + 3000; }, 600, "the next online reward"));
  settle(j);

  // Free energy: the window of 15:00 to 17:00 is open; one claim, then the tip.
  openTab(j, 104, gr::kEnergyTab);
  energy = status(j, "action_point");
  ASSERT_TRUE(j.tap(j.member(gr::kEnergyTab, "btn_get")));
  ASSERT_TRUE(j.waitFor([&] { return status(j, "action_point") == energy + 30; }, 600, "the free energy"));
  settle(j);
  EXPECT_TRUE(j.member(gr::kEnergyTab, "sprite_sign")->isGrey());
  const long claims = journey::gameCalls(j.realm(), "reward.gift_award");
  ASSERT_TRUE(j.tap(j.member(gr::kEnergyTab, "btn_get")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops/tip_pop"); }, 120, "the tip"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "reward.gift_award"), claims);
  settle(j);

  // Close: the town again, its welfare dot asked for anew.
  const long pages = journey::gameCalls(j.realm(), "user.main_page");
  ASSERT_TRUE(j.press(gr::kViewName, gr::kCloseTag));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(gr::kViewName) && !j.hasPop(gr::kEnergyTab); }, 300, "the close"));
  ASSERT_TRUE(j.waitFor([&] { return journey::gameCalls(j.realm(), "user.main_page") > pages; }, 600, "the main page"));
  settle(j);
  EXPECT_EQ(j.screen(), kTown);
}

TEST(WelfareJourney, TheTutorialLeadsThroughTheLevelRewardToTheClose) {
  Journey j({.shotDir = journey::shotDir("welfare_guide"), .account = "sample_10020"});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 1500, "the town"));
  game::AppContext& ctx = j.ctx();
  // Dialogue 1200 (and the story quest's pops), then pointer 1201 on the welfare button.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPointer) && !j.hasPop(kDrama); }, 1800, "pointer 1201", [&] {
    if (j.frames() % 20 != 0) return;
    if (j.hasPop(kDrama)) journey::touchDialogue(j);
    else if (j.hasPop(game::kTaskCompletePop) || j.hasPop(game::kTaskStartPop)) j.tapAt({480, 320});
  }));
  EXPECT_EQ(ctx.game_guide_controller.getIdByTeam(1), 1201);
  settle(j);
  ASSERT_TRUE(j.press(kTown, kWelfareButton));
  // Pointer 1203 on the first level reward's claim.
  ASSERT_TRUE(j.waitFor([&] { return ctx.game_guide_controller.getIdByTeam(1) == 1203 && claimButton(j, gr::kLevelTab); },
                        900, "pointer 1203"));
  settle(j);
  EXPECT_EQ(j.control(kPointer)->m_model->m_params->nodes.at("tempNode"), claimButton(j, gr::kLevelTab));
  const double money = status(j, "money");
  ASSERT_TRUE(j.tap(claimButton(j, gr::kLevelTab)));
  ASSERT_TRUE(j.waitFor([&] { return status(j, "money") == money + 5000; }, 600, "the claim"));
  // 1204 recorded, pointer 1205 on the close button.
  ASSERT_TRUE(j.waitFor([&] { return ctx.game_guide_controller.getIdByTeam(1) == 1205; }, 600, "pointer 1205"));
  settle(j);
  EXPECT_EQ(j.control(kPointer)->m_model->m_params->nodes.at("tempNode"),
            j.member(gr::kViewName, "mission_btn_close"));
  ASSERT_TRUE(j.press(gr::kViewName, gr::kCloseTag));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(gr::kViewName); }, 300, "the close"));
  settle(j);
  EXPECT_EQ(j.screen(), kTown);
  EXPECT_GE(journey::gameCalls(j.realm(), "user.guide"), 1) << "1204 stored on the server";
}

}  // namespace
