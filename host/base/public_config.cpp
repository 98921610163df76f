#include "host/base/public_config.h"

#include "engine/platform/settings.h"

namespace host::public_config {

double action_rythm() { return engine::Settings::shared().getNumber("action_rythm", 1.0); }
double anim_durition() { return engine::Settings::shared().getNumber("anim_durition", 1.0); }
double anim_scale() { return engine::Settings::shared().getNumber("anim_scale", 1.0); }

}  // namespace host::public_config
