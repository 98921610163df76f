/*
 * Reuses the inherited chain list's model and control and overrides one view hook, which joins a
 * character_detail row to its character_info row by `character_id`.
 */
#include "game/ui/unit_description/card_description/formation_summary_chain_pop/formation_summary_chain_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"

namespace game::ui::unit_description_card_description_formation_summary_chain_pop {

namespace base = game_formation_formation_summary_chain_pop;
namespace loose = engine::loose;

std::optional<base::ChainSource> View::source(const std::string& id) {
  AppContext& cx = ctx();
  auto details = cx.config.getConfigTable("character_detail");
  const json* detail = details && !id.empty() ? loose::find(*details, id) : nullptr;
  if (!detail || !detail->is_object()) return std::nullopt;
  auto infos = cx.config.getConfigTable("character_info");
  // The two lookups fail differently: without a detail row there is no source at all, but without
  // an info row the detail is still returned, with a null json beside it.
  const json* info = infos ? loose::find(*infos, loose::idText(loose::field(*detail, "character_id")).value_or("")) : nullptr;
  // No card: nothing is present or worn, every chain closed.
  return base::ChainSource{*detail, info ? *info : json(), ""};
}

ScreenFactory screenFactory() { return makeScreen<base::Model, base::Control, View>(); }

}  // namespace game::ui::unit_description_card_description_formation_summary_chain_pop
