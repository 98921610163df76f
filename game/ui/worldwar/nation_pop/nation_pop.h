// The nation pop "worldwar/nation_pop", opened by its name without parameters, and its empty
// nation page "worldwar/nation_pop/world_nation". The pop has two tabs: 11 nation and 12 tasks;
// the tab on show has its button unhighlighted and disabled and its background node behind
// (z -1), the other's button highlighted and enabled. It opens on the tasks tab. Each page is a
// pop of its own over the root screen, opened and closed by name; tag 1 closes both pages and
// the pop. The tasks page asks its data each time it opens (worldwar/nation_pop/world_task).
//
// The nation page: layout "ccb/ui_content_nation.ccbi", no request; tag 1 closes it, tag 11 does
// nothing. Like the tasks page it takes every touch on its layer without swallowing it.
#pragma once
#include <memory>

#include "engine/core/layer.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::worldwar_nation_pop {

inline constexpr const char* kViewName = "worldwar/nation_pop";
inline constexpr const char* kTasksPage = "worldwar/nation_pop/world_task";
inline constexpr const char* kNationPage = "worldwar/nation_pop/world_nation";

// A page's own touch layer over its root: it claims every touch and swallows none.
std::shared_ptr<engine::Layer> addPageTouchLayer(engine::Node& root);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(nation_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(nation_pop_view);
  void onCreate() override;
  // Shows tab 11 (nation) or 12 (tasks) as the one on show.
  void showTab(int tag);
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(nation_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  int m_tab = 0;
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_nation_pop

namespace game::ui::worldwar_nation_pop_world_nation {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(world_nation_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(world_nation_view);
  void onCreate() override;
  void onDestroy() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_touchLayer;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(world_nation_control);
  void onHandle(const MsgKey& msg, const json&) override {
    if (msg.isNumber() && *msg.number() == 1) closeView();
  }
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_nation_pop_world_nation
