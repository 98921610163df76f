/*
 * Gives the realm its time in whole seconds and derives day numbers from it. roll_day and
 * stamp_day both go through realm_day, so stamps and comparisons share one day boundary.
 */
#include "realm/rules/clock.h"

#include <chrono>
#include <cmath>

#include "realm/types.h"

namespace realm {

namespace {

double wall_seconds() {
  using namespace std::chrono;
  return std::floor(duration<double>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

RealmClock::RealmClock() : started(wall_seconds()) {}

double RealmClock::now() const { return (fixed ? *fixed : wall_seconds()) + offset; }

long long realm_day_of(double seconds) {
  // The zone shift comes before the division: 57599 (15:59:59 UTC) is day 0, and 57600 plus 28800
  // makes 86400, day 1.
  return static_cast<long long>(std::floor((seconds + kRealmZoneSeconds) / kDaySeconds));
}

double realm_now(const Request& request) {
  static const RealmClock wall;
  return request.world ? request.world->clock.now() : wall.now();
}

long long realm_day(const Request& request) { return realm_day_of(realm_now(request)); }

void advance_clock(World& world, double seconds) { world.clock.offset += seconds; }

bool roll_day(nlohmann::json& holder, std::string_view stamp, const Request& request) {
  if (!holder.is_object()) return false;
  const long long today = realm_day(request);
  auto it = holder.find(stamp);
  const double first = request.world ? request.world->clock.started : realm_now(request);
  // A stamp that is no integer reads as day -1, which differs from today, so the counters restart.
  // Without a world, a missing stamp counts as today and nothing is written.
  const long long day = it == holder.end() ? realm_day_of(first) : it->is_number_integer() ? it->get<long long>() : -1;
  if (day == today) return false;
  holder[std::string(stamp)] = today;
  return true;
}

void stamp_day(nlohmann::json& holder, std::string_view stamp, const Request& request) {
  if (!holder.is_object()) holder = nlohmann::json::object();
  holder[std::string(stamp)] = realm_day(request);
}

}  // namespace realm
