// The realm's one clock and its day boundary. Every daily counter of the game server (action
// point purchases, sweep resets, the tower's resets, friend gifts, the nation's rewards) reads
// its day here, so a test that moves the clock past midnight sees them all start again.
//
// The clock is the wall clock (seconds since the epoch) moved on by the world's offset, which
// only tests change (Realm::advance_clock, or advance_clock on a World of their own). A day
// starts at midnight UTC+8, the realm's time zone.
//
// A daily counter lives in a record next to a day stamp. Before a method reads the record it
// rolls the day (roll_day): a stamp of another day is replaced by today's and the caller starts
// its counters again. A record without a stamp (a sample player's record as loaded) counts for
// the day the clock was made on; a change stamps it (stamp_day). On the day its stamp names,
// rolling a record changes nothing.
#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace realm {

struct Request;
struct World;

struct RealmClock {
  RealmClock();
  double offset = 0;   // seconds added to the wall clock
  double started = 0;  // the wall clock when this clock was made
  // Tests may stop the clock at a time of their choosing (the offset still moves it).
  std::optional<double> fixed;
  double now() const;
  // Stops the clock at `seconds`, which also counts as the day it was made on.
  void fix(double seconds) {
    fixed = seconds;
    started = seconds;
    offset = 0;
  }
};

inline constexpr double kDaySeconds = 86400;
inline constexpr double kRealmZoneSeconds = 8 * 3600;  // UTC+8

// The day a time falls in (whole days since the epoch, by the realm's midnight).
long long realm_day_of(double seconds);

// The realm's time and day for a request (the wall clock for a request without a world).
double realm_now(const Request& request);
long long realm_day(const Request& request);

// Moves the world's clock on (a negative value moves it back).
void advance_clock(World& world, double seconds);

// True when `holder[stamp]` (the clock's first day when absent) names another day than the
// request's: the stamp is set to today and the holder's daily counters must start again.
// Nothing changes on the stamp's own day, nor for a holder that is no object.
bool roll_day(nlohmann::json& holder, std::string_view stamp, const Request& request);
// Sets `holder[stamp]` to the request's day (a holder that is no object is made one).
void stamp_day(nlohmann::json& holder, std::string_view stamp, const Request& request);

}  // namespace realm
