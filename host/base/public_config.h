// public_config: the animation settings of the host layer. Each value is read from the
// settings at every call (so a change takes effect at once) and is 1 when not set.
//   action_rythm  - factor on every delay and timed action of the game logic
//   anim_durition - factor for animation durations (getActionPerformTime)
//   anim_scale    - scale of the section animations the toolkit builds
#pragma once

namespace host::public_config {

double action_rythm();
double anim_durition();
double anim_scale();

}  // namespace host::public_config
