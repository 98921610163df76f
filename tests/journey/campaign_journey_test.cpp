// The campaign journey: the sample realm's returning player goes from the town's fight button to
// the chapter map (the current chapter centred, the chapter above the player's level locked),
// taps the current card into its stage map, taps the current stage, fights it from the stage pop
// (the battle screen is another area's: its "not find" is expected, and the journey reports the
// won fight to the realm as the battle does, merging the reply into the cached record), comes
// back through the chapter map to the rebuilt stage map (the star lit, the next stage current),
// sweeps the won stage from the count pop to the result pop, resets the stage's attempts once
// they run out, claims a chest and looks at the chapter's star list, and on the chapter map
// claims a world star reward, after which the reward button stops blinking; the superseded
// stage pops, which no screen opens, are opened by name over the stage map; the chapter's third
// and last stages are fought and won from their stage pops, which opens the next chapter; and
// the two test screens are opened by name over the town.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/touch.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/label_ttf.h"
#include "game/campaign/campaign_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/request_layer.h"
#include "game/ui/chapter/chapter.h"
#include "game/ui/chapter/stage/stage.h"
#include "game/ui/pops/task_pop_menu/task_pop_menu.h"
#include "game/ui/sign_page/test_point/test_point.h"
#include "game/ui/thousandTower/thousandTower.h"
#include "host/anim/layout_node.h"
#include "host/base/util_json.h"
#include "host/ui/control_button.h"
#include "host/ui/rich_label.h"
#include "host/ui/snap_scroll_view.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kChapter = "chapter";
constexpr const char* kStage = "chapter.stage";
constexpr const char* kStagePop = "pops.stage_raid_pop";
constexpr const char* kCount = "pops.stage_raid_pop.goto_raid";
constexpr const char* kResult = "pops.stage_raid_pop.raid_reward";
constexpr const char* kReset = "pops.stage_raid_pop.reset_raid";
constexpr const char* kChest = "chapter.stage.stage_reward_pop";
constexpr const char* kChapterList = "pops.pve_reward_pop";
constexpr const char* kWorld = "pops.world_reward_pop";
constexpr const char* kDetail = "pops/stage_reward_detail_pop";
constexpr const char* kProfile = "pops/stage_profile_pop";
constexpr const char* kOlderResult = "pops/saodang_pop";
constexpr const char* kCurve = "sign_page/test_point";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

int methodCount(const realm::Realm& realm, const std::string& method) {
  int n = 0;
  for (const realm::Request& r : realm.requests())
    if (r.server == realm::Server::game && r.method == method) ++n;
  return n;
}

class CampaignJourney : public ::testing::Test {
 protected:
  CampaignJourney() : j({.shotDir = shotDir("campaign"), .account = journey::kSampleAccount, .settings = {}}) {
    // The curve's test pop lays an opaque black layer of 1200 x 1000 over its layout and draws
    // on it only the four control points and the curve's flat marks: a near-uniform page by
    // design.
    j.expectEmpty("game_main_scene+game_main_scene_main_pop_menu+game_main_scene_user_info_node+pops_task_pop_menu+"
                  "sign_page_test_point");
  }

