// The forced-guide record of the player state (see game_data.h).
#include "engine/platform/loose.h"
#include "game/game_data.h"

namespace game {

// Keeps guide records by team beside the one set last; resetting a team erases its record and
// clears the last one only if it names that team.
void GameData::resetForceGuideInfo(std::string_view team) {
  forceGuide_.erase(std::string(team));
  if (engine::loose::idText(engine::loose::field(forceGuideInfo_, "team")) == std::string(team)) {
    forceGuideInfo_ = nullptr;
  }
}

void GameData::setForceGuideInfo(json info) {
  if (info.is_object()) {
    if (auto team = engine::loose::idText(engine::loose::field(info, "team"))) forceGuide_[*team] = info;
  }
  // Moves info away, so the copy stored by team has to be made first.
  forceGuideInfo_ = info.is_object() ? std::move(info) : json();
}

json GameData::getForceGuideInfoByTeam(std::string_view team) const {
  return engine::loose::field(forceGuide_, team);
}

}  // namespace game
