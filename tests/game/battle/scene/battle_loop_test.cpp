// The battle loop with a fake scene: the status path of a wave, the skip, the end requests and
// their failures, the retry, auto in the pvp kinds, the dialogues, playback's gate, queues,
// buff skips and holds, and the frames of an auto fight against the headless runner's.
#include <algorithm>
#include <deque>
#include <set>

#include <gtest/gtest.h>

#include "../battle_fixture.h"
#include "game/battle/fight_core.h"
#include "game/battle/scene/battle_loop.h"

namespace battle_test {
namespace {

// One frame at 60 a second: 60 ticks are a second, so the 4 s entrance is 240 ticks and the 1.5 s
// waits are 90. The sum of sixtieths can land just beside a whole second, hence the tick of slack
// around such edges in the tests.
constexpr double kTick = 1.0 / 60;

// Draws nothing and keeps what the loop asked of a fighter's sprite, so tests read the sections,
// icons and flags back. Attaching an icon does not fill buffs; a test that wants a held buff
// inserts it by hand, and hasBuff answers from there.
struct FakeSprite : SceneSprite {
  std::vector<std::string> sections;
  bool visible = true, bars = true, released = false, removed = false, paused = false;
  std::set<std::string> buffs;
  std::vector<std::string> icons;
  int refreshes = 0, charges = 0;
  double healShown = 0;
  void playSection(const std::string& n) override { sections.push_back(n); }
  std::string currentSection() const override { return sections.empty() ? "" : sections.back(); }
  void setVisible(bool v) override { visible = v; }
  void showPropertyNode(bool s) override { bars = s; }
  void initialiseStatus(double) override {}
  void refreshBars() override { ++refreshes; }
  void refreshHp() override {}
  void chargeSkill() override { ++charges; }
  bool hasBuff(const std::string& n) const override { return buffs.count(n) != 0; }
  void attachBuffIcon(const json& p) override { icons.push_back(p.value("name", "")); }
  void removeBuff(const std::string& n) override { buffs.erase(n); }
  void removeBuffIcon(const json& p) override { std::erase(icons, p.value("name", "")); }
  void removeAllStatus() override { buffs.clear(); icons.clear(); }
  void addRoundBlood(double h) override { healShown += h; }
  void moveToFirst() override { sections.push_back("houtui"); }
  void pause() override { paused = true; }
  void resume() override { paused = false; }
  void release() override { released = true; }
  void removeNow() override { removed = true; }
  engine::Vec2 position() const override { return {100, 200}; }
  float contentHeight() const override { return 100; }
};

struct FakeStage;

// A play that lasts a set number of script frames and then reports its end to the loop by id. It
// holds a plain pointer to the stage, which must outlive it.
struct FakePlay : ScriptPlay {
  FakeStage* stage;
  std::string id;
  int left;
  FakePlay(FakeStage* s, std::string i, int frames) : stage(s), id(std::move(i)), left(frames) {}
  void onFrameCall() override;
};

// The stage the loop talks to: most pop-ups and buttons become log lines, requests and screens are
// stored, and the public fields steer the answers. It does not start the next wave itself, so a
// test calls startNext() when it sees "changeNext".
struct FakeStage : BattleStage {
  BattleLoop* loop = nullptr;
  // Plain pointers for looking in: the loop receives the owning pointer from createFighter, so an
  // entry is good only while that sprite lives.
  std::map<std::string, FakeSprite*> sprites;
  std::vector<std::string> log;        // what the view and the pop-ups were asked
  std::vector<json> started;           // frames whose play started
  std::set<std::string> buffScripts = {"b_def.lua"};
  int playFrames = 3;                  // script frames each play lasts
  std::deque<int> endCodes;            // the codes the end requests get, in turn
  std::vector<BattleRequest> endRequests;
  std::vector<std::pair<std::string, json>> screens;
  bool dramaOpens = true, dramaOpen = false;
  std::function<void()> dramaEnd;
  json rows = json::object();  // skill_detail rows for the pop hold

