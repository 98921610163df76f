/*
 * Drives a string-keyed state machine through its whole event cycle: before, leave, enter and
 * after callbacks, cancelling, held transitions and errors. The fixture builds a quest-like
 * machine whose callbacks write to a shared log, and the tests compare that log to prove both the
 * order of the steps and that nothing else ran. A leave callback may hold a transition; it then
 * waits until its handle is called or cancelled, or the machine cancels it or is forced into a
 * state. Tests often fire their setup events before registering callbacks, or clear the log
 * afterwards, so that only the steps under test are recorded.
 */
#include "host/ui/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// A story-quest-like machine: none -> wait -> ready -> going -> done -> completed.
class QuestMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each entry is an event name, the states it may start from and the state it leads to. "*"
    // accepts any state, so "reset" is refused only while another transition is held.
    fsm.addEvents({
        {"startup", {"none"}, "wait"},
        {"taskready", {"wait"}, "ready"},
        {"taskaccept", {"ready"}, "going"},
        {"taskdone", {"going"}, "done"},
        {"taskover", {"done"}, "completed"},
        {"reset", {"*"}, "wait"},
    });
    // Refused events land in the same log as the callbacks, so an expected empty log also proves
    // that no error was reported.
    fsm.onError([this](const FsmEvent& e, FsmResult r, const std::string&) {
      log.push_back("error:" + e.name + ":" + toString(r));
    });
  }
  void record(const std::string& what) { log.push_back(what); }
  // Traces only the enter and after steps; a test that needs before or leave registers its own.
  // The names are captured by value because the callbacks run after the loop variables are gone.
  void traceAll() {
    for (std::string s : {"none", "wait", "ready", "going", "done", "completed"}) {
      fsm.onEnter(s, [this, s](const FsmEvent&) { record("enter:" + s); });
    }
    for (std::string e : {"startup", "taskready", "taskaccept", "taskdone", "taskover", "reset"}) {
      fsm.onAfter(e, [this, e](const FsmEvent& ev) { record("after:" + e + ":" + ev.from + ">" + ev.to); });
    }
  }

  StateMachine fsm;
  std::vector<std::string> log;
};

TEST_F(QuestMachine, CallbacksRunBeforeLeaveEnterAfterInThatOrder) {
  traceAll();
  fsm.onBefore("startup", [this](const FsmEvent& e) {
    record("before:" + e.name + ":" + e.from + ">" + e.to);
    return true;
  });
  fsm.onLeave("none", [this](const FsmEvent&) {
    record("leave:none");
    return FsmLeave::Go;
  });
  EXPECT_EQ(fsm.current(), "none");
  EXPECT_EQ(fsm.fire("startup"), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "wait");
  // By the after step the machine is already in "wait", yet the event still carries the original
  // pair, none and wait.
  EXPECT_EQ(log, (std::vector<std::string>{"before:startup:none>wait", "leave:none", "enter:wait",
                                           "after:startup:none>wait"}));
}

TEST_F(QuestMachine, BeforeAndLeaveCanCancel) {
  fsm.fire("startup");
  traceAll();
  bool levelHighEnough = false;
  // The flag is captured by reference, so setting it later opens the guard without registering the
  // callback again.
  fsm.onBefore("taskready", [&](const FsmEvent&) { return levelHighEnough; });
  EXPECT_EQ(fsm.fire("taskready"), FsmResult::Cancelled);
  EXPECT_EQ(fsm.current(), "wait");
  // A cancel is an ordinary outcome, not an error: neither the error handler nor the enter or
  // after step runs.
  EXPECT_TRUE(log.empty());

  levelHighEnough = true;
  fsm.onLeave("wait", [](const FsmEvent&) { return FsmLeave::Cancel; });
  EXPECT_EQ(fsm.fire("taskready"), FsmResult::Cancelled);
  EXPECT_EQ(fsm.current(), "wait");
  // can() answers true although the leave callback would cancel again, so its answer does not take
  // that callback into account.
  EXPECT_TRUE(fsm.can("taskready"));  // a cancelled leave holds nothing
  EXPECT_TRUE(log.empty());
}

