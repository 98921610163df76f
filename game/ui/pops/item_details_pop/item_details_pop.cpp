/*
 * Builds the item pop in two steps: onCreate loads the layout and installs the touch that closes
 * it, onEnter looks the item up and fills in frame, picture and texts. The two share `m_layout`;
 * if it could not be loaded, onEnter does nothing. The model only carries the opening parameters,
 * and the second namespace at the end hands out the same screen under another name.
 */
#include "game/ui/pops/item_details_pop/item_details_pop.h"

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_item_details_pop {

namespace {

namespace loose = engine::loose;

constexpr std::string_view kLayout = "ccb/ui_item_details_pop.ccbi";
constexpr int kTouchPriority = 1;

}  // namespace

void View::onCreate() {
  AppContext& context = ctx();
  // The sheets go into the shared frame cache before the layout is built and before onEnter asks
  // that cache for the quality frame by name.
  context.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  context.engine.frames.addSpriteFramesWithFile("item/item.plist");
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    cclog("item detail pop: no layout", std::string(kLayout));
    return;
  }
  m_rootView->addChild(m_layout);
  // The pop's own root takes no touch: the layer below closes on the first one.
  consumeTouch(false);
  std::weak_ptr<viewBase> weak = weak_from_this();
  // The cast also gives null when the member exists but is not a layer. In both cases a new layer
  // is added, so the pop can still be closed by touch.
  m_touchLayer = std::dynamic_pointer_cast<engine::Layer>(m_layout->getMember("m_root_layer"));
  if (!m_touchLayer) {
    m_touchLayer = engine::Layer::create();
    m_layout->addChild(m_touchLayer);
  }
  // The handler holds the view weakly and goes through its control, so a touch that arrives after
  // the pop is gone has no effect. It returns true for each event, claiming the touch.
  m_touchLayer->registerScriptTouchHandler(
      guarded("item detail touch",
              [weak](engine::TouchEvent e, float, float) {
                if (e != engine::TouchEvent::Began) return true;
                if (auto self = weak.lock()) {
                  if (ControlPtr c = self->control()) c->closeView();
                }
                return true;
              }),
      false, kTouchPriority, true);
  m_touchLayer->setTouchEnabled(true);
}

void View::onEnter() {
  if (!m_layout) return;
  AppContext& context = ctx();
  ControlPtr c = control();
  const ScreenParams* params = c && c->m_model ? c->m_model->m_params.get() : nullptr;
  // The id may come as a number or as text; 12 and "12" both end up as "12". A missing id becomes
  // empty text, for which the lookup is skipped.
  const std::string id = params ? loose::idText(params->get("item_id")).value_or("") : "";
  const json* row = context.game_data && !id.empty() ? context.game_data->getItemConfigById(Id(id)) : nullptr;
  // Leaving here keeps frame, holder and labels as the layout and onCreate left them.
  if (!row || !row->is_object()) {
    cclog("item detail pop: no item row", id);
    return;
  }
  // A missing or non-numeric quality counts as 0. If the table has no entry for the value, or the
  // cache no such frame, the background keeps the layout's own picture.
  if (const auto* q = game_config::HERO_QUALITY_COLOR_TABLE.find(
          loose::wholeNumber(loose::toNumber(loose::field(*row, "quality")).value_or(0)))) {
    if (auto frame = context.engine.frames.spriteFrameByName(std::string(q->quality_small_with_metalbg))) {
      if (auto bg = m_layout->getSprite("item_icon_bg_sprite")) bg->setDisplayFrame(frame);
    }
  }
  if (auto holder = m_layout->getSprite("item_icon_sprite"); holder && context.game_util) {
    // Emptied first, so that entering again replaces the icon instead of stacking a second one.
    holder->removeAllChildren();
    if (auto icon = context.game_util->createItemIconByCfg(*row)) {
      // Half the holder's size puts the icon in its middle: 80 x 80 gives (40, 40).
      const engine::Size s = holder->getContentSize();
      icon->setPosition(s.width / 2, s.height / 2);
      holder->addChild(icon);
    }
  }
  // A row without `name` or `story` sets empty text, which also clears whatever the layout had in
  // the label.
  shop::setText(*m_layout, "item_name_label", loose::idText(loose::field(*row, "name")).value_or(""));
  shop::setText(*m_layout, "item_text_label", loose::idText(loose::field(*row, "story")).value_or(""));
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_item_details_pop

namespace game::ui::pops_stage_details_pop {
// Forwards to the other factory, so a change to the item pop applies to both names.
ScreenFactory screenFactory() { return pops_item_details_pop::screenFactory(); }
}  // namespace game::ui::pops_stage_details_pop