  json record() {
    auto r = j.ctx().game_data->getCacheNetData("mapinfo");
    return r ? *r : json();
  }
  // The chapter map's and the stage map's views, or nullptr where the screen is not open (a
  // faulted reply can leave it so).
  template <class V>
  V* viewOf(const char* screen) {
    auto c = j.control(screen);
    return c ? dynamic_cast<V*>(c->m_view.get()) : nullptr;
  }
  game::ui::chapter::View* chapterOpen() { return viewOf<game::ui::chapter::View>(kChapter); }
  game::ui::chapter_stage::View* stageOpen() { return viewOf<game::ui::chapter_stage::View>(kStage); }
  // The same where the journey needs the screen open: a missing one ends the test with a
  // message (an exception the test reports), never with a null access.
  template <class V>
  V& need(V* view, const char* screen) {
    if (!view) throw std::runtime_error(std::string("\"") + screen + "\" is not open (now on \"" + j.screen() + "\")");
    return *view;
  }
  game::ui::chapter::View& chapterView() { return need(chapterOpen(), kChapter); }
  game::ui::chapter_stage::View& stageView() { return need(stageOpen(), kStage); }
  // The chapter map, shown and taking touches.
  // The player's level as the state holds it (the sample player's 12).
  std::string levelCaption() {
    return "LV." + engine::loose::numberText(engine::loose::toNumber(j.ctx().game_data->getUserStatusDataByKey("level")).value_or(0));
  }
  // From the first frame a map is drawn its player line shows the player's level, not the
  // layout's own caption (the line's bars wait a frame).
  template <class V>
  void levelShownFromTheFirstFrame(const char* screen) {
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == screen && viewOf<V>(screen) && viewOf<V>(screen)->m_layout; }, 900, screen));
    EXPECT_EQ(label(screen, "level_lb"), levelCaption()) << screen;
  }
  void onChapterMap() {
    levelShownFromTheFirstFrame<game::ui::chapter::View>(kChapter);
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kChapter && chapterOpen() && chapterOpen()->m_strip &&
                                       chapterOpen()->m_strip->isTouchEnabled(); },
                          900, "the chapter map"));
    for (int i = 0; i < 20; ++i) j.frame();
    // The quest tracker, when open, shows its quest by now: the settled map is shot with it.
    if (game::ControlPtr tracker = j.control("pops.task_pop_menu")) {
      auto* view = dynamic_cast<game::ui::pops_task_pop_menu::View*>(tracker->m_view.get());
      ASSERT_TRUE(view && view->m_title && !view->m_title->getString().empty()) << "the tracker's title";
      // It covers no chapter's title.
      auto panel = view->m_layout->getControlButton("m_task_btn");
      ASSERT_TRUE(panel);
      const engine::Rect covered = panel->getParent()->nodeToWorldTransform().applyRect(panel->boundingBox());
      for (const engine::NodePtr& card : chapterView().m_strip->getCards()) {
        engine::NodePtr title = card->getChildByName("title_lb");
        ASSERT_TRUE(title);
        EXPECT_FALSE(covered.intersects(card->nodeToWorldTransform().applyRect(title->boundingBox()))) << card->getName();
      }
      // A touch on it where it lies over a chapter's card (the first, or the one the strip has
      // moved there) is the tracker's alone: neither the strip nor the card beneath claims it.
      std::optional<engine::Vec2> over;
      for (const engine::NodePtr& c : chapterView().m_strip->getCards()) {
        const engine::Rect card = c->nodeToWorldTransform().applyRect(engine::Rect({0, 0}, c->getContentSize()));
        const engine::Vec2 at{std::max(covered.minX(), card.minX()) + 10, std::max(covered.minY(), card.minY()) + 10};
        if (!over && covered.containsPoint(at) && card.containsPoint(at)) over = at;
      }
      ASSERT_TRUE(over) << "the tracker lies over a card";
      onlyTheTrackerTakes(*over);
    }
    j.shootNow();
  }
  // The quest tracker's button, when the tracker is open.
  std::shared_ptr<host::ControlButton> trackerButton() {
    game::ControlPtr tracker = j.control("pops.task_pop_menu");
    auto* view = tracker ? dynamic_cast<game::ui::pops_task_pop_menu::View*>(tracker->m_view.get()) : nullptr;
    return view && view->m_layout ? view->m_layout->getControlButton("m_task_btn") : nullptr;
  }
  // A touch beginning at `at` (then cancelled) is claimed by the tracker's button and nothing else.
  void onlyTheTrackerTakes(engine::Vec2 at) {
    auto button = trackerButton();
    ASSERT_TRUE(button);
    engine::TouchDispatcher& touches = j.ctx().engine.director.getTouchDispatcher();
    constexpr int kProbe = 97;  // a finger of its own
    touches.touchBegan(kProbe, at);
    const std::vector<const engine::Node*> claimed = touches.claimingNodes(kProbe);
    touches.touchCancelled(kProbe, at);
    EXPECT_EQ(claimed, std::vector<const engine::Node*>{button.get()}) << "only the tracker's button takes the touch";
  }
  void enterCurrentChapter() {
    ASSERT_TRUE(j.tap(chapterView().m_strip->getCenteredCard()));
    levelShownFromTheFirstFrame<game::ui::chapter_stage::View>(kStage);
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kStage && stageOpen() && stageOpen()->m_bottomLayer &&
                                       stageOpen()->m_bottomLayer->isTouchEnabled(); },
                          900, "the stage map"));
    for (int i = 0; i < 40; ++i) j.frame();  // the first scroll position settles
    // Where the tracker lies over the map, a touch on it is the tracker's alone, not the map's.
    if (auto button = trackerButton()) {
      const engine::Rect covered = button->getParent()->nodeToWorldTransform().applyRect(button->boundingBox());
      const engine::Rect map = stageView().m_bottomLayer->nodeToWorldTransform().applyRect(
          engine::Rect({0, 0}, stageView().m_bottomLayer->getContentSize()));
      const engine::Vec2 at{covered.minX() + 10, covered.minY() + 10};
      ASSERT_TRUE(map.containsPoint(at)) << "the tracker lies over the map";
      onlyTheTrackerTakes(at);
    }
  }
  game::ui::chapter_stage::StageBlock& block(const std::string& id) {
    game::ui::chapter_stage::StageBlock* b = stageView().getBlockByStageid(id);
    EXPECT_TRUE(b) << id;
    return *b;
  }
  void openStage(const std::string& id) {
    ASSERT_TRUE(j.tap(block(id).picture));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStagePop); }, 300, "the stage pop"));
    for (int i = 0; i < 15; ++i) j.frame();
  }
  std::string label(const char* view, const char* name) {
    auto l = j.member<engine::LabelTTF>(view, name);
    return l ? l->getString() : "<missing>";
  }

  Journey j;
};

