// The older attribute pop "hero.hero_property2nd_pop": the live attribute pop's model and
// control with a view of its own over the same layout. It lists the fifteen attributes of one
// owned card {card_id} by the preview rule (getCardPropertyByChainEquipStepSkin at the card's
// c_id and level, with the team bonuses when a card of its character stands in the team), in the
// live pop's formats (floored, "%" after the secondary ones but `hp_recovery`). It swallows every
// touch and closes only by its button 99999.
#pragma once
#include "game/ui/hero_new/hero_property2nd_pop/hero_property2nd_pop.h"

namespace game::ui::hero_hero_property2nd_pop {

class View : public hero_new_hero_property2nd_pop::View {
 public:
  RC_CLASS_NAME(hero_property2nd_pop_view);
  void onCreate() override;

 protected:
  AttrTable values(const std::string& cardId) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::hero_hero_property2nd_pop
