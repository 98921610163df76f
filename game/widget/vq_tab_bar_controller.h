// `VQTabBarController` (module `widget/VQTabBarController`): the tab bar under the name the
// developer screens use. It is `VQTabBar` itself, one widget with one contract: `create` with the
// tabs, a select function and options builds the buttons left to right with nothing selected; a
// press on a tab other than the selected one calls the select function with its tag; and
// `switchToTag` marks a tab selected without calling it (nothing for the tab already selected).
#pragma once
#include "game/widget/vq_tab_bar.h"

namespace game {

using VQTabBarController = VQTabBar;

}  // namespace game
