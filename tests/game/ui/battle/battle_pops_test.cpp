// The battle's pop-ups over a stand-in battle screen, and the combiner skill bar: the skill
// pop's bubble and banner (pausing the fight), the wave wipe's rhythm and its one "startNext",
// the boss warning calling back once; the bar's button states, cooldown cover and power label.
#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/battle/combiner_state.h"
#include "game/battle/fighter.h"
#include "game/ui/battle/battle_pops.h"
#include "game/ui/battle/skill_bar.h"
#include "host/anim/qx_anim_node.h"
#include "rc_paths.h"
#include "tests/game/game_fixture.h"
#include "../../battle/battle_fixture.h"

namespace game_test {
namespace {

class BattlePopsTest : public GameFixture {
 protected:
  BattlePopsTest() {
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);
    // One row for each thing the skill pop can do: "1" has only a name and gives the bubble, "2"
    // has a banner, which takes the place of the bubble, and "3" has nothing to show.
    writeConfigs({{"skill_detail",
                   {{"1", {{"skill_name", "聚能"}, {"banner", ""}, {"skill_sound", ""}}},
                    {"2", {{"skill_name", "合体"}, {"banner", "banner_skill_1"}, {"skill_sound", ""}}},
                    {"3", {{"skill_name", ""}, {"banner", ""}, {"skill_sound", ""}}}}}});
    fw().registry.add("battle/dialog", game::ui::battle_dialog::screenFactory());
    fw().registry.add("battle/changeNext", game::ui::battle_changeNext::screenFactory());
    fw().registry.add("battle/skillPop", game::ui::battle_skillPop::screenFactory());
    addScreen("battle", {});
    open("battle");
    frame();
  }
  bool isOpen(const char* name) { return !instances(name).empty(); }
  // Frames until the pop closes; the frames it took (or -1 within the budget).
  int framesUntilClosed(const char* name, int budget = 2000) {
    // The check comes after the frame, so the smallest result is 1, even for a pop that was closed
    // before the call.
    for (int i = 1; i <= budget; ++i) {
      frame();
      if (!isOpen(name)) return i;
    }
    return -1;
  }
};

TEST_F(BattlePopsTest, TheNameBubbleShowsForPointFourSecondsAndLetsTouchesThrough) {
  open("battle.skillPop", game::makeParams({{"skillid", "1"}, {"x", 200}, {"y", 300}, {"LorR", 1}}));
  ASSERT_TRUE(isOpen("battle.skillPop"));
  auto view = std::dynamic_pointer_cast<game::ui::battle_skillPop::View>(instances("battle.skillPop")[0]->m_view);
  ASSERT_TRUE(view && view->m_bubble);
  EXPECT_EQ(view->m_bubble->getPosition(), engine::Vec2(200, 300));
  // 0.4 s at 60 frames a second is 24 frames, and the upper bound leaves three frames of slack for
  // opening and closing.
  const int took = framesUntilClosed("battle.skillPop");
  EXPECT_GE(took, 24);
  EXPECT_LE(took, 27);
  // Only a banner stops the fight; the bubble must run its whole time without a "pause" reaching
  // the battle.
  EXPECT_TRUE(got("battle got pause").empty());
}

TEST_F(BattlePopsTest, ABannerPausesTheFightUntilItsSectionEndsMirroredOnTheRight) {
  open("battle.skillPop", game::makeParams({{"skillid", "2"}, {"x", 0}, {"y", 0}, {"LorR", -1}}));
  auto view = std::dynamic_pointer_cast<game::ui::battle_skillPop::View>(instances("battle.skillPop")[0]->m_view);
  ASSERT_TRUE(view && view->m_banner);
  // LorR is -1 here, and that value is what flips the banner; the bubble test passes 1.
  EXPECT_TRUE(view->m_banner->isFlipX());
  // The pause is expected within the first frames and the resume not yet, so both are checked
  // while the banner is still playing.
  frames(3);
  EXPECT_EQ(got("battle got pause").size(), 1u);
  EXPECT_TRUE(got("battle got resume").empty());
  ASSERT_GT(framesUntilClosed("battle.skillPop"), 10);
  // The resume is counted a little after the close, which leaves time for the message to arrive
  // and for a repeated one to show up.
  frames(2);
  EXPECT_EQ(got("battle got resume").size(), 1u);
}

TEST_F(BattlePopsTest, ABannerAndASoundOfZeroAreNoneSoTheNameBubbleShows) {
  // The zero appears once as a number and once as a string, since a table cell may hold either.
  // Neither may be taken for the name of a picture or a sound.
  writeConfigs({{"skill_detail", {{"4", {{"skill_name", "普攻"}, {"banner", 0}, {"skill_sound", "0"}}}}}});
  open("battle.skillPop", game::makeParams({{"skillid", "4"}, {"x", 200}, {"y", 300}, {"LorR", 1}}));
  auto view = std::dynamic_pointer_cast<game::ui::battle_skillPop::View>(instances("battle.skillPop")[0]->m_view);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->m_bubble) << "the name bubble, not a banner";
  EXPECT_FALSE(view->m_banner);
  frames(3);
  EXPECT_TRUE(got("battle got pause").empty());
}

