// The event bus: one event per tick in posting order, identity sets, interval timers.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "game/shared/event_dispatcher.h"
#include "tests/support/helpers.h"

namespace {

using game::json;

class EventBusTest : public ::testing::Test {
 protected:
  // The listener appends to seen through this, so it must not be called after the fixture is gone.
  // The caller has to keep the returned pointer, because the bus does not keep a listener alive.
  game::EventListenerPtr recorder(const std::string& who) {
    return game::EventListener::make([this, who](const std::string& name, const json& data) {
      seen.push_back(who + ":" + name + (data.is_null() ? "" : ":" + data.dump()));
    });
  }
  // By default a frame lasts exactly one bus tick, so one frame() delivers at most one event.
  void frame(float dt = game::EventDispatcher::kTickInterval) { director.step(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  rc_test::LogCapture log;
  engine::Director director;
  // The bus is built on the director's scheduler, so it must be declared after the director; it is
  // then also destroyed before it.
  game::EventDispatcher bus{director.getScheduler()};
  std::vector<std::string> seen;
};

TEST_F(EventBusTest, EventsArriveOnePerTickInPostingOrder) {
  auto a = recorder("a");
  bus.registerEvent("chat", a);
  bus.registerEvent("chat", a);  // held once
  bus.dipatchEvent("chat", json{{"n", 1}});
  bus.dipatchEvent("chat", json{{"n", 2}});
  bus.dipatchEvent("chat");
  EXPECT_TRUE(seen.empty()) << "never delivered inside dipatchEvent";
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"a:chat:{\"n\":1}"});
  frame();
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"a:chat:{\"n\":1}", "a:chat:{\"n\":2}", "a:chat:{}"}));
  // With the queue empty a further tick adds nothing, so the double registration caused no second
  // delivery.
  frame();
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EventBusTest, EventsPostedBeforeAnyRegistrationWait) {
  // Posting does not start the bus, but the first registration does, and the waiting event then
  // goes out on the next tick.
  bus.dipatchEvent("connected");
  EXPECT_FALSE(bus.isRunning());
  frame();
  auto a = recorder("a");
  bus.registerEvent("connected", a);
  EXPECT_TRUE(bus.isRunning());
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"a:connected:{}"});
}

TEST_F(EventBusTest, RemovalAndDroppedListeners) {
  auto a = recorder("a");
  auto b = recorder("b");
  game::EventListenerPtr remover = game::EventListener::make(
      [&](const std::string&, const json&) { bus.unRegisterEvent("e", b); });
  bus.registerEvent("e", remover);
  bus.registerEvent("e", a);
  bus.registerEvent("e", b);
  bus.registerEvent("other", b);
  bus.dipatchEvent("e");
  frame();
  // b may or may not have heard this one (order within a set is open), never the next.
  seen.clear();
  bus.dipatchEvent("e");
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"a:e:{}"});

  seen.clear();
  bus.unRegisterAllEvent(a);
  EXPECT_EQ(log.count("delete event is : "), 1);
  // Listener a was already unregistered, so c below is the real check: it is still registered when
  // its last owner lets go. Of the set for "e" only the remover is left, and it records nothing,
  // while b still hears "other" because it was removed from "e" alone.
  a.reset();  // a listener that is gone is never called
  auto c = recorder("c");
  bus.registerEvent("e", c);
  c.reset();
  bus.dipatchEvent("e");
  bus.dipatchEvent("other");
  frames(2);
  EXPECT_EQ(seen, std::vector<std::string>{"b:other:{}"});

  bus.registerEvent("e", nullptr);
  EXPECT_EQ(log.count("?? nobody care about\te"), 1);
}

TEST_F(EventBusTest, TimersOneShotAndLooping) {
  auto once = recorder("once");
  auto loop = recorder("loop");
  bus.registerTimeEvent("reconnect", 20, once);
  bus.registerTimeEvent("beat", 1, loop, true);
  int beats = 0;
  for (int i = 0; i < 60 * 25; ++i) {
    frame(1.0f / 60);
  }
  for (const auto& s : seen) beats += s == "loop:beat" ? 1 : 0;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "once:reconnect"), 1) << "fires once and is gone";
  EXPECT_NEAR(beats, 25, 1) << "the looping timer keeps its remainder";

  // A backlog drains one interval per tick.
  seen.clear();
  // A 3.5 second frame owes the one-second timer three calls. One comes now and the two short
  // frames bring the rest.
  frame(3.5f);
  EXPECT_EQ(seen, std::vector<std::string>{"loop:beat"});
  frame(0.02f);
  frame(0.02f);
  EXPECT_EQ(seen.size(), 3u);

  // unRegisterEvent with a name that is also a timer key removes that timer too.
  seen.clear();
  // The listener passed here was never registered, so the name alone removes the timer.
  bus.unRegisterEvent("beat", recorder("x"));
  frame(2);
  EXPECT_TRUE(seen.empty());
}

TEST_F(EventBusTest, ATimerReplacedDuringItsCallbackSurvives) {
  game::EventListenerPtr again;
  again = game::EventListener::make([&](const std::string& key, const json&) {
    seen.push_back(key);
    // The one-shot timer registers its own key again while it is firing. Clearing the fired timer
    // afterwards must not remove the new one, or seen would stop at one entry. The third call does
    // not register again, so five seconds give three entries.
    if (seen.size() < 3) bus.registerTimeEvent("retry", 1, again);
  });
  bus.registerTimeEvent("retry", 1, again);
  for (int i = 0; i < 5; ++i) frame(1.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"retry", "retry", "retry"}));
}

TEST_F(EventBusTest, StopKeepsStateResetClearsIt) {
  auto a = recorder("a");
  bus.registerEvent("e", a);
  bus.stop();
  // An event posted while the bus is stopped stays queued, and the registration survives too, so
  // startUp delivers it.
  bus.dipatchEvent("e");
  frame();
  EXPECT_TRUE(seen.empty());
  bus.startUp();
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"a:e:{}"});
  bus.dipatchEvent("e");
  // Unlike stop, reset drops the event just posted, so restarting delivers nothing and the count
  // stays at 1.
  bus.reset();
  EXPECT_FALSE(bus.isRunning());
  bus.startUp();
  frames(2);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
