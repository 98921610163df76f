// makeScreen<Model, Control, View>(): the factory of a screen triple, each part made with
// newObject (so every instance logs its class name).
#pragma once
#include "game/like_oo/screen_registry.h"
#include "game/shared/extern.h"

namespace game {

template <class Model, class Control, class View>
ScreenFactory makeScreen() {
  return ScreenFactory{
      [] { return newObject<Model>(); },
      [] { return newObject<Control>(); },
      [] { return newObject<View>(); },
  };
}

// Registers every screen of game/ui/screen_list.h.
void registerBuiltInScreens(ScreenRegistry& registry);

}  // namespace game
