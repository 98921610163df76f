// The new player's road from the first login to free play (tests/journey/new_player_steps.h),
// every step by real touches; then the campaign button leads to the chapter map again, with no
// tutorial left on it, the first stage won and the second current. And the sample player's
// story quests through chapter 2, each reward paid once, a second login replaying nothing.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/campaign/campaign_rules.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/shared/network.h"
#include "game/shared/request_layer.h"
#include "realm/handlers.h"
#include "game/game_data.h"
#include "game/task/task_manager.h"
#include "game/ui/chapter/chapter.h"
#include "game/ui/chapter/stage/stage.h"
#include "game/ui/battle_over/battle_win/battle_win.h"
#include "engine/render/label_ttf.h"
#include "host/ui/snap_scroll_view.h"
#include "game/ui/guide/task_complete_pop/task_complete_pop.h"
#include "host/anim/layout_node.h"
#include "tests/journey/new_player_steps.h"

namespace {

using journey::Journey;
using nlohmann::json;
using namespace journey;

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

// A second login of the same account: in the town, for ten seconds, no dialogue and no quest
// pop shows, no quest step or tutorial step is sent, and the money and diamonds stay.
void secondLoginReplaysNothing(Journey& j) {
  const auto status = [&](const char* key) {
    return engine::loose::toNumber(j.ctx().game_data->getUserStatusDataByKey(key)).value_or(-1);
  };
  const size_t sent = gameMethods(j.realm()).size();
  const double money = status("money");
  const double coin = status("coin");
  j.stopClient();
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 6000, "the town again"));
  bool replayed = false;
  for (int i = 0; i < 600; ++i) {
    j.frame();
    replayed = replayed || j.hasPop(kStart) || j.hasPop(kComplete) || j.hasPop(kDrama);
  }
  j.shootNow();
  EXPECT_FALSE(replayed) << "a login replays no step";
  EXPECT_EQ(status("money"), money);
  EXPECT_EQ(status("coin"), coin);
  const std::vector<std::string> methods = gameMethods(j.realm());
  for (size_t i = sent; i < methods.size(); ++i)
    for (const char* step : {"mission.reward", "active.mission", "user.guide"}) EXPECT_NE(methods[i], step);
}

// A new account through its first lessons (playFirstLessons) to the town's pointer of the
// next one, 402; the campaign button then leads to a chapter map without a tutorial step, on
// which stage 1-2 is the current stage.
TEST(TownGuideJourney, ANewPlayerIsGuidedFromTheFirstLoginToTheSecondStage) {
  Journey j({.shotDir = shotDir("town_guide")});
  ASSERT_NO_FATAL_FAILURE(playFirstLessons(j));
  game::AppContext& ctx = j.ctx();
  ASSERT_TRUE(throughDialogues(j, [&] { return pointerRect(j).has_value(); }, "pointer 402"));
  const int reached = ctx.game_guide_controller.getIdByTeam(1);
  EXPECT_EQ(reached, 402);
  j.shootNow();
  ASSERT_TRUE(j.press(kTown, 200));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map"));
  for (int i = 0; i < 60; ++i) j.frame();
  EXPECT_FALSE(j.hasPop(kPointer)) << "no tutorial on the chapter map at step " << reached;
  auto record = ctx.game_data->getCacheNetData("mapinfo");
  ASSERT_TRUE(record);
  EXPECT_EQ(game::campaign::chapterStatus(*record, "101"), game::campaign::kChapterCurrent);
  EXPECT_EQ(game::campaign::stageStatus(*record, "101", "10101"), game::campaign::kStageOpen);
  EXPECT_EQ(game::campaign::stageStatus(*record, "101", "10102"), game::campaign::kStageCurrent);
  j.shootNow();
}

