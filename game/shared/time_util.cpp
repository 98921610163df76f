#include "game/shared/time_util.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/loose.h"
#include "host/base/host_clock.h"

namespace game {

namespace {
// Floor division for the day counts (they are never negative for server times, but the
// formula stays right for instants before 1970).
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }
// About 31 million years: the instants the calendar record names.
constexpr double kCalendarSecondsLimit = 1e15;
bool isLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }
}  // namespace

const CalendarRecord& TimeUtil::gmTime(double seconds) {
  // Past kCalendarSecondsLimit either way (or without a whole value) a time reads as the epoch:
  // the day arithmetic below stays within 64 bits.
  const double whole = std::ceil(seconds);
  int64_t t = (std::fabs(whole) <= kCalendarSecondsLimit ? engine::loose::wholeNumber(whole) : 0) + 28800;
  int64_t days = floorDiv(t, 86400);
  CalendarRecord& r = record_;
  r.wday = floorMod(4 + days, 7);
  int64_t s = floorMod(t, 86400);
  r.hour = s / 3600;
  r.min = (s % 3600) / 60;
  r.sec = s % 60;
  // Days counted from 1 March of year 0 of the proleptic Gregorian calendar.
  int64_t d = days - 59 + 719527;
  int64_t y = floorDiv((d + 2) * 400, 146097);
  int64_t yday = d - (365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400));
  if (yday < 0) {
    yday += isLeap(y) ? 366 : 365;
    y -= 1;
  }
  int64_t m = (yday + 31) * 10 / 306;
  r.day = yday - (367 * m / 12 - 30) + 1;
  if (yday >= 306) {
    y += 1;
    m -= 10;
  } else {
    m += 2;
  }
  r.month = m;
  r.year = y;
  r.yday = yday;
  return r;
}

std::tm TimeUtil::gmTime1(double seconds) {
  const std::time_t t = engine::loose::wholeNumber(std::ceil(seconds));
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::optional<std::string> TimeUtil::fmtTime(double seconds, int kind) {
  const char* pattern = nullptr;
  switch (kind) {
    case 1: pattern = "%c"; break;
    case 2: pattern = "%x"; break;
    case 3: pattern = "%X"; break;
    case 4: pattern = "%H:%M"; break;
    default: return std::nullopt;
  }
  const std::tm local = gmTime1(seconds);
  char buffer[128];
  const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &local);
  return std::string(buffer, n);
}

std::optional<std::string> TimeUtil::getCountdownStr(double seconds) {
  const double now = static_cast<double>(host::getSystemTime() / 1000);
  const double minutes = std::floor(std::max(0.0, now - seconds) / 60);
  if (minutes < 1) return std::string("1分钟前");
  if (minutes < 60) return fmt::format("{}分钟前", static_cast<int64_t>(minutes));
  if (minutes < 1440) return fmt::format("{}小时前", static_cast<int64_t>(minutes / 60));
  if (minutes < 43200) return fmt::format("{}天前", static_cast<int64_t>(minutes / 1440));
  return std::nullopt;
}

}  // namespace game
