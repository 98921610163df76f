// The nation-war journeys' hold on the realm's nation clock, and their count of its requests.
// `holdNationClock` wraps every nation method of the journey's realm: the clock is fixed at the
// first nation request and moves only when the journey calls `move`, so a march waits for its
// confirmation for as long as the journey likes.
#pragma once
#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "realm/handlers.h"
#include "tests/journey/journey_runner.h"

namespace journey {

struct NationClock {
  std::mutex mutex;
  bool fixed = false;
  double pending = 0;
  void move(double seconds) {
    std::lock_guard<std::mutex> lock(mutex);
    pending += seconds;
  }
  void apply(realm::World& world) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!fixed) {
      realm::nation_war_fix_clock(world, 5000);
      fixed = true;
    }
    if (pending != 0) realm::nation_war_advance(world, pending);
    pending = 0;
  }
};

// Installs the clock in front of every nation method; call before the client starts.
inline std::shared_ptr<NationClock> holdNationClock(Journey& j) {
  auto clock = std::make_shared<NationClock>();
  for (const auto& [method, handler] : realm::nation_handlers()) {
    realm::Handler inner = handler;
    j.realm().set_handler(realm::Server::nation, method, [clock, inner](const realm::Request& r, realm::Player& p) {
      clock->apply(*r.world);
      return inner(r, p);
    });
  }
  return clock;
}

// The nation requests of one method the realm has seen.
inline long nationCalls(const realm::Realm& realm, std::string_view method) {
  const std::vector<realm::Request> requests = realm.requests();
  return std::count_if(requests.begin(), requests.end(), [&](const realm::Request& r) {
    return r.server == realm::Server::nation && r.method == method;
  });
}

}  // namespace journey
