#include "game/shared/time_util.h"

#include <cmath>

namespace game {

namespace {
// Floor division for the day counts (they are never negative for server times, but the
// formula stays right for instants before 1970).
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }
bool isLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }
}  // namespace

const CalendarRecord& TimeUtil::gmTime(double seconds) {
  int64_t t = static_cast<int64_t>(std::ceil(seconds)) + 28800;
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

}  // namespace game
