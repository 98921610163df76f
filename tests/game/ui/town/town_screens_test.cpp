// The town's screens over the real framework: the interface layer's countdown and dots, the top
// bar's amounts, roll and bars, the pop menu's lists, locks and red points, the campaign hub's
// banners, and the property bar's purchase rules.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/ui/game_main_scene/user_info_node/user_info_node.h"
#include "game/ui/game_role_property/game_role_property.h"
#include "game/ui/game_zhengzhan/game_zhengzhan.h"
#include "game/ui/jididengji/jididengji.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "host/ui/ext_progress_time.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

constexpr int kDot = game::GameUtilTips::kRedPointTag;
namespace topbar = game::ui::game_main_scene_user_info_node;
namespace menu = game::ui::game_main_scene_main_pop_menu;

class TownScreens : public TownFixture {
 protected:
  std::shared_ptr<host::LayoutNode> townLayout() { return view().m_layout; }
  topbar::View& bar() { return static_cast<topbar::View&>(*instances(std::string(town::kTopBar)).at(0)->m_view); }
  menu::Control& popMenu() { return static_cast<menu::Control&>(*instances(std::string(town::kPopMenu)).at(0)); }
  menu::View& popMenuView() { return static_cast<menu::View&>(*popMenu().m_view); }
  std::string barText(const char* member) { return bar().m_layout->getLabelTTF(member)->getString(); }
  std::shared_ptr<engine::LabelBMFont> combatLabel() { return bar().m_layout->getLabelBMFont("zhandouli_lb"); }
  bool hasDot(const std::shared_ptr<host::LayoutNode>& layout, const char* member) {
    return layout->getControlButton(member)->getChildByTag(kDot) != nullptr;
  }
};

TEST_F(TownScreens, TheOnlineRewardCountsDownOrReadsClaimAndAThirdElementTwoLeavesIt) {
  openTown();
  frames(2);
  struct Case {
    json status;
    const char* text;  // what the label reads after 61 s; nullptr: the label of the case before
  };
  std::shared_ptr<host::CountdownLabel> before;
  for (const Case& c : {Case{{100, 160, 0}, "领取在线奖励"}, Case{{100, 90, 1}, "领取在线奖励"},
                        Case{{100, 160, 2}, nullptr}}) {
    SCOPED_TRACE(c.status.dump());
    root()->updateMsg("getTipsInfo");
    frames(2);
    answerMainPages({{"online_award_status", c.status}});
    frames(1);
    auto label = view().m_onlineCountdown;
    ASSERT_TRUE(label);
    if (!c.text) {
      EXPECT_EQ(label, before) << "the countdown stays as it was";
      continue;
    }
    EXPECT_EQ(label->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_FLOAT_EQ(label->getScale(), 0.7f);
    EXPECT_EQ(townLayout()->getMember("tmpNode")->getChildrenCount(), 1u);
    const double seconds = c.status[1].get<double>() - c.status[0].get<double>();
    if (seconds > 0) {
      EXPECT_EQ(label->getString(), "00:01:00");
      frames(61 * 60);
    }
    EXPECT_EQ(label->getString(), c.text);
    before = label;
  }
}

// The claim text stands in the gap between the welfare and missions buttons, over neither.
TEST_F(TownScreens, TheOnlineRewardTextLiesBetweenTheButtonsOverNeither) {
  openTown();
  frames(2);
  root()->updateMsg("getTipsInfo");
  frames(2);
  answerMainPages({{"online_award_status", {160, 100, 0}}});
  frames(1);
  auto label = view().m_onlineCountdown;
  ASSERT_TRUE(label);
  ASSERT_EQ(label->getString(), "领取在线奖励");
  auto world = [](const engine::Node& n) { return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox()); };
  const engine::Rect text = world(*label);
  EXPECT_GT(text.size.width, 0);
  for (const char* button : {"main_sign_btn", "main_reward_btn", "main_mession_btn"}) {
    SCOPED_TRACE(button);
    EXPECT_FALSE(text.intersects(world(*townLayout()->getControlButton(button))));
  }
  EXPECT_GE(text.minX(), 0) << "on the screen";
}

