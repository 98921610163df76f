// The battle scene over the real game: a new account's scripted first battle, played to its end
// with its dialogues touched through and the guided combiner button tapped for real, on to the
// loading screen and the town; and a stage battle of a returning player, opened as the stage
// screen opens it, with auto and skip pressed on the buttons, a skill's announcement and a
// wave's opening animation on the way, through its wave changes to the result screen.
#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "game/context.h"
#include "game/battle/fighter.h"
#include "game/battle/sprite/mambers.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/ui/battle/battle.h"
#include "game/ui/battle/battle_pops.h"
#include "game/ui/battle/skill_bar.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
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
  j.ctx().framework.openView("battle", game::makeParams({{"chapter", "102"}, {"stage_step", "0"},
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
  // A name bubble is drawn on the screen: a shot of it.
  bool bubbleShot = false;
  auto shootBubble = [&] {
    if (bubbleShot) return;
    game::ControlPtr pop = j.control("battle.skillPop");
    auto* v = pop ? dynamic_cast<game::ui::battle_skillPop::View*>(pop->m_view.get()) : nullptr;
    if (!v || !v->m_bubble || !v->m_bubble->isVisibleInTree()) return;
    // Over a fighter on the screen (a combiner's figure stands off the screen).
    const engine::Vec2 at = v->m_bubble->convertToWorldSpaceAR({0, 0});
    if (!(at.x > 0 && at.x < 960 && at.y > 0 && at.y < 640)) return;
    j.frame();
    j.shootNow();
    bubbleShot = true;
  };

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
        shootBubble();
      }));
  EXPECT_GE(pages, 2) << "through a wave change";
  EXPECT_TRUE(bubbleShot) << "a skill's name bubble on the screen";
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

// The stage fight played under auto without a skip, on the battle screen's own fighter sprites:
// after every action every hit-point bar shows the fight's numbers, heals included.
TEST(BattleJourney, TheBarsFollowTheFightThroughHealsOnTheScreensOwnSprites) {
  Journey j({.account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return reached(j, "game_main_scene"); }, 6000, "the town"));
  j.ctx().framework.openView("battle", game::makeParams({{"chapter", 101}, {"stage_step", "0"},
                                                         {"diffculty_step", "0"}, {"page", "0"}}));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the stage battle"));
  auto* c = journey::battleControl(j);
  ASSERT_TRUE(c && c->loop());
  ASSERT_TRUE(j.waitFor([&] { return c->view()->m_func_layer->isVisible() && !j.hasPop(kDrama); }, 1200,
                        "the function buttons", [&] {
                          if (j.hasPop(kDrama) && j.frames() % 20 == 0) touchDialogue(j);
                        }));
  if (!c->loop()->autoBattle()) ASSERT_TRUE(j.press("battle", 5000));
  ASSERT_TRUE(j.waitFor([&] { return c->loop()->autoBattle(); }, 10, "auto on"));

  int checks = 0, heals = 0, page = c->model().m_battle->page(), last = -1;
  std::map<std::string, double> lastHp;
  ASSERT_TRUE(j.waitFor(
      [&] { return j.screen() != "battle" || reached(j, "battle_over") || ::testing::Test::HasFailure(); }, 40000,
      "the results", [&] {
        if (j.hasPop(kDrama) && j.frames() % 20 == 0) touchDialogue(j);
        if (j.screen() != "battle" || !c->loop()) return;
        game::battle::BattleLoop& loop = *c->loop();
        if (c->model().m_battle->page() != page) {
          page = c->model().m_battle->page();
          lastHp.clear();  // a new wave heals by its own rule
        }
        // Just after an action has played (its list over, the next turn not taken yet).
        const int before = std::exchange(last, loop.status());
        if (before != 9 || loop.status() != 4) return;
        for (const auto& member : c->getAllMember()) {
          auto* m = dynamic_cast<game::battle::sprite::mambers*>(member.get());
          const game::battle::Fighter* f = m ? m->property() : nullptr;
          if (!f || !m->bloodBar() || f->isDead()) continue;
          const double hp = f->real(game::battle::Stat::hp);
          EXPECT_NEAR(m->bloodBar()->getWantToValue(), hp, 0.5) << "the hit points of " << f->id();
          if (m->getCurSectionName().find("binsi") != std::string::npos)
            ADD_FAILURE() << f->id() << " shown near death with " << hp << " hit points";
          auto last = lastHp.find(f->id());
          if (last != lastHp.end() && hp > last->second) ++heals;
          lastHp[f->id()] = hp;
          ++checks;
        }
      }));
  EXPECT_GT(checks, 10);
  EXPECT_GE(heals, 1) << "a heal on the way";
}

}  // namespace
