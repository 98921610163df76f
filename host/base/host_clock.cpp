#include "host/base/host_clock.h"

#include <chrono>

namespace host {

HostClock& HostClock::shared() {
  static HostClock clock;
  return clock;
}

std::int64_t HostClock::nowMs() const {
  if (frozen_) return frozenMs_;
  auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
  return static_cast<std::int64_t>(wall) + offsetMs_;
}

void HostClock::setTime(std::int64_t ms) {
  frozen_ = true;
  frozenMs_ = ms;
}

void HostClock::advance(std::int64_t ms) {
  if (frozen_)
    frozenMs_ += ms;
  else
    offsetMs_ += ms;
}

void HostClock::setOffset(std::int64_t ms) {
  frozen_ = false;
  offsetMs_ = ms;
}

void HostClock::reset() {
  frozen_ = false;
  frozenMs_ = 0;
  offsetMs_ = 0;
}

std::int64_t getSystemTime() { return HostClock::shared().nowMs(); }

}  // namespace host