// The tutorial pointer's skip button, over the town, covers none of the town's buttons and
// none of its top bar.
TEST_F(TownScreens, TheTutorialSkipButtonCoversNoButtonOfTheTown) {
  openTown();
  frames(2);
  auto pointer = host::LayoutNode::create("ccb/ui_guide_dialog.ccbi");
  ASSERT_TRUE(pointer);
  root()->m_view->getRootView()->addChild(pointer);
  auto world = [](const engine::Node& n) { return n.getParent()->nodeToWorldTransform().applyRect(n.boundingBox()); };
  auto skip = pointer->getControlButton("skip_btn");
  ASSERT_TRUE(skip);
  const engine::Rect box = world(*skip);
  EXPECT_TRUE(box.minX() >= 0 && box.maxX() <= 960 && box.minY() >= 0 && box.maxY() <= 640) << "on the screen";
  int buttons = 0;
  for (const engine::NodePtr& child : townLayout()->getChildren()) {
    if (!std::dynamic_pointer_cast<host::ControlButton>(child)) continue;
    ++buttons;
    SCOPED_TRACE(child->getName());
    EXPECT_FALSE(box.intersects(world(*child)));
  }
  EXPECT_GE(buttons, 10);
  EXPECT_FALSE(box.intersects(world(*bar().m_layout))) << "the top bar";
}

TEST_F(TownScreens, TheWelfareDotFollowsItsEntriesAndTheMenuHearsOfEveryPage) {
  openTown();
  frames(2);
  for (const auto& [entries, dot] : std::vector<std::pair<json, bool>>{
           {{{"101", 0}, {"104", 1}}, true}, {{{"101", 0}, {"102", 0}, {"103", 0}, {"104", 0}}, false}}) {
    SCOPED_TRACE(entries.dump());
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      ctx->game_mark_data->updateTipsStatus("reward", it.key(), *it);
    }
    ctx->game_mark_data->updateTipsStatus("email", nullptr, dot ? 2 : 0);
    root()->updateMsg("getTipsInfo");
    frames(2);
    answerMainPages(json::object());
    frames(3);
    EXPECT_EQ(hasDot(townLayout(), "main_reward_btn"), dot);
    // The menu re-read its points: mail sets and clears the social button's.
    EXPECT_EQ(hasDot(popMenuView().m_layout, "btn_social"), dot);
  }
  EXPECT_FALSE(hasDot(townLayout(), "btn_formation")) << "a button without a kind never has a dot";
}

TEST_F(TownScreens, TheTopBarShowsAmountsAndRollsTheCombatValueOnlyOnAReturn) {
  // A player without a team has a total of 0: the first opening shows it as it is.
  openTown();
  frames(3);
  EXPECT_EQ(combatLabel()->getString(), "0");
  EXPECT_EQ(combatLabel()->numberOfRunningActions(), 0u);
  EXPECT_EQ(ctx->game_data_util->m_shownCombat, 0);

  struct Amount {
    json money;
    const char* shown;
  };
  for (const Amount& a : {Amount{0, "0"}, Amount{-3, "0"}, Amount{9999, "9999"}, Amount{10000, "1万"},
                          Amount{100000000, "1.00亿"}}) {
    SCOPED_TRACE(a.money.dump());
    setPlayer(14, {{"money", a.money}, {"coin", a.money}, {"action_point", 5}, {"show_name", "新名字"}});
    root()->updateMsg("dataChanged");
    frames(3);
    EXPECT_EQ(barText("user_coin"), a.shown);
    EXPECT_EQ(barText("user_money"), a.shown);
    EXPECT_EQ(barText("lv_lb"), "14");
    EXPECT_EQ(barText("renwu_name"), "新名字");
    EXPECT_EQ(combatLabel()->numberOfRunningActions(), 0u) << "an unchanged total does not move";
    // The bars keep the values of the opening.
    ASSERT_TRUE(bar().m_energyBar && bar().m_expBar);
    EXPECT_FLOAT_EQ(bar().m_energyBar->getCurValue(), 80);
    EXPECT_FLOAT_EQ(bar().m_expBar->getCurValue(), 340);
  }

  // A return after the total changed: the remembered value first, then one roll to the total.
  ctx->game_data_util->m_shownCombat = 500;
  openTown();
  EXPECT_EQ(combatLabel()->getString(), "500");
  frames(2);
  EXPECT_EQ(combatLabel()->numberOfRunningActions(), 1u);
  EXPECT_EQ(ctx->game_data_util->m_shownCombat, 0);
  frames(180);
  EXPECT_EQ(combatLabel()->getString(), "0");
  ASSERT_TRUE(bar().m_energyBar);
  EXPECT_FLOAT_EQ(bar().m_energyBar->getCurValue(), 5) << "a new opening builds the bars again";
}

