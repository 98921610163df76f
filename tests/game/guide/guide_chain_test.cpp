// The step chain of team 1: which rule a screen finds for a reached step, what the rules hold,
// and running a rule through a screen's stage.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "game/guide/guide_chain.h"
#include "rc_paths.h"
#include "tests/game/guide/guide_fixture.h"

namespace game_test {
namespace {

using game::guide::findGuideRule;
using game::guide::GuideAction;
using game::guide::GuideOp;
using game::guide::GuideWalk;
using game::guide::kOnEnter;

// An action list as text: "show 103 btn_pve", "send 4", "board 98", "dialogue 99 (walk 100
// 101 103 btn_pve 102)", "lock", "open game_main_scene", "message check_guide game_reward".
std::string describe(const std::vector<GuideAction>& actions) {
  // Joins the actions with "; ", so one string comparison checks their kinds, their numbers and
  // their order together.
  std::string out;
  for (const GuideAction& a : actions) {
    if (!out.empty()) out += "; ";
    switch (a.op) {
      case GuideOp::Show: out += "show " + std::to_string(a.step) + " " + std::string(a.target); break;
      case GuideOp::Send: out += "send " + std::to_string(a.step); break;
      case GuideOp::Dialogue:
        out += "dialogue " + std::to_string(a.step);
        // The following actions are printed only for a dialogue. An action of another kind that
        // carried some would read the same as one without them, so extend this if the chain starts
        // to use that.
        if (!a.then.empty()) out += " (" + describe(a.then) + ")";
        break;
      case GuideOp::Board: out += "board " + std::to_string(a.step); break;
      case GuideOp::Walk:
        // The numbers come in the order showStep, dialogue, nextShow, target, board. In "walk 100
        // 101 103 btn_pve 102" the arrival dialogue is 101, the board set after it is 102 and the
        // step then shown is 103.
        out += "walk " + std::to_string(a.walk.showStep) + " " + std::to_string(a.walk.dialogue) + " " +
               std::to_string(a.walk.nextShow) + " " + std::string(a.walk.target) + " " + std::to_string(a.walk.board);
        break;
      case GuideOp::Lock: out += "lock"; break;
      case GuideOp::Open: out += "open " + std::string(a.target); break;
      case GuideOp::Message: out += "message " + std::string(a.text) + " " + std::string(a.target); break;
      case GuideOp::Pointer: out += "pointer " + std::string(a.target); break;
    }
  }
  return out;
}

TEST(GuideChain, ScreensFindTheirRuleForTheReachedStep) {
  // A lookup takes the screen, the reached step and the event. The same screen and step can give a
  // rule on one event and none on another, so a case names its event even where it is "enter".
  struct Case {
    const char* view;
    int step;
    const char* when;
    const char* expected;  // "" for no rule
  };
  // Rules cover ranges of steps, so several rows probe one rule: the town at 207, 250 and 305
  // finds the same list. Steps 3 and 4 differ just in "send 4", which is left out once 4 is
  // reached. Where a walk was broken off, a later step finds its remainder: 800 gives the whole
  // walk, 801 only board 804 and show 805.
  const Case cases[] = {
      {"game_main_scene", -1, "enter", ""},
      {"game_main_scene", 0, "enter", "open game_main_scene.user_rename_pop"},
      {"game_main_scene", 1, "enter", "open game_main_scene.user_rename_pop"},
      {"game_main_scene", 2, "enter", ""},
      {"game_main_scene", 3, "enter", "send 4; board 98; dialogue 99 (walk 100 101 103 btn_pve 102)"},
      {"game_main_scene", 4, "enter", "board 98; dialogue 99 (walk 100 101 103 btn_pve 102)"},
      {"game_main_scene", 101, "enter", "board 102; show 103 btn_pve"},
      {"game_main_scene", 109, "enter", "board 199; dialogue 200 (walk 201 202 204 btn_shop 203)"},
      {"game_main_scene", 201, "enter", "board 203; show 204 btn_shop"},
      {"game_main_scene", 207, "enter", "board 300; dialogue 302 (show 303 btn_formation)"},
      {"game_main_scene", 305, "enter", "board 300; dialogue 302 (show 303 btn_formation)"},
      {"game_main_scene", 306, "enter", "board 397; dialogue 398 (walk 399 400 402 guide_node 0)"},
      {"game_main_scene", 820, "enter", "board 901; dialogue 902 (walk 903 904 1001 btn_formation 904)"},
      {"game_main_scene", 900, "enter", "board 901; dialogue 902 (walk 903 904 1001 btn_formation 904)"},
      {"game_main_scene", 250, "enter", "board 300; dialogue 302 (show 303 btn_formation)"},
      {"game_main_scene", 399, "enter", "board 397; dialogue 398 (walk 399 400 402 guide_node 0)"},
      {"game_main_scene", 801, "enter", "board 804; show 805 guide_node"},
      {"game_main_scene", 800, "enter", "board 800; dialogue 801 (walk 802 803 805 guide_node 804)"},
      {"game_main_scene", 1114, "enter", "dialogue 1200 (show 1201 main_reward_btn)"},
      {"game_main_scene", 1150, "enter", "dialogue 1200 (show 1201 main_reward_btn)"},
      {"game_main_scene", 1599, "enter", "board 1600; dialogue 1602 (walk 1603 1604 1606 guide_node 1605)"},
      {"game_main_scene", 1600, "enter", ""},
      {"chapter", 102, "enter", "lock; show 104 chapter_card"},
      {"chapter", 812, "enter", "show 813 backbtn"},
      {"chapter.stage", 809, "enter", "lock; dialogue 809 (board 810; show 811 guide_node)"},
      {"chapter.stage", 1627, "enter", "lock; dialogue 1629 (board 1628; show 1630 guide_node)"},
      {"chapter.stage", 516, "close", "open game_main_scene"},
      {"chapter.stage", 517, "close", ""},
      {"chapter.stage.stage_reward_pop", 504, "enter", "send 505"},
      {"pops.pve_reward_pop", 900, "enter", "show 513 lingqu_btn"},
      {"pops.pve_reward_pop", 513, "claim_refresh", "send 514; show 515 m_btn_close"},
      {"pops.stage_raid_pop", 402, "enter", "show 405 btn_fight"},
      {"pops.stage_raid_pop", 1630, "enter", "show 1631 btn_fight"},
      {"pops/stage_profile_pop", 100, "enter", "show 105 fight_btn"},
      {"pops/stage_profile_pop", 600, "enter", "show 105 fight_btn; show 505 fight_btn; show 509 fight_btn"},
      {"battle", 106, "skill_ready", "show 107 skill_btn"},
      {"battle", 450, "skill_ready", "pointer skill_btn"},
      {"battle_over.battle_win", 108, "enter", "send 109"},
      {"battle_over.battle_win", 1631, "enter", "show 1632 backbtn"},
      {"battle_over.battle_win", 1632, "enter", "send 1633"},
      {"battle_over.battle_win", 150, "back", "open game_main_scene"},
      {"battle_over.battle_win", 1114, "back", "open game_main_scene"},
      {"battle_over.battle_win", 1115, "back", "message close guide/guide_dialog_pop; message go_back self"},
      {"gacha.card_gacha.gacha_pop", 250, "enter", "show 208 result_node"},
      {"gacha.equip_gacha.equip_taikongquan_gacha", 18, "enter", ""},
      {"game_formation.formation_alignment_new", 1403, "enter", "send 1404; dialogue 1406 (show 1407 btn_leader_select)"},
      {"game_formation.formation_summary", 1010, "enter", "dialogue 1008 (show 1009 equip_slot_1)"},
      {"hero_new.card_level_up", 650, "enter", "send 610; show 701 back_btn"},
      {"hero_new.card_step_up", 509, "close", "open game_main_scene"},
      {"game_reward.reward_main", 1203, "enter", "send 1204; message check_guide game_reward"},
      {"ronglian.hero_split", 1304, "enter", "message checkguide parent"},
      {"game_heti_scene.heti_subunit.heti_bottom", 1700, "enter", "dialogue 1702 (show 1704 btn_combi; send 1705)"},
      {"game_heti_scene/heti_pops/battle_sequence", 1710, "enter", "send 1711; open game_main_scene"},
      {"game_captain_new.captain_stepup", 605, "enter", "send 606; dialogue 607 (show 612 guide_node)"},
      {"game_captain_new.captain_stepup", 700, "enter", "show 605 guide_node"},
      {"no_such_screen", 3, "enter", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view << " at " << c.step << " on " << c.when);
    const game::guide::GuideRule* rule = findGuideRule(c.view, c.step, c.when);
    // No rule compares as the empty string. A rule with an empty action list would describe itself
    // the same way, so this comparison does not tell the two apart.
    EXPECT_EQ(rule ? describe(rule->actions) : "", c.expected);
  }
}

TEST(GuideChain, TheChainEndsWithTheCombinerSteps) {
  // Every step the chain shows or reports, in one list: the chain runs from the naming to 1711.
  std::vector<int> steps;
  // A std::function rather than a plain lambda, because it calls itself for the actions nested
  // under a dialogue. Without that descent, steps such as 1704 and 1705, which sit inside dialogue
  // 1702, would be missed.
  std::function<void(const std::vector<GuideAction>&)> collect = [&](const std::vector<GuideAction>& as) {
    for (const GuideAction& a : as) {
      if (a.op == GuideOp::Show || a.op == GuideOp::Send) steps.push_back(a.step);
      // A walk holds two steps to show: the one during the walk and the one after the arrival. Its
      // dialogue and board numbers are left out, as are Dialogue and Board actions, since this
      // list is about what is shown or reported.
      if (a.op == GuideOp::Walk) {
        steps.push_back(a.walk.showStep);
        steps.push_back(a.walk.nextShow);
      }
      collect(a.then);
    }
  };
  for (const auto& screen : game::guide::guideChain()) {
    // Screens named with a slash are skipped, except the battle sequence: its rule sends 1711, the
    // maximum expected below.
    if (screen.view.find('/') != std::string_view::npos && screen.view != "game_heti_scene/heti_pops/battle_sequence") continue;
    for (const auto& rule : screen.rules) collect(rule.actions);
  }
  // On an empty list max_element returns end(), which must not be dereferenced, so the test has to
  // stop here.
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), 1711);
  // The least step is the town's "send 4" at step 3. The naming at steps 0 and 1 is an Open
  // action, which adds no number to the list.
  EXPECT_EQ(*std::min_element(steps.begin(), steps.end()), 4);
}