  std::unique_ptr<SceneSprite> createFighter(Fighter& f, const json&, int, int) override {
    auto s = std::make_unique<FakeSprite>();
    sprites[f.id()] = s.get();
    return s;
  }
  std::unique_ptr<SceneSprite> createCombiner(Fighter& c, const json&, int) override {
    auto s = std::make_unique<FakeSprite>();
    sprites[c.id()] = s.get();
    return s;
  }
  // Decides what a frame plays. A buff plays on its target (des) and only if its script is listed;
  // otherwise nothing is returned, nothing enters started, and the loop must not wait for it.
  // Other frames play on their source, since their des is a list of targets.
  std::optional<Play> makePlay(const json& frame) override {
    const json& p = frame["params"];
    const bool buff = frame.value("f", "") == "add_buff";
    if (buff && !buffScripts.count(p.value("name", ""))) return std::nullopt;
    std::string id = buff ? p.value("des", "") : p.value("src", "");
    started.push_back(frame);
    return Play{id, std::make_unique<FakePlay>(this, id, playFrames)};
  }
  void showSkillBtnLayer() override { log.push_back("bar"); }
  void hideSkillBtnLayer() override { log.push_back("hide bar"); }
  void showFunctionLayer(int m) override { log.push_back("func " + std::to_string(m)); }
  void enableSkipBtn(bool e) override { log.push_back(e ? "skip on" : "skip off"); }
  void showSkippingAnim(bool) override {}
  void showCountDownLb() override {}
  void updateCountDownTimeLb(int s) override { log.push_back("count " + std::to_string(s)); }
  void hideCountDownLb() override {}
  void roundUpdate() override { log.push_back("round"); }
  void updateSkillInfo() override {}
  void updatePower() override {}
  void lockSkillIcon(int i) override { log.push_back("lock " + std::to_string(i)); }
  void unlockSkillIcon() override {}
  void showSkillGuide() override { log.push_back("guide"); }
  void changeBattleWay(bool a) override { log.push_back(a ? "auto on" : "auto off"); }
  void openBossDialog(std::function<void()> end) override {
    log.push_back("boss");
    end();
  }
  void openChangeNext() override { log.push_back("changeNext"); }
  void openSkillPop(const json& p, SceneSprite*) override { log.push_back("skillPop " + p.value("skillid", "")); }
  // When the drama cannot open, the end call back is dropped uncalled, so the loop has to go on by
  // itself. When it opens, the call back is kept for the test to fire, and the test clears
  // dramaOpen as well.
  bool openDrama(const std::string& id, std::function<void()> end) override {
    log.push_back("drama " + id);
    if (!dramaOpens) return false;
    dramaOpen = true;
    dramaEnd = std::move(end);
    return true;
  }
  bool dialogueOpen() const override { return dramaOpen; }
  void showVelkorGuide() override { log.push_back("velkor guide"); }
  void closeGuide() override {}
  void playCombinerAni(const std::string&, std::function<void()> end) override { end(); }
  // Answers inside the call. The request is stored and its code taken off the queue before done
  // runs, because done may send again at once: with codes -1, -1, 0 the second send must find the
  // second -1. An empty queue answers 0, success.
  void sendEndRequest(const BattleRequest& r, std::function<void(int, const json&)> done) override {
    endRequests.push_back(r);
    int code = endCodes.empty() ? 0 : endCodes.front();
    if (!endCodes.empty()) endCodes.pop_front();
    done(code, json{{"is_win", r.params.value("is_win", 0)}});
  }
  void openScreen(const std::string& n, const json& p) override { screens.emplace_back(n, p); }
  void closeResultScreens() override { log.push_back("close results"); }
  void leaveBattle(bool reload) override { log.push_back(reload ? "leave, reload" : "leave"); }
  void playBattleMusic() override {}
  json skillRow(const std::string& id) const override { return rows.contains(id) ? rows[id] : json(); }
};

void FakePlay::onFrameCall() {
  if (--left <= 0) stage->loop->skillOver(id);
}

// The shared tables of the scene tests: skill 11 is a plain blow, skill 12 also carries b_def. The
// buff's script name must match the one in FakeStage::buffScripts, or its frames would start no
// play.
std::shared_ptr<BattleConfig> loopConfig() {
  Tables t;
  t.effect("e_near", 1, 1, 100);
  t.skill("11", activeSkill({"e_near"}, json::array(), "hit.lua"));
  t.skill("12", activeSkill({"e_near"}, json::array({"b_def"}), "hit.lua"));
  t.skill("31", {{"skill_type", 1}, {"cd", 1}, {"need_anger", 30}, {"effects", {"e_near"}}});
  t.buff("b_def", {{"buff_logic", 1}, {"buff_param", 10}, {"value_type", 0}, {"group_id", 1}, {"buff_rounds", 9},
                   {"rate", 100}, {"buff_target", 1}, {"sprite_lua", "b_def.lua"}});
  return t.build();
}

// Stats sit under attrs, since a flat record leaves the sub-stats at 0 and accuracy would be lost.
// Both defences are 0, so the hp, atk and speed given set a fight's course.
json fighterRec(int pos, double hp, double atk, double speed, json skills) {
  return {{"pos", pos}, {"attrs", {{"hp", hp}, {"atk", atk}, {"pdef", 0}, {"mdef", 0}, {"speed", speed},
                                   {"accuracy", 100}}},
          {"skills", std::move(skills)}};
}

// A whole fight of model, core and loop on the fake stage. The members stand in the order they
// depend on one another: the loop, declared after the parts it works on, is destroyed before them.
// A Scene must not be moved, since the loop uses the stage and globals stored inside it.
struct Scene {
  std::unique_ptr<BattleModel> model;
  std::unique_ptr<FightCore> core;
  FakeStage stage;
  BattleGlobals globals;
  std::unique_ptr<BattleLoop> loop;
  std::vector<int> statuses;

