/*
 * Reuses the inherited step overview's model and control and overrides one view hook, which takes
 * the character and stage from the character_detail config row of the given id.
 */
#include "game/ui/unit_description/card_description/card_step_up_detail_pop/card_step_up_detail_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"

namespace game::ui::unit_description_card_description_card_step_up_detail_pop {

namespace base = hero_new_card_step_up_detail_pop;
namespace loose = engine::loose;

std::optional<base::StageSource> View::stageSource(const std::string& id) {
  auto details = ctx().config.getConfigTable("character_detail");
  // An empty id is never looked up; like a missing table or row, it ends in nullopt.
  const json* row = details && !id.empty() ? loose::find(*details, id) : nullptr;
  if (!row || !row->is_object()) return std::nullopt;
  return base::StageSource{loose::idText(loose::field(*row, "character_id")).value_or(""), previews::stageOf(*row)};
}

ScreenFactory screenFactory() { return makeScreen<base::Model, base::Control, View>(); }

}  // namespace game::ui::unit_description_card_description_card_step_up_detail_pop
