/*
 * Takes the tutorial steps from the user status; without a "guide" value they stay unchanged.
 */
#include "game/services.h"

namespace game {

void GameGuideController::init(const nlohmann::json* userStatus) {
  if (!userStatus || !userStatus->is_object()) return;
  auto it = userStatus->find("guide");
  if (it != userStatus->end() && !it->is_null()) steps_ = *it;
}

}  // namespace game