  Scene(json params, json attacker, json defender, std::uint32_t seed = 7, json extra = json::object()) {
    BattleSetup s;
    s.params = std::move(params);
    s.reply = {{"attacker", {{"cards", attacker}}}, {"defender", std::move(defender)}};
    for (auto& [k, v] : extra.items()) s.reply[k] = v;
    // The team lists the attackers in key order and is filled to nine slots with "0", the mark for
    // an empty one.
    json team = json::array();
    for (const auto& [id, r] : attacker.items()) team.push_back(id);
    while (team.size() < 9) team.push_back("0");
    s.player.team = team;
    s.player.user_status = {{"level", 10}};
    s.player.guideStep = 900;
    model = std::make_unique<BattleModel>(loopConfig(), std::move(s));
    model->enter(seed);
    core = std::make_unique<FightCore>(*model);
    loop = std::make_unique<BattleLoop>(*core, stage, globals);
    stage.loop = loop.get();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      loop->tick(kTick);
      // Keeps changes only, so a status held for hundreds of ticks is one entry and the list reads
      // as a path.
      if (statuses.empty() || statuses.back() != loop->status()) statuses.push_back(loop->status());
    }
  }
  // Ticks until the status is reached (false when it is not within the budget).
  bool until(int status, int budget = 20000) {
    for (int i = 0; i < budget; ++i) {
      // Checked before ticking, so a status already reached costs nothing. That matters for 0,
      // which is both the entrance's status and the end's: tests first tick 241 times to leave it,
      // or until(0) would return before the fight began.
      if (loop->status() == status) return true;
      ticks(1);
    }
    return loop->status() == status;
  }
};

json oneWave() { return {{"d1", fighterRec(0, 300, 10, 5, {11})}}; }
json strongTeam() { return {{"a1", fighterRec(0, 5000, 200, 10, {11})}}; }

TEST(BattleLoopStatus, AWaveRunsItsStatusPathToTheEndRequest) {
  Scene sc({{"chapter", 1}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}}, strongTeam(), oneWave());
  sc.loop->enter();
  EXPECT_EQ(sc.loop->status(), 0);
  sc.ticks(239);  // the entrance lasts 4 s
  EXPECT_EQ(sc.loop->status(), 0);
  EXPECT_FALSE(sc.loop->loopRunning());
  sc.ticks(2);
  EXPECT_TRUE(sc.loop->loopRunning());
  ASSERT_TRUE(sc.until(0, 20000));
  // set-up, opening, advance and turn, playback, deaths, verdict, end
  const std::vector<int> path(sc.statuses.begin(), sc.statuses.end());
  // Only the first six steps are fixed; after them the advance, turn and playback repeat as often
  // as the fight needs, so 9 and 12 are merely looked for.
  std::vector<int> firstSteps(path.begin(), path.begin() + 6);
  EXPECT_EQ(firstSteps, (std::vector<int>{0, 1, 2, 3, 4, 8}));
  EXPECT_NE(std::find(path.begin(), path.end(), 9), path.end());
  EXPECT_NE(std::find(path.begin(), path.end(), 12), path.end());
  EXPECT_EQ(sc.loop->lastVerdict(), true);
  // The end request goes 1.5 s after the end.
  EXPECT_TRUE(sc.stage.endRequests.empty());
  sc.ticks(89);
  EXPECT_TRUE(sc.stage.endRequests.empty());
  sc.ticks(2);
  ASSERT_EQ(sc.stage.endRequests.size(), 1u);
  EXPECT_EQ(sc.stage.endRequests[0].key, "battle_end");
  EXPECT_EQ(sc.stage.endRequests[0].params["is_win"], 1);
  ASSERT_EQ(sc.stage.screens.size(), 1u);
  EXPECT_EQ(sc.stage.screens[0].first, "battle_over");
  EXPECT_EQ(sc.stage.screens[0].second["battle_type"], 0);
  // The stage fight's opening: countdown, skip greyed, the bar, auto and skip.
  auto has = [&](const std::string& s) { return std::find(sc.stage.log.begin(), sc.stage.log.end(), s) != sc.stage.log.end(); };
  EXPECT_TRUE(has("skip off"));
  EXPECT_TRUE(has("count 10"));
  EXPECT_TRUE(has("func 4"));
}

// A stage whose start reply's data is {} fields the player's team against nobody: the screen
// ends it as the runner does, at the first advance after the entrance, with the ordinary verdict
// (no defender stands: won), and the end request goes within seconds, not after the core's
// hours of bar ticks.
TEST(BattleLoopEnd, AWaveAgainstNobodyEndsWonWithinSeconds) {
  Scene sc({{"chapter", 1}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}}, strongTeam(),
           json::object());
  sc.loop->enter();
  // 8 s of ticks leave about 2.5 s beyond the 4 s entrance and the 1.5 s wait, so a loop that ran
  // on to a tick bound would fail here.
  for (int i = 0; i < 60 * 8 && sc.stage.endRequests.empty(); ++i) sc.ticks(1);
  ASSERT_EQ(sc.stage.endRequests.size(), 1u) << "ended within 8 s";
  EXPECT_EQ(sc.stage.endRequests[0].params["is_win"], 1);
  EXPECT_EQ(sc.loop->lastVerdict(), true);
  EXPECT_FALSE(sc.core->unfought());
  EXPECT_EQ(sc.core->turns(), 0);
  EXPECT_EQ(std::count(sc.statuses.begin(), sc.statuses.end(), 4), 0) << "nobody took a turn";
  // The headless runner gives the same verdict for the same reply.
  Scene headless({{"chapter", 1}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}}, strongTeam(),
                 json::object());
  json out = runBattle(*headless.core, {true, false});
  EXPECT_TRUE(out["win"].get<bool>());
  EXPECT_EQ(out["end"]["params"]["is_win"], 1);
}

// A wave that goes on ticking without an end is ended by the screen's frame bound (minutes,
// where the core's own is hours): here the defender never fills its bar (so the 30-action rule
// never comes) and outlasts the attacker's feeble hits.
TEST(BattleLoopEnd, TheScreensTickBoundIsMinutes) {
  EXPECT_LE(BattleLoop::kWaveTickFrames, 60L * 60 * 10) << "at most ten minutes of frames";
  EXPECT_LT(BattleLoop::kWaveTickFrames, FightCore::kWaveTickBound);
  // Speed 0 keeps the defender's bar empty, and 1e12 hp is not worn down by an attack of 1 in that
  // time, so the bound has to end the wave.
  Scene sc({{"chapter", 1}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"page", "0"}},
           {{"a1", fighterRec(0, 5000, 1, 10, {11})}}, {{"d1", fighterRec(0, 1e12, 1, 0, {11})}});
  sc.loop->enter();
  const long budget = BattleLoop::kWaveTickFrames * 6;  // the turns' playback takes ticks too
  long ticked = 0;
  for (; ticked < budget && !sc.loop->lastVerdict(); ++ticked) sc.ticks(1);
  ASSERT_TRUE(sc.loop->lastVerdict()) << "no verdict within " << budget << " ticks";
  // A wave stopped by the bound with the defender still standing counts as lost.
  EXPECT_FALSE(*sc.loop->lastVerdict());
  EXPECT_GE(sc.core->ticks(), BattleLoop::kWaveTickFrames);
  EXPECT_GT(sc.core->turns(), 100) << "the attacker kept acting until the bound";
}

