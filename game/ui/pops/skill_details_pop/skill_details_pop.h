// The skill pops, read-only views of config skill_detail rows:
// - "pops.skill_details_pop" (`skill_details_pop_model`, `_control`, `_view`): one skill
//   {skill_id, skill_open_type};
// - "pops.skill_details_pop_2" (`skill_details_pop_2_*`): a skill beside its upgraded form
//   {skill_id_1, skill_id_2, skill_open_type}, the members of the sides ending in "_1", "_2".
// Each is registered under the name its opener spells ("pops/..." reaches the same screen).
//
// A side shows the icon frame (left as laid out when the skill icon atlas, which the openers
// load, lacks it), the name, the story as a rich label, the rate with "%" and the cool-down
// with "回合". `skill_open_type` then sets the open rows: single 0 "未开启" and the condition,
// 2 none; double 0 both sides locked (condition in grey), 1 the first open and the second
// locked; a value a pop does not use leaves them as laid out. A skill id without a row leaves
// its side as laid out. Any touch that begins anywhere closes the pop; nothing is reported.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::pops_skill_details_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(skill_details_pop_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(skill_details_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(skill_details_pop_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_skill_details_pop
