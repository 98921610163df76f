// The card preview's attribute pop "unit_description.card_description.hero_property2nd_pop"
// {card_id = a character_detail id}: the owned-card attribute pop's model, control and view,
// with the values read from the kind's row instead of an owned card: floor of each `base_*`
// (no growth at level 1) and of the ten secondary fields, no chain, equipment, battle-master,
// assistant, leader or portrait bonus.
#pragma once
#include "game/ui/hero_new/hero_property2nd_pop/hero_property2nd_pop.h"

namespace game::ui::unit_description_card_description_hero_property2nd_pop {

class View : public hero_new_hero_property2nd_pop::View {
 public:
  RC_CLASS_NAME(card_description_property_pop_view);

 protected:
  AttrTable values(const std::string& cardId) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::unit_description_card_description_hero_property2nd_pop
