// The second view of the chain trigger pop, "lianxie_trigger_pop.view_backup": the pop's own
// model and control with this view over the same layout. It plays "anim_jinjie" (section
// "impact1", z 5, tag 5, additive) in `touch_node` and fills the chain nodes as the pop's view
// does (the last chain stays: card chains in order, then equipment chains in key order); after a
// fixed 0.25 s the icon and name rows show, 3 s later it sends "back", on which the control runs
// `endFunc` and closes. The equipment picture shows at half scale. Every touch is swallowed.
#pragma once
#include "game/ui/lianxie_trigger_pop/lianxie_trigger_pop.h"

namespace game::ui::lianxie_trigger_pop_view_backup {

inline constexpr int kEffectTag = 5;

class View : public lianxie_trigger_pop::View {
 public:
  RC_CLASS_NAME(lianxie_trigger_pop_view);
  void onEnter() override;
  // The timeline and the effect.
  void controlAnimArray();
  void playAnimEffect();
  void refreshUI();
};

ScreenFactory screenFactory();

}  // namespace game::ui::lianxie_trigger_pop_view_backup
