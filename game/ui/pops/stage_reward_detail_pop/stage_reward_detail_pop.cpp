/*
 * Shows one stage's name and description in a pop-up and turns its two inputs into messages. The
 * view fills the labels once, on creation, from the row that the stage_id param selects. The
 * button and a touch on the root layer both end in the control's onHandle, which passes the fight
 * request to the parent or closes the view.
 */
#include "game/ui/pops/stage_reward_detail_pop/stage_reward_detail_pop.h"

#include "engine/core/layer.h"
#include "engine/core/touch.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"

namespace game::ui::pops_stage_reward_detail_pop {

namespace cp = game::campaign;
namespace loose = engine::loose;

void View::onCreate() {
  m_layout = cp::loadPopLayout(*this, "ccb/ui_stage_reward_detail_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  const json& row = loose::field(cp::table(ctx(), "chapter_stage"), cp::idOf(loose::field(cp::paramsData(*this), "stage_id")));
  if (auto l = m_layout->getLabelTTF("stage_name_label")) l->setString(cp::idOf(loose::field(row, "stage_name")));
  if (auto l = m_layout->getLabelTTF("chapter_detail_label")) l->setString(cp::idOf(loose::field(row, "stage_detail")));
  if (auto layer = m_layout->getLayer("m_root_layer")) {
    // The layer keeps this handler, so a strong capture of the layer would form a cycle and keep
    // it alive.
    std::weak_ptr<viewBase> weak = weak_from_this();
    // Any touch that begins on the layer closes the pop (the button above it takes its own).
    std::weak_ptr<engine::Layer> weakLayer = layer;
    layer->registerScriptTouchHandler(guarded("detail pop touch", [weak, weakLayer](engine::TouchEvent e, float x, float y) {
      auto l = weakLayer.lock();
      if (e != engine::TouchEvent::Began || !l) return false;
      // Bounds are tested in the layer's own coordinates, edges included: on a 480x320 layer (480,
      // 320) closes the pop and (481, 10) does not.
      const engine::Vec2 p = l->convertToNodeSpace({x, y});
      const engine::Size size = l->getContentSize();
      if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) return false;
      if (auto self = weak.lock()) self->updateMsg("close");
      return true;
    }), false, 1, true);
    layer->setTouchEnabled(true);
  }
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == 10) {
    // The null data means that no difficulty is sent.
    updateMsg("goto_battle", nullptr, "parent");
  } else if (msg == "close") {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_stage_reward_detail_pop
