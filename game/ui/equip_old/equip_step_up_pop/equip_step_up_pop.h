// The earlier folder's step-up material pop "equip_old.equip_step_up_pop": opened with the list
// of candidate piece ids itself as its parameter (not {data, flag} as the live picker
// "equip.equip_step_up_pop" takes), which its model copies. It shows the live picker's view: the
// paged 2 x 4 gallery, whose tap on a filled cell reports "selCard" {selEquipId}. A pick sends
// "EquipStepUpMaterialPop" {mat} to "parent" (the screen the pop was opened over, which puts the
// piece in its step-up slot) and closes the pop; with an empty list a pick does nothing. Button 1
// closes it without an answer. Everything but the parameter's form and the answer's target is
// the live picker's own code.
#pragma once
#include "game/ui/equip/equip_step_up_pop/equip_step_up_pop.h"

namespace game::ui::equip_old_equip_step_up_pop {

namespace live = game::ui::equip_equip_step_up_pop;

inline constexpr const char* kViewName = "equip_old.equip_step_up_pop";

class Model : public live::Model {
 public:
  RC_CLASS_NAME(equip_step_up_pop_model);
  void onEnter() override;
};

class Control : public live::Control {
 public:
  RC_CLASS_NAME(equip_step_up_pop_control);

 protected:
  std::string answerTarget(const live::Model&) const override { return "parent"; }
};

using View = live::View;

ScreenFactory screenFactory();

}  // namespace game::ui::equip_old_equip_step_up_pop
