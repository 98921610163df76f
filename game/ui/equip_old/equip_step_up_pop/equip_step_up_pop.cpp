/*
 * Refills the picker's list from the bare parameter on each entry; without a parameter the list
 * stays cleared.
 */
#include "game/ui/equip_old/equip_step_up_pop/equip_step_up_pop.h"

#include "game/like_oo/make_screen.h"

namespace game::ui::equip_old_equip_step_up_pop {

void Model::onEnter() {
  m_showHeroTable.clear();
  flag = false;
  if (m_params) copyList(m_params->data);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip_old_equip_step_up_pop
