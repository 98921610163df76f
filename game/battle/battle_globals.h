// The settings the whole battle shares for the run of the game (kept in the application
// context): the script player's time factor, the player's last auto-battle choice (the next
// battle starts with it), the seconds per script frame of timed moves, and the scales of fighter
// and effect animations.
#pragma once

namespace game::battle {

struct BattleGlobals {
  double global_rhythm = 0.5;
  bool global_auto = false;
  double global_frame_delay = 0.1;
  double global_scale = 0.8;
  double global_other_scale = 1;
};

}  // namespace game::battle