// The story's quests, by real touches, through chapter 2, from the town with quest 101 offered:
// 101 taken at the arena (the tracker's tap walks there), its stage 1-1 won, handed in at the
// expedition tower for exactly the reward its completion pop lists; 102, without buildings,
// taken at once and finished by its stage 1-2, whose win hands it in with nothing granted, so
// its completion pop shows nothing; 103 taken at once and finished in chapter 2 by stage 2-1,
// paying its diamonds once. Each completion changes the holdings by exactly what it lists (with
// the win's own cards and the fight's energy where a win hands the quest in); then the chain
// is over and nothing more shows or is paid.
void playStoryQuests(Journey& j) {
  game::AppContext& ctx = j.ctx();
  game::TaskManager& quests = ctx.task_manager;
  const auto idle = [&] {
    return j.waitFor([&] { return !j.hasPop("small_loading_pop") && !j.hasPop("loading_pop"); }, 600, "the requests");
  };
  // Dialogues touched through until a quest pop shows; false when none came.
  const auto untilPop = [&](const char* pop, const char* what) {
    return j.waitFor([&] { return j.hasPop(pop) && !j.hasPop(kDrama); }, 1800, what, [&] {
      if (j.frames() % 20 == 0 && j.hasPop(kDrama)) touchDialogue(j);
    });
  };
  const auto closePop = [&](const char* pop) {
    for (int i = 0; i < 30; ++i) j.frame();
    j.shootNow();
    j.tapAt({480, 320});
    return j.waitFor([&] { return !j.hasPop(pop); }, 300, "the quest pop closing");
  };
  const auto completionData = [&] { return j.control(kComplete)->m_model->m_params->get("data"); };
  const auto questReward = [&](const char* id) { return ctx.config.getConfigTable("mission")->at(id).at("reward"); };
  // The stage pop of the quest's objective, opened by the tracker's tap on a map, fought and won:
  // what the player held before, the energy the pop names and the cards the win lists.
  struct Fight {
    Holdings before;
    json rows = json::array();
    double energy = 0;
  };
  const auto winObjective = [&](const std::string& stage, Fight& fight) {
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops.stage_raid_pop"); }, 900, "the stage pop of " + stage));
    auto pop = j.control("pops.stage_raid_pop");
    ASSERT_EQ(engine::loose::idText(pop->m_model->m_params->get("stage")["stage_id"]).value_or(""), stage);
    for (int i = 0; i < 20; ++i) j.frame();
    auto cost = std::dynamic_pointer_cast<engine::LabelTTF>(j.member("pops.stage_raid_pop", "blabel_battle_cost"));
    ASSERT_TRUE(cost);
    fight.energy = engine::loose::toNumber(std::string_view(cost->getString())).value_or(-1);
    fight.before = holdings(j);
    ASSERT_TRUE(j.press("pops.stage_raid_pop", 3001));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 900, "the battle of " + stage));
    // On auto, every wave played out (a skipped wave settles at once, as the player's choice).
    bool autoPressed = false;
    j.waitFor([&] { return j.hasPop("battle_over.battle_win") || j.hasPop("battle_over.battle_lose"); }, 60000,
              "the battle's result", [&] {
                if (j.hasPop(kDrama) && j.frames() % 20 == 0) touchDialogue(j);
                auto* c = battleControl(j);
                if (autoPressed || j.screen() != "battle" || !c || !c->loop() || !c->view() || !c->view()->m_func_layer ||
                    !c->view()->m_func_layer->isVisible())
                  return;
                autoPressed = true;
                if (!c->loop()->autoBattle()) j.press("battle", kBattleAutoTag);
              });
    ASSERT_TRUE(j.hasPop("battle_over.battle_win")) << stage << " won";
    auto win = std::dynamic_pointer_cast<game::ui::battle_over_battle_win::View>(j.control("battle_over.battle_win")->m_view);
    ASSERT_TRUE(win);
    for (const auto& card : win->m_cards) fight.rows.push_back(card.row);
  };
  // The win that hands a quest in pays its cards and the quest's list, and takes the energy.
  const auto paidWithWin = [&](const Fight& fight, const json& listed) {
    json rows = fight.rows;
    for (const json& r : listed) rows.push_back(r);
    return announced(j, fight.before, rows, fight.energy);
  };
  const long takes0 = gameCalls(j.realm(), "active.mission");

  // ---- 101: offered; the tracker's tap walks to the arena, where the realm confirms it.
  EXPECT_EQ(quests.taskid(), "101");
  EXPECT_EQ(quests.current(), "ready");
  for (int i = 0; i < 30; ++i) j.frame();
  j.shootNow();
  ASSERT_TRUE(j.press(kTracker, 100));
  ASSERT_TRUE(untilPop(kStart, "quest 101's start pop"));
  EXPECT_EQ(quests.current(), "going");
  EXPECT_EQ(gameCalls(j.realm(), "active.mission"), takes0 + 1);
  EXPECT_EQ(j.control(kStart)->m_model->m_params->get("data")["mission_reward_show"], questReward("101"));
  ASSERT_TRUE(closePop(kStart));
  ASSERT_TRUE(idle());

  // Its objective: the tracker leads to the chapter map, chapter 1 and the stage pop of 1-1.
  for (int i = 0; i < 30; ++i) j.frame();
  ASSERT_TRUE(j.press(kTracker, 100));
  Fight first;
  ASSERT_NO_FATAL_FAILURE(winObjective("10101", first));
  EXPECT_FALSE(j.hasPop(kComplete)) << "101 is handed in at its building";
  ASSERT_TRUE(j.closeFromTop({{"jididengji", 1}, {"pops/hetisuipian_pop", 999}}));
  ASSERT_TRUE(idle());
  EXPECT_EQ(holdings(j), paidWithWin(first, json::array())) << "the win alone";
  ASSERT_TRUE(j.press("battle_over.battle_win", 500));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter.stage" && j.hasPop(kTracker); }, 900, "the stage map"));
  ASSERT_TRUE(idle());
  // Back through the chapter map to the town, whose main page tells the quest its objective is met.
  ASSERT_TRUE(j.press("chapter.stage", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map"));
  ASSERT_TRUE(idle());
  ASSERT_TRUE(j.press("chapter", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && quests.current() == "done"; }, 900, "the town, the quest done"));
  ASSERT_TRUE(idle());

  // Handed in: the tracker's tap walks to the expedition tower; the completion pop lists the
  // quest's rewards, and exactly those are paid.
  const Holdings beforeHandIn = holdings(j);
  for (int i = 0; i < 30; ++i) j.frame();
  j.shootNow();
  ASSERT_TRUE(j.press(kTracker, 100));
  ASSERT_TRUE(untilPop(kComplete, "quest 101's completion pop"));
  ASSERT_TRUE(idle());
  EXPECT_EQ(j.screen(), kTown);
  EXPECT_EQ(completionData()["drama_mission_reward"], questReward("101"));
  EXPECT_EQ(holdings(j), announced(j, beforeHandIn, questReward("101"))) << "101's hand-in";
  ASSERT_TRUE(closePop(kComplete));

  // ---- 102: taken at once (its start pop), no building visited.
  ASSERT_TRUE(untilPop(kStart, "quest 102's start pop"));
  EXPECT_EQ(quests.taskid(), "102");
  EXPECT_EQ(quests.current(), "going");
  ASSERT_TRUE(closePop(kStart));
  EXPECT_EQ(gameCalls(j.realm(), "active.mission"), takes0 + 1) << "102 needs no visit";
  ASSERT_TRUE(idle());
  for (int i = 0; i < 30; ++i) j.frame();
  ASSERT_TRUE(j.press(kTracker, 100));
  Fight second;
  ASSERT_NO_FATAL_FAILURE(winObjective("10102", second));
  // The win hands 102 in: it grants nothing, so its completion pop shows nothing at all.
  ASSERT_TRUE(untilPop(kComplete, "quest 102's completion pop"));
  EXPECT_TRUE(completionData()["reward"].is_null());
  EXPECT_EQ(questReward("102"), json::array());
  {
    auto view = std::dynamic_pointer_cast<game::ui::guide_task_complete_pop::View>(j.control(kComplete)->m_view);
    ASSERT_TRUE(view && view->m_layout);
    const auto& layout = view->m_layout;
    for (int slot = 1; slot <= 3; ++slot)
      EXPECT_TRUE(layout->getMember("node_" + std::to_string(slot))->getChildren().empty()) << "slot " << slot;
  }
  ASSERT_TRUE(idle());
  EXPECT_EQ(holdings(j), paidWithWin(second, json::array())) << "nothing paid for 102";
  ASSERT_TRUE(closePop(kComplete));

  // ---- 103: taken at once over the win screen; chapter 2's first stage.
  ASSERT_TRUE(untilPop(kStart, "quest 103's start pop"));
  EXPECT_EQ(quests.taskid(), "103");
  EXPECT_EQ(j.control(kStart)->m_model->m_params->get("data")["mission_reward_show"], questReward("103"));
  ASSERT_TRUE(closePop(kStart));
  ASSERT_TRUE(j.closeFromTop({{"jididengji", 1}, {"pops/hetisuipian_pop", 999}}));
  ASSERT_TRUE(j.press("battle_over.battle_win", 500));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter.stage"; }, 900, "the stage map"));
  ASSERT_TRUE(j.press("chapter.stage", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map"));
  ASSERT_TRUE(idle());
  ASSERT_TRUE(j.press("chapter", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTracker); }, 900, "the town"));
  ASSERT_TRUE(idle());
  for (int i = 0; i < 30; ++i) j.frame();
  j.shootNow();
  ASSERT_TRUE(j.press(kTracker, 100));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter.stage"; }, 900, "chapter 2's stage map"));
  Fight third;
  ASSERT_NO_FATAL_FAILURE(winObjective("10201", third));
  ASSERT_TRUE(untilPop(kComplete, "quest 103's completion pop"));
  ASSERT_TRUE(idle());
  EXPECT_EQ(completionData()["drama_mission_reward"], questReward("103"));
  const Holdings paid = paidWithWin(third, questReward("103"));
  EXPECT_EQ(holdings(j), paid) << "103's hand-in with its win";
  ASSERT_TRUE(closePop(kComplete));
  EXPECT_TRUE(quests.isTaskOver());
  for (int i = 0; i < 120; ++i) j.frame();
  EXPECT_FALSE(j.hasPop(kStart) || j.hasPop(kComplete) || j.hasPop(kDrama)) << "the chain is over";
  EXPECT_EQ(holdings(j), paid) << "paid once";
}

