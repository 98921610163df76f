#include "game/ui/unit_description/card_description/hero_property2nd_pop/hero_property2nd_pop.h"

#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"

namespace game::ui::unit_description_card_description_hero_property2nd_pop {

namespace base = hero_new_hero_property2nd_pop;

AttrTable View::values(const std::string& cardId) {
  // The kind at level 1: base + growth x 0, and its own secondary values.
  return ctx().game_data_util && !cardId.empty() ? ctx().game_data_util->getCardAttrsByCidAndLv(cardId, 1) : AttrTable{};
}

ScreenFactory screenFactory() { return makeScreen<base::Model, base::Control, View>(); }

}  // namespace game::ui::unit_description_card_description_hero_property2nd_pop