TEST_F(BattlePopsTest, ASkillWithNothingToShowClosesOnTheNextTick) {
  // Skill "3" has a row with empty fields while "404" has no row at all; both must end the same
  // way instead of leaving a pop that never closes.
  for (const char* id : {"3", "404"}) {
    SCOPED_TRACE(id);
    open("battle.skillPop", game::makeParams({{"skillid", id}}));
    EXPECT_LE(framesUntilClosed("battle.skillPop", 10), 3);
  }
}

TEST_F(BattlePopsTest, TheWaveWipePlaysAtHalfRhythmForAQuarterBattleRhythmAndAsksOnceForTheNextWave) {
  struct Case {
    double battleRhythm;
    float wipe;
  } cases[] = {{0.25, 0.5f}, {0.5, 1.0f}};
  // The wipe runs at twice the battle's rhythm: 0.25 gives 0.5 and 0.5 gives 1.0. The animation
  // and its glow must share the value or they drift apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.battleRhythm);
    // Set before the screen opens, because the rhythm is checked on the new view with no frame run
    // in between.
    ctx->battle_globals.global_rhythm = c.battleRhythm;
    open("battle.changeNext");
    auto view = std::dynamic_pointer_cast<game::ui::battle_changeNext::View>(instances("battle.changeNext")[0]->m_view);
    ASSERT_TRUE(view && view->m_anim && view->m_glow);
    EXPECT_FLOAT_EQ(view->m_anim->getRhythm(), c.wipe);
    EXPECT_FLOAT_EQ(view->m_glow->getRhythm(), c.wipe);
    // Without this the second case would also count the "startNext" of the first.
    journal.clear();
    // A wipe that never closes returns -1 and stops the test here, before the messages are
    // counted.
    ASSERT_GT(framesUntilClosed("battle.changeNext"), 0);
    frames(3);
    EXPECT_EQ(got("battle got startNext").size(), 1u);
  }
}

TEST_F(BattlePopsTest, TheBossWarningPlaysItsThreeSectionsThenCallsBackOnce) {
  int ended = 0;
  auto params = game::makeParams({{"hasBoss", true}, {"text", "首领来袭"}});
  // The callback writes to a local by reference, so the dialog must be finished with it before the
  // test returns; the loop below runs until the dialog has closed.
  params->callbacks["endFunc"] = [&ended](const json&) { ++ended; };
  open("battle/dialog", params);
  auto view = std::dynamic_pointer_cast<game::ui::battle_dialog::View>(instances("battle/dialog")[0]->m_view);
  ASSERT_TRUE(view && view->m_anim);
  bool sawText = false;
  // The label exists for only part of the run, so it is looked for after every frame and
  // remembered. The test's own pointer keeps the view readable even on the frame that closes the
  // dialog.
  for (int i = 0; i < 2000 && isOpen("battle/dialog"); ++i) {
    frame();
    if (view->m_label) sawText = true;
  }
  EXPECT_FALSE(isOpen("battle/dialog"));
  // Extra frames after the close, so that a second call of endFunc would raise the count to 2.
  frames(10);
  EXPECT_TRUE(sawText) << "the text shows during the second section";
  EXPECT_EQ(ended, 1);
}

