// The host's millisecond clock. Game logic reads wall time only through getSystemTime(), so a
// test can freeze it, move it, or shift it.
#pragma once
#include <cstdint>

namespace host {

class HostClock {
 public:
  // The process-wide clock that getSystemTime() reads.
  static HostClock& shared();

  HostClock() = default;

  // Milliseconds since the Unix epoch: the frozen time when one is set, else the wall clock
  // plus the offset.
  std::int64_t nowMs() const;

  // Freezes the clock at `ms` (it stays there until advanced or reset).
  void setTime(std::int64_t ms);
  // Moves the clock by `ms`: the frozen time when frozen, else the offset to the wall clock.
  void advance(std::int64_t ms);
  // Shifts the running wall clock by `ms` (and unfreezes it).
  void setOffset(std::int64_t ms);
  // Back to the plain wall clock.
  void reset();

  bool frozen() const { return frozen_; }

 private:
  bool frozen_ = false;
  std::int64_t frozenMs_ = 0;
  std::int64_t offsetMs_ = 0;
};

// Milliseconds since the Unix epoch, from HostClock::shared().
std::int64_t getSystemTime();

}  // namespace host
