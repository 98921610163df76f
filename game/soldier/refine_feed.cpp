/*
 * Works out how many units a feed tick takes, when feeding must stop and how far the experience
 * carries. checkFeed steps unit by unit and lets a level pass the caps until its next test, while
 * gainExp adds all units at once and holds the level at the caps.
 */
#include "game/soldier/refine_feed.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"

namespace game::soldier {

int batchSize(double factor, double left) {
  // The ceiling keeps slow feeding moving: factor 0.2 gives 0.02, raised to 1 unit, while factor
  // 35 gives 4.
  const double n = std::min({static_cast<double>(kMaxBatch), std::ceil(0.1 * factor), left});
  return n < 0 ? 0 : engine::loose::wholeInt(std::floor(n));
}

int risesPerUnit(const FeedCaps& caps) {
  return engine::loose::wholeInt(std::max(0.0, caps.topLevel), kLevelMax, 0, kLevelMax) + 1;
}

std::vector<int> batchSequence(double startFactor, int ticks) {
  std::vector<int> out;
  double f = startFactor;
  for (int i = 0; i < ticks; ++i) {
    out.push_back(batchSize(f, kMaxBatch));
    f *= kFactorGrowth;
  }
  return out;
}

FeedCheck checkFeed(double perUnit, int units, double level, double exp, const FeedCaps& caps, const NeedOf& need,
                    bool rowEnd) {
  double L = level;
  double E = exp;
  for (int taken = 0;; ++taken) {
    if (caps.playerLevel <= L) return {taken, -1, kTipPlayerLevel};
    if (caps.topLevel <= L) return {taken, 0, kTipTopByFeeding};
    if (rowEnd && (need ? need(L) : 0) < 1) return {taken, 0, kTipRowEnd};
    // Leaving only after the cap tests lets the last unit's rise be judged too. From level 1 with
    // exp 0, 10 per unit, a need of 15 and top level 2, the second unit reaches level 2 and the
    // result is taken 2, type 0.
    if (taken == units) break;
    E += perUnit;
    const int maxRises = risesPerUnit(caps);
    for (int r = 0; r < maxRises; ++r) {
      const double n = need ? need(L) : 0;
      if (!(n > 0 && n < E)) break;
      E -= n;
      L += 1;
    }
  }
  return {units, 1, kTipCanFeed};
}

GainPreview gainExp(double level, double exp, double perUnit, double units, const FeedCaps& caps, const NeedOf& need) {
  GainPreview out{level, exp + perUnit * units, 0};
  for (;;) {
    const double n = need ? need(out.level) : 0;
    // Strict: a need of 100 holds at exp 100, and 101 rises with 1 left.
    if (!(n > 0 && n < out.exp && out.level < caps.playerLevel && out.level < caps.topLevel)) break;
    out.exp -= n;
    out.level += 1;
    ++out.levelsGained;
  }
  return out;
}

std::string materialsParam(const std::array<double, 3>& used) {
  std::string out;
  for (size_t i = 0; i < used.size(); ++i) {
    if (i) out += "_";
    out += engine::loose::numberText(used[i]);
  }
  return out;
}

}  // namespace game::soldier