// The sample tutorial's rows of team 1 (the config file and its area fragments) and its dramas.
json sampleRows(const char* table) {
  namespace fs = std::filesystem;
  // Parsing is told not to throw, so a file that is absent or malformed comes back as a discarded
  // value.
  auto read = [](const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
  };
  const fs::path data = fs::path(RC_SOURCE_DIR) / "realm/data";
  json rows = read(data / "config" / (std::string(table) + ".config"));
  // A table may have no fragment directory. Iterating over a missing one would throw, hence the
  // check first.
  if (fs::is_directory(data / "config.d" / table)) {
    // Fragments are laid over the base key by key, and a null in a fragment removes the key. The
    // iteration order of a directory is unspecified, so two fragments that set the same key to
    // different values have no fixed winner.
    for (const auto& entry : fs::directory_iterator(data / "config.d" / table)) rows.merge_patch(read(entry.path()));
  }
  // The guide table is keyed by team and then by step, so team 1 is taken out here, while the
  // drama table is keyed by drama id directly. If team "1" is absent from an object, the lookup
  // yields null and the callers' is_object checks fail.
  return std::string_view(table) == "guide" ? rows["1"] : rows;
}

// The completion pop at the end of a guided walk lists what its step pays: a task the tracker
// announces (a board row with rewards) before a dialogue that leads into a walk is paid, as
// announced, at the walk's arrival, whose dialogue ends the task (drama board 2) and reports
// its step.
TEST(GuideChain, AWalksTaskIsPaidAsTheTrackerAnnouncedIt) {
  const json guide = sampleRows("guide");
  const json dramas = sampleRows("drama");
  // The row lookups below call find and value on these tables, and value throws on anything but an
  // object, so the test stops here if the sample could not be read.
  ASSERT_TRUE(guide.is_object() && dramas.is_object());
  // A missing row becomes an empty object, so that value() on the result falls back to its default
  // instead of throwing.
  auto row = [](const json& table, int id) {
    const auto it = table.find(std::to_string(id));
    return it == table.end() ? json::object() : *it;
  };
  // Tells whether a step's dialogue closes a task: one of its dramas has mission_board 2. Drama
  // ids are read as numbers, so an id written as text in the sample would throw here.
  auto endsATask = [&](int step) {
    for (const json& drama : row(guide, step).value("drama", json::array()))
      if (row(dramas, drama.get<int>()).value("mission_board", 0) == 2) return true;
    return false;
  };
  int checked = 0;
  std::function<void(const std::vector<GuideAction>&)> walkRules = [&](const std::vector<GuideAction>& actions) {
    // The announcement is kept per action list. A board counts for the dialogues after it in the
    // same list, and a nested list starts again from 0, which stands for none.
    int announced = 0;
    for (const GuideAction& a : actions) {
      if (a.op == GuideOp::Board) announced = a.step;
      for (const GuideAction& next : a.then) {
        // For the town's "board 98; dialogue 99 (walk 100 101 103 btn_pve 102)", announced is 98
        // when dialogue 99 is reached, and the walk under it gives arrival 101. So reward_show of
        // row 98 is compared with that of row 101.
        if (a.op != GuideOp::Dialogue || next.op != GuideOp::Walk || announced == 0) continue;
        const json promised = row(guide, announced).value("reward_show", json::array());
        // Nothing to compare where the board promises no reward, or where the arrival does not end
        // a task and so pays none. Rows absent from the sample fall out here too.
        if (promised.empty() || !endsATask(next.walk.dialogue)) continue;
        // Counts the comparisons made, as the filters above could skip every walk and let the test
        // pass without checking anything.
        ++checked;
        EXPECT_EQ(row(guide, next.walk.dialogue).value("reward_show", json::array()), promised)
            << "board " << announced << ", arrival " << next.walk.dialogue;
      }
      walkRules(a.then);
    }
  };
  for (const auto& screen : game::guide::guideChain())
    for (const auto& rule : screen.rules) walkRules(rule.actions);
  EXPECT_GT(checked, 0) << "the first task (board 98, arrival 101) is one";
}