TEST_F(TownScreens, ThePopMenuOpensListsWithTheirLocksAndSendsItsEntries) {
  writeConfig("homepage", {{"1", {{"homepage_id", 1}, {"sub_id", 1}, {"open_board", "card"}, {"open_lv", 0}}},
                           {"2", {{"homepage_id", 1}, {"sub_id", 2}, {"open_board", "guild"}, {"open_lv", 15}}},
                           {"3", {{"homepage_id", 1}, {"sub_id", 3}, {"open_board", "pop_msg"}, {"open_lv", -1}}},
                           {"4", {{"homepage_id", 2}, {"sub_id", 0}, {"open_board", "role"}, {"open_lv", 0}}},
                           {"5", {{"homepage_id", 3}, {"sub_id", 1}, {"open_board", "email"}, {"open_lv", 0}}}});
  addScreen("game_pack_scene", popSpec());
  addScreen("game_role_select", popSpec());
  setPlayer(14);
  openTown();
  frames(2);
  ctx->game_mark_data->updateTipsStatus("email", nullptr, 1);
  root()->updateMsg("redpoint", nullptr, town::kPopMenu);
  frames(2);

  // A direct button sends at once and opens no list.
  root()->updateMsg(2, nullptr, town::kPopMenu);
  frames(4);
  EXPECT_EQ(popMenu().cur_btntag, -1);
  EXPECT_EQ(instances("game_role_select").size(), 1u);
  // Its stand-in here is a pop-up over the town, which takes every touch: it goes first.
  root()->closeView("game_role_select");

  // The quest tracker stands over the town, opened after the menu.
  if (instances(std::string(town::kTracker)).empty()) root()->openView(std::string(town::kTracker));
  frames(2);
  ASSERT_EQ(instances(std::string(town::kTracker)).size(), 1u);
  auto drawIndex = [](const engine::NodePtr& node) {
    const auto& siblings = node->getParent()->getChildren();
    return std::find(siblings.begin(), siblings.end(), node) - siblings.begin();
  };
  const engine::NodePtr trackerRoot = instances(std::string(town::kTracker))[0]->m_view->getRootView();
  const engine::NodePtr menuRoot = popMenuView().getRootView();
  ASSERT_EQ(trackerRoot->getParent(), menuRoot->getParent());

  // A list: a live entry, one locked by level, one never open.
  root()->updateMsg(1, nullptr, town::kPopMenu);
  frames(3);
  ASSERT_EQ(popMenu().cur_btntag, 1);
  engine::NodePtr list = popMenuView().m_showPop;
  ASSERT_TRUE(list);
  EXPECT_GT(drawIndex(menuRoot), drawIndex(trackerRoot)) << "an open list is drawn over the quest tracker";
  EXPECT_EQ(list->getChildByTag(1)->getName(), "live");
  EXPECT_EQ(list->getChildByTag(2)->getName(), "locked");
  EXPECT_EQ(list->getChildByTag(3)->getName(), "locked");
  auto caption = [&](int index) {
    for (const auto& child : list->getChildByTag(index)->getChildren()) {
      if (auto label = std::dynamic_pointer_cast<engine::LabelBMFont>(child)) return label->getString();
    }
    return std::string();
  };
  EXPECT_EQ(caption(2), "15级开启");
  EXPECT_EQ(caption(3), "未开启");
  // A locked entry's caption is drawn over its grey mask and its icon: nothing of the entry
  // lies above it.
  for (int index : {2, 3}) {
    engine::NodePtr captionNode;
    int highest = std::numeric_limits<int>::min();
    for (const auto& child : list->getChildByTag(index)->getChildren()) {
      if (std::dynamic_pointer_cast<engine::LabelBMFont>(child)) {
        captionNode = child;
      } else {
        highest = std::max(highest, child->getZOrder());
      }
    }
    ASSERT_TRUE(captionNode) << index;
    EXPECT_GT(list->getChildByTag(index)->getChildrenCount(), 1u) << "the mask and the icon are there";
    EXPECT_GT(captionNode->getZOrder(), highest) << "entry " << index << ": the caption lies under its mask";
  }
  frames(20);  // risen
  EXPECT_FLOAT_EQ(list->getPositionY(), 100);
  // Pressing the same button again only closes the list; the next press opens it again.
  root()->updateMsg(1, nullptr, town::kPopMenu);
  frames(2);
  EXPECT_EQ(popMenu().cur_btntag, -1);
  EXPECT_FALSE(list->getParent());
  EXPECT_EQ(menuRoot->getZOrder(), 0) << "closed, the menu is back in the town's order of pop-ups";
  root()->updateMsg(1, nullptr, town::kPopMenu);
  frames(3);
  ASSERT_EQ(popMenu().cur_btntag, 1);
  frames(20);
  // The live entry: pressed and released inside, the list goes and its message reaches the town.
  tap(popMenuView().m_showPop->getChildByTag(1));
  frames(4);
  EXPECT_EQ(popMenu().cur_btntag, -1);
  ASSERT_EQ(instances("game_pack_scene").size(), 1u);
  EXPECT_EQ(instances("game_pack_scene")[0]->m_model->m_params->data, json({{"openType", 1}}));

  // The mail entry carries its red point while mail waits, and the bar's point goes with it.
  root()->updateMsg(3, nullptr, town::kPopMenu);
  frames(3);
  EXPECT_TRUE(popMenuView().m_showPop->getChildByTag(1)->getChildByTag(kDot));
  EXPECT_TRUE(popMenuView().m_layout->getControlButton("btn_social")->getChildByTag(kDot));
  ctx->game_mark_data->updateTipsStatus("email", nullptr, 0);
  root()->updateMsg("redpoint", nullptr, town::kPopMenu);
  frames(2);
  EXPECT_FALSE(popMenuView().m_layout->getControlButton("btn_social")->getChildByTag(kDot))
      << "a cleared flag takes the point off";
}

