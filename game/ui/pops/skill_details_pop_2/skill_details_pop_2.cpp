/*
 * Loads the double layout on creation and, on entering, fills its two sides from two separate
 * skill ids before setting their open rows.
 */
#include "game/ui/pops/skill_details_pop_2/skill_details_pop_2.h"

#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_screen_support.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_skill_details_pop_2 {

namespace pv = game::previews;

void View::onCreate() { m_layout = pv::loadSkillPop(*this, "ccb/ui_skill_details_pop_2.ccbi"); }

void View::onEnter() {
  if (!m_layout) return;
  const json first = pv::skillRowOf(*this, "skill_id_1");
  const json second = pv::skillRowOf(*this, "skill_id_2");
  pv::fillSkillSide(ctx(), *m_layout, "_1", first, true);
  pv::fillSkillSide(ctx(), *m_layout, "_2", second, false);
  // One open type yields the states of both sides: entry 0 belongs to "_1" and entry 1 to "_2", so
  // the indexes and suffixes must stay paired.
  const auto rows = pv::skillOpenRows(true, pv::openTypeOf(*this));
  // After both sides are filled.
  pv::applyOpenRows(*m_layout, "_1", rows[0], first, true);
  pv::applyOpenRows(*m_layout, "_2", rows[1], second, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_skill_details_pop_2
