// The journey runner's gestures reach the game's touch dispatcher as a phone's fingers would: a
// tap and a drag on finger 1, a pinch on fingers 1 and 2 moving alternately.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "game/context.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;

TEST(JourneyGestures, TapDragAndPinchReachTheAllFingerHandlers) {
  Journey j({.render = false});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_login_scene"; }, 600, "the login screen"));
  engine::TouchDispatcher& touches = j.ctx().engine.director.getTouchDispatcher();

  std::vector<std::string> events;
  std::vector<float> spreads;  // the distance between two fingers at each two-finger move
  const auto id = touches.addAllTouchHandler(
      [&](engine::TouchEvent e, const engine::Touch& changed, const std::vector<engine::Touch>& all) {
        const char* kind = e == engine::TouchEvent::Began ? "b" : e == engine::TouchEvent::Moved ? "m" : "e";
        events.push_back(kind + std::to_string(changed.id) + "/" + std::to_string(all.size()));
        if (e == engine::TouchEvent::Moved && all.size() == 2) {
          spreads.push_back((all[0].location - all[1].location).length());
        }
      },
      -100000);

  j.tapAt({5, 5});
  EXPECT_EQ(events, (std::vector<std::string>{"b1/1", "e1/1"}));
  events.clear();

  j.drag({100, 100}, {160, 130}, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"b1/1", "m1/1", "m1/1", "m1/1", "e1/1"}));
  events.clear();

  j.pinch({400, 300}, {500, 300}, {350, 300}, {550, 300}, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"b1/1", "b2/2", "m1/2", "m2/2", "m1/2", "m2/2", "e2/2", "e1/1"}));
  ASSERT_EQ(spreads.size(), 4u);
  EXPECT_FLOAT_EQ(spreads[1], 150);  // after both fingers' first step
  EXPECT_FLOAT_EQ(spreads[3], 200);  // at the end
  touches.removeHandler(id);
}

}  // namespace
