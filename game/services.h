// The town and tutorial services that start-up loads as the last three of its globals:
// `game_button_open` (feature-unlock rules, game/guide/game_button_open.h),
// `game_guide_controller` (the tutorial controller, game/guide/game_guide_controller.h) and
// `task_manager` (the story-quest machine, game/task/task_manager.h). The application context
// holds one of each; start-up calls only the tutorial controller's init.
#pragma once
#include "game/guide/game_button_open.h"
#include "game/guide/game_guide_controller.h"
#include "game/task/task_manager.h"
