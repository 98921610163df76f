/*
 * Draws one item's details from the parameters the pop was opened with and the item's config row,
 * then waits for a touch outside the panel. The content is set once in the view's onCreate; the
 * touch layer added at the end sends "close", the only message the control acts on.
 */
#include "game/ui/game_pack_scene/pack_item_pop/pack_item_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_pack_scene_pack_item_pop {

namespace loose = engine::loose;

void View::onCreate() {
  AppContext& context = ctx();
  context.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  context.engine.frames.addSpriteFramesWithFile("item/item.plist");
  m_layout = host::LayoutNode::create("ccb/ui_pack_item_detail_pop.ccbi");
  ControlPtr c = control();
  // The item id and count are read through the control's model, so both must exist before anything
  // is drawn.
  if (!m_layout || !c || !c->m_model) return;
  m_rootView->addChild(m_layout);
  const ScreenParams* params = c->m_model->m_params.get();
  const json id = params ? params->get("item_id") : json();
  const json* row = context.game_data ? context.game_data->getItemConfigById(Id(loose::idText(id).value_or(""))) : nullptr;
  // With no row the name and story become empty and the get_story label is hidden; the count still
  // shows, since it comes from the parameters.
  const json none;
  const json& r = row ? *row : none;
  if (const auto* q = game_config::HERO_QUALITY_COLOR_TABLE.find(
          loose::wholeNumber(loose::toNumber(loose::field(r, "quality")).value_or(0)))) {
    if (auto f = context.engine.frames.spriteFrameByName(std::string(q->quality_small_with_metalbg)))
      if (auto bg = m_layout->getSprite("item_icon_bg_sprite")) bg->setDisplayFrame(f);
  }
  if (auto holder = m_layout->getSprite("item_icon_sprite"); holder && row && context.game_util) {
    if (auto icon = context.game_util->createItemIconByCfg(r)) {
      const engine::Size s = holder->getContentSize();
      icon->setPosition(s.width / 2, s.height / 2);
      holder->addChild(icon);
    }
  }
  shop::setText(*m_layout, "item_name", loose::idText(loose::field(r, "name")).value_or(""));
  shop::setText(*m_layout, "item_count", params ? loose::idText(params->get("item_count")).value_or("") : "");
  shop::setText(*m_layout, "item_detail_label", loose::idText(loose::field(r, "short_story")).value_or(""));
  const auto getStory = loose::idText(loose::field(r, "get_story"));
  // Hidden for an empty text as well as for a missing one.
  shop::setShown(*m_layout, "get_story_label", getStory && !getStory->empty());
  if (getStory) shop::setText(*m_layout, "get_story_label", *getStory);

  // Every touch is taken; one that begins outside the panel closes the pop.
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto layer = engine::Layer::create();
  layer->registerScriptTouchHandler(guarded("item detail touch",
                                            [weak](engine::TouchEvent e, float x, float y) {
                                              auto self = std::dynamic_pointer_cast<View>(weak.lock());
                                              // Only the start of a touch is tested, so a drag
                                              // that begins inside the panel and leaves it does
                                              // not close the pop.
                                              if (!self || e != engine::TouchEvent::Began) return true;
                                              auto info = self->m_layout ? self->m_layout->getMember("node_info") : nullptr;
                                              engine::Vec2 p(x, y);
                                              // boundingBox is measured in the parent's space, so
                                              // the point is converted to that space and not to
                                              // the panel's own. If the box spans x 100 to 500
                                              // there, a touch that converts to x 60 closes the
                                              // pop.
                                              if (info && info->getParent()) p = info->getParent()->convertToNodeSpace(p);
                                              // With no node_info in the layout any touch closes,
                                              // so the pop can still be left.
                                              if (!info || !info->boundingBox().containsPoint(p)) self->updateMsg("close");
                                              return true;
                                            }),
                                    false, -1, true);
  layer->setTouchEnabled(true);
  m_rootView->addChild(layer);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == "close") closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_pack_scene_pack_item_pop