// The sample player's story quests through chapter 2 (playStoryQuests); a second login then
// replays nothing: no dialogue, no quest pop, no request of a quest step.
TEST(TownGuideJourney, TheSamplePlayersStoryRunsThroughChapterTwo) {
  Journey j({.shotDir = shotDir("story_quests"), .account = kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTracker); }, 6000, "the town with its tracker"));
  ASSERT_NO_FATAL_FAILURE(playStoryQuests(j));

  // ---- A second login: the town shows no quest, and nothing is replayed or paid.
  ASSERT_NO_FATAL_FAILURE(secondLoginReplaysNothing(j));
  EXPECT_FALSE(j.ctx().task_manager.taskid()) << "no quest restored";
}

// A new player's tutorial tasks, then the story, by real touches: the first stage, the first
// summon and the line-up (playFirstLessons, each completion paying what its task announced),
// then the town completes the line-up and announces 乘胜追击; a login after its pops replays
// nothing and resumes at stage 1-2's fight pointer; the stage is won, and 乘胜追击's completion
// on the stage map pays what its start pop listed and announces 再接再厉 (stage 1-3), whose
// completion pays its list and announces the star chest, whose pointer leads to the chest's
// claim. Each completion pays once. Back in the town the tutorial's next phase is skipped, the
// story's first quest is offered and its quests run through chapter 2 (playStoryQuests); a last
// login replays no step.
TEST(TownGuideJourney, ANewPlayersTutorialTasksPayWhatTheyAnnounceOnce) {
  Journey j({.shotDir = shotDir("story_tutorial")});
  ASSERT_NO_FATAL_FAILURE(playFirstLessons(j));
  // Of the running client (a login starts another).
  const auto ctxNow = [&]() -> game::AppContext& { return j.ctx(); };
  const auto status = [&](const char* key) {
    return engine::loose::toNumber(j.ctx().game_data->getUserStatusDataByKey(key)).value_or(-1);
  };
  const json lineUp = ctxNow().game_guide_controller.getGuideCfgById(1, 300)["reward_show"];

  // A task completion: the pop waited for with dialogues touched through, its list, and the
  // money and diamonds it paid against the baseline taken before its report.
  struct Paid {
    json listed;
    double money, coin;
  };
  const auto completion = [&](double money, double coin, const char* what) -> std::optional<Paid> {
    if (!j.waitFor([&] { return j.hasPop(kComplete) && !j.hasPop(kDrama); }, 1800, what, [&] {
          if (j.frames() % 20 == 0 && j.hasPop(kDrama)) touchDialogue(j);
        }))
      return std::nullopt;
    j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 300, "the report");
    for (int i = 0; i < 30; ++i) j.frame();
    j.shootNow();
    Paid paid{j.control(kComplete)->m_model->m_params->get("data"), status("money") - money, status("coin") - coin};
    j.tapAt({480, 320});
    return paid;
  };
  const auto startPop = [&](const char* what) -> json {
    if (!throughDialogues(j, [&] { return j.hasPop(kStart) && !j.hasPop(kDrama); }, what)) return nullptr;
    return j.control(kStart)->m_model->m_params->get("data")["mission_reward_show"];
  };
  const auto sums = [](const json& list) {
    std::pair<double, double> s{0, 0};
    for (const json& t : list) {
      if (t[0] == 4) s.first += t[2].get<double>();
      if (t[0] == 5) s.second += t[2].get<double>();
    }
    return s;
  };

  // ---- 398: its completion pays the line-up as board 300 listed, then the start pop of 乘胜追击.
  std::optional<Paid> first = completion(status("money"), status("coin"), "the line-up's completion");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->listed["drama_mission_reward"], lineUp);
  EXPECT_EQ(first->money, sums(lineUp).first);
  EXPECT_EQ(first->coin, sums(lineUp).second);
  const json second = startPop("乘胜追击's start pop");
  ASSERT_EQ(second, (json{{4, 0, 1500}, {7, 0, 100}, {5, 0, 10}}));

  // ---- A login once the task's pops are seen: the server stands at 398, whose dialogue and
  // pops a login resuming there would play again; the login resumes at the stage pop's pointer
  // instead, and nothing is replayed or paid.
  ASSERT_TRUE(throughDialogues(j, [&] { return pointerRect(j).has_value(); }, "the walk's pointer"));
  EXPECT_EQ(engine::loose::toNumber(ctxNow().game_data->getUserStatusDataByKey("guide")["1"]).value_or(-1), 398);
  ASSERT_NO_FATAL_FAILURE(secondLoginReplaysNothing(j));
  EXPECT_EQ(ctxNow().game_guide_controller.getIdByTeam(1), 402);
  EXPECT_FALSE(j.hasPop(kPointer)) << "the town has no step at 402";

  // Its pointer leads to stage 1-2's fight, which is won; the win's back button returns to the
  // stage map.
  // Without a pointer (0) the player takes the campaign button.
  const auto fightPointed = [&](int pointer, int fight, int back) {
    if (pointer) {
      ASSERT_TRUE(followPointer(j, "the stage's pointer", pointer));
    } else {
      for (int i = 0; i < 30; ++i) j.frame();
      ASSERT_TRUE(j.press(kTown, 200));
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map"));
    }
    // Where the pointer leaves the player on a map, the player goes on to the current stage.
    for (int i = 0; i < 120 && !j.hasPop("pops.stage_raid_pop"); ++i) j.frame();
    if (!j.hasPop("pops.stage_raid_pop") && j.screen() == "chapter") {
      auto chapter = std::dynamic_pointer_cast<game::ui::chapter::View>(j.control("chapter")->m_view);
      ASSERT_TRUE(j.waitFor([&] { return chapter->m_strip && chapter->m_strip->isTouchEnabled(); }, 900, "the strip"));
      for (int i = 0; i < 20; ++i) j.frame();
      ASSERT_TRUE(j.tap(chapter->m_strip->getCenteredCard()));
    }
    if (!j.hasPop("pops.stage_raid_pop")) {
      ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter.stage"; }, 900, "the stage map"));
      for (int i = 0; i < 60; ++i) j.frame();
      auto stages = std::dynamic_pointer_cast<game::ui::chapter_stage::View>(j.control("chapter.stage")->m_view);
      const json record = *j.ctx().game_data->getCacheNetData("mapinfo");
      game::ui::chapter_stage::StageBlock* b =
          stages->getBlockByStageid(engine::loose::idText(record["next_stage_id"]).value_or(""));
      ASSERT_TRUE(b && j.tap(b->picture));
    }
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop("pops.stage_raid_pop"); }, 900, "the stage pop"));
    ASSERT_TRUE(followPointer(j, "the fight button's pointer", fight));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 900, "the battle"));
    // A tutorial battle: the fight pauses at a ready combiner skill under the pointer; every
    // combiner skill is cast as soon as it is ready.
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop("battle_over.battle_win") || j.hasPop("battle_over.battle_lose"); }, 40000,
                          "the result", [&] {
                            if (j.frames() % 20 != 0 || j.screen() != "battle") return;
                            if (j.hasPop(kDrama)) {
                              touchDialogue(j);
                            } else if (std::optional<engine::Rect> rect = pointerRect(j)) {
                              j.tapAt({rect->midX(), rect->midY()});
                            } else {
                              castReadySkill(j);
                            }
                          }));
    ASSERT_TRUE(j.hasPop("battle_over.battle_win"));
    for (const char* pop : {"jididengji", "pops/hetisuipian_pop"}) {
      ASSERT_TRUE(j.waitFor([&] { return pointerRect(j).has_value() || j.hasPop(pop); }, 1200, pop));
      if (!j.hasPop(pop)) continue;
      for (int i = 0; i < 60; ++i) j.frame();
      ASSERT_TRUE(j.closeFromTop({{"jididengji", 1}, {"pops/hetisuipian_pop", 999}})) << pop;
    }
    ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 300, "the win's replies"));
  };
  ASSERT_NO_FATAL_FAILURE(fightPointed(0, 405, 406));
  double money = status("money"), coin = status("coin");
  ASSERT_TRUE(followPointer(j, "the win's back button", 406));

  // ---- 407 on the stage map: 乘胜追击 paid as listed, once; 再接再厉 announced.
  std::optional<Paid> paid = completion(money, coin, "乘胜追击's completion");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->listed["drama_mission_reward"], second);
  EXPECT_EQ(paid->money, sums(second).first);
  EXPECT_EQ(paid->coin, sums(second).second);
  const json third = startPop("再接再厉's start pop");
  ASSERT_EQ(third, (json{{4, 0, 1200}, {5, 0, 10}}));
  ASSERT_NO_FATAL_FAILURE(fightPointed(409, 410, 501));
  money = status("money");
  coin = status("coin");
  ASSERT_TRUE(followPointer(j, "the win's back button", 501));

  // ---- 502: 再接再厉 paid as listed; the star chest announced, and its pointer leads to the
  // chest, whose claim pays what the start pop listed.
  paid = completion(money, coin, "再接再厉's completion");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->listed["drama_mission_reward"], third);
  EXPECT_EQ(paid->money, sums(third).first);
  EXPECT_EQ(paid->coin, sums(third).second);
  const json chest = startPop("the star chest's start pop");
  ASSERT_EQ(chest, (json{{4, 0, 1000}}));
  ASSERT_TRUE(followPointer(j, "the star chest's pointer", 503));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("chapter.stage.stage_reward_pop"); }, 900, "the chest's pop"));
  money = status("money");
  ASSERT_TRUE(followPointer(j, "the claim's pointer", 504));
  ASSERT_TRUE(j.waitFor([&] { return ctxNow().game_guide_controller.getIdByTeam(1) >= 505 && !j.hasPop("small_loading_pop"); }, 900,
                        "the claim and step 505 reported"));
  for (int i = 0; i < 60; ++i) j.frame();
  j.shootNow();
  EXPECT_EQ(status("money"), money + sums(chest).first) << "the chest pays what its task announced, once";

  // ---- The way back under the pointers of the stage map's and the chapter map's back
  // buttons; in the town the tutorial goes on to a hero's level-up, a phase this player skips,
  // and with it the tutorial's first lessons are over: the next main page offers the story.
  ASSERT_TRUE(followPointer(j, "the stage map's back button", 506));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map"));
  ASSERT_TRUE(followPointer(j, "the chapter map's back button", 507));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 900, "the town"));
  ASSERT_TRUE(throughDialogues(j, [&] { return pointerRect(j).has_value(); }, "the level-up lesson's pointer"));
  EXPECT_FALSE(ctxNow().task_manager.taskid()) << "no story during the tutorial";
  ASSERT_TRUE(skipTutorialPhase(j));
  ASSERT_TRUE(j.waitFor([&] { return ctxNow().game_guide_controller.getIdByTeam(1) >= 606; }, 300, "the skip reported"));
  EXPECT_EQ(ctxNow().game_guide_controller.getIdByTeam(1), 606);
  ASSERT_TRUE(j.press(kTown, 200));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map"));
  for (int i = 0; i < 30; ++i) j.frame();
  ASSERT_TRUE(j.press("chapter", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTracker); }, 900, "the town with the story's tracker"));
  EXPECT_FALSE(j.hasPop(kPointer) || j.hasPop(kDrama) || j.hasPop(kStart)) << "the quest is offered silently";

  // ---- The story's quests through chapter 2, then a login that replays nothing of them.
  ASSERT_NO_FATAL_FAILURE(playStoryQuests(j));
  ASSERT_NO_FATAL_FAILURE(secondLoginReplaysNothing(j));
  EXPECT_FALSE(j.ctx().task_manager.taskid()) << "no quest restored";
}

}  // namespace