TEST_F(CampaignJourney, FromTheTownThroughAChapterAStageAFightASweepAndAReset) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  for (int i = 0; i < 30; ++i) j.frame();

  // The town's fight button drops any cached record; the chapter map fetches it once.
  ASSERT_TRUE(j.press(kTown, 200));
  onChapterMap();
  EXPECT_EQ(methodCount(j.realm(), "forward.get_record"), 1);
  EXPECT_EQ(label(kChapter, "star_count"), "5");
  auto strip = chapterView().m_strip;
  ASSERT_EQ(strip->getCardCount(), 3u) << "the faction's three chapters";
  EXPECT_EQ(strip->getCenteredCard()->getName(), "102") << "the current chapter is centred";
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(strip->getCards()[1]->getChildByName("title_lb"))->getString(), "第2章");
  auto locked = std::dynamic_pointer_cast<engine::LabelTTF>(strip->getCards()[2]->getChildByName("open_level_lb"));
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->getString(), "LV.20等级开启");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(strip->getCards()[0]->getChildByName("stars_lb"))->getString(), "4/6");
  EXPECT_GT(j.button(kChapter, 1000)->numberOfRunningActions(), 0u) << "a world reward is reached: the button blinks";

  // The current chapter's stage map: 10202 is current, 10201 won.
  enterCurrentChapter();
  EXPECT_EQ(block("10202").status, 3);
  EXPECT_EQ(block("10201").status, 1);
  EXPECT_EQ(block("10203").status, 2);
  EXPECT_EQ(block("10201").stars[0]->getName(), "lit");
  EXPECT_EQ(label(kStage, "star_count"), "1/8");

  // Fight the current stage: its only open difficulty shows the fight button alone.
  openStage("10202");
  EXPECT_EQ(label(kStagePop, "blabel_battle_times"), "5/5");
  ASSERT_TRUE(j.button(kStagePop, 3001));
  ASSERT_TRUE(j.press(kStagePop, 3001));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the battle"));
  const json params = game::campaign::battleParams(
      engine::loose::field(*j.ctx().config.getConfigTable("chapter"), "102"), "102", "10202", 1);
  EXPECT_EQ(params, (json{{"chapter", "102"}, {"stage_step", "1"}, {"diffculty_step", "0"}, {"page", "0"}}));

  // The fight, on auto with each wave skipped, won; the result's routing merges the reply's
  // progress into the record; the win screen's back button returns to the stage map.
  ASSERT_EQ(journey::fightToResult(j, {"battle_over.battle_win", "battle_over.battle_lose"}), "battle_over.battle_win");
  for (int i = 0; i < 120; ++i) j.frame();
  // The level-up and piece pops over the win, closed from the top down.
  ASSERT_TRUE(j.closeFromTop({{"jididengji", 1}, {"pops/hetisuipian_pop", 999}}));
  ASSERT_TRUE(j.press("battle_over.battle_win", 500));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kStage; }, 600, "back on the stage map"));
  EXPECT_EQ(record()["next_stage_id"], 10203);

  // Back to the chapter map, which asks nothing, and in again: the star lit, 10203 current.
  ASSERT_TRUE(j.press(kStage, 99999));
  onChapterMap();
  EXPECT_EQ(methodCount(j.realm(), "forward.get_record"), 1) << "the cached record serves";
  EXPECT_EQ(label(kChapter, "star_count"), "6");
  enterCurrentChapter();
  EXPECT_EQ(block("10202").status, 1);
  EXPECT_EQ(block("10202").stars[0]->getName(), "lit");
  EXPECT_EQ(block("10203").status, 3);
  EXPECT_EQ(label(kStage, "star_count"), "2/8");

  // The map is centred on 10203: a drag brings the first stages in; a drag opens nothing.
  ASSERT_TRUE(j.waitFor([&] { return !stageView().m_scroll->isAnimating(); }, 120, "the map settled"));
  const float before = stageView().m_scroll->getContentOffset().x;
  j.drag({300, 250}, {900, 250}, 10);
  ASSERT_TRUE(j.waitFor([&] { return !stageView().m_scroll->isAnimating(); }, 120, "the map settled"));
  EXPECT_GT(stageView().m_scroll->getContentOffset().x, before);
  EXPECT_FALSE(j.hasPop(kStagePop));

  // Sweep the stage won before (3 of 5 attempts used): raid and fight.
  openStage("10201");
  EXPECT_EQ(label(kStagePop, "blabel_battle_times"), "2/5");
  ASSERT_TRUE(j.button(kStagePop, 1001));
  ASSERT_TRUE(j.button(kStagePop, 3001));
  ASSERT_TRUE(j.press(kStagePop, 1001));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCount); }, 300, "the count pop"));
  for (int i = 0; i < 15; ++i) j.frame();
  EXPECT_EQ(label(kCount, "blabel_use_count"), "2") << "two attempts left";
  EXPECT_EQ(label(kCount, "blabel_info_value1"), "4") << "four tickets";
  ASSERT_TRUE(j.press(kCount, 101));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops/tip_pop"); }, 120, "the refusal"));
  EXPECT_EQ(label(kCount, "blabel_use_count"), "2");
  ASSERT_TRUE(j.press(kCount, 1003));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kResult); }, 600, "the sweep result"));
  for (int i = 0; i < 60; ++i) j.frame();
  EXPECT_FALSE(j.hasPop(kStagePop)) << "the stage pop handed the sweep on and closed";
  EXPECT_EQ(methodCount(j.realm(), "forward.sweep"), 1);
  EXPECT_EQ(j.ctx().game_data->getItemCountByCid("33"), 2) << "two tickets spent";
  EXPECT_EQ(record()["map_info"]["102"]["stage"]["10201"]["0"], 5) << "the reply's entry replaced the cached one";
  ASSERT_TRUE(j.press(kResult, 1001));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kResult); }, 120, "the result closed"));

  // No attempts left: the reset replaces the raid; its pop shows the first price.
  openStage("10201");
  EXPECT_EQ(label(kStagePop, "blabel_battle_times"), "0/5");
  EXPECT_FALSE(j.button(kStagePop, 1001));
  ASSERT_TRUE(j.press(kStagePop, 2001));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kReset); }, 300, "the reset pop"));
  for (int i = 0; i < 15; ++i) j.frame();
  EXPECT_EQ(label(kReset, "blabel_tips_1"), "20");
  ASSERT_TRUE(j.press(kReset, 1003));
  ASSERT_TRUE(j.waitFor([&] { return methodCount(j.realm(), "forward.receive_clear_sweep") == 1 &&
                                     label(kStagePop, "blabel_battle_times") == "5/5"; },
                        600, "the attempts restored"));
  for (int i = 0; i < 15; ++i) j.frame();
  EXPECT_TRUE(j.button(kStagePop, 1001)) << "the raid button is back";
  EXPECT_EQ(record()["map_info"]["102"]["clear_sweep_log"]["10201"], 1);
  ASSERT_TRUE(j.press(kStagePop, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStagePop); }, 120, "the stage pop closed"));

  // The chapter's first chest (1 star) is claimable with the 2 stars now held.
  ASSERT_TRUE(j.waitFor([&] { return stageView().m_chests.size() == 3; }, 60, "the chests"));
  EXPECT_EQ(stageView().m_chests[0]->getName(), "chest_1");
  EXPECT_EQ(stageView().m_chests[2]->getName(), "chest_0");
  ASSERT_TRUE(j.press(kStage, 1021));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChest); }, 300, "the chest pop"));
  for (int i = 0; i < 15; ++i) j.frame();
  EXPECT_TRUE(j.button(kChest, 1)->isEnabled());
  ASSERT_TRUE(j.press(kChest, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChest) && methodCount(j.realm(), "mission.receive_reward") == 1; }, 600,
                        "the chest claimed"));
  ASSERT_TRUE(j.waitFor([&] { return stageView().m_chests.size() == 3 && stageView().m_chests[0]->getName() == "chest_2"; }, 60,
                        "the chest shown claimed"));
  EXPECT_EQ(record()["chapter_reward"], json::array({1011, 1021}));
  EXPECT_EQ(record()["map_info"]["102"]["reward"], json::array({1021}));

  // A chest that brings a piece of a combiner not owned opens the member piece pop first.
  for (int i = 0; i < 20; ++i) j.frame();
  if (j.hasPop("pops/hetisuipian_pop")) {
    ASSERT_TRUE(j.press("pops/hetisuipian_pop", 999));
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("pops/hetisuipian_pop"); }, 60, "the piece pop closing"));
  }

  // The chapter's star list shows the claim.
  ASSERT_TRUE(j.press(kStage, 1000));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChapterList); }, 300, "the chapter star list"));
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(j.press(kChapterList, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChapterList); }, 120, "the list closed"));

  // Back to the chapter map, and its world star list: reward 1 (3 stars) is claimable.
  ASSERT_TRUE(j.press(kStage, 99999));
  onChapterMap();
  ASSERT_TRUE(j.press(kChapter, 1000));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kWorld); }, 300, "the world star list"));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(label(kWorld, "ui_board_subtitle"), "6");
  ASSERT_TRUE(j.tap(j.member(kWorld, "lingqu_btn")));
  ASSERT_TRUE(j.waitFor([&] { return methodCount(j.realm(), "forward.world_reward") == 1 && record()["world_reward"] == json::array({1}); },
                        600, "the world reward claimed"));
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(j.press(kWorld, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kWorld) && j.button(kChapter, 1000)->numberOfRunningActions() == 0; }, 120,
                        "the reward button stops blinking"));
  EXPECT_EQ(j.button(kChapter, 1000)->getOpacity(), 255);

  // The superseded stage pops, which no screen opens, by name over the stage map (its focus on
  // 10201, the stage they speak of).
  enterCurrentChapter();
  ASSERT_TRUE(j.waitFor([&] { return !stageView().m_scroll->isAnimating(); }, 120, "the map settled"));
  j.drag({300, 250}, {900, 250}, 10);
  ASSERT_TRUE(j.waitFor([&] { return !stageView().m_scroll->isAnimating(); }, 120, "the map settled"));
  openStage("10201");
  ASSERT_TRUE(j.press(kStagePop, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStagePop); }, 120, "the stage pop closed"));
  auto root = j.ctx().framework.static_rootControl;
  const json stageRow = engine::loose::field(*j.ctx().config.getConfigTable("chapter_stage"), "10201");

  root->openView(kProfile, game::makeParams({{"stage", stageRow}, {"stage_info", record()["map_info"]["102"]["stage"]["10201"]}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kProfile); }, 120, "the earlier stage pop"));
  for (int i = 0; i < 15; ++i) j.frame();
  EXPECT_EQ(label(kProfile, "shengyu_label"), "5");
  EXPECT_EQ(label(kProfile, "saodang_number_label"), "(5次)");
  EXPECT_FALSE(j.member(kProfile, "level_node2")->isVisible()) << "one difficulty";
  ASSERT_TRUE(j.press(kProfile, 5000));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kResult); }, 600, "a sweep of one"));
  EXPECT_TRUE(j.hasPop(kProfile)) << "sweeping once leaves the pop open";
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(j.press(kResult, 1001));
  // The result lies over the stage pop: the stage pop's close answers once the result is gone.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kResult); }, 120, "the result closed"));
  ASSERT_TRUE(j.press(kProfile, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kProfile) && !j.hasPop(kResult); }, 120, "both closed"));

  root->openView(kOlderResult, game::makeParams({{"chapter", "102"}, {"stage_step", "0"}, {"diffculty_step", "0"},
                                                  {"page", "0"}, {"times", 3}, {"stage_id", 10201}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kOlderResult); }, 600, "the earlier sweep result"));
  auto rows = [&] { return j.member(kOlderResult, "reward_node")->getChildByName("rows")->getChildrenCount(); };
  EXPECT_EQ(rows(), 0u) << "empty at first";
  ASSERT_TRUE(j.waitFor([&] { return rows() == 1; }, 100, "the first row at 1.3 s"));
  ASSERT_TRUE(j.waitFor([&] { return rows() == 3; }, 200, "all three rows"));
  for (int i = 0; i < 100; ++i) j.frame();
  EXPECT_EQ(rows(), 3u);
  EXPECT_EQ(record()["map_info"]["102"]["stage"]["10201"]["0"], 4) << "one and three sweeps used";
  ASSERT_TRUE(j.press(kOlderResult, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kOlderResult); }, 120, "the earlier result closed"));

  // Last on the stage map, as its fight spends the stage's attempts: the stage detail pop's
  // fight without a difficulty fights difficulty 1.
  root->openView(kDetail, game::makeParams({{"stage_id", 10201}, {"is_first", 0}, {"fight_count", 1}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kDetail); }, 120, "the detail pop"));
  for (int i = 0; i < 15; ++i) j.frame();
  EXPECT_EQ(label(kDetail, "stage_name_label"), "熔岩峡谷-1");
  ASSERT_TRUE(j.press(kDetail, 10));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 120, "a fight at difficulty 1"));
  const std::string result = journey::fightToResult(j, {"battle_over.battle_win", "battle_over.battle_lose"});
  ASSERT_FALSE(result.empty());
  for (int i = 0; i < 120; ++i) j.frame();
  if (j.hasPop("jididengji")) ASSERT_TRUE(j.press("jididengji", 1));
  ASSERT_TRUE(j.press(result, result == "battle_over.battle_win" ? 500 : 12));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kStage; }, 600, "back on the stage map"));

  // Through the chapter's end: its third stage and its last (the assistant stage) are fought
  // from their stage pops and won, and the next chapter opens on its first stage.
  for (const char* stage : {"10203", "10204"}) {
    SCOPED_TRACE(stage);
    ASSERT_TRUE(j.waitFor([&] { return stageView().m_bottomLayer && stageView().m_bottomLayer->isTouchEnabled() &&
                                       !stageView().m_scroll->isAnimating(); },
                          600, "the stage map settled"));
    for (int i = 0; i < 20; ++i) j.frame();
    EXPECT_EQ(block(stage).status, 3) << "the current stage";
    openStage(stage);
    ASSERT_TRUE(j.press(kStagePop, 3001));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the battle"));
    ASSERT_EQ(journey::fightToResult(j, {"battle_over.battle_win", "battle_over.battle_lose"}), "battle_over.battle_win");
    for (int i = 0; i < 120; ++i) j.frame();
    ASSERT_TRUE(j.closeFromTop({{"jididengji", 1}, {"pops/hetisuipian_pop", 999}}));
    ASSERT_TRUE(j.press("battle_over.battle_win", 500));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kStage; }, 600, "back on the stage map"));
  }
  EXPECT_EQ(record()["next_chapter"], 103);
  EXPECT_EQ(record()["next_stage_id"], 10301);
  EXPECT_EQ(record()["map_info"]["103"]["stage"]["10301"], json({{"0", -1}})) << "its first stage open";

  ASSERT_TRUE(j.press(kStage, 99999));
  onChapterMap();
  EXPECT_EQ(chapterView().m_strip->getCenteredCard()->getName(), "103") << "the next chapter is the current one";
  ASSERT_TRUE(j.press(kChapter, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 900, "the town again"));
  for (int i = 0; i < 30; ++i) j.frame();

  // The two test screens of the campaign's folders, by name: the fog prototype (its five lifts
  // shown, its button back) and the curve test (29 marks, the last point dragged).
  j.ctx().framework.static_rootControl->openView("thousandTower");
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "thousandTower"; }, 300, "the fog prototype"));
  for (int i = 0; i < 20; ++i) j.frame();
  auto fog = static_cast<game::ui::thousandTower::View&>(*j.control("thousandTower")->m_view).m_mask.grid();
  ASSERT_TRUE(fog);
  EXPECT_EQ(fog->gid(4, 4), 15) << "around (100, 100)";
  EXPECT_EQ(fog->gid(24, 14), 15) << "around (900, 500)";
  EXPECT_EQ(fog->gid(4, 9), 15) << "on the line up from (100, 100)";
  EXPECT_EQ(fog->gid(20, 4), 0) << "fog stays away from the lifts";
  ASSERT_TRUE(j.press("thousandTower", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 900, "back from the fog prototype"));
  for (int i = 0; i < 20; ++i) j.frame();

  j.ctx().framework.static_rootControl->openView(kCurve);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCurve); }, 120, "the curve test"));
  for (int i = 0; i < 10; ++i) j.frame();
  auto& curve = static_cast<game::ui::sign_page_test_point::View&>(*j.control(kCurve)->m_view);
  EXPECT_EQ(curve.m_marks->getChildrenCount(), 29u);
  const engine::Vec2 lastMark = curve.m_marks->getChildren().back()->getPosition();
  j.drag({10, 600}, {300, 600}, 4);  // begins on no point: nothing moves
  EXPECT_EQ(curve.m_marks->getChildren().back()->getPosition(), lastMark);
  j.drag({600, 300}, {500, 420}, 6);
  EXPECT_EQ(curve.m_marks->getChildrenCount(), 29u);
  EXPECT_EQ(curve.m_handles[3]->getPosition(), (engine::Vec2{500, 420}));
  EXPECT_EQ(curve.m_marks->getChildren().back()->getPosition(), (engine::Vec2{500, 420})) << "the curve ends on the moved point";
  j.control(kCurve)->updateMsg(99999);
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kCurve); }, 120, "the curve test closed"));
}

}  // namespace
