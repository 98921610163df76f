// The tutorial controller: reached steps, which steps act, what a step shows or reports, and the
// order of the report, completion pop and dialogue of a board-3 dialogue.
#include <gtest/gtest.h>

#include "game/guide/guide_toolkit.h"
#include "tests/game/guide/guide_fixture.h"

namespace game_test {
namespace {

using game::kGuideDramaPop;
using game::kGuidePointerPop;
using game::kTaskCompletePop;

class GuideControllerTest : public GuideFixture {};

TEST_F(GuideControllerTest, WhichStepsActAndWhatTheyRecord) {
  // The reached step is the larger of the server's step and the local one, and a step acts when it
  // is not below that. With server 3 and local 12, asking for 10 does nothing while 12 runs again.
  // The team may come as a number or as text, and both name the same entry.
  struct Case {
    const char* name;
    json server;      // the server's step of team "1" (null: none)
    int local;        // a step run before (-1: none)
    json team;        // as the caller passes it
    int asked;
    bool acts;
    int reached;      // getIdByTeam afterwards
  };
  const Case cases[] = {
      {"nothing anywhere", nullptr, -1, 1, 5, true, 5},
      {"text team is the same team", nullptr, -1, "1", 5, true, 5},
      {"behind the server", 10, -1, 1, 5, false, 10},
      {"equal to the server runs again", 10, -1, "1", 10, true, 10},
      {"behind the local entry", 3, 12, 1, 10, false, 12},
      {"equal to the local entry", 3, 12, 1, 12, true, 12},
      {"local ahead of a lower server", 2, 10, "1", 12, true, 12},
      {"ahead of both", 5, 10, 1, 100, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh context drops the local steps and open pops of the case before, which would
    // otherwise raise the reached step. The tables, the network and an open screen then have to be
    // set up again for it.
    ctx = std::make_unique<game::AppContext>(eng.services());
    writeConfigs(guideTables());
    ctx->network = requests;
    addScreen("scene_a", {});
    open("scene_a");
    frame();
    // A null server step sends an empty map, so that the team has no entry at all.
    serverSteps(c.server.is_null() ? json::object() : json{{"1", c.server}});
    int ignored = 0;
    // The local entry is made by running a step, so it must not lie below the server's step, or
    // this call would not act and the assertion would stop the test.
    if (c.local >= 0) ASSERT_TRUE(guide().gameGuide("show", 1, c.local, pointerParams(&ignored)));
    frames(3);
    // Counted rather than assumed, because a case without a local step has no open pointer, and a
    // step that does not act must leave the number as it was.
    const size_t pointersBefore = count(kGuidePointerPop);

    int continued = 0;
    EXPECT_EQ(guide().gameGuide("show", c.team, c.asked, pointerParams(&continued)), c.acts);
    EXPECT_EQ(continued, c.acts ? 1 : 0) << "a pointer step continues right after the pointer opens";
    EXPECT_EQ(guide().getIdByTeam(1), c.reached);
    EXPECT_EQ(guide().getIdByTeam("1"), c.reached);
    frames(3);
    // An acting step replaces the open pointer; a step behind leaves it open.
    EXPECT_EQ(count(kGuidePointerPop), c.acts ? 1u : pointersBefore);
    // `requests` outlives the context of a case, so what is left in it would carry over to the
    // next.
    requests->pending.clear();
  }
}

TEST_F(GuideControllerTest, NoStepAnywhereIsMinusOne) {
  EXPECT_EQ(guide().getIdByTeam(1), -1);
  serverSteps({{"2", 28}});
  EXPECT_EQ(guide().getIdByTeam(1), -1);
  // The entries of the map are read per team: team 2 being at 28 gives team 1 no step, and both
  // are read from the same server map.
  EXPECT_EQ(guide().getIdByTeam("2"), 28);
}

// A reply whose step lies past the int range (1e300) does not send a named player back to step
// 0 (the naming pop): it reads as the step known before it.
TEST_F(GuideControllerTest, AServerStepPastTheIntRangeKeepsTheKnownStep) {
  serverSteps({{"1", 1e300}});
  EXPECT_EQ(guide().getIdByTeam(1), -1) << "nothing known before it: no step, not step 0";
  serverSteps({{"1", 30}});
  ASSERT_EQ(guide().getIdByTeam(1), 30);
  // Covers both signs, a number given as text, and the first whole numbers outside the range at
  // either end: 2147483647 + 1 and -2147483648 - 1.
  for (const json& past : {json(1e300), json(-1e300), json("1e300"), json(2147483648.0), json(-2147483649.0)}) {
    SCOPED_TRACE(past.dump());
    serverSteps({{"1", past}});
    EXPECT_EQ(guide().getIdByTeam(1), 30);
    int continued = 0;
    // This is the harm that a wrong reading would do. If the value were read as 0, step 0 would
    // equal the reached step and run again; with 30 kept, it lies behind and is refused.
    EXPECT_FALSE(guide().gameGuide("show", 1, 0, pointerParams(&continued))) << "the naming step stays behind";
    EXPECT_EQ(continued, 0);
  }
  // The ends of the range are steps like any other.
  serverSteps({{"1", 2147483647.0}});
  EXPECT_EQ(guide().getIdByTeam(1), 2147483647);
  serverSteps({{"1", 40}});
  // With no local entry the server's step is taken as it comes, even when lower, so 40 replaces
  // 2147483647. What an unreadable value falls back to is thus the last step read, not the
  // highest.
  EXPECT_EQ(guide().getIdByTeam(1), 40);
  serverSteps({{"1", 1e300}});
  EXPECT_EQ(guide().getIdByTeam(1), 40) << "the last step read in range";
}

TEST_F(GuideControllerTest, ShowOverAnOpenPointerKeepsOnlyTheNewOne) {
  int first = 0, second = 0;
  guide().gameGuide("show", 1, 5, pointerParams(&first));
  frame();
  ASSERT_EQ(count(kGuidePointerPop), 1u);
  // Taken before the second show, so the end of the test can tell which pointer survived; a count
  // of 1 would also fit if the new one had been closed.
  auto old = instances(kGuidePointerPop).front();
  guide().gameGuide("show", 1, 10, pointerParams(&second));
  EXPECT_EQ(count(kGuidePointerPop), 2u) << "the old pointer closes a tick after the new one opened";
  frames(2);
  ASSERT_EQ(count(kGuidePointerPop), 1u);
  EXPECT_NE(instances(kGuidePointerPop).front(), old);
  // The team was passed as the number 1 and is stored as text, together with the step of the later
  // call.
  EXPECT_EQ(guide().getGuideData(), (std::pair<std::string, int>{"1", 10}));
}

TEST_F(GuideControllerTest, StepsWithNothingToShowContinueOnce) {
  int ignored = 0;
  // Opens a pointer first, so that the show without a row has something to close.
  guide().gameGuide("show", 1, 5, pointerParams(&ignored));
  frame();
  ASSERT_EQ(count(kGuidePointerPop), 1u);
  struct Case {
    const char* action;
    int step;
  };
  // 21 is a dialogue step without dramas; 77 has no row.
  for (Case c : {Case{"drama", 21}, Case{"show", 77}}) {
    SCOPED_TRACE(c.step);
    int continued = 0;
    EXPECT_TRUE(guide().gameGuide(c.action, 1, c.step, game::guideThen([&continued] { ++continued; })));
    // More frames than a single continuation needs, so that a second call would be seen in the
    // count below.
    frames(3);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(guide().getIdByTeam(1), c.step) << "recorded without a row";
    EXPECT_EQ(count(kGuideDramaPop), 0u);
  }
  EXPECT_EQ(count(kGuidePointerPop), 0u) << "the show without a row closed the old pointer";
  EXPECT_EQ(guide().getGuideData().second, 21) << "only a found row (21, not 77) makes a step current";
}

TEST_F(GuideControllerTest, DialogueStepOpensItsFirstDramaWithItsStep) {
  int continued = 0;
  guide().gameGuide("drama", 1, 20, game::guideThen([&continued] { ++continued; }));
  frame();
  auto pops = instances(kGuideDramaPop);
  ASSERT_EQ(pops.size(), 1u);
  // Refers into the opened pop, which `pops` keeps for the rest of the test.
  const game::ScreenParams& p = *pops[0]->m_model->m_params;
  EXPECT_EQ(p.get("dramaId"), "d20");
  EXPECT_EQ(p.get("guideInfo"), (json{{"guideId", 20}, {"guideTeam", "1"}}));
  EXPECT_EQ(continued, 0) << "the dialogue owns the continuation";
  EXPECT_TRUE(requests->pending.empty()) << "a board-0 dialogue reports nothing";
}

TEST_F(GuideControllerTest, BoardThreeReportsThenCompletionPopThenDialogue) {
  int continued = 0;
  // Step 30 is the one whose dialogue has board 3. Its order is fixed: report, reply, completion
  // pop, touch, dialogue. The checks between the stages would catch one that starts early.
  guide().gameGuide("drama", 1, 30, game::guideThen([&continued] { ++continued; }));
  frame();
  ASSERT_EQ(requests->pending.size(), 1u);
  EXPECT_EQ(requests->pending[0].tag, "user_guide");
  EXPECT_EQ(requests->pending[0].params, (json{{"guide_team", "1"}, {"guide_id", 30}}));
  EXPECT_EQ(count(kGuideDramaPop) + count(kTaskCompletePop), 0u) << "nothing before the reply";

  requests->answer(R"({"status":"0","data":{"reward":{"money":50},"drama_mission_reward":[[4,0,50]]}})");
  frame();
  auto complete = instances(kTaskCompletePop);
  ASSERT_EQ(complete.size(), 1u);
  // The reply's "data" reaches the pop as it came, with both the reward and the list of rows.
  EXPECT_EQ(complete[0]->m_model->m_params->get("data"), (json{{"reward", {{"money", 50}}}, {"drama_mission_reward", {{4, 0, 50}}}}));
  EXPECT_EQ(count(kGuideDramaPop), 0u);

  tapAt({480, 320});
  frames(3);
  EXPECT_EQ(count(kTaskCompletePop), 0u);
  ASSERT_EQ(count(kGuideDramaPop), 1u) << "the dialogue follows the dismissed completion pop";
  // The dialogue is open but not finished, and the continuation belongs to its end.
  EXPECT_EQ(continued, 0);
}

TEST_F(GuideControllerTest, FailedBoardThreeReportShowsNothingMore) {
  int continued = 0;
  guide().gameGuide("drama", 1, 30, game::guideThen([&continued] { ++continued; }));
  requests->fail(game::kNetTransportFailure);
  frames(3);
  EXPECT_EQ(count(kGuideDramaPop) + count(kTaskCompletePop), 0u);
  EXPECT_EQ(continued, 0);
  // The step is recorded before the report is answered, so a failure does not take it back. Asking
  // for 30 again would still act, since an equal step runs again.
  EXPECT_EQ(guide().getIdByTeam(1), 30);
}

TEST_F(GuideControllerTest, SendHandsTheReplyOutcomeToItsContinuation) {
  // The reply is a function, so that a case can choose between an answer and either kind of
  // failure after the request has been made.
  struct Case {
    const char* name;
    std::function<void(FakeRequests&)> reply;
    bool expected;
  };
  const Case cases[] = {
      {"reply", [](FakeRequests& r) { r.answer(R"({"status":"0","data":{}})"); }, true},
      {"transport failure", [](FakeRequests& r) { r.fail(game::kNetTransportFailure); }, false},
      {"refused", [](FakeRequests& r) { r.fail(game::kNetServerFailure); }, false},
  };
  int step = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A list rather than one bool, so that a continuation that did not run, or ran twice, fails
    // the comparison as well.
    std::vector<bool> got;
    auto params = game::makeParams();
    params->callbacks["endCallFunc"] = [&got](const json& ok) { got.push_back(ok.get<bool>()); };
    // The step is raised within the call, so the cases use 101, 102 and 103, each above the one
    // before, and `step` below is the number just sent.
    ASSERT_TRUE(guide().gameGuide("send", 1, ++step, params));
    EXPECT_EQ(guide().getIdByTeam(1), step) << "recorded before the reply";
    ASSERT_EQ(requests->pending.size(), 1u);
    EXPECT_EQ(requests->pending[0].params, (json{{"guide_team", "1"}, {"guide_id", step}}));
    c.reply(*requests);
    EXPECT_EQ(got, std::vector<bool>{c.expected});
    EXPECT_EQ(count("global_pop"), 0u) << "a report shows no pop of its own";
  }
}

TEST_F(GuideControllerTest, SkipReportsTheNextReportedStepOfTheChain) {
  struct Case {
    int current;
    // Empty when no reported step is left after the current one.
    std::optional<int> target;
  };
  // The chain reports 4, 109, 207, 306, ... and 1711 last.
  for (Case c : {Case{3, 4}, Case{100, 109}, Case{109, 207}, Case{1711, std::nullopt}}) {
    SCOPED_TRACE(c.current);
    // Sets the current step without recording it as reached, which is why the local map can still
    // lack team 1 after the loop. The target is the next reported step strictly above it: 100
    // gives 109, and 109 itself gives 207.
    guide().setGuideData(1, c.current);
    EXPECT_EQ(guide().skipTarget(), c.target);
    guide().skipCurrentGameGuide();
    if (c.target) {
      ASSERT_EQ(requests->pending.size(), 1u);
      EXPECT_EQ(requests->pending[0].params, (json{{"guide_team", "1"}, {"guide_id", *c.target}}));
      // The skip is left unanswered here, so its request has to be removed before the next case
      // counts.
      requests->pending.clear();
    } else {
      EXPECT_TRUE(requests->pending.empty());
    }
  }
  EXPECT_FALSE(guide().localSteps().contains("1")) << "the skip only reaches the server";
}

TEST_F(GuideControllerTest, FlagOffStopsEveryStep) {
  guide().setGuideFlag(false);
  int continued = 0;
  EXPECT_FALSE(guide().gameGuide("show", 1, 5, pointerParams(&continued)));
  EXPECT_EQ(continued, 0);
  // A refused step leaves no trace, so that turning the flag on again finds the team as it was.
  EXPECT_EQ(guide().getIdByTeam(1), -1);
  EXPECT_EQ(guide().getId(1, 5), -1);
  EXPECT_FALSE(guide().getGuideCompareFlag(1, 5));
  guide().setGuideFlag(true);
  EXPECT_EQ(guide().getId(1, 5), 5);
  EXPECT_TRUE(guide().getGuideCompareFlag(1, 5));
}

TEST_F(GuideControllerTest, OperationsNoScreenCalls) {
  serverSteps({{"1", 1}, {"2", 28}});
  // getCurrentId is not a plain read: a call takes up the next team of the server map, records its
  // step locally and makes it current. So the order of these lines matters, the first call
  // handling team 1 and the second team 2.
  EXPECT_EQ(guide().getCurrentId(), -1) << "step 1 of team 1 has no row";
  EXPECT_EQ(guide().getGuideData(), (std::pair<std::string, int>{"1", 1}));
  EXPECT_EQ(guide().localSteps(), (json{{"1", 1}}));
  EXPECT_EQ(guide().getCurrentId(), -1);
  EXPECT_EQ(guide().getGuideData(), (std::pair<std::string, int>{"2", 28})) << "then team 2 at 28";

  struct StartCase {
    int local, after;
  };
  // start() may move the local entry forward or back: 9 becomes 12, while 17 becomes 16 and 25
  // becomes 21. The cases rise so that each send is not behind the entry left by the one before.
  for (StartCase c : {StartCase{5, 5}, StartCase{9, 12}, StartCase{17, 16}, StartCase{25, 21}, StartCase{30, 30}}) {
    guide().setGuideData(1, 0);
    // Run for its effect on the local map: the send records the step as reached, and setGuideData
    // then makes it current for start().
    guide().gameGuide("send", 1, c.local);
    guide().setGuideData(1, c.local);
    guide().start();
    EXPECT_EQ(guide().localSteps()["1"], c.after) << c.local;
  }
  EXPECT_EQ(guide().getMaxGuideIndex(), 30);
  EXPECT_EQ(guide().getCurrentGuideType(1), -1) << "step 30 is past the team's nine rows";
  guide().setGuideData(1, 5);
  EXPECT_EQ(guide().getCurrentGuideType(1), 1);
  guide().setFormationGuideIndex(3);
  EXPECT_EQ(guide().getFormationGuideIndex(), 3);
}

TEST_F(GuideControllerTest, InitCopiesTheServerMap) {
  serverSteps({{"1", 7}});
  guide().init();
  // init makes the server's step a local entry, and a local entry holds against a lower server
  // step: the larger of 7 and 3 is 7. Without that entry the 3 would be taken.
  EXPECT_EQ(guide().localSteps(), (json{{"1", 7}}));
  serverSteps({{"1", 3}});
  EXPECT_EQ(guide().getIdByTeam(1), 7) << "a lower server step never pulls the reached step back";
}

}  // namespace
}  // namespace game_test
