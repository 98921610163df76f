/*
 * Fetches the feast count when the pop opens and writes it into the layout: the model's request
 * fills m_data, and the view reads that reply once, in its onCreate.
 */
#include "game/ui/worldwar/worldfeast/worldfeast.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::worldwar_worldfeast {

namespace loose = engine::loose;

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "get_feats");
  getData(url.value_or(""));
}

void View::onCreate() {
  consumeTouch(true);
  m_layout = host::LayoutNode::create("ccb/ui_world_feast.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  ControlPtr c = control();
  const json& data = c && c->m_model->m_data ? *c->m_model->m_data : json();
  // A reply without the count reads as "0", so the label shows "0/6" rather than a bare "/6".
  const std::string feats = loose::idText(loose::field(loose::field(data, "data"), "feats")).value_or("0");
  game::shop::setText(*m_layout, "m_residue", feats + "/6");
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_worldfeast
