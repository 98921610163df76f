// The card preview's step overview "unit_description.card_description.card_step_up_detail_pop"
// {id = a character_detail id}: the owned-card step overview with the path of the row's
// `character_id` and the stage marked by the row's own quality, star and step.
#pragma once
#include "game/ui/hero_new/card_step_up_detail_pop/card_step_up_detail_pop.h"

namespace game::ui::unit_description_card_description_card_step_up_detail_pop {

class View : public hero_new_card_step_up_detail_pop::View {
 public:
  RC_CLASS_NAME(card_description_step_pop_view);

 protected:
  std::optional<hero_new_card_step_up_detail_pop::StageSource> stageSource(const std::string& id) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::unit_description_card_description_card_step_up_detail_pop