// Every task board the chain puts on the quest tracker, where the sample holds its row, gives the
// tracker a title and a text: a board row without them reads "test" on the screen. (A board
// without a row shows nothing.)
TEST(GuideChain, EverySampleBoardRowHasTheTrackersTexts) {
  const json guide = sampleRows("guide");
  ASSERT_TRUE(guide.is_object());
  // A set, because rules for neighbouring steps repeat a board, such as 98 at steps 3 and 4, and
  // one check for a board is enough.
  std::set<int> boards;
  std::function<void(const std::vector<GuideAction>&)> collect = [&](const std::vector<GuideAction>& actions) {
    for (const GuideAction& a : actions) {
      if (a.op == GuideOp::Board) boards.insert(a.step);
      // Board 0 in a walk means it sets none, as in "walk 399 400 402 guide_node 0", so it must
      // not be looked up as a row.
      if (a.op == GuideOp::Walk && a.walk.board != 0) boards.insert(a.walk.board);
      collect(a.then);
    }
  };
  for (const auto& screen : game::guide::guideChain())
    for (const auto& rule : screen.rules) collect(rule.actions);
  // Guards the collection itself: if the descent through the chain broke, the set would be empty
  // and the loop below would pass unnoticed.
  ASSERT_TRUE(boards.count(98) && boards.count(604)) << "the first task's board and the level-up lesson's";
  for (int board : boards) {
    const auto it = guide.find(std::to_string(board));
    if (it == guide.end()) continue;
    for (const char* field : {"mission_name", "mission_board"}) {
      // A missing field defaults to null, so absent, non-text and empty values all fail the same
      // check.
      const json& text = it->value(field, json());
      EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << "board " << board << " " << field;
    }
  }
}

