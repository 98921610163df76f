/*
 * Draws one goods tuple from the params when the view is created and closes on whatever message
 * arrives. The model keeps no fields of its own, so the view reads "shop_reward" straight from the
 * params; the story lookup is shared with the general shop's pop.
 */
#include "game/ui/pops/shop_mysterious_pop/shop_mysterious_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/pops/shop_general_pop/shop_general_pop.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_shop_mysterious_pop {

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_item_no_button_pop.ccbi");
  ControlPtr c = control();
  if (!m_layout || !c || !c->m_model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "closeClick", *this, {{1, "close"}});
  const json tuple = c->m_model->m_params ? c->m_model->m_params->get("shop_reward") : json();
  AppContext& context = ctx();
  if (auto shown = context.game_util ? context.game_util->getRewardByItemTable(tuple, true) : std::nullopt) {
    if (auto holder = m_layout->getMember("item_icon")) {
      // Empties the holder first, so that nothing from the layout remains under the icon.
      holder->removeAllChildren();
      if (shown->icon) holder->addChild(shown->icon);
    }
    shop::setText(*m_layout, "item_name_label", shown->name.value_or(""));
  }
  // An empty or malformed tuple counts as type 0. The range check keeps type 4 away from
  // goodsDescription, which would answer with the money text.
  const double type = tuple.is_array() && !tuple.empty() ? engine::loose::toNumber(tuple[0]).value_or(0) : 0;
  shop::setText(*m_layout, "item_detail_label",
                type >= 1 && type <= 3 ? pops_shop_general_pop::goodsDescription(context, tuple)
                                       : std::string("story just for test ！！！"));
}

void Control::onHandle(const MsgKey&, const nlohmann::json&) { closeView(); }

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_shop_mysterious_pop
