// The battle scene over the real game: a new account's scripted first battle, played to its end
// with its dialogues touched through and the guided combiner button tapped for real, on to the
// loading screen and the town; and a stage battle of a returning player, opened as the stage
// screen opens it, with auto and skip pressed on the buttons, a skill's announcement and a
// wave's opening animation on the way, through its wave changes to the result screen.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "game/context.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/ui/battle/battle.h"
#include "game/ui/battle/skill_bar.h"
#include "host/ui/control_button.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using nlohmann::json;
using journey::Journey;

constexpr const char* kDrama = "guide/drama_dialog_pop";
constexpr const char* kGuide = "guide/guide_dialog_pop";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

bool reached(Journey& j, const std::string& view) {
  if (j.ctx().framework.registry.find(view)) return j.screen() == view || j.hasPop(view);
  return j.logCount("-------------- not find " + view) > 0;
}

using journey::touchDialogue;

bool shotOf(Journey& j, const std::string& part) {
  return std::any_of(j.shots().begin(), j.shots().end(),
                     [&](const auto& p) { return p.filename().string().find(part) != std::string::npos; });
}

TEST(BattleJourney, ANewAccountPlaysTheScriptedFirstBattleTappingTheGuidedCombinerButton) {
  Journey j({.shotDir = shotDir("first_battle")});
  // Known, mended elsewhere: the first-login story pop draws a black page, not its title and text.
  j.expectEmpty(journey::kStoryPopBlack);
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 6000, "the road to the first battle"));
  auto* c = journey::battleControl(j);
  ASSERT_TRUE(c && c->loop());
  EXPECT_TRUE(c->model().m_battle->isInVelkorMode());
  EXPECT_EQ(c->loop()->sprites().size(), 6u) << "the faction's three against three";

  // The record plays: its dialogues are touched through; a skill plays on the way.
  bool sawPlay = false;
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kGuide); }, 12000, "the guided combiner button",
                        [&] {
                          if (j.hasPop(kDrama) && j.frames() % 20 == 0) touchDialogue(j);
                          if (!sawPlay && c->loop()->lockNum() > 0) sawPlay = true;
                        }));
  EXPECT_TRUE(sawPlay);
  EXPECT_FALSE(c->loop()->loopRunning()) << "the fight waits for the tap";
  auto* view = c->view();
  ASSERT_TRUE(view && view->skillView());
  ASSERT_EQ(view->skillView()->button(1)->status(), 1) << "the first combiner button is ready";
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_FALSE(c->loop()->loopRunning());
  // The real touch on the pointed button.
  ASSERT_TRUE(j.tap(view->skillView()->getFirstSkillNode()));
  ASSERT_TRUE(j.waitFor([&] { return c->loop()->loopRunning(); }, 30, "the tap restarts the fight"));
  EXPECT_TRUE(j.waitFor([&] { return !j.hasPop(kGuide); }, 30, "the pointer closes"));

  // The combiner's strike, the last dialogue, and the record's end.
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_resource_download"; }, 12000, "the loading screen",
                        [&] {
                          if (j.hasPop(kDrama) && j.frames() % 20 == 0) touchDialogue(j);
                        }));
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "game_main_scene"); }, 3000, "the town"));
  EXPECT_EQ(j.logCount("battle: the dialogue"), 0) << "every dialogue called back";
  EXPECT_TRUE(shotOf(j, "battle"));
  EXPECT_TRUE(shotOf(j, "guide_dialog_pop"));
}

TEST(BattleJourney, AStageBattleWithAutoAndSkipThroughItsWaveChangesToTheResults) {
  Journey j({.shotDir = shotDir("stage_battle"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "game_main_scene"); }, 6000, "the town"));
  j.realm().clear_requests();
  // The test hook: the battle opened as the stage screen opens it.
  j.ctx().framework.openView("battle", game::makeParams({{"chapter", 1}, {"stage_step", "0"},
                                                         {"diffculty_step", "0"}, {"page", "0"}}));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the stage battle"));
  auto* c = journey::battleControl(j);
  ASSERT_TRUE(c && c->loop());
  ASSERT_EQ(c->model().m_battle->getBattleStep()->second, 3);

  // The fight's opening shows auto and skip; auto is pressed at once.
  ASSERT_TRUE(j.waitFor([&] { return c->view()->m_func_layer->isVisible() && !j.hasPop(kDrama); }, 1200,
                        "the function buttons", [&] {
                          if (j.hasPop(kDrama) && j.frames() % 20 == 0) touchDialogue(j);
                        }));
  const bool wasAuto = c->loop()->autoBattle();
  ASSERT_TRUE(j.press("battle", 5000));
  ASSERT_TRUE(j.waitFor([&] { return c->loop()->autoBattle() != wasAuto; }, 10, "auto toggled"));
  if (!c->loop()->autoBattle()) {
    ASSERT_TRUE(j.press("battle", 5000));
    ASSERT_TRUE(j.waitFor([&] { return c->loop()->autoBattle(); }, 10, "auto on"));
  }
  // A skill plays under auto.
  bool sawDialog = false, sawSkillPop = false;
  auto sawPops = [&] {
    sawDialog = sawDialog || j.hasPop("battle/dialog") || j.hasPop("battle.dialog");
    sawSkillPop = sawSkillPop || j.hasPop("battle/skillPop") || j.hasPop("battle.skillPop");
  };
  ASSERT_TRUE(j.waitFor([&] { return c->loop()->lockNum() > 0; }, 1200, "a skill", sawPops));
  // The skill's announcement shows while it plays.
  for (int i = 0; i < 120 && !sawSkillPop && c->loop()->lockNum() > 0; ++i) {
    j.frame();
    sawPops();
  }

  // Each wave: the skip once its countdown is over; the wipe to the next wave.
  int pages = 1;
  ASSERT_TRUE(j.waitFor(
      [&] { return reached(j, "battle_over"); }, 30000, "the results",
      [&] {
        if (j.hasPop(kDrama) && j.frames() % 20 == 0) touchDialogue(j);
        auto* loop = c->loop();
        if (j.screen() == "battle" && loop && loop->status() >= 3 && loop->status() <= 9 &&
            loop->countdown() == 0 && !c->model().m_battle->skip_battle && j.frames() % 10 == 0) {
          j.press("battle", 6000);
        }
        if (j.screen() == "battle") pages = std::max(pages, c->model().m_battle->page());
        sawPops();
      }));
  EXPECT_GE(pages, 2) << "through a wave change";
  EXPECT_TRUE(sawDialog) << "a wave's opening animation";
  EXPECT_TRUE(sawSkillPop) << "a skill's announcement";
  // The routing pop opens the stage's win or lose screen over the battle.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("battle_over.battle_win") || j.hasPop("battle_over.battle_lose"); },
                        600, "the win or lose screen"));
  const auto& requests = j.realm().requests();
  const bool ended = std::any_of(requests.begin(), requests.end(),
                                 [](const realm::Request& r) { return r.method == "forward.forward"; });
  EXPECT_TRUE(ended) << "the end request";
  EXPECT_TRUE(shotOf(j, "battle.changeNext") || shotOf(j, "battle_changeNext") || shotOf(j, "changeNext"));
}

}  // namespace