// A screen's stage that records what the chain asks of it.
class RecordingStage : public game::guide::GuideStage {
 public:
  // Knows one node, btn_pve. Any other target gives null, which plays the part of a target that is
  // not on the screen, and the question is recorded in both cases.
  engine::NodePtr guideTarget(std::string_view target) override {
    calls.push_back("target " + std::string(target));
    return target == "btn_pve" ? button : nullptr;
  }
  void guideBoard(int row) override { calls.push_back("board " + std::to_string(row)); }
  void guideWalk(const GuideWalk& w) override { calls.push_back("walk " + std::to_string(w.showStep)); }
  void guideLock() override { calls.push_back("lock"); }
  // Accepts the one condition named in `allowed`. It is not recorded in `calls`, so the expected
  // call lists hold just targets, boards, walks and locks.
  bool guideCondition(std::string_view condition) override { return condition == allowed; }
  std::vector<std::string> calls;
  engine::NodePtr button = std::make_shared<engine::Node>();
  std::string allowed;
};

class GuideChainRun : public GuideFixture {};

TEST_F(GuideChainRun, TownAtStepThreeRunsItsRuleThroughTheStage) {
  auto stage = std::make_shared<RecordingStage>();
  serverSteps({{"1", 3}});
  const auto* rule = game::guide::runGuideRule(*ctx, "game_main_scene", stage);
  ASSERT_TRUE(rule);
  // The send records 4 and the dialogue then records 99. The walk itself is handed to the stage
  // and records nothing, so the step stays at 99 although the walk's own step is 100.
  EXPECT_EQ(guide().getIdByTeam(1), 99);
  // Dialogue 99 has no row in these tables: it continues at once into the walk.
  EXPECT_EQ(stage->calls, (std::vector<std::string>{"board 98", "walk 100"}));
  ASSERT_EQ(requests->pending.size(), 1u) << "only send 4 reports";
  EXPECT_EQ(requests->pending[0].params, (json{{"guide_team", "1"}, {"guide_id", 4}}));

  // The walk's rest after the arrival: dialogue 101 (no row: at once), board 102, show 103.
  game::guide::runGuideActions(*ctx, game::guide::walkRest(GuideWalk{100, 101, 103, "btn_pve", 102}), stage);
  // `calls` was not cleared, so the first two entries are from the rule above and the last two
  // from the walk's rest.
  EXPECT_EQ(stage->calls, (std::vector<std::string>{"board 98", "walk 100", "board 102", "target btn_pve"}));
  EXPECT_EQ(guide().getIdByTeam(1), 103);
  // Gives a pointer the frame it would need to appear, so that the count of 0 is not just a check
  // made too early.
  frame();
  EXPECT_EQ(count(game::kGuidePointerPop), 0u) << "step 103 has no row: nothing to point with";
}