TEST_F(QuestMachine, InvalidAndUnknownEventsAreReportedNotApplied) {
  struct Case {
    std::string event;
    FsmResult expected;
  };
  for (const Case& c : std::vector<Case>{{"taskdone", FsmResult::InvalidTransition},
                                          {"taskover", FsmResult::InvalidTransition},
                                          {"nosuchevent", FsmResult::UnknownEvent}}) {
    SCOPED_TRACE(c.event);
    // The machine is shared by all cases, which works because none of them leaves "none"; only the
    // log has to be reset.
    log.clear();
    EXPECT_FALSE(fsm.can(c.event));
    EXPECT_EQ(fsm.fire(c.event), c.expected);
    EXPECT_EQ(fsm.current(), "none");
    // Exactly one entry: fire() reports the refusal, while the can() call before it reports
    // nothing.
    EXPECT_EQ(log, std::vector<std::string>{"error:" + c.event + ":" + toString(c.expected)});
  }
}

TEST_F(QuestMachine, WildcardFromAndSameStateEvent) {
  traceAll();
  fsm.fire("startup");
  fsm.fire("taskready");
  log.clear();
  EXPECT_TRUE(fsm.can("reset"));
  EXPECT_EQ(fsm.fire("reset"), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "wait");
  log.clear();
  // From wait, "reset" leads to wait again: only the after step runs.
  EXPECT_EQ(fsm.fire("reset"), FsmResult::NoTransition);
  EXPECT_EQ(log, std::vector<std::string>{"after:reset:wait>wait"});
}

TEST_F(QuestMachine, HeldTransitionBlocksEventsUntilCompleted) {
  fsm.fire("startup");
  fsm.fire("taskready");
  traceAll();
  FsmTransition handleSeenInLeave;
  fsm.onLeave("ready", [&](const FsmEvent&) {
    // The handle can already be taken inside the leave callback, before the machine knows that the
    // answer will be Hold.
    handleSeenInLeave = fsm.transition();
    record("leave:ready");
    return FsmLeave::Hold;
  });

  // Pending means that this event itself is now held. PendingTransition, below, means that an
  // event was refused because another one is held; even the wildcard "reset" is blocked.
  EXPECT_EQ(fsm.fire("taskaccept"), FsmResult::Pending);
  EXPECT_EQ(fsm.current(), "ready");
  EXPECT_TRUE(fsm.inTransition());
  EXPECT_FALSE(fsm.can("taskaccept"));
  EXPECT_FALSE(fsm.can("reset"));
  EXPECT_EQ(fsm.fire("reset"), FsmResult::PendingTransition);
  EXPECT_EQ(log, (std::vector<std::string>{"leave:ready", "error:reset:pending transition"}));

  FsmTransition held = fsm.transition();
  ASSERT_TRUE(held.valid());
  EXPECT_TRUE(handleSeenInLeave.valid());
  log.clear();
  // Calling the handle resumes after the leave step: the state changes, then enter and after run
  // with the original event, and leave does not run a second time.
  EXPECT_EQ(held(), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "going");
  EXPECT_EQ(log, (std::vector<std::string>{"enter:going", "after:taskaccept:ready>going"}));
  EXPECT_FALSE(fsm.inTransition());
  EXPECT_TRUE(fsm.can("taskdone"));

  // The handle is spent: calling it or its copy again does nothing.
  log.clear();
  EXPECT_EQ(held(), FsmResult::InvalidTransition);
  EXPECT_EQ(handleSeenInLeave(), FsmResult::InvalidTransition);
  handleSeenInLeave.cancel();
  EXPECT_EQ(fsm.current(), "going");
  // A spent handle reports InvalidTransition only as its return value; the error handler is not
  // called.
  EXPECT_TRUE(log.empty());
}