// ---- the skill bar ----------------------------------------------------------------------------

class SkillBarTest : public BattlePopsTest {
 protected:
  // The two skills are priced around the starting power of 30: skill 41 needs 40 and is out of
  // reach, skill 42 needs 20 and is ready. Only 41 has a cooldown. One combiner with two skills
  // leaves buttons 3 and 4 empty.
  SkillBarTest() {
    battle_test::Tables t;
    t.skill("41", {{"skill_type", 1}, {"cd", 1}, {"need_anger", 40}});
    t.skill("42", {{"skill_type", 1}, {"cd", 0}, {"need_anger", 20}});
    config = t.build();
    combiner = std::make_unique<game::battle::Fighter>("left_torvane202", 1, 0);
    combiner->initProperty({{"c_id", "202"}, {"animation", "kelgranz"}, {"skill", {41, 42}}, {"attrs", {{"speed", 100}}}},
                           true, *config);
    state.initWithTorvanes({combiner.get()});
    state.setRoundMax(10000);
  }
  // Members are destroyed in reverse order, so the state, which was handed a raw pointer to the
  // fighter, goes before the fighter does. Keep this order.
  std::shared_ptr<game::battle::BattleConfig> config;
  std::unique_ptr<game::battle::Fighter> combiner;
  game::battle::CombinerState state;
};

// The statuses used below are -1 for an empty slot, 0 for not ready, 1 for pressable and 2 for
// chosen.
TEST_F(SkillBarTest, ButtonsFollowPowerAndCooldownAndEmptySlotsNeverReact) {
  game::ui::battle::skill_view bar(&engine::SpriteFrameCache::shared());
  ASSERT_TRUE(bar.getRootNode());
  bar.initWithSkillInfo(state);
  EXPECT_EQ(bar.powerText(), "30/200");
  EXPECT_TRUE(bar.portraitShown(1));
  EXPECT_FALSE(bar.portraitShown(2)) << "one combiner: no second portrait";
  bar.updateSkillInfo(state);
  EXPECT_EQ(bar.button(1)->status(), 0) << "need 40 at power 30";
  EXPECT_EQ(bar.button(2)->status(), 1);
  EXPECT_EQ(bar.button(3)->status(), -1);
  EXPECT_EQ(bar.button(4)->status(), -1);
  // 30 + 10 gives exactly the 40 that skill 41 needs, so this also fixes that reaching the price
  // is enough.
  state.updatePowerPoint(1, 10);
  bar.updateSkillInfo(state);
  EXPECT_EQ(bar.button(1)->status(), 1) << "pressable at 40";
  EXPECT_EQ(bar.powerText(), "40/200");

  // Chosen, a second lock changes nothing; the release hides the light.
  bar.lockSkillIcon(1);
  EXPECT_EQ(bar.button(1)->status(), 2);
  EXPECT_TRUE(bar.button(1)->lightShown());
  bar.lockSkillIcon(1);
  EXPECT_EQ(bar.button(1)->status(), 2);
  // Locking an empty slot must leave it at -1; were it to become 2, a button without a skill would
  // look chosen.
  bar.lockSkillIcon(3);
  EXPECT_EQ(bar.button(3)->status(), -1);
  bar.unlockSkillIcon();
  EXPECT_FALSE(bar.button(1)->lightShown());

  // A cast starts the cooldown; at a quarter of it the cover shows 75 %.
  auto ready = state.slots(0)[0];
  ASSERT_TRUE(ready);
  state.torvaneCasted(*combiner, ready->getSkillInfo());
  for (int i = 0; i < 25; ++i) state.updateSpeedSlot();  // speed 100 on a 10000 x cd 1 bar: a quarter
  ASSERT_EQ(state.slots(0)[0]->getCDInfo(), std::make_pair(2500.0, 10000.0));
  bar.updateSkillInfo(state);
  EXPECT_TRUE(bar.button(1)->coverShown());
  // The cover shows what is left, not what has passed: (10000 - 2500) / 10000 is 75 %.
  EXPECT_NEAR(bar.button(1)->coverPercentage(), 75, 1e-3);
  EXPECT_EQ(bar.button(1)->status(), 0);
}

