// The double skill pop "pops.skill_details_pop_2": see game/ui/pops/skill_details_pop/skill_details_pop.h,
// which describes both skill pops.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
// A forward declaration is enough here, since the view holds only a shared pointer to it.
class LayoutNode;
}

namespace game::ui::pops_skill_details_pop_2 {

// Keeps no fields: the view reads the two skill ids and the open type through its helpers on
// entering.
class Model : public dataBase {
 public:
  RC_CLASS_NAME(skill_details_pop_2_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(skill_details_pop_2_view);
  void onCreate() override;
  void onEnter() override;

  // Null when the layout failed to load; onEnter then draws nothing.
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(skill_details_pop_2_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_skill_details_pop_2