// One row per kind. Code 0 opens the result screen; -1 sends the request again, here twice before
// the 0, so three sends; -2 and -3 give up after one send and go to the main scene without a
// result.
TEST(BattleLoopEnd, EachKindsEndRequestAndItsFailures) {
  struct Case {
    const char* name;
    json params;
    std::deque<int> codes;
    const char* key;
    size_t sends;
    const char* screen;
  } cases[] = {
      {"stage, success", {{"chapter", 1}}, {0}, "battle_end", 1, "battle_over"},
      {"activity, transport failure confirmed twice", {{"battle_type", 2}, {"chapter", "3"}, {"active_id", 9}, {"tag", 2}},
       {-1, -1, 0}, "activity_battle_end", 3, "battle_over"},
      {"arena, cancelled", {{"battle_type", 3}, {"rank", 5}}, {-2}, "arena_battle", 1, "game_main_scene"},
      {"tower, refused", {{"battle_type", 5}, {"stage_id", 4}}, {-3}, "expedition_complete", 1, "game_main_scene"},
      {"rob", {{"battle_type", 6}, {"item_id", 1}, {"target_uid", 2}}, {0}, "commander_rob", 1, "battle_over"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene sc(c.params, strongTeam(), oneWave());
    sc.stage.endCodes = c.codes;
    sc.loop->enter();
    sc.ticks(241);
    ASSERT_TRUE(sc.until(0));
    sc.ticks(100);
    ASSERT_EQ(sc.stage.endRequests.size(), c.sends);
    EXPECT_EQ(sc.stage.endRequests.back().key, c.key);
    ASSERT_EQ(sc.stage.screens.size(), 1u);
    EXPECT_EQ(sc.stage.screens[0].first, c.screen);
    if (std::string(c.key) == "activity_battle_end") {
      EXPECT_EQ(sc.stage.screens[0].second["chapter"], "3");
      EXPECT_EQ(sc.stage.screens[0].second["tag"], 2);
    }
  }
}

TEST(BattleLoopAuto, ForcedInTheArenaAndTheRobOnly) {
  for (int kind : {0, 2, 3, 5, 6}) {
    SCOPED_TRACE(kind);
    Scene sc({{"battle_type", kind}}, strongTeam(), oneWave());
    // Cleared before enter(), so auto that is on afterwards can only come from the kind of battle.
    sc.globals.global_auto = false;
    sc.loop->enter();
    EXPECT_EQ(sc.loop->autoBattle(), kind == 3 || kind == 6);
  }
  Scene sc({}, strongTeam(), oneWave());
  sc.loop->enter();
  sc.loop->toggleAuto();
  EXPECT_TRUE(sc.loop->autoBattle());
  EXPECT_TRUE(sc.globals.global_auto);  // the next battle starts with it
}

// The nation-war fight: both teams from the reply by their own places (a shared id stays the
// attacker's), fought by itself, no end request, back to the map with a fresh request 1.5 s after
// the end; the reply's seed decides every roll, so a watched fight replays the same way.
TEST(BattleLoopNationWar, BothTeamsByPlaceNoEndRequestBackWithReloadAndTheSeedRepeats) {
  // Returned by pointer because a Scene must stay where it was built. The reply's seed is the same
  // 4242 for every screen seed, and t1 stands in both teams to force a clash of ids.
  auto fight = [](std::uint32_t screenSeed) {
    json attacker = {{"t1", fighterRec(0, 900, 120, 10, {11})}, {"t2", fighterRec(4, 700, 90, 8, {11})},
                     {"t7", fighterRec(6, 500, 50, 5, {11})}};
    json defender = {{"cards", {{"t1", fighterRec(1, 800, 110, 9, {11})}, {"t5", fighterRec(3, 600, 100, 7, {11})}}}};
    auto sc = std::make_unique<Scene>(json{{"battle_type", 7}}, attacker, defender, screenSeed, json{{"seed", 4242}});
    sc->globals.global_auto = false;
    return sc;
  };
  auto a = fight(1);
  const json& team = a->model->getInitData();
  ASSERT_TRUE(team.contains("t1") && team.contains("t2") && team.contains("d-t1") && team.contains("t5"));
  EXPECT_FALSE(team["t1"].contains("defender"));
  EXPECT_TRUE(team["d-t1"].value("defender", false));
  EXPECT_EQ(team["t2"]["pos"], 4) << "placed by its record, not by a team slot";
  EXPECT_EQ(a->model->getCampInfo(1).bench.size(), 1u);
  EXPECT_TRUE(a->model->getCampInfo(1).bench.contains("t7"));
  a->loop->enter();
  EXPECT_TRUE(a->loop->autoBattle());
  a->ticks(241);
  ASSERT_TRUE(a->until(0, 40000));
  // One second after the end nothing has left yet; the next 60 ticks pass 1.5 s. The count of 1
  // also shows that the leave is not repeated.
  a->ticks(60);
  EXPECT_TRUE(a->stage.endRequests.empty());
  EXPECT_TRUE(a->stage.screens.empty()) << "no result screen";
  EXPECT_TRUE(std::find(a->stage.log.begin(), a->stage.log.end(), "leave, reload") == a->stage.log.end())
      << "not before the 1.5 s wait";
  a->ticks(60);
  EXPECT_EQ(std::count(a->stage.log.begin(), a->stage.log.end(), "leave, reload"), 1);
  // Another screen seed, the same reply: the same fight.
  auto b = fight(99);
  b->loop->enter();
  b->ticks(241);
  ASSERT_TRUE(b->until(0, 40000));
  // Equal fighter counts and equal hp, compared without tolerance: a roll taken from the screen's
  // seed would be likely to split the two fights.
  EXPECT_EQ(b->core->fighters().size(), a->core->fighters().size());
  for (std::size_t i = 0; i < a->core->fighters().size(); ++i)
    EXPECT_EQ(b->core->fighters()[i]->real(Stat::hp), a->core->fighters()[i]->real(Stat::hp)) << i;
}

TEST(BattleLoopSkip, TheRestOfTheWaveInOneTickWithNoFramesThenTheNextWaveAgain) {
  json waves = json::array({{{"team", oneWave()}}, {{"team", oneWave()}}});
  Scene sc({{"battle_type", 5}}, strongTeam(), waves);  // the tower: no countdown
  sc.loop->enter();
  sc.ticks(241);
  ASSERT_TRUE(sc.until(3));
  sc.loop->pressSkip();
  // Lists played so far; the skip must add none, since it computes the rest of the wave without
  // handing frames to the stage.
  const size_t played = sc.loop->playedLists().size();
  sc.ticks(1);  // the skip itself
  // From here one step per tick: 10 gives the verdict, 11 sees that a wave is left, and 0 waits
  // for the change.
  EXPECT_EQ(sc.loop->status(), 10);
  EXPECT_EQ(sc.loop->playedLists().size(), played);  // nothing played
  EXPECT_TRUE(sc.core->model().page() == 1);
  sc.ticks(1);
  EXPECT_EQ(sc.loop->status(), 11);  // won with a wave to come
  sc.ticks(1);
  EXPECT_EQ(sc.loop->status(), 0);
  // Past the 90 ticks of 1.5 s. The pop is asked for once, and the page moves only when
  // startNext() is called.
  sc.ticks(95);
  ASSERT_EQ(std::count(sc.stage.log.begin(), sc.stage.log.end(), "changeNext"), 1);
  sc.loop->startNext();
  EXPECT_EQ(sc.core->model().page(), 2);
  EXPECT_FALSE(sc.core->model().skip_battle);  // the next wave must be skipped again
  sc.ticks(241);
  // Reaching 8 shows the second wave going through playback: the skip flag ended with the first.
  ASSERT_TRUE(sc.until(8));  // the second wave plays its frames
}

TEST(BattleLoopSkip, TheStageCountdownIgnoresSkipForTenSeconds) {
  // 50000 hp against an attack of 1 keeps both alive well past the ten seconds, so the second
  // press meets a running wave.
  Scene sc({{"chapter", 1}}, {{"a1", fighterRec(0, 50000, 1, 10, {11})}}, {{"d1", fighterRec(0, 50000, 1, 5, {11})}});
  sc.loop->enter();
  sc.ticks(241);
  ASSERT_TRUE(sc.until(3));
  sc.loop->pressSkip();
  EXPECT_FALSE(sc.core->model().skip_battle);
  // 600 ticks run the countdown of ten seconds down to 0, and from then on a press sets the flag.
  sc.ticks(600);
  EXPECT_EQ(sc.loop->countdown(), 0);
  sc.loop->pressSkip();
  EXPECT_TRUE(sc.core->model().skip_battle);
}

TEST(BattleLoopRetry, SameEnemiesSameRoundValAndANewEndRequest) {
  // The attacker's 100 hp against an attack of 500 loses the wave, the verdict this retry starts
  // from.
  Scene sc({{"chapter", 1}}, {{"a1", fighterRec(0, 100, 1, 10, {11})}}, {{"d1", fighterRec(0, 5000, 500, 5, {11})}});
  sc.loop->enter();
  sc.ticks(241);
  ASSERT_TRUE(sc.until(0));
  sc.ticks(100);
  EXPECT_EQ(sc.loop->lastVerdict(), false);
  ASSERT_EQ(sc.stage.endRequests.size(), 1u);
  // Copied before combatAgain(), so a value drawn anew for the retry would show.
  const double roundVal = *sc.core->roundVal();
  sc.loop->combatAgain();
  EXPECT_EQ(*sc.core->roundVal(), roundVal);
  EXPECT_NE(sc.core->fighter("d1"), nullptr);
  sc.ticks(241);
  ASSERT_TRUE(sc.until(0));
  sc.ticks(100);
  EXPECT_EQ(sc.stage.endRequests.size(), 2u);
  EXPECT_EQ(*sc.core->roundVal(), roundVal);
}

TEST(BattleLoopDialogue, AWaveStartDialogueHoldsTheFightAndLetsItGoOnOnce) {
  // drama rows match the first wave's fight id at moment 1
  struct Case {
    const char* name;
    bool opens;
    bool closeWithoutCall;
  } cases[] = {{"calls back", true, false}, {"cannot open", false, false}, {"closes without calling back", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built by hand rather than through Scene, since the fight needs a drama row and a fight id:
    // fight_ids 101 matches fightID 101, and start_sort 1 is the wave's start.
    Tables t;
    t.effect("e_near", 1, 1, 100);
    t.skill("11", activeSkill({"e_near"}));
    t.t["drama"] = {{"7", {{"fightID", 101}, {"start_sort", 1}}}};
    BattleSetup s;
    s.params = {{"battle_type", 2}};
    s.reply = {{"attacker", {{"cards", strongTeam()}}}, {"defender", oneWave()}, {"fight_ids", {101}}};
    s.player.team = json::array({"a1", "0", "0", "0", "0", "0", "0", "0", "0"});
    BattleModel model(t.build(), s);
    model.enter(3);
    FightCore core(model);
    FakeStage stage;
    stage.dramaOpens = c.opens;
    BattleGlobals g;
    BattleLoop loop(core, stage, g);
    stage.loop = &loop;
    loop.enter();
    // 242 ticks pass the entrance and reach the opening, status 2, where the dialogue is asked
    // for. With one open, the loop stands there for the next 30 ticks as well.
    for (int i = 0; i < 242; ++i) loop.tick(kTick);
    EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "drama 7"), 1);
    for (int i = 0; i < 30; ++i) loop.tick(kTick);
    if (c.opens) {
      EXPECT_FALSE(loop.loopRunning());
      EXPECT_EQ(loop.status(), 2);
      if (c.closeWithoutCall) {
        // Closed without its call back: the loop must notice through dialogueOpen(), or the fight
        // would hang in status 2.
        stage.dramaOpen = false;
      } else {
        stage.dramaEnd();
        stage.dramaOpen = false;
      }
      loop.tick(kTick);
      EXPECT_TRUE(loop.loopRunning());
      if (stage.dramaEnd) stage.dramaEnd();  // a late call back changes nothing more
    }
    for (int i = 0; i < 5; ++i) loop.tick(kTick);
    EXPECT_GT(loop.status(), 2);
  }
}

