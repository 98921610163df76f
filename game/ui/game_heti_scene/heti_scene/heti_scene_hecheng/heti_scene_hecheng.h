// The story panel "game_heti_scene.heti_scene.heti_scene_hecheng" (`heti_scene_model`,
// `heti_scene_control`, `heti_scene_view`); see info_panel.h.
#pragma once
#include "game/like_oo/screen_registry.h"
#include "game/ui/game_heti_scene/heti_scene/info_panel.h"

namespace game::ui::game_heti_scene_heti_scene_heti_scene_hecheng {

// Adds just its class name; the id handling comes from PanelModel.
class Model : public game_heti_scene_heti_scene::PanelModel {
 public:
  RC_CLASS_NAME(heti_scene_model);
};

class View : public game_heti_scene_heti_scene::PanelView {
 public:
  RC_CLASS_NAME(heti_scene_view);
  // False selects the story layout and text in PanelView. It must match the flag given to
  // PanelControl below, since the two are stored separately.
  View() : PanelView(false) {}
};

class Control : public game_heti_scene_heti_scene::PanelControl {
 public:
  RC_CLASS_NAME(heti_scene_control);
  // False makes the control answer touches on the skill rows.
  Control() : PanelControl(false) {}
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_scene_heti_scene_hecheng
