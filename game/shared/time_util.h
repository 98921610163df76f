// The server's calendar: the server clock (seconds since 1 January 1970) as a date and weekday in
// the server's time zone, UTC+8, whatever the device's own zone is.
#pragma once
#include <cstdint>

namespace game {

// One calendar date. wday counts 0 = Sunday to 6 = Saturday; yday counts days from 1 March of
// the March-based year (0 is 1 March, 305 is 31 December, 306 is 1 January).
struct CalendarRecord {
  int64_t sec = 0, min = 0, hour = 0, day = 0, month = 0, year = 0, yday = 0, wday = 0;
};

class TimeUtil {
 public:
  // The date of the given server seconds in UTC+8 (the seconds are rounded up first). The
  // result is the one record this object owns, overwritten by every call: copy it to keep two.
  const CalendarRecord& gmTime(double seconds);

 private:
  CalendarRecord record_;
};

}  // namespace game
