/*
 * Loads the layout on creation and fills it on entering, from the config row that the "skill_id"
 * param selects.
 */
#include "game/ui/pops/skill_details_pop/skill_details_pop.h"

#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_screen_support.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_skill_details_pop {

namespace pv = game::previews;

void View::onCreate() { m_layout = pv::loadSkillPop(*this, "ccb/ui_skill_details_pop.ccbi"); }

void View::onEnter() {
  if (!m_layout) return;
  const json row = pv::skillRowOf(*this, "skill_id");
  pv::fillSkillSide(ctx(), *m_layout, "", row, false);
  // The open state goes on after the side is filled. The empty suffix addresses the unnumbered
  // members, and entry 0 is the one used for a single skill.
  pv::applyOpenRows(*m_layout, "", pv::skillOpenRows(false, pv::openTypeOf(*this))[0], row, false);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_skill_details_pop
