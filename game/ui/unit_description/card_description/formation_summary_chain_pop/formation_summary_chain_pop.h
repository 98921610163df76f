// The card preview's chain and skill list "unit_description.card_description.
// formation_summary_chain_pop" {card_id = a character_detail id}: the owned-card list over the
// kind's rows with no card, so every chain of the character is listed closed (grey) whatever
// the team holds; the skill cells by the row's slot states and the row's leader skill.
#pragma once
#include "game/ui/game_formation/formation_summary_chain_pop/formation_summary_chain_pop.h"

namespace game::ui::unit_description_card_description_formation_summary_chain_pop {

class View : public game_formation_formation_summary_chain_pop::View {
 public:
  RC_CLASS_NAME(card_description_chain_pop_view);

 protected:
  std::optional<game_formation_formation_summary_chain_pop::ChainSource> source(const std::string& id) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::unit_description_card_description_formation_summary_chain_pop
