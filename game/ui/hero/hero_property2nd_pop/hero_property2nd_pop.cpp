/*
 * Supplies the two overrides that set this pop apart: onCreate loads the layout and turns a button
 * press into a "back" message, and values works out the attribute table for one card id. The
 * factory joins them to the model and control of the live pop.
 */
#include "game/ui/hero/hero_property2nd_pop/hero_property2nd_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::hero_hero_property2nd_pop {

namespace live = hero_new_hero_property2nd_pop;
using engine::loose::field;

void View::onCreate() {
  m_layout = host::LayoutNode::create(live::kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The layout keeps the callback and the view keeps the layout, so a strong pointer here would
  // tie them in a cycle.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("old attribute pop button", [weak](host::ControlButton& sender) {
                           if (auto self = weak.lock(); self && sender.getTag() == 99999) self->updateMsg("back");
                         }));
}

AttrTable View::values(const std::string& cardId) {
  AppContext& cx = ctx();
  CardEntry card = cx.game_data ? cx.game_data->getCardDataById(cardId) : CardEntry{};
  // An unknown card gives an empty table; the test must precede the dereferences of card.card
  // below.
  if (!card || !cx.game_util) return AttrTable{};
  const bool inTeam = cx.game_util->characteridIsInTeam(field(*card.card, "character_id")).first;
  return cx.game_util->getCardPropertyByChainEquipStepSkin(engine::loose::idText(field(*card.card, "c_id")).value_or(""),
                                                           engine::loose::toNumber(field(*card.card, "level")).value_or(0), inTeam);
}

ScreenFactory screenFactory() { return makeScreen<live::Model, live::Control, View>(); }

}  // namespace game::ui::hero_hero_property2nd_pop