TEST_F(TownScreens, TheHubLocksBannersByLevelAndGoesBackWithAReload) {
  writeConfig("banner_info", {{"1", {{"lvl", 8}}}, {"2", {{"lvl", 15}}}, {"3", {{"lvl", 10}}}, {"4", {{"lvl", 13}}}});
  addScreen("soldier", {});
  // The first main page after the login says the tower can be reset.
  ctx->game_mark_data->init(json::object(), json::object());
  ctx->game_mark_data->handleMainPageData({{"alerts", {{"expedition_can_reset", 1}}}});
  ASSERT_TRUE(ctx->game_mark_data->getTipsStatus("zhengzhan"));
  for (int level : {12, 13}) {
    SCOPED_TRACE(level);
    setPlayer(level);
    openTown();
    root()->openView("game_zhengzhan");
    frames(2);
    ASSERT_EQ(rootName(), "game_zhengzhan");
    auto layout = static_cast<game::ui::game_zhengzhan::View&>(*root()->m_view).m_layout;
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const int lvl = std::vector<int>{8, 15, 10, 13}[static_cast<size_t>(i - 1)];
      EXPECT_EQ(layout->getMember("node_" + std::to_string(i))->isGrey(), level < lvl);
      EXPECT_EQ(layout->getControlButton("activity_btn_" + std::to_string(i))->isEnabled(), lvl <= level);
      EXPECT_EQ(layout->getMember("lock_node_" + std::to_string(i))->isVisible(), level < lvl);
      EXPECT_EQ(layout->getLabelBMFont("level_limit_" + std::to_string(i))->getString(), std::to_string(lvl) + "级开启");
    }
    // The tower's red point only on an open banner.
    EXPECT_EQ(hasDot(layout, "activity_btn_4"), level >= 13);
    EXPECT_EQ(layout->getControlButton("activity_btn_4")->getChildByTag(kDot) &&
                  layout->getControlButton("activity_btn_4")->getChildByTag(kDot)->getPosition() ==
                      (engine::Vec2{layout->getControlButton("activity_btn_4")->getContentSize().width / 2 + 155,
                                    layout->getControlButton("activity_btn_4")->getContentSize().height / 2 + 60}),
              level >= 13);
    // A locked banner's tag, sent anyway, opens nothing: the level is tested again.
    root()->updateMsg(2);
    frames(2);
    EXPECT_EQ(rootName(), "game_zhengzhan");
  }
  root()->updateMsg(1);
  frames(2);
  EXPECT_EQ(rootName(), "soldier");
  root()->goBack();
  frames(2);
  ASSERT_EQ(rootName(), "game_zhengzhan");
  // Back clears the hub's entry and reloads the town.
  root()->updateMsg(game::ui::game_zhengzhan::kBackTag);
  frames(2);
  EXPECT_FALSE(ctx->game_mark_data->getTipsStatus("zhengzhan"));
  EXPECT_TRUE(std::any_of(fake->pending.begin(), fake->pending.end(),
                          [](const FakeRequests::Pending& p) { return p.url.find("user.npc_info") != std::string::npos; }))
      << "the town fetches its data again";
}

