// The random source of one battle.
//
// A fight draws every chance from one generator: the skill and opening-skill rolls, the buff
// grants, the hit, critical and parry rolls and the random target picks, in the order the action
// resolution makes them. The generator is seeded once when the battle screen is entered (from
// the high-resolution clock, or with a fixed seed by a test or the headless runner) and never
// reseeded while the battle lasts: not by damage ticks, not at a wave change, not at a retry.
// Display jitter of the skill scripts has a generator of its own (`jitter()`), so what the scene
// shows never changes the outcome of a fight.
//
// Draws are made from a 32-bit Mersenne twister with a bounded rejection draw written here (not
// a standard distribution), so one seed gives the same fight on every compiler and library.
// Tests may script the draws: `script(values)` makes the next draws return those values in order
// (each checked against the asked range); drawing past the end of a script throws, so a test
// sees every draw it did not plan for.
#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace game::battle {

class BattleRandom {
 public:
  explicit BattleRandom(std::uint32_t seed = 1) : engine_(seed), jitter_(seed ^ 0x9e3779b9u) {}

  // Seeds the fight's generator (and the separate jitter generator) and drops any script.
  void seed(std::uint32_t seed);
  // A seed from the high-resolution clock, for the screen's entry.
  static std::uint32_t clockSeed();

  // The next draws return these values in order; past the last one a draw throws
  // std::logic_error.
  void script(std::vector<int> values);
  bool scripted() const { return scripted_; }
  // Scripted values not drawn yet.
  std::size_t scriptLeft() const { return script_.size(); }

  // A whole number from lo to hi, both included (lo <= hi).
  int draw(int lo, int hi);
  // `getRandomNum`: 0 to 100, both included.
  int percent() { return draw(0, 100); }
  // Draws made so far (scripted or not).
  std::uint64_t draws() const { return draws_; }

  // The display-jitter generator: never used for the fight's outcome.
  std::mt19937& jitter() { return jitter_; }

 private:
  std::mt19937 engine_;
  std::mt19937 jitter_;
  bool scripted_ = false;
  std::deque<int> script_;
  std::uint64_t draws_ = 0;
};

}  // namespace game::battle
