/*
 * Serves a fight's whole-number draws from a seeded engine, or from a queue of planned values once
 * script() has run; seed() switches back to the engine.
 */
#include "game/battle/battle_random.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace game::battle {

void BattleRandom::seed(std::uint32_t seed) {
  engine_.seed(seed);
  // The constructor uses the same xor, so reseeding gives the jitter sequence of a newly built
  // object.
  jitter_.seed(seed ^ 0x9e3779b9u);
  scripted_ = false;
  script_.clear();
}

std::uint32_t BattleRandom::clockSeed() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

void BattleRandom::script(std::vector<int> values) {
  scripted_ = true;
  script_.assign(values.begin(), values.end());
}

int BattleRandom::draw(int lo, int hi) {
  ++draws_;
  if (scripted_) {
    if (script_.empty()) throw std::logic_error("battle random: draw past the end of the script");
    int v = script_.front();
    script_.pop_front();
    if (v < lo || v > hi) {
      throw std::logic_error("battle random: scripted value " + std::to_string(v) +
                             " outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return v;
  }
  // A one-value range takes nothing from the engine, though the draw is counted.
  if (hi <= lo) return lo;
  // Rejection draw over the 32-bit output: uniform and the same on every platform.
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  const std::uint64_t range = 0x100000000ull;
  // Largest multiple of span within the range: for 0..100, span is 101 and limit 4294967228, so
  // the top 68 outputs are redrawn instead of favouring remainders 0 to 67.
  const std::uint64_t limit = range - range % span;
  std::uint64_t x;
  do {
    x = engine_();
  } while (x >= limit);
  return lo + static_cast<int>(x % span);
}

}  // namespace game::battle
