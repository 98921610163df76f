// The attribute panel "game_heti_scene.heti_scene.heti_scene_jinjie" (`heti_scene_jinjie_model`,
// `heti_scene_jinjie_control`, `heti_scene_jinjie_view`); see info_panel.h.
#pragma once
#include "game/like_oo/screen_registry.h"
#include "game/ui/game_heti_scene/heti_scene/info_panel.h"

namespace game::ui::game_heti_scene_heti_scene_heti_scene_jinjie {

// Adds just its class name; the id handling comes from PanelModel.
class Model : public game_heti_scene_heti_scene::PanelModel {
 public:
  RC_CLASS_NAME(heti_scene_jinjie_model);
};

class View : public game_heti_scene_heti_scene::PanelView {
 public:
  RC_CLASS_NAME(heti_scene_jinjie_view);
  // True selects the attribute layout and its three value rows in PanelView. It must match the
  // flag given to PanelControl below, since the two are stored separately.
  View() : PanelView(true) {}
};

class Control : public game_heti_scene_heti_scene::PanelControl {
 public:
  RC_CLASS_NAME(heti_scene_jinjie_control);
  // True makes the control answer the skill choice button and the two update messages.
  Control() : PanelControl(true) {}
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_scene_heti_scene_jinjie
