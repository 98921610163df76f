#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/settings.h"
#include "host/base/host_clock.h"
#include "host/base/public_config.h"

namespace host {
namespace {

std::int64_t wallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class HostClockTest : public ::testing::Test {
 protected:
  void TearDown() override { HostClock::shared().reset(); }
};

TEST_F(HostClockTest, FollowsTheWallClockInMilliseconds) {
  std::int64_t before = wallMs();
  std::int64_t t = getSystemTime();
  EXPECT_GE(t, before);
  EXPECT_LE(t, wallMs());
}

TEST_F(HostClockTest, TestsCanFreezeMoveAndShiftIt) {
  HostClock& clock = HostClock::shared();
  clock.setTime(1'700'000'000'000);
  EXPECT_TRUE(clock.frozen());
  EXPECT_EQ(getSystemTime(), 1'700'000'000'000);
  clock.advance(250);
  EXPECT_EQ(getSystemTime(), 1'700'000'000'250);

  clock.setOffset(-3'600'000);  // an hour behind, running
  EXPECT_FALSE(clock.frozen());
  std::int64_t shifted = getSystemTime();
  EXPECT_NEAR(static_cast<double>(shifted), static_cast<double>(wallMs() - 3'600'000), 1000.0);
  clock.advance(3'600'000);
  EXPECT_NEAR(static_cast<double>(getSystemTime()), static_cast<double>(wallMs()), 1000.0);

  clock.setTime(5);
  clock.reset();
  EXPECT_NEAR(static_cast<double>(getSystemTime()), static_cast<double>(wallMs()), 1000.0);
}

TEST_F(HostClockTest, SeparateClocksDoNotShareState) {
  HostClock mine;
  mine.setTime(42);
  EXPECT_EQ(mine.nowMs(), 42);
  EXPECT_FALSE(HostClock::shared().frozen());
}

class PublicConfigTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Settings::resetShared(); }
};

TEST_F(PublicConfigTest, DefaultsToOneAndIsReadAtEveryCall) {
  auto& s = engine::Settings::shared();
  s.set("action_rythm", nullptr);
  s.set("anim_durition", nullptr);
  s.set("anim_scale", nullptr);
  EXPECT_EQ(public_config::action_rythm(), 1.0);
  EXPECT_EQ(public_config::anim_durition(), 1.0);
  EXPECT_EQ(public_config::anim_scale(), 1.0);

  s.set("action_rythm", 0.5);
  s.set("anim_durition", "2");
  s.set("anim_scale", 0.8);
  EXPECT_EQ(public_config::action_rythm(), 0.5);
  EXPECT_EQ(public_config::anim_durition(), 2.0);
  EXPECT_DOUBLE_EQ(public_config::anim_scale(), 0.8);
  s.set("action_rythm", 1.5);
  EXPECT_EQ(public_config::action_rythm(), 1.5);
}

}  // namespace
}  // namespace host