TEST_F(GuideChainRun, ConditionsAndGoneScreens) {
  auto stage = std::make_shared<RecordingStage>();
  // 512 lies in the range of the rule that shows 513 at lingqu_btn, so the step fits and the
  // condition alone decides whether the rule runs.
  serverSteps({{"1", 512}});
  EXPECT_FALSE(game::guide::runGuideRule(*ctx, "pops.pve_reward_pop", stage)) << "without its marked row";
  stage->allowed = "marked_row";
  EXPECT_TRUE(game::guide::runGuideRule(*ctx, "pops.pve_reward_pop", stage));
  EXPECT_EQ(stage->calls, std::vector<std::string>{"target lingqu_btn"});
  // The stage is asked for the node before the step is recorded. With a null node the show is
  // dropped and 513 is not reached, so a later visit can still find the rule, although the run
  // itself returned true.
  EXPECT_EQ(guide().getIdByTeam(1), 512) << "no node for the row: the show is skipped";

  // A dialogue's following actions find the screen gone and leave it alone.
  writeConfig("guide", {{"1", {{"1302", {{"drama", {"d20"}}}}}}});
  // Step 1301 leads to dialogue 1302, which has a row here and so really opens. That leaves its
  // following action waiting until the dialogue is dismissed, by which time the screen can be
  // gone.
  serverSteps({{"1", 1301}});
  stage->calls.clear();
  ASSERT_TRUE(game::guide::runGuideRule(*ctx, "ronglian.hero_split", stage));
  frame();
  ASSERT_EQ(count(game::kGuideDramaPop), 1u);
  std::weak_ptr<RecordingStage> weak = stage;
  stage.reset();
  // With the test's own pointer released, this holds only if the waiting actions keep no strong
  // reference to the stage. If they did, the screen would outlive its closing and the rest of the
  // test would prove nothing.
  ASSERT_TRUE(weak.expired());
  // Three touches, with frames between them, are enough to run the dialogue to its end and start
  // the continuation.
  for (int i = 0; i < 3; ++i) {
    tapAt({480, 320});
    frames(2);
  }
  EXPECT_EQ(count(game::kGuideDramaPop), 0u) << "the dialogue ended";
  EXPECT_EQ(guide().getIdByTeam(1), 1302) << "show 1303 did not run for the gone screen";
}

}  // namespace
}  // namespace game_test
