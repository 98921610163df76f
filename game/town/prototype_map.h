// The rules of the town-map prototype ("test_zhucheng"), the developer screen on which one
// character walks the town's tile map; kept apart from its drawing so they can be tested
// headless. What it shares with the live town comes from town_walk.h: the walk grid and path
// query (`TownWays`: the search runs from the touched tile to the hero's, Manhattan estimate,
// no corner cutting, the path in walking order, the hero's cell first), the repeat-tap gate and
// drag rule (`TapGate`), the release of the gate during a walk (`stepReleasesTap`), the eight
// facing sectors (`directionOf`: a boundary angle belongs to the sector counter-clockwise of it)
// and the run and stand sections with their mirroring (`facingOf`, `standingOf`).
//
// Its own rules, here: only event id 1 is walkable (every other id, 0 included, blocks); the
// touched tile and the hero's tile have their own formulas over the map layer's position; the
// map position is clamped to the map's borders on every move; a cell's point is its tile's
// centre and its camera position puts that point in the middle of the screen; NPCs stand at
// (column x tw - tw / 2, (rows - row) x tw + tw / 2), the tile width serving both axes.
//
// Tiles count from 0 (column from the left, row from the top), path cells from 1. NPC rows come
// from the config table `main_city`: every row with an `npc_id` other than 0 (an absent id
// counts as 0) and an `npc_pos` [column, row] (from 1). An NPC's image name comes from
// `city_npc` and names a file inside the map's folder, so only a safe resource name is used.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/shared/astar/astar.h"
#include "game/town/town_walk.h"

namespace game::town::prototype {

inline constexpr int kWalkableEvent = 1;
inline constexpr int kTouchPriority = 2;
inline constexpr engine::Vec2 kCharacterStart{900, 600};
inline constexpr engine::Vec2 kCharacterAnchor{0.5f, 0.1f};
inline constexpr std::string_view kFolder = "test_zhucheng_resource/";
inline constexpr std::string_view kCharacterAnim = "hadrune_map";
inline constexpr std::string_view kFirstSection = "daiji1";

bool canWalk(int eventId);

// The map's measures: tile size, size in tiles, and the visible (window) size.
struct MapGeometry {
  float tileWidth = 0;
  float tileHeight = 0;
  int columns = 0;
  int rows = 0;
  engine::Size visible;

  float width() const { return static_cast<float>(columns) * tileWidth; }
  float height() const { return static_cast<float>(rows) * tileHeight; }
  // The tile under a touch at `touch` while the map layer stands at `mapPos`.
  Cell touchedTile(engine::Vec2 mapPos, engine::Vec2 touch) const;
  // The tile of the character standing at `character` (map layer space).
  Cell heroTile(engine::Vec2 character) const;
  // A map layer position held inside the map's borders.
  engine::Vec2 clamp(engine::Vec2 mapPos) const;
  // The character's point of a path cell (from 1): its tile's centre.
  engine::Vec2 cellPoint(PathStep cell) const;
  // The map position (clamped) that puts the cell's point in the middle of the screen.
  engine::Vec2 cellCamera(PathStep cell) const;
  // Where an NPC of `npc_pos` (from 1) stands.
  engine::Vec2 npcPoint(int column, int row) const;
  bool inside(Cell tile) const { return tile.x >= 0 && tile.y >= 0 && tile.x < columns && tile.y < rows; }
};

struct NpcEntry {
  std::string id;
  int column = 0;
  int row = 0;
};
// The NPCs of `main_city` in the table's order (rows keyed by text, walked as stored).
std::vector<NpcEntry> npcList(const nlohmann::json& mainCity);
// The image file of an NPC from its `city_npc` row; "" when the row, its `resource` or a safe
// name is missing.
std::string npcImage(const nlohmann::json& cityNpc, const std::string& npcId);

}  // namespace game::town::prototype