// ---- playback ------------------------------------------------------------------------------

json skl(const std::string& src, std::vector<std::string> des) {
  // des, hurt and htp run side by side, one entry per target, so they must stay equally long.
  json d = json::array(), h = json::array(), s = json::array();
  for (auto& x : des) {
    d.push_back(x);
    h.push_back(1);
    s.push_back(0);
  }
  return {{"flag", "skl"}, {"params", {{"src", src}, {"name", "hit.lua"}, {"des", d}, {"hurt", h}, {"htp", s}}}};
}
json mkb(const std::string& des, const std::string& name) {
  return {{"flag", "mkb"}, {"params", {{"src", des}, {"des", des}, {"name", name}}}};
}
json flag(const std::string& f, json params = json::object()) { return {{"flag", f}, {"params", std::move(params)}}; }

// The scripted battle: its recorded lists are played as they stand.
struct RecordScene {
  std::unique_ptr<BattleModel> model;
  std::unique_ptr<FightCore> core;
  FakeStage stage;
  BattleGlobals globals;
  std::unique_ptr<BattleLoop> loop;
  // The record is a list of actions, each a list of frames. Battle type 1 reads it through
  // readText, which here ignores the path and hands out the record's text. The entrance is ticked
  // away, so a test's first tick is the set-up.
  explicit RecordScene(json record) {
    Tables t;
    t.effect("e_near", 1, 1, 100);
    t.skill("11", activeSkill({"e_near"}));
    t.t["intro_character"] = {{"1", {{"group", 1}, {"pos", 0}, {"hp", 100}, {"atk", 1}, {"speed", 5}}},
                              {"2", {{"group", 1}, {"pos", 1}, {"hp", 100}, {"atk", 1}, {"speed", 5}}},
                              {"9", {{"group", 1}, {"pos", 6}, {"hp", 100}, {"atk", 1}, {"speed", 5}}}};
    t.t["combiner"] = {{"201", {{"animation", "kelgranz"}, {"skill", {11}}}}, {"202", {{"animation", "ib"}, {"skill", {11}}}}};
    BattleSetup s;
    s.params = {{"battle_type", 1}};
    // The record is captured by value, because the function is stored and can be called after the
    // constructor's argument is gone.
    s.readText = [record](const std::string&) { return std::optional<std::string>(record.dump()); };
    model = std::make_unique<BattleModel>(t.build(), s);
    model->enter(1);
    core = std::make_unique<FightCore>(*model);
    loop = std::make_unique<BattleLoop>(*core, stage, globals);
    stage.loop = loop.get();
    loop->enter();
    for (int i = 0; i < 241; ++i) loop->tick(kTick);
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) loop->tick(kTick);
  }
};