TEST_F(TownScreens, ThePropertyBarSellsPointsWithinTheLimitUpToTheCeiling) {
  writeConfigs({{"vip", {{"1", {{"buy_point", 2}}}}}, {"pay", {{"2", {{"coin", {50, 100, 200}}}}}}});
  addScreen("pops/tip_pop", popSpec());
  struct Case {
    const char* name;
    double bought;
    json points, ceiling;
    const char* tipPop;   // "pops/tip_pop" text, or nullptr
    const char* tip;      // floating tip, or nullptr
    const char* confirm;  // the confirmation's text, or nullptr
  };
  const std::vector<Case> cases = {
      {"the limit reached, with few points", 2, 10, 100, "购买体力次数已用完~", nullptr, nullptr},
      {"at the ceiling", 0, 100, 100, nullptr, "当前体力已满！", nullptr},
      {"one below the ceiling", 1, 99, 100, nullptr, nullptr, "是否花费100钻石购买体力？"},
      {"a ceiling above 120, from 130", 0, 130, 150, nullptr, nullptr, "是否花费50钻石购买体力？"},
      {"past a ceiling below 120", 0, 119, 110, nullptr, "当前体力已满！", nullptr},
  };
  openTown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setPlayer(12, {{"vip", 1}, {"action_point", c.points}, {"action_point_max", c.ceiling}});
    ctx->game_data->setBuyActionTimes(c.bought);
    frames(200);
    root()->openView("game_role_property");
    auto bar = instances("game_role_property").at(0);
    bar->updateMsg(1);
    frames(2);
    auto tipPops = instances("pops/tip_pop");
    EXPECT_EQ(tipPops.size(), c.tipPop ? 1u : 0u);
    if (c.tipPop && !tipPops.empty()) EXPECT_EQ(tipPops[0]->m_model->m_params->data["text"], c.tipPop);
    EXPECT_EQ(sceneShows("当前体力已满！"), c.tip != nullptr);
    auto confirms = alerts();
    EXPECT_EQ(confirms.size(), c.confirm ? 1u : 0u);
    if (c.confirm && !confirms.empty()) {
      EXPECT_EQ(alertData(confirms[0])["text"], c.confirm);
      fake->pending.clear();  // the town's own requests
      press(confirms[0], "onOkCall");
      ASSERT_TRUE(pendingIs("buy_point"));
      reply({{"buy_ap_times", c.bought + 1}});
      frames(2);
      EXPECT_EQ(ctx->game_data->getBuyActionTimes(), c.bought + 1);
      ASSERT_EQ(instances("pops/tip_pop").size(), 1u);
      EXPECT_EQ(instances("pops/tip_pop")[0]->m_model->m_params->data["text"], "购买体力成功~");
    }
    root()->closeView("pops/tip_pop");
    root()->closeView("game_role_property");
  }
}


