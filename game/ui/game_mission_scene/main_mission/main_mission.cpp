// "game_mission_scene.main_mission": the branch missions tab (game_mission_scene.h).
#include "game/ui/game_mission_scene/game_mission_scene.h"

namespace game::ui::game_mission_scene_main_mission {
ScreenFactory screenFactory() { return game_mission_scene::tabFactory(false); }
}  // namespace game::ui::game_mission_scene_main_mission