TEST(BattlePlayback, TheGateHoldsTheListUntilEveryPlayHasEnded) {
  // lck, two skills, rls, a buff after: the buff starts only once both skills have ended.
  RecordScene sc(json::array({json::array({flag("lck"), skl("1", {"9"}), skl("2", {"9"}), flag("rls"), mkb("1", "b_def.lua")})}));
  sc.stage.playFrames = 6;  // a play advances every second tick: 12 ticks
  sc.ticks(3);              // set-up, opening, lck
  EXPECT_TRUE(sc.loop->locked());
  sc.ticks(2);
  // One lock per running play. The list itself is held by lck and rls, which waits at its place
  // until this number is back to 0, so the buff behind it cannot start early.
  EXPECT_EQ(sc.loop->lockNum(), 2);
  EXPECT_EQ(sc.stage.started.size(), 2u);
  sc.ticks(6);
  EXPECT_EQ(sc.stage.started.size(), 2u);  // "rls" waits
  EXPECT_TRUE(sc.loop->locked());
  sc.ticks(12);
  EXPECT_FALSE(sc.loop->locked());
  sc.ticks(2);
  ASSERT_EQ(sc.stage.started.size(), 3u);
  EXPECT_EQ(sc.stage.started[2]["f"], "add_buff");
  EXPECT_EQ(sc.stage.sprites["1"]->icons, std::vector<std::string>{"b_def.lua"});
}

TEST(BattlePlayback, FramesForABusyIdQueueFirstInFirstOutAndAQueuedBuffKeepsItsIcon) {
  // All three frames belong to fighter 1: the skills as source, the buff as target. The first
  // starts and the other two wait in line, so one is started and two are queued.
  RecordScene sc(json::array({json::array({skl("1", {"2"}), mkb("1", "b_def.lua"), skl("1", {"9"})})}));
  sc.stage.playFrames = 4;
  sc.ticks(5);  // set-up, opening, the three frames
  EXPECT_EQ(sc.stage.started.size(), 1u);
  EXPECT_EQ(sc.loop->queued("1"), 2u);
  auto until = [&](size_t n) {
    for (int i = 0; i < 100 && sc.stage.started.size() < n; ++i) sc.ticks(1);
    return sc.stage.started.size() == n;
  };
  // The first play ends: the oldest queued frame, the buff, starts through its own handler.
  ASSERT_TRUE(until(2));
  EXPECT_EQ(sc.stage.started[1]["f"], "add_buff");
  EXPECT_EQ(sc.stage.sprites["1"]->icons, std::vector<std::string>{"b_def.lua"});
  EXPECT_EQ(sc.loop->queued("1"), 1u);
  ASSERT_TRUE(until(3));
  EXPECT_EQ(sc.stage.started[2]["params"]["des"], json::array({"9"}));
  for (int i = 0; i < 100 && sc.loop->lockNum() > 0; ++i) sc.ticks(1);
  EXPECT_EQ(sc.loop->lockNum(), 0);
  // The caster walked back and shows its bars again.
  EXPECT_EQ(sc.stage.sprites["1"]->currentSection(), "houtui");
  EXPECT_TRUE(sc.stage.sprites["1"]->bars);
}