TEST_F(TownScreens, TheLevelUpPopShowsItsLayoutAndItsGoButtonLeadsToTheFeature) {
  writeConfig("role", {{"9", {{"action_point", 10}, {"action_point_max", 69}}},
                       {"10", {{"action_point", 12}, {"action_point_max", 70}, {"go_to", {101, 1}}}},
                       {"12", {{"action_point", 12}, {"action_point_max", 72}, {"go_to", {103, 2}}}},
                       {"20", {{"action_point", 15}, {"action_point_max", 80}}}});
  addScreen("game_mission_scene", {});
  addScreen("battle_over.battle_win", popSpec());
  openTown();
  // Numbers only: neither row 20 nor 21 names a feature; tag 1 tells the win screen and closes.
  root()->openView("jididengji", game::makeParams({{"startlv", 18}, {"endlv", 20}}));
  auto pops = instances("jididengji");
  ASSERT_EQ(pops.size(), 1u);
  auto& numbers = static_cast<game::ui::jididengji::View&>(*pops[0]->m_view);
  EXPECT_NE(numbers.m_layout->getPath().find("ui_levelUp_tip_2"), std::string::npos);
  // The energy held (80) already has the rise's grant in it.
  EXPECT_EQ(numbers.m_layout->getLabelBMFont("first_start_label")->getString(), std::to_string(80 - 2 * 15));
  EXPECT_EQ(numbers.m_layout->getLabelBMFont("first_end_label")->getString(), "80");
  EXPECT_EQ(numbers.m_layout->getLabelBMFont("third_end_label")->getString(), "66");
  root()->openView("battle_over.battle_win");
  pops[0]->updateMsg(game::ui::jididengji::kCloseTag);
  frames(3);
  EXPECT_TRUE(instances("jididengji").empty());
  EXPECT_EQ(got("battle_over.battle_win got levelup_pop_close").size(), 1u);

  // A feature of kind 1 with one two levels on: the section, and the go button to the missions.
  root()->openView("jididengji", game::makeParams({{"startlv", 9}, {"endlv", 10}}));
  pops = instances("jididengji");
  ASSERT_EQ(pops.size(), 1u);
  auto& feature = static_cast<game::ui::jididengji::View&>(*pops[0]->m_view);
  EXPECT_NE(feature.m_layout->getPath().find("ui_levelUp_tip_1"), std::string::npos);
  EXPECT_EQ(feature.m_layout->getLabelBMFont("can_see_label")->getString(), "已解锁每日任务");
  EXPECT_EQ(feature.m_layout->getLabelBMFont("describ_label")->getString(), "再升2级即可解锁竞技场");
  EXPECT_TRUE(feature.m_layout->getMember("two_kind_node")->isVisible());
  // The go button pressed by a touch on it.
  auto go = feature.m_layout->getControlButton("go_btn");
  ASSERT_TRUE(go && go->isVisible());
  EXPECT_EQ(go->getTag(), game::ui::jididengji::kGoTag);
  tap(go);
  frames(3);
  EXPECT_TRUE(instances("jididengji").empty()) << "the pop closed behind the feature";
  EXPECT_EQ(rootName(), "game_mission_scene");
  EXPECT_EQ(rootParams(), json({{"btnID", 102}}));
}

}  // namespace
}  // namespace game_test
