// The device-local time helpers: countdown texts against the device clock, the local breakdown
// in the device zone, the format kinds.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shared/time_util.h"
#include "host/base/host_clock.h"

namespace {

TEST(DeviceTime, CountdownTextAgainstTheDeviceClock) {
  const double now = 1'800'000'000;
  host::HostClock::shared().setTime(static_cast<int64_t>(now) * 1000);
  struct Case {
    double ago;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {-120, "1分钟前"},           // a future instant counts as 0 minutes
      {30, "1分钟前"},
      {60, "1分钟前"},
      {59 * 60 + 59, "59分钟前"},
      {90 * 60, "1小时前"},        // whole hours
      {1439 * 60, "23小时前"},
      {1440 * 60, "1天前"},
      {29 * 86400, "29天前"},
      {30 * 86400 - 1, "29天前"},
      {30 * 86400, std::nullopt},  // from 30 days on: nothing
      {31 * 86400, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::TimeUtil::getCountdownStr(now - c.ago), c.text) << c.ago;
  }
  host::HostClock::shared().reset();
}

// Sets the device's time zone for one test and puts the old one back.
class DeviceZone {
 public:
  explicit DeviceZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~DeviceZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(DeviceTime, LocalBreakdownFollowsTheDeviceZone) {
  game::TimeUtil server;
  {
    // On a device in UTC+8 the local calendar is the server's.
    DeviceZone zone("CST-8");
    for (double seconds : {1420041599.2, 1420041599.0, 4107470400.0, 3981326400.0, 0.0}) {
      const std::tm local = game::TimeUtil::gmTime1(seconds);
      const game::CalendarRecord& r = server.gmTime(seconds);
      EXPECT_EQ(local.tm_year + 1900, r.year) << seconds;
      EXPECT_EQ(local.tm_mon + 1, r.month) << seconds;
      EXPECT_EQ(local.tm_mday, r.day) << seconds;
      EXPECT_EQ(local.tm_hour, r.hour) << seconds;
      EXPECT_EQ(local.tm_min, r.min) << seconds;
      EXPECT_EQ(local.tm_sec, r.sec) << seconds;
      EXPECT_EQ(local.tm_wday, r.wday) << seconds;
    }
  }
  DeviceZone zone("UTC0");
  const std::tm utc = game::TimeUtil::gmTime1(1420041599.2);  // rounded up: 16:00:00 UTC
  EXPECT_EQ(utc.tm_mday, 31);
  EXPECT_EQ(utc.tm_hour, 16);
  EXPECT_EQ(utc.tm_sec, 0);
  EXPECT_EQ(utc.tm_yday, 364) << "the platform counts days from 1 January";
}

TEST(DeviceTime, FormatKinds) {
  DeviceZone zone("CST-8");
  const double seconds = 1420041599.2;  // 1 January 2015, 00:00:00 in UTC+8 once rounded up
  struct Case {
    int kind;
    std::optional<std::string> text;
  };
  // This program keeps the "C" locale, so kinds 1 to 3 have its formats.
  for (const Case& c : {Case{1, "Thu Jan  1 00:00:00 2015"}, Case{2, "01/01/15"},
                        Case{3, "00:00:00"}, Case{4, "00:00"}, Case{0, std::nullopt},
                        Case{5, std::nullopt}}) {
    EXPECT_EQ(game::TimeUtil::fmtTime(seconds, c.kind), c.text) << c.kind;
  }
  EXPECT_EQ(game::TimeUtil::fmtTime(seconds), game::TimeUtil::fmtTime(seconds, 1));
  EXPECT_EQ(game::TimeUtil::fmtTime(1420070400 - 60, 4), "07:59");
}

}  // namespace