TEST(BattlePlayback, BuffFramesAreSkippedForAGoneDeadOrHoldingTarget) {
  struct Case {
    const char* name;
    json frames;
    // Also stands for the locks and icons expected: a skipped frame must add neither, or the gate
    // would wait for a play that never ends.
    size_t started;
  } cases[] = {
      {"not on the scene", json::array({mkb("nobody", "b_def.lua")}), 0},
      {"already holds the lasting buff", json::array({mkb("2", "held.lua")}), 0},
      {"no buff script: nothing holds the gate", json::array({mkb("2", "noscript.lua")}), 0},
      {"a fresh buff", json::array({mkb("2", "b_def.lua")}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordScene sc(json::array({c.frames}));
    // The sprites exist once the constructor has run; the held buff has to be in place before the
    // frame is reached, a few ticks later.
    sc.stage.sprites["2"]->buffs.insert("held.lua");
    sc.ticks(4);
    EXPECT_EQ(sc.stage.started.size(), c.started);
    EXPECT_EQ(sc.loop->lockNum(), static_cast<int>(c.started));
    EXPECT_EQ(sc.stage.sprites["2"]->icons.size(), c.started);
  }
}

TEST(BattlePlayback, TheBenchEntranceHoldsTheListEndAndTheSkillPopHoldsTheLoop) {
  // A tower fight: the front defender dies at the first blow and the bench fighter of its lane
  // enters; the list's end waits 1.5 s for the entrance.
  Scene sc({{"battle_type", 5}}, {{"a1", fighterRec(0, 5000, 500, 10, {11})}},
           {{"d1", fighterRec(0, 10, 1, 1, {11})}, {"d9", fighterRec(6, 5000, 1, 1, {11})}});
  sc.loop->enter();
  sc.ticks(241);
  int held = 0;
  // The bench fighter gets a sprite only when it enters, so its key in the map marks that moment.
  for (int i = 0; i < 2000 && !sc.stage.sprites.count("d9"); ++i) sc.ticks(1);
  ASSERT_TRUE(sc.stage.sprites.count("d9"));
  EXPECT_TRUE(sc.stage.sprites["d1"]->released);
  // Counts the ticks still spent in playback: 1.5 s are 90, with 85 to 100 allowed for what runs
  // around the wait.
  while (sc.loop->status() == 8 && held < 500) {
    sc.ticks(1);
    ++held;
  }
  EXPECT_GE(held, 85);
  EXPECT_LE(held, 100);
  EXPECT_NE(sc.core->fighter("d9"), nullptr);

  // The pop holds the loop: the record's end (the download screen) comes only after the hold.
  struct Hold {
    const char* name;
    json row;
    // The bounds bracket the hold in ticks: 1 s is 60, 0.4 s is 24. In the silent row a sound_time
    // of 3 would be 180 ticks, so the upper bound shows it is ignored.
    int heldTicks;  // at least
    int within;     // at most
  } holds[] = {
      {"a sound: its sound_time", {{"skill_name", "x"}, {"skill_sound", "s"}, {"sound_time", 1.0}}, 58, 64},
      {"no sound: 0.4 s", {{"skill_name", "x"}, {"skill_sound", ""}, {"sound_time", 3}}, 22, 28},
      {"no row: no hold", nullptr, 0, 4},
  };
  for (const auto& h : holds) {
    SCOPED_TRACE(h.name);
    RecordScene pop(json::array({json::array({flag("skillpop", {{"src", "1"}, {"skillid", "77"}})})}));
    // With no row put in, skillRow() answers JSON null and the loop goes straight on.
    if (!h.row.is_null()) pop.stage.rows = {{"77", h.row}};
    pop.ticks(3);  // set-up, opening, the pop
    ASSERT_NE(std::find(pop.stage.log.begin(), pop.stage.log.end(), "skillPop 77"), pop.stage.log.end());
    int ticks = 0;
    while (pop.stage.screens.empty() && ticks < 200) {
      pop.ticks(1);
      ++ticks;
    }
    EXPECT_GE(ticks, h.heldTicks);
    EXPECT_LE(ticks, h.within);
  }
}

TEST(BattlePlayback, TheScriptedRecordEndsAtTheDownloadScreenAndAWinerEndsItEarly) {
  RecordScene sc(json::array({json::array({flag("power", {{"val", "50"}})}), json::array({flag("winer"), flag("sort")}),
                              json::array({skl("1", {"9"})})}));
  sc.ticks(20);
  EXPECT_EQ(sc.core->combinerState().power(0), 80);
  ASSERT_EQ(sc.stage.screens.size(), 1u);
  EXPECT_EQ(sc.stage.screens[0].first, "game_resource_download");
  EXPECT_TRUE(sc.stage.started.empty());  // the action after "winer" never played
  // A scripted battle ends at its own screen and sends no verdict.
  EXPECT_TRUE(sc.stage.endRequests.empty());
}

TEST(BattlePlayback, TheGuidedStepWaitsForTheTapOnTheCombinerButton) {
  // The step has two gates: first the dialogue must close, then the guide waits for the button.
  // The loop stays stopped through both until tapSkill() starts it.
  RecordScene sc(json::array({json::array({flag("showGuide", "5"), flag("sort")})}));
  sc.ticks(4);
  EXPECT_FALSE(sc.loop->loopRunning());
  sc.stage.dramaEnd();
  sc.stage.dramaOpen = false;
  sc.ticks(3);
  EXPECT_NE(std::find(sc.stage.log.begin(), sc.stage.log.end(), "velkor guide"), sc.stage.log.end());
  EXPECT_FALSE(sc.loop->loopRunning());
  sc.loop->tapSkill(1);
  EXPECT_TRUE(sc.loop->loopRunning());
}

TEST(BattlePlayback, PausedFightsHoldTheLoopAndThePlays) {
  RecordScene sc(json::array({json::array({skl("1", {"9"})})}));
  // Four script frames are about 8 ticks, so the play would end well within the 60 paused ticks if
  // it were not held; after resume() ten ticks are enough to finish it.
  sc.stage.playFrames = 4;
  sc.ticks(3);
  ASSERT_EQ(sc.loop->lockNum(), 1);
  sc.loop->pause();
  EXPECT_TRUE(sc.stage.sprites["1"]->paused);
  const int status = sc.loop->status();
  sc.ticks(60);
  EXPECT_EQ(sc.loop->lockNum(), 1);
  EXPECT_EQ(sc.loop->status(), status);
  sc.loop->resume();
  sc.ticks(10);
  EXPECT_EQ(sc.loop->lockNum(), 0);
}

// ---- the camera ----------------------------------------------------------------------------

struct CamHost : CameraHost {
  engine::Vec2 anchor{480, 320};
  float scale = 1;
  int flushes = 0;
  engine::Vec2 getCameraAnchor() const override { return anchor; }
  void setCameraAnchor(engine::Vec2 a) override { anchor = a; }
  float getScale() const override { return scale; }
  void setScale(float s) override { scale = s; }
  void flushCameraFocal() override { ++flushes; }
  engine::Size windowSize() const override { return {960, 640}; }
};

TEST(BattleCamera, GlidesAfterTheFirstAimAndFollowsLaterAims) {
  CamHost host;
  auto cam = cameraMaker(host, 1);
  ASSERT_TRUE(cam);
  // Thirty steps of 0.05 s would be 1.5 s, far past the whole glide; before an aim they count for
  // nothing, so the glide still starts from zero below.
  for (int i = 0; i < 30; ++i) cam->option(0.05);
  EXPECT_EQ(host.scale, 1);  // never aimed: nothing, no time counted
  EXPECT_EQ(host.flushes, 0);
  cam->setPosition({580, 420});
  cam->option(0.05);
  cam->option(0.05);
  // Half of the 0.2 s glide: the scale is halfway from 1 to 1.5, and the anchor halfway from 480,
  // 320 to 580, 420.
  EXPECT_NEAR(host.scale, 1.25, 1e-5);
  EXPECT_NEAR(host.anchor.x, 530, 1e-3);
  EXPECT_NEAR(host.anchor.y, 370, 1e-3);
  cam->option(0.1);
  EXPECT_NEAR(host.scale, 1.5, 1e-6);
  cam->setPosition({100, 100});
  cam->option(0.01);
  // After the glide a new aim is taken at once, even in a step of 0.01 s.
  EXPECT_EQ(host.anchor, engine::Vec2(100, 100));

  struct Kind {
    int kind;
    bool aim;
    float after1;  // the scale after one step of 0.1 s
  } kinds[] = {{2, true, 2.0f}, {3, false, 0.75f}, {4, false, 0.5f}};
  for (const auto& k : kinds) {
    CamHost h;
    auto c = cameraMaker(h, k.kind);
    if (k.aim) c->setPosition({10, 10});
    // Every kind gets an aim here. Kind 3 zooms out all the same and leaves the anchor at 480
    // instead of going to 10.
    c->setPosition({10, 10});
    c->option(0.1);
    EXPECT_NEAR(h.scale, k.after1, 1e-5) << k.kind;
    if (k.kind == 3) EXPECT_NEAR(h.anchor.x, 480, 1e-3);  // takes no aim
  }
  EXPECT_EQ(cameraMaker(host, 5), nullptr);
}

// ---- the screen's fight equals the headless runner's ---------------------------------------

TEST(BattleLoopRunner, AnAutoFightRecordsTheRunnersFramesForOneReplyAndSeed) {
  json attacker = {{"a1", fighterRec(0, 900, 60, 12, {11, 12})}, {"a2", fighterRec(1, 700, 80, 9, {11})},
                   {"a3", fighterRec(3, 600, 50, 14, {12})}};
  json waves = json::array({{{"team", {{"d1", fighterRec(0, 500, 40, 10, {11})}, {"d2", fighterRec(2, 400, 45, 11, {12})}}}},
                            {{"team", {{"d3", fighterRec(1, 800, 70, 13, {11, 12})}}}}});
  json params = {{"battle_type", 5}, {"stage_id", 3}};
  for (std::uint32_t seed : {1u, 99u}) {
    SCOPED_TRACE(seed);
    // The runner.
    BattleSetup s;
    s.params = params;
    s.reply = {{"attacker", {{"cards", attacker}}}, {"defender", waves}};
    s.player.team = json::array({"a1", "a2", "a3", "0", "0", "0", "0", "0", "0"});
    BattleModel model(loopConfig(), s);
    model.enter(seed);
    FightCore core(model);
    json run = runBattle(core, {true, false});
    ASSERT_EQ(run["waves"].size(), 2u);  // through a wave change
    json expected = json::array();
    for (const auto& w : run["waves"]) {
      // Empty lists are left out on both sides, so only lists with frames are compared, in order.
      if (!w["opening"].empty()) expected.push_back(w["opening"]);
      for (const auto& a : w["actions"]) expected.push_back(a["frames"]);
    }
    // The screen.
    Scene sc(params, attacker, waves, seed);
    // The tower does not force auto by itself, so it is switched on before enter().
    sc.globals.global_auto = true;
    sc.loop->enter();
    for (int i = 0; i < 200000 && sc.stage.endRequests.empty(); ++i) {
      sc.ticks(1);
      // The extra "next" entry hides "changeNext" from the following tick; without it startNext()
      // could be called again while nothing new was logged.
      if (sc.stage.log.size() && sc.stage.log.back() == "changeNext") {
        sc.stage.log.push_back("next");
        sc.loop->startNext();
      }
    }
    ASSERT_EQ(sc.stage.endRequests.size(), 1u);
    json screen = json::array();
    for (const auto& l : sc.loop->playedLists())
      if (!l.empty()) screen.push_back(l);
    // Guards against two empty lists passing as equal.
    EXPECT_GT(expected.size(), 4u);
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(sc.stage.endRequests[0].params, run["end"]["params"]);
  }
}

}  // namespace
}  // namespace battle_test
