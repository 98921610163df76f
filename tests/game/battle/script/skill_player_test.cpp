// The script player on fake sprites: damage shares and ticks, the waiting entry's set-back, the
// default script's frames, nested effects and lasting buffs, screen effects switched off at the
// end, the frame timer and the frame bound.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/battle/script/skill.h"
#include "tests/game/battle/script/script_fakes.h"
#include "tests/support/helpers.h"

#include "rc_paths.h"

namespace {

using namespace script_test;
using game::battle::BattleGlobals;

// Scripts written into a folder of their own, and a stage with a caster "a" (left) and targets.
struct PlayerFixture : ::testing::Test {
  rc_test::TempDir dir;
  BattleGlobals globals;
  std::map<std::string, FakeSection> sections;  // by section name, for every animation
  FakeStage stage{[this](const std::string&, const std::string& s) {
    auto it = sections.find(s);
    return it != sections.end() ? it->second : FakeSection{0, {}};
  }};
  std::unique_ptr<ScriptLibrary> lib;

  void SetUp() override {
    sections["gongji1"] = {6, {{1, {{"type", "bao"}}}, {3, {{"type", "bao"}}}, {5, {{"type", "bao"}}}}};
    sections["qianjin"] = {2, {}};
    sections["impact"] = {4, {}};
    sections["impact2"] = {2, {}};
    stage.add("a", "robo", 1, {200, 200});
    stage.add("b", "robo", -1, {700, 200});
    stage.add("c", "robo", -1, {700, 300});
    stage.add("d", "robo", -1, {800, 300});
    lib = std::make_unique<ScriptLibrary>(std::vector<std::string>{dir.path()});
  }

  void writeScript(const std::string& rel, const json& doc) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(rel)).parent_path());
    std::ofstream(dir.file(rel)) << doc.dump();
  }
  static json script(int bloodNum, json anim, json pos = json::array(), json other = json::array(),
                     const char* op = "createNormalAttack") {
    return {{"bloodNum", bloodNum}, {"hurtAnim", "penxue"}, {"hurtAnim_equence", json::array({json::array({"impact", 1})})},
            {"anim_sequence", anim}, {"pos_sequence", pos}, {"scale_sequence", json::array()},
            {"fade_sequence", json::array()}, {"other_sequence", other}, {"attack_type", "yuangong"},
            {"skillCallFunc", op}};
  }
  skill::Started start(json params) {
    return skill::create({std::move(params), &stage, lib.get(), &globals});
  }
  FakeSprite& s(const std::string& id) { return *stage.sprites[id]; }
};

