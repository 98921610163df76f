// "game_mission_scene.daily_mission": the daily missions tab (game_mission_scene.h).
#include "game/ui/game_mission_scene/game_mission_scene.h"

namespace game::ui::game_mission_scene_daily_mission {
ScreenFactory screenFactory() { return game_mission_scene::tabFactory(true); }
}  // namespace game::ui::game_mission_scene_daily_mission
