// The town-map prototype's rules (see prototype_map.h).
#include "game/town/prototype_map.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/loose.h"
#include "game/shared/game_util_anim.h"

namespace game::town::prototype {

bool canWalk(int eventId) { return eventId == kWalkableEvent; }

// The layer's left edge is at mapPos.x and its top edge at height() + mapPos.y, so both
// differences are distances into the map. With 50-wide tiles, a layer at x -100 and a touch at x
// 30 give 130 / 50, column 2. The result is not limited to the grid; inside() is the test for
// that.
Cell MapGeometry::touchedTile(engine::Vec2 mapPos, engine::Vec2 touch) const {
  return {static_cast<int>(std::floor(std::fabs(mapPos.x - touch.x) / tileWidth)),
          static_cast<int>(std::floor(std::fabs(height() + mapPos.y - touch.y) / tileHeight))};
}

Cell MapGeometry::heroTile(engine::Vec2 character) const {
  return {static_cast<int>(std::floor(std::fabs(character.x) / tileWidth)),
          static_cast<int>(std::floor(std::fabs(height() - character.y) / tileHeight))};
}

// The layer may slide from 0 down to minus the part of the map that does not fit the window. The
// lower limit is applied last and therefore wins: a map 800 wide in a window 1000 wide always gets
// x 200.
engine::Vec2 MapGeometry::clamp(engine::Vec2 p) const {
  return {std::max(-(width() - visible.width), std::min(0.0f, p.x)),
          std::max(-(height() - visible.height), std::min(0.0f, p.y))};
}

// Cells count from 1 with rows from the top, while y grows upwards, hence the flip. With 32-unit
// tiles and 10 rows, cell (1, 10) is the bottom left tile and gives (16, 16).
engine::Vec2 MapGeometry::cellPoint(PathStep c) const {
  return {static_cast<float>(c.x) * tileWidth - tileWidth / 2,
          static_cast<float>(rows - c.y) * tileHeight + tileHeight / 2};
}

// This is half the window minus cellPoint(), written out, so the two formulas must change
// together. Near a border the clamp wins and the point sits off centre.
engine::Vec2 MapGeometry::cellCamera(PathStep c) const {
  return clamp({visible.width / 2 - static_cast<float>(c.x) * tileWidth + tileWidth / 2,
                visible.height / 2 - static_cast<float>(rows - c.y) * tileHeight - tileHeight / 2});
}

engine::Vec2 MapGeometry::npcPoint(int column, int row) const {
  return {static_cast<float>(column) * tileWidth - tileWidth / 2,
          static_cast<float>(rows - row) * tileWidth + tileWidth / 2};
}

std::vector<NpcEntry> npcList(const nlohmann::json& mainCity) {
  std::vector<NpcEntry> out;
  if (!mainCity.is_object()) return out;
  for (auto it = mainCity.begin(); it != mainCity.end(); ++it) {
    const nlohmann::json& row = *it;
    if (!row.is_object()) continue;
    const std::optional<std::string> id = engine::loose::idText(engine::loose::field(row, "npc_id"));
    // Id text that does not parse as a number counts as 0, so its row is skipped as well.
    if (!id || id->empty() || engine::loose::toNumber(std::string_view(*id)).value_or(0) == 0) continue;
    const nlohmann::json* pos = engine::loose::find(row, "npc_pos");
    // A malformed row drops only itself, and entries after the first two are ignored.
    if (!pos || !pos->is_array() || pos->size() < 2) continue;
    const std::optional<double> column = engine::loose::toNumber((*pos)[0]);
    const std::optional<double> line = engine::loose::toNumber((*pos)[1]);
    if (!column || !line) continue;
    out.push_back({*id, engine::loose::wholeInt(*column), engine::loose::wholeInt(*line)});
  }
  return out;
}

std::string npcImage(const nlohmann::json& cityNpc, const std::string& npcId) {
  const nlohmann::json* row = engine::loose::find(cityNpc, npcId);
  if (!row || !row->is_object()) return "";
  const std::string resource = engine::loose::idText(engine::loose::field(*row, "resource")).value_or("");
  // The name becomes a path inside the map's folder: a plain file name, no climbing out.
  if (!GameUtilAnim::isSafeResourceName(resource) || resource.find('/') != std::string::npos) return "";
  // kFolder already ends in a slash.
  return std::string(kFolder) + resource;
}

}  // namespace game::town::prototype
