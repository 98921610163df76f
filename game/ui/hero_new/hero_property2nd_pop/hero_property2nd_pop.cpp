/*
 * Puts one card's attributes into the labels of a layout. Creating the view loads the layout;
 * entering it takes the id that the model read from the parameters, fetches a single attribute
 * table through values() and writes it out in two passes over kPropertyLabels. A layout that
 * failed to load turns entering and refreshing into no-ops.
 */
#include "game/ui/hero_new/hero_property2nd_pop/hero_property2nd_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/previews/preview_rules.h"
#include "game/previews/preview_screen_support.h"
#include "host/anim/layout_node.h"

namespace game::ui::hero_new_hero_property2nd_pop {

namespace pv = game::previews;

void Model::onEnter() {
  // Without a parameter set card_id keeps its empty default, and an id with no text form also
  // becomes "".
  if (m_params) card_id = engine::loose::idText(m_params->get("card_id")).value_or("");
}

void View::onCreate() {
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  consumeTouch(false);
  pv::installCloseLayer(*this, *m_layout, "m_root_view", "node_total_property", "back");
}

void View::onEnter() {
  ControlPtr c = control();
  // If the control or the model is absent, or the model is of another type, the labels keep the
  // texts of the layout.
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  if (m_layout && m) refreshUI(m->card_id);
}

AttrTable View::values(const std::string& cardId) {
  return ctx().game_data_util ? ctx().game_data_util->getCardAttrsById(cardId) : AttrTable{};
}

void View::refreshUI(const std::string& cardId) {
  if (!m_layout) return;
  const AttrTable attrs = values(cardId);
  refreshBaseProperty(attrs);
  refreshExtensionalProperty(attrs);
}

void View::refreshBaseProperty(const AttrTable& attrs) {
  // The order of kPropertyLabels decides which pass fills a label: entries 0 to 4 here, entries
  // from 5 on in refreshExtensionalProperty. Both bounds must move together, and the table needs
  // at least five entries.
  for (size_t i = 0; i < 5; ++i) {
    const pv::PropertyLabel& p = pv::kPropertyLabels[i];
    if (auto l = m_layout->getLabelTTF(p.label)) l->setString(pv::propertyText(attrs.get(p.attr), p.percent));
  }
}

void View::refreshExtensionalProperty(const AttrTable& attrs) {
  for (size_t i = 5; i < pv::kPropertyLabels.size(); ++i) {
    const pv::PropertyLabel& p = pv::kPropertyLabels[i];
    if (auto l = m_layout->getLabelTTF(p.label)) l->setString(pv::propertyText(attrs.get(p.attr), p.percent));
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "back") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_new_hero_property2nd_pop