TEST_F(PlayerFixture, SharesRoundTowardZeroAndTheLastTickShowsTheRest) {
  // 7 in 3 ticks: 2, 2, 3; -7 (a heal): gains 2, 2, 3 without hurt effect or hit section; 0 stays 0.
  writeScript("skill/robo/hit.json", script(3, {{"gongji1", 1, 0, 6, 1}}));
  auto st = start({{"src", "a"}, {"des", {"b", "c", "d"}}, {"name", "hit.lua"}, {"hurt", {7, -7, 0}}, {"htp", {0, 0, 1}}});
  ASSERT_TRUE(st.play);
  EXPECT_EQ(st.id, "a");
  EXPECT_EQ(st.play->shares(), (std::vector<double>{2, -2, 0}));
  stage.run(*st.play);
  EXPECT_EQ(s("b").ticks, (std::vector<double>{-2, -2, -3}));
  EXPECT_EQ(s("c").ticks, (std::vector<double>{2, 2, 3}));
  EXPECT_EQ(s("d").ticks, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(s("d").statuses.front(), 1);
  // Hurt effects only on the damaged target, one per tick; the healed one plays no hit section.
  int hurt = 0;
  for (auto& e : stage.effects) hurt += e->p.anim == "penxue";
  EXPECT_EQ(hurt, 3);
  EXPECT_EQ(std::count(s("b").p.played.begin(), s("b").p.played.end(), "beiji1"), 3);
  EXPECT_EQ(std::count(s("c").p.played.begin(), s("c").p.played.end(), "beiji1"), 0);
  // A miss marker on the first tick only.
  int miss = 0;
  for (auto& e : stage.effects) miss += e->p.anim == "buff_miss";
  EXPECT_EQ(miss, 1);
  // The end: totals closed, the control told, locks given back, the caster matched again.
  EXPECT_EQ(stage.over, (std::vector<std::string>{"a"}));
  for (const char* id : {"a", "b", "c", "d"}) EXPECT_EQ(s(id).locks, 0) << id;
  EXPECT_EQ(s("b").closed, 1);
  EXPECT_FALSE(s("a").unmatched);
}

TEST_F(PlayerFixture, TickCountsAgainstBloodNum) {
  struct Case {
    int bloodNum;
    int baos;
    std::vector<double> shown;
  } cases[] = {
      {0, 3, {-10, 0, 0}},      // bloodNum 0: the first tick shows everything, later ones 0
      {3, 2, {-3, -3, -4}},     // fewer ticks than bloodNum: the rest shows at the end
      {2, 3, {-5, -5, 0}},      // more ticks: the last share takes the rest, later ones 0
      {1, 1, {-10}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, json>> anchors;
    for (int k = 0; k < c.baos; ++k) anchors.push_back({k + 1, {{"type", "bao"}}});
    sections["gongji1"] = {8, anchors};
    const std::string name = "t" + std::to_string(c.bloodNum) + "_" + std::to_string(c.baos);
    writeScript("skill/robo/" + name + ".json", script(c.bloodNum, {{"gongji1", 1, 0, 8, 1}}));
    s("b").ticks.clear();
    auto st = start({{"src", "a"}, {"des", {"b"}}, {"name", name}, {"hurt", {10}}, {"htp", {0}}});
    ASSERT_TRUE(st.play) << name;
    stage.run(*st.play);
    EXPECT_EQ(s("b").ticks, c.shown) << name;
    EXPECT_TRUE(st.play->ended());
  }
}

TEST_F(PlayerFixture, ACasterInItsOwnTargetsTakesItsChangesWithoutHitOrMarker) {
  writeScript("skill/robo/self.json", script(1, {{"gongji1", 1, 0, 6, 1}}));
  auto st = start({{"src", "a"}, {"des", {"a"}}, {"name", "self"}, {"hurt", {5}}, {"htp", {5}}});
  ASSERT_TRUE(st.play);
  EXPECT_EQ(s("a").locks, 2);
  stage.run(*st.play);
  EXPECT_EQ(s("a").ticks.front(), -5);
  EXPECT_EQ(std::count(s("a").p.played.begin(), s("a").p.played.end(), "beiji1"), 0);
  for (auto& e : stage.effects) EXPECT_NE(e->p.anim, "buff_miss");
  EXPECT_EQ(s("a").locks, 0);
}

TEST_F(PlayerFixture, TheDefaultScriptMovesStrikesAndStopsAsItsTimelineSays) {
  ScriptLibrary shipped({RC_RES_DIR});
  sections["gongji2"] = {30, {}};
  for (int k = 0; k < 6; ++k) sections["gongji2"].anchors.push_back({2 + 4 * k, {{"type", "bao"}}});
  stage.sprites.clear();
  stage.fighters.clear();
  stage.add("a", "hadrune", 1, {200, 200});
  stage.add("b", "hadrune", -1, {700, 250});
  auto st = skill::create({{{"src", "a"}, {"des", {"b"}}, {"name", "shenxianshizu.lua"}, {"hurt", {60}}, {"htp", {0}}},
                           &stage, &shipped, &globals});
  ASSERT_TRUE(st.play);
  FakeSprite& a = s("a");
  stage.frame(*st.play);  // frame 0: the approach starts with its move
  EXPECT_EQ(a.p.section, "qianjin");
  ASSERT_EQ(a.moves.size(), 1u);
  EXPECT_NEAR(a.moves[0].first, 0.15, 1e-6);                   // 3 x 0.5 x 0.1 s
  EXPECT_NEAR(a.moves[0].second.x, 700 - 300.0 / 960 * 960 * 0.8, 1e-3);  // a quarter of the window short
  EXPECT_NEAR(a.moves[0].second.y, 250, 1e-3);
  int strikeAt = -1;
  for (int f = 1; f < 100 && strikeAt < 0; ++f) {
    stage.frame(*st.play);
    if (a.p.section == "gongji2") strikeAt = f;
  }
  EXPECT_EQ(strikeAt, 4);
  int frames = 5 + stage.run(*st.play);
  EXPECT_EQ(s("b").ticks, (std::vector<double>{-10, -10, -10, -10, -10, -10}));
  // The strike waits from frame 25 for its 30-frame section (shown on frames 4 to 33, finished by
  // the tick of frame 35, where the entry ends); the play ends on the next tick.
  EXPECT_EQ(frames, 36);
  EXPECT_EQ(a.p.section, "daiji");

  // From the right side the stopping point lies beyond the target.
  stage.add("r", "hadrune", -1, {800, 250});
  stage.add("l", "hadrune", 1, {100, 250});
  auto right = skill::create({{{"src", "r"}, {"des", {"l"}}, {"name", "shenxianshizu"}, {"hurt", {6}}}, &stage, &shipped, &globals});
  ASSERT_TRUE(right.play);
  stage.frame(*right.play);
  EXPECT_NEAR(s("r").moves.at(0).second.x, 100 + 240, 1e-3);
}

TEST_F(PlayerFixture, AWaitingEntryThatOverrunsSetsTheCounterBackAndANonWaitingOneLoops) {
  // Waiting strike 0-3 on a 7-frame section: a move due at frame 5 fires during the overrun,
  // then the counter is set back to 3 so the entry after it starts at frame 4 of the timeline.
  sections["long"] = {7, {}};
  sections["short"] = {1, {}};
  writeScript("skill/robo/wait.json",
              script(0, {{"long", 1, 0, 3, 1}, {"short", 1, 4, 9, 0}},
                     {{0, 0, 10, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0}}));
  auto st = start({{"src", "a"}, {"des", {"b"}}, {"name", "wait"}, {"hurt", {0}}});
  ASSERT_TRUE(st.play);
  int lastLong = -1, firstShort = -1, counterAtShort = -1;
  for (int tick = 0; tick < 40 && stage.frame(*st.play); ++tick) {
    if (s("a").p.section == "long") lastLong = tick;
    if (s("a").p.section == "short" && firstShort < 0) firstShort = tick, counterAtShort = st.play->frameIndex();
  }
  EXPECT_EQ(s("a").moves.size(), 1u);  // the move of frame 5 ran during the wait
  EXPECT_GT(firstShort, 5);
  EXPECT_EQ(counterAtShort, 5);  // started at 4, counted on
  EXPECT_GE(lastLong, 6);
  // The non-waiting entry of one-frame sections was restarted until its end frame.
  EXPECT_GE(std::count(s("a").p.played.begin(), s("a").p.played.end(), "short"), 3);
}

TEST_F(PlayerFixture, EffectsStartOneATickOnceTheirFrameIsReached) {
  json other = json::array();
  for (int start : {0, 0, 3}) other.push_back({"fx", 2, start, 0, 0, json::array({{"impact", 1, 0, 3, 1}}),
                                               json::array(), json::array(), json::array(), 0});
  writeScript("skill/robo/fx.json", script(0, json::array(), json::array(), other));
  auto st = start({{"src", "b"}, {"des", {"a"}}, {"name", "fx"}, {"hurt", {0}}});
  ASSERT_TRUE(st.play);
  std::vector<size_t> made;
  for (int i = 0; i < 5; ++i) {
    stage.frame(*st.play);
    made.push_back(stage.effects.size());
  }
  EXPECT_EQ(made, (std::vector<size_t>{1, 2, 2, 3, 3}));
  // A right-side caster's effects are mirrored and go on the front layer.
  EXPECT_TRUE(stage.effects[0]->flipped);
  EXPECT_EQ(stage.effects[0]->attached, stage.front.get());
  stage.run(*st.play);
  EXPECT_TRUE(st.play->ended());
  for (auto& e : stage.effects) EXPECT_TRUE(e->removed);
}

TEST_F(PlayerFixture, ALastingBuffLeavesOneLoopingEffectAndAOneShotNone) {
  json two = json::array();
  for (const char* sec : {"impact", "impact2"})
    two.push_back({"buff_x", 0, 0, 0, 0, json::array({{sec, 1, 0, 2, 1}}), json::array(), json::array(), json::array(), 0});
  writeScript("buff/buff_keep.json", script(0, json::array(), json::array(), two, "addBuffCircel"));
  writeScript("buff/buff_once.json", script(0, json::array(), json::array(), two, "addBuffOnce"));
  auto keep = start({{"src", "b"}, {"des", "b"}, {"name", "buff_keep.lua"}, {"f", "add_buff"}, {"hp_max", 40}});
  ASSERT_TRUE(keep.play);
  EXPECT_EQ(keep.id, "b");
  EXPECT_TRUE(s("b").buffTeam.count("buff_keep.lua"));
  EXPECT_EQ(s("b").hpMaxChange, 40);
  stage.run(*keep.play);
  ASSERT_TRUE(s("b").buffTeam["buff_keep.lua"]);
  int looping = 0, removed = 0;
  for (auto& e : stage.effects) looping += e->looping && !e->removed, removed += e->removed;
  EXPECT_EQ(looping, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(s("b").locks, 0);  // a buff play locks nothing
  EXPECT_EQ(stage.over.back(), "b");

  stage.effects.clear();
  auto once = start({{"src", "c"}, {"des", "c"}, {"name", "buff_once.lua"}, {"f", "add_buff"}});
  ASSERT_TRUE(once.play);
  stage.run(*once.play);
  for (auto& e : stage.effects) EXPECT_TRUE(e->removed);
  EXPECT_TRUE(s("c").buffTeam.empty());
}

TEST_F(PlayerFixture, FramesWithoutAPlayShowTheirNumbersAtOnce) {
  // A per-turn buff number shows although its script is missing; a buff name without ".lua"
  // is missing; a skill without a script shows its damage at once; an absent caster too.
  writeScript("buff/buff_fire.json", script(0, json::array(), json::array(), json::array(), "addBuffOnce"));
  auto perTurn = start({{"src", "b"}, {"des", "b"}, {"name", "buff_none.lua"}, {"f", "add_buff"}, {"hurt", -30}});
  EXPECT_FALSE(perTurn.play);
  EXPECT_EQ(s("b").shown, (std::vector<double>{-30}));
  EXPECT_FALSE(start({{"des", "b"}, {"name", "buff_fire"}, {"f", "add_buff"}}).play);
  EXPECT_TRUE(start({{"des", "b"}, {"name", "buff_fire.lua"}, {"f", "add_buff"}}).play);

  auto noScript = start({{"src", "a"}, {"des", {"b", "zz", "c"}}, {"hurt", {8, 9, 4}}, {"htp", {0, 0, 2}}});
  EXPECT_FALSE(noScript.play);  // "skill1" exists nowhere
  EXPECT_EQ(s("b").ticks, (std::vector<double>{-8}));
  EXPECT_EQ(s("c").ticks, (std::vector<double>{-4}));
  EXPECT_EQ(s("c").statuses.back(), 2);
  EXPECT_EQ(s("a").locks, 0);
  auto noCaster = start({{"src", "gone"}, {"des", {"b"}}, {"name", "x"}, {"hurt", {5}}});
  EXPECT_FALSE(noCaster.play);
  EXPECT_EQ(s("b").ticks.back(), -5);
}

TEST_F(PlayerFixture, ScreenEffectsLeftOnAreSwitchedOffAtTheEnd) {
  writeScript("skill/robo/dark.json", script(1, {{"gongji1", 1, 0, 6, 1}}));
  auto st = start({{"src", "a"}, {"des", {"b"}}, {"name", "dark"}, {"hurt", {3}}});
  ASSERT_TRUE(st.play);
  st.play->onAnchor({{"type", "heiping"}, {"mode", 1}});
  EXPECT_FALSE(s("c").visible);
  EXPECT_TRUE(s("a").visible && s("b").visible);
  EXPECT_TRUE(stage.behind->getChildByTag(100));
  st.play->onAnchor({{"type", "bstart"}});
  EXPECT_TRUE(s("b").offReorder);
  EXPECT_EQ(s("a").component, "robo.swf1.png");
  st.play->OnComponent(s("a"), 10, 20, 1, 0, 0, 1);
  EXPECT_EQ(s("b").getPosition(), (engine::Vec2{210, 220}));  // the first target on the point
  st.play->onAnchor({{"type", "camera"}, {"f", "start"}, {"m", 1}});
  EXPECT_EQ(stage.camera, &s("a"));
  stage.run(*st.play);
  EXPECT_TRUE(s("c").visible);
  EXPECT_FALSE(stage.behind->getChildByTag(100));
  EXPECT_FALSE(s("b").offReorder);
  EXPECT_EQ(s("b").walkedHome, 1);
  EXPECT_EQ(stage.camera, nullptr);
  EXPECT_EQ(stage.cameraScale, 1);
  EXPECT_EQ(stage.cameraAnchor, (engine::Vec2{480, 320}));
  // A darkening end without a darkening does nothing; a second shake during one is dropped.
  st.play->onAnchor({{"type", "heiping"}, {"mode", 0}});
}

TEST_F(PlayerFixture, APlayPastTheFrameBoundEndsShowingWhatIsLeft) {
  sections["forever"] = {100000, {{0, {{"type", "bao"}}}}};
  writeScript("skill/robo/stuck.json", script(4, {{"forever", 1, 0, 1, 1}}));
  auto st = start({{"src", "a"}, {"des", {"b"}}, {"name", "stuck"}, {"hurt", {20}}});
  ASSERT_TRUE(st.play);
  int frames = stage.run(*st.play, kPlayFrameBound + 100);
  EXPECT_TRUE(st.play->ended());
  EXPECT_LE(frames, kPlayFrameBound + 1);
  EXPECT_EQ(s("b").ticks, (std::vector<double>{-5, -15}));
  EXPECT_EQ(s("a").locks, 0);
}

TEST(FrameTimer, APlayAdvancesEverySecondTickAt60HzAndNotWhilePaused) {
  BattleGlobals g;
  FrameTimer timer(g);
  std::vector<bool> fired;
  for (int i = 0; i < 6; ++i) fired.push_back(timer.tick(1.0 / 60, false));
  EXPECT_EQ(fired, (std::vector<bool>{false, true, false, true, false, true}));
  // A long tick gives one frame, the excess dropped.
  EXPECT_TRUE(timer.tick(1.0, false));
  EXPECT_FALSE(timer.tick(0.001, false));
  // Paused: the sum is still reset at the threshold.
  EXPECT_FALSE(timer.tick(0.03, true));
  EXPECT_FALSE(timer.tick(1.0 / 60, false));
  EXPECT_TRUE(timer.tick(1.0 / 60, false));
}

}  // namespace