TEST_F(QuestMachine, CancelledHeldTransitionKeepsStateAndRunsAfterStep) {
  fsm.fire("startup");
  fsm.fire("taskready");
  fsm.onLeave("ready", [](const FsmEvent&) { return FsmLeave::Hold; });
  // The after step sees whether its event really happened, as the quest machine's does.
  std::vector<bool> afterSawCanAccept;
  fsm.onAfter("taskaccept", [&](const FsmEvent&) { afterSawCanAccept.push_back(fsm.can("taskaccept")); });
  bool entered = false;
  fsm.onEnter("going", [&](const FsmEvent&) { entered = true; });

  ASSERT_EQ(fsm.fire("taskaccept"), FsmResult::Pending);
  FsmTransition held = fsm.transition();
  held.cancel();
  EXPECT_EQ(fsm.current(), "ready");
  EXPECT_FALSE(entered);
  // The after step runs on a cancel too. It sees true because the hold is already released and the
  // state is still "ready"; had the hold remained, can() would have answered false.
  EXPECT_EQ(afterSawCanAccept, std::vector<bool>{true});
  EXPECT_FALSE(fsm.inTransition());
  EXPECT_FALSE(held.valid());
  EXPECT_EQ(held(), FsmResult::InvalidTransition);
  EXPECT_EQ(fsm.current(), "ready");

  // A new attempt holds again and can then complete; the after step now sees the change.
  ASSERT_EQ(fsm.fire("taskaccept"), FsmResult::Pending);
  EXPECT_EQ(fsm.transition()(), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "going");
  // The second entry is false because the state is "going" by then, and "taskaccept" starts only
  // from "ready".
  EXPECT_EQ(afterSawCanAccept, (std::vector<bool>{true, false}));
}

TEST_F(QuestMachine, CancelTransitionOnTheMachineAndSetState) {
  fsm.fire("startup");
  fsm.fire("taskready");
  fsm.onLeave("ready", [](const FsmEvent&) { return FsmLeave::Hold; });
  ASSERT_EQ(fsm.fire("taskaccept"), FsmResult::Pending);
  FsmTransition held = fsm.transition();
  fsm.cancelTransition();
  // Cancelling through the machine also invalidates handles taken earlier, so a stored handle
  // cannot complete the transition later.
  EXPECT_FALSE(held.valid());
  EXPECT_EQ(fsm.current(), "ready");

  ASSERT_EQ(fsm.fire("taskaccept"), FsmResult::Pending);
  held = fsm.transition();
  // Forcing a state drops the held transition without running its steps.
  fsm.setState("going");
  EXPECT_EQ(fsm.current(), "going");
  EXPECT_FALSE(fsm.inTransition());
  EXPECT_EQ(held(), FsmResult::InvalidTransition);
  EXPECT_EQ(fsm.current(), "going");
}

// Completing inside the leave callback makes fire() return Succeeded, and the Hold returned
// afterwards must not leave the machine blocked.
TEST_F(QuestMachine, LeaveMayCompleteTheTransitionItself) {
  fsm.fire("startup");
  fsm.onLeave("wait", [this](const FsmEvent&) {
    fsm.transition()();
    return FsmLeave::Hold;  // already completed: nothing is held
  });
  EXPECT_EQ(fsm.fire("taskready"), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "ready");
  EXPECT_FALSE(fsm.inTransition());
}

// The inner scope destroys the machine while its transition is still held. Calling or cancelling
// the handle afterwards must do nothing, so code that keeps a handle need not track the machine's
// lifetime.
TEST(StateMachineLifetime, HandleOutlivingTheMachineDoesNothing) {
  FsmTransition held;
  {
    StateMachine fsm("a");
    fsm.addEvent({"go", {"a"}, "b"});
    fsm.onLeave("a", [](const FsmEvent&) { return FsmLeave::Hold; });
    ASSERT_EQ(fsm.fire("go"), FsmResult::Pending);
    held = fsm.transition();
  }
  EXPECT_FALSE(held.valid());
  EXPECT_EQ(held(), FsmResult::InvalidTransition);
  held.cancel();
}

TEST(StateMachineEvents, OneEventWithSeveralFromStates) {
  StateMachine fsm("red");
  fsm.addEvent({"next", {"red", "yellow"}, "green"});
  // Adding "next" again extends the event rather than replacing it. The path is red to green,
  // green to yellow, yellow to green; the first and third steps need the earlier entry and the
  // second needs this one.
  fsm.addEvent({"next", {"green"}, "yellow"});
  EXPECT_EQ(fsm.fire("next"), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "green");
  EXPECT_EQ(fsm.fire("next"), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "yellow");
  EXPECT_EQ(fsm.fire("next"), FsmResult::Succeeded);
  EXPECT_EQ(fsm.current(), "green");
}

}  // namespace
}  // namespace host
