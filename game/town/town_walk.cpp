// The town map's rules (see town_walk.h).
#include "game/town/town_walk.h"

#include <cmath>
#include <string>

#include "engine/platform/loose.h"

namespace game::town {

bool isBlocked(int event) { return event == 0 || event >= kEventFirstBuildingBody; }

// Numbers 20 apart share a building: 5, 25, 45 and 65 all give 5. Remainders 0 to 2 are returned
// too (41 gives 1), which is why decideTap checks for more than 2 itself.
std::optional<int> buildingOf(int event) {
  if (event >= 3 && event < kEventFirstBuildingGround) return event;
  if (event >= kEventFirstBuildingGround && event < kEventFirstScenery) return event % 20;
  return std::nullopt;
}

uint8_t opacityOn(int event) { return event == kEventBehind ? kBehindOpacity : 255; }

void TownWays::initWay(int columns, int rows, const std::vector<std::pair<int, int>>& blocked) {
  // An empty size leaves the grid unbuilt, so a later call can still build it.
  if (built_ || columns <= 0 || rows <= 0) return;
  std::vector<TileCoord> tiles;
  tiles.reserve(blocked.size());
  for (const auto& [x, y] : blocked) tiles.push_back({x, y});
  grid_.init(columns, rows, tiles);
  built_ = true;
}

std::optional<GridPath> TownWays::findWay(Cell from, Cell to) {
  if (!built_ || from == to) return std::nullopt;
  // The search runs from the destination to the origin: the finder's path, built from its end
  // back to its start, is then already in walking order.
  astargrid view = grid_.share();
  view.setStartNode(to.x + 1, to.y + 1);
  view.setEndNode(from.x + 1, from.y + 1);
  if (!view.getStartNode() || !view.getEndNode()) return std::nullopt;
  // With the search reversed, the end node is the walker's own cell. The destination is not tested
  // here, as the finder deals with a blocked one.
  if (!view.getEndNode()->walkable) return std::nullopt;
  return finder_.findpath(view, astar::kManhattan);
}

TapDecision decideTap(int event, std::optional<int> currentTarget, const std::function<bool(int)>& hasEntrance) {
  TapDecision d;
  // Comparing remainders keeps the quest walk for a tap on the target's entrance, ground or body;
  // with no target held the flag is always set.
  d.cancelQuestWalk = !currentTarget || event % 20 != *currentTarget;
  if (event > 2 && event < kEventFirstScenery) d.target = event % 20;
  // Event 0 also walks, but its cell is blocked and so must not become the stored position.
  if (event < kEventFirstBuildingGround) {
    d.kind = TapDecision::kWalkToCell;
    d.storeTappedCell = event != 0;
  } else if (d.target && *d.target > 2 && hasEntrance && hasEntrance(*d.target)) {
    d.kind = TapDecision::kGoToBuilding;
  }
  return d;
}

// The point is replaced even when the tap is a repeat, so each tap is measured from the one
// before: taps at x 0, 8 and 16 make the third a repeat too. Exactly 10 away is not a repeat.
bool TapGate::began(engine::Vec2 at) {
  const float dx = at.x - last_.x, dy = at.y - last_.y;
  last_ = at;
  return dx * dx + dy * dy < kTapRepeatSquared;
}

// The axes are tested separately: a move of (9, 9) is no drag, (11, 0) is.
bool TapGate::isDrag(engine::Vec2 start, engine::Vec2 at) {
  return std::fabs(at.x - start.x) > kDragLimit || std::fabs(at.y - start.y) > kDragLimit;
}

// A walk of 3 cells releases at step 2, a walk of 10 cells at step 4 and each step after it.
bool stepReleasesTap(int step, size_t cells) { return static_cast<size_t>(step) + 1 == cells || step > 3; }

int directionOfAngle(double degrees) {
  // Sector i (0 east, counter-clockwise) covers [45 i - 22.5, 45 i + 22.5): a boundary angle
  // opens the sector counter-clockwise of it.
  static constexpr int kCodes[8] = {2, 3, 4, 5, 6, 7, 8, 1};  // E NE N NW W SW S SE
  // For -45 degrees this gives -22.5, then 337.5, sector 7 and code 1. The final % 8 matters when
  // a tiny negative value plus 360 rounds to exactly 360, which would otherwise index past the
  // table.
  double a = std::fmod(degrees + 22.5, 360.0);
  if (a < 0) a += 360.0;
  const int sector = engine::loose::wholeInt(std::floor(a / 45.0)) % 8;
  return kCodes[sector];
}

int directionOf(double dx, double dy) {
  if (dx == 0 && dy == 0) return kNoDirection;
  // Straight moves are exact, whatever the rounding of atan2.
  if (dx == 0) return dy > 0 ? 4 : 8;
  if (dy == 0) return dx > 0 ? 2 : 6;
  return directionOfAngle(std::atan2(dy, dx) * 180.0 / 3.14159265358979323846);
}

// Rows grow downwards but directionOf expects y up, hence the minus: (5, 5) to (5, 4) gives dy 1,
// code 4.
int directionOfStep(PathStep a, PathStep b) { return directionOf(b.x - a.x, -(b.y - a.y)); }

// Five drawn sections serve eight directions: 3 mirrors 5, 6 mirrors 2 and 7 mirrors 1, while 4
// and 8 have sections of their own.
std::optional<Facing> facingOf(int direction) {
  switch (direction) {
    case 1: return Facing{"pao4", "daiji4", false};
    case 2: return Facing{"pao3", "daiji3", false};
    case 3: return Facing{"pao1", "daiji1", true};
    case 4: return Facing{"pao2", "daiji2", false};
    case 5: return Facing{"pao1", "daiji1", false};
    case 6: return Facing{"pao3", "daiji3", true};
    case 7: return Facing{"pao4", "daiji4", true};
    case 8: return Facing{"pao5", "daiji5", false};
    default: return std::nullopt;
  }
}

std::string standingOf(std::string_view section) {
  if (section.starts_with("pao")) return "daiji" + std::string(section.substr(3));
  return std::string(section);
}

}  // namespace game::town
