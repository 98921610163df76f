/*
 * Joins the header's model, control and view into one screen factory.
 */
#include "game/ui/first_scene/first_scene.h"

#include "game/like_oo/make_screen.h"

namespace game::ui::first_scene {

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::first_scene