TEST_F(SkillBarTest, APortraitIsTheFigureOfTheCombinersAnimationOrOfTheDefaultOne) {
  // This local hides the fixture's frames(n) helper for the rest of the test.
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  frames.addSpriteFramesWithFile("battle_scene/battle_scene.plist");
  struct Case {
    const char* what;
    json record;
    const char* frame;
  };
  // The portrait's frame name is "fight_" plus the animation. A record without an animation falls
  // back to kelgranz, whereas an animation that has no such frame falls back to ibrevan, so the
  // two fallbacks differ.
  const Case cases[] = {
      {"its own animation", {{"c_id", "202"}, {"animation", "ibrevanvelkordazhan"}}, "fight_ibrevanvelkordazhan.png"},
      {"none: the default figure's", {{"c_id", "202"}}, "fight_kelgranz.png"},
      {"a name without a portrait", {{"c_id", "202"}, {"animation", "nothing_drawn"}}, "fight_ibrevan.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json record = c.record;
    record["skill"] = {41, 42};
    record["attrs"] = {{"speed", 100}};
    game::battle::Fighter fighter("left_torvane202", 1, 0);
    fighter.initProperty(record, true, *config);
    game::battle::CombinerState one;
    one.initWithTorvanes({&fighter});
    game::ui::battle::skill_view bar(&frames);
    bar.initWithSkillInfo(one);
    ASSERT_TRUE(bar.portrait(1));
    // Checked first, so that the comparison below is made against a real frame from the sheet.
    ASSERT_TRUE(frames.spriteFrameByName(c.frame));
    EXPECT_TRUE(bar.portrait(1)->isFrameDisplayed(frames.spriteFrameByName(c.frame)));
  }
}

TEST_F(SkillBarTest, TheBarTakesItsFirstInitialisationOnlyAndTouchesOnlyReadyButtons) {
  game::ui::battle::skill_view bar(&engine::SpriteFrameCache::shared());
  bar.initWithSkillInfo(state);
  game::battle::CombinerState other;
  bar.initWithSkillInfo(other);  // ignored
  // Had the empty state replaced the first one, button 1 would read -1 like any slot without a
  // skill.
  EXPECT_EQ(bar.button(1)->status(), 0);
  // Brings button 2 to ready, since power 30 covers its 20, and leaves button 1 waiting for 40.
  bar.updateSkillInfo(state);
  auto root = bar.getRootNode();
  root->setPosition({0, 0});
  engine::NodePtr b2 = bar.button(2)->getRootNode();
  engine::NodePtr b1 = bar.button(1)->getRootNode();
  // checkTouch works in world coordinates, so a point inside each button is converted from the
  // button's own space.
  const engine::Vec2 at2 = b2->convertToWorldSpace({52, 52});
  const engine::Vec2 at1 = b1->convertToWorldSpace({52, 52});
  // The answer is the button's number counted from 1; 0 stands both for a button that is not ready
  // and for a point that hits none.
  EXPECT_EQ(bar.checkTouch(at2.x, at2.y), 2);
  EXPECT_EQ(bar.checkTouch(at1.x, at1.y), 0) << "not ready";
  EXPECT_EQ(bar.checkTouch(5, 600), 0);
}

}  // namespace
}  // namespace game_test
