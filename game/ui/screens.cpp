// Expands the screen list twice: once to declare each screen's factory, once to register it.
#include "game/like_oo/make_screen.h"

#define RC_SCREEN(ns, folder) \
  namespace game::ui::ns {    \
  ScreenFactory screenFactory(); \
  }
#include "game/ui/screen_list.h"
#undef RC_SCREEN

namespace game {

void registerBuiltInScreens([[maybe_unused]] ScreenRegistry& registry) {
#define RC_SCREEN(ns, folder) registry.add(folder, ui::ns::screenFactory());
#include "game/ui/screen_list.h"
#undef RC_SCREEN
}

}  // namespace game
