// The live countdowns of one regenerating resource (action points or fuel) in the player info
// pop: the time to the next point in one holder, the time until full in another, and the value
// label raised as points come back. The counter is the pop's own, started from the stored
// values; nothing is written back to the player state.
//
// Inputs (current c, maximum m, seconds per point r, seconds to the next point l), read once:
//   - c at or above m: full; both holders show the placeholder and nothing counts;
//   - otherwise the next-point holder counts l seconds; at each zero c grows by one and the
//     value label shows it, then a new countdown of r seconds follows while c is below m, or
//     the placeholder once c reached m;
//   - the until-full holder counts (m - c - 1) x r + l seconds and shows the placeholder when
//     it ends with c at m. The last next-point countdown ends at the same moment; whichever of
//     the two handlers runs first, both holders end on the placeholder.
// A seconds-to-next value that is missing, 0 or negative takes r (a countdown of 0 would never
// end and leave the counter stuck).
//
// A holder shows one label at a time: each new label replaces what it held. Labels call back
// through a weak reference, so a label outliving its counter does nothing.
#pragma once
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace game {

class AppContext;

struct RegenInputs {
  double current = 0;
  double maximum = 0;
  double rate = 0;
  double left = 0;
  // From `user_status` under the four keys; absent values count as 0 (left: as the rate).
  static RegenInputs read(const nlohmann::json& status, const char* current, const char* maximum,
                          const char* rate, const char* left);
  bool full() const { return current >= maximum; }
  // Seconds until full at the start (0 when full).
  double untilFull() const;
};

class RegenCountdown : public std::enable_shared_from_this<RegenCountdown> {
 public:
  // Shows a value on the resource's label.
  using ShowValue = std::function<void(double value)>;

  RegenCountdown(AppContext& ctx, RegenInputs inputs, engine::NodePtr nextHolder,
                 engine::NodePtr fullHolder, ShowValue show);
  void start();
  double current() const { return inputs_.current; }

  // The green "--:--:--" placeholder label.
  static engine::NodePtr placeholder();

 private:
  void put(const engine::NodePtr& holder, engine::NodePtr label);
  void countNext(double seconds);
  void nextEnded();
  void fullEnded();

  AppContext& ctx_;
  RegenInputs inputs_;
  engine::NodePtr next_, full_;
  ShowValue show_;
};

}  // namespace game
