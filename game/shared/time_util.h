// The server's calendar: the server clock (seconds since 1 January 1970) as a date and weekday in
// the server's time zone, UTC+8, whatever the device's own zone is; and, beside it, device-local
// breakdown and formatting and an "ago" text against the device clock.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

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

  // The device-local breakdown of the seconds rounded up, as the platform's local time gives
  // it (std::tm: tm_year from 1900, tm_mon 0..11, tm_wday 0 = Sunday, tm_yday from 1 January).
  static std::tm gmTime1(double seconds);

  // The seconds rounded up in device-local time: kind 1 the locale's date and time, 2 its
  // date, 3 its time, 4 "%H:%M"; nothing for any other kind.
  static std::optional<std::string> fmtTime(double seconds, int kind = 1);

  // How long ago the instant was, against the device clock (host::getSystemTime), with m the
  // whole minutes elapsed (0 for a future instant): "1分钟前" below 1, "<m>分钟前" below 60,
  // "<hours>小时前" below 1440, "<days>天前" below 43200 (30 days); nothing from then on.
  static std::optional<std::string> getCountdownStr(double seconds);

 private:
  CalendarRecord record_;
};

}  // namespace game
