/*
 * Filters the field to one side, then applies one of a few picks to that side: nearest lane, row,
 * extreme stat, random draw or everybody. The lane and row picks lay the side out on a fresh grid
 * at each call, while the others walk the list directly, so the order of the incoming list settles
 * ties. An empty side gives an empty list whatever the pick. Nothing is changed except the
 * generator, which only the random codes advance.
 */
#include "game/battle/targets.h"

#include <algorithm>

namespace game::battle {

namespace {

FighterList sideOf(const FighterList& fighters, int side) {
  FighterList out;
  for (Fighter* f : fighters)
    if (f->side() == side) out.push_back(f);
  return out;
}

// grid[row][lane-1], row 0 front, 1 back.
struct Grid {
  Fighter* at[2][3] = {{nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}};
  explicit Grid(const FighterList& side) {
    for (Fighter* f : side) {
      int p = f->pos();
      // A fighter placed outside 1..6 gets no cell, so lane and row picks cannot return it, though
      // stat, random and whole-side picks still can.
      if (p < 1 || p > 6) continue;
      int row = p > 3 ? 1 : 0;
      // Position 5 becomes row 1, lane 2.
      int lane = row ? p - 3 : p;
      if (!at[row][lane - 1]) at[row][lane - 1] = f;
    }
  }
};

int casterLane(const Fighter& c) { return c.pos() >= 1 && c.pos() <= 6 ? c.lane() : 1; }

// The lanes tried from lane L: L, L-1, L+1, L-2, L+2 within 1..3.
std::vector<int> laneOrder(int L) {
  std::vector<int> out;
  // Caster lane 3 gives 3, 2, 1 and lane 2 gives 2, 1, 3: the lower lane wins at equal distance.
  for (int d : {0, -1, 1, -2, 2}) {
    int l = L + d;
    if (l >= 1 && l <= 3) out.push_back(l);
  }
  return out;
}

FighterList nearest(const FighterList& side, int L, bool column) {
  Grid g(side);
  for (int l : laneOrder(L)) {
    Fighter* front = g.at[0][l - 1];
    Fighter* back = g.at[1][l - 1];
    // A lane is passed over only when both cells are empty, so a back fighter in the caster's own
    // lane goes before a front fighter one lane away.
    if (!front && !back) continue;
    FighterList out;
    if (column) {
      if (front) out.push_back(front);
      if (back) out.push_back(back);
    } else {
      out.push_back(front ? front : back);
    }
    return out;
  }
  return {};
}

FighterList rowPick(const FighterList& side, int preferred) {
  Grid g(side);
  // An empty preferred row falls back to the other one.
  for (int row : {preferred, 1 - preferred}) {
    FighterList out;
    for (int l = 0; l < 3; ++l)
      if (g.at[row][l]) out.push_back(g.at[row][l]);
    if (!out.empty()) return out;
  }
  return {};
}

FighterList extreme(const FighterList& side, Stat stat, bool highest) {
  if (side.empty()) return {};
  Fighter* best = side.front();
  for (Fighter* f : side) {
    double v = f->real(stat), b = best->real(stat);
    if (highest ? v > b : v < b) best = f;
  }
  return {best};
}

FighterList randomPick(const FighterList& side, BattleRandom& rng) {
  if (side.empty()) return {};
  // The draw counts from 1 and the list from 0. An empty side has returned by now and uses up no
  // draw.
  int i = rng.draw(1, static_cast<int>(side.size()));
  return {side[i - 1]};
}

}  // namespace

FighterList selectTargets(int code, const Fighter& caster, const FighterList& fighters,
                          const Fighter* starter, BattleRandom& rng) {
  const int own = caster.side();
  const int other = -own;
  switch (code) {
    case 1: return nearest(sideOf(fighters, other), casterLane(caster), false);
    case 2: return sideOf(fighters, own);
    case 3: return rowPick(sideOf(fighters, other), 1);
    case 4: return rowPick(sideOf(fighters, other), 0);
    case 5: return {const_cast<Fighter*>(&caster)};
    case 6: return sideOf(fighters, other);
    case 7: return nearest(sideOf(fighters, other), casterLane(caster), true);
    case 8: return extreme(sideOf(fighters, other), Stat::hp, true);
    case 9: return extreme(sideOf(fighters, other), Stat::speed, false);
    case 11: return extreme(sideOf(fighters, other), Stat::atk, false);
    case 12: return randomPick(sideOf(fighters, other), rng);
    case 16: return starter ? FighterList{const_cast<Fighter*>(starter)} : FighterList{};
    case 17: return extreme(sideOf(fighters, other), Stat::hp, false);
    case 18: return randomPick(sideOf(fighters, own), rng);
    case 19: return rowPick(sideOf(fighters, own), 1);
    case 20: return rowPick(sideOf(fighters, own), 0);
    case 21: return nearest(sideOf(fighters, own), casterLane(caster), true);
    case 22: return extreme(sideOf(fighters, own), Stat::atk, false);
    case 23: return extreme(sideOf(fighters, own), Stat::hp, true);
    case 25: return rowPick(sideOf(fighters, own), caster.pos() > 3 ? 1 : 0);
    default: return {};  // 15 and every code not listed: nobody
  }
}

}  // namespace game::battle
