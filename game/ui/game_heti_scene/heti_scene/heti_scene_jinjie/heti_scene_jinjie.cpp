/*
 * Ties the attribute panel's three classes into one screen factory; the panel's work is done in
 * info_panel.cpp.
 */
#include "game/ui/game_heti_scene/heti_scene/heti_scene_jinjie/heti_scene_jinjie.h"

#include "game/like_oo/make_screen.h"

namespace game::ui::game_heti_scene_heti_scene_heti_scene_jinjie {

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_heti_scene_heti_scene_heti_scene_jinjie
