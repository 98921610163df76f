/*
 * Asks the player to confirm an attempt reset at a stated price. The view works the price out
 * once, on creation, from the count passed in the params; the control passes a confirmation on to
 * the stage pop.
 */
#include "game/ui/pops/stage_raid_pop/reset_raid/reset_raid.h"

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/campaign/campaign_rules.h"
#include "game/campaign/campaign_screens.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_stage_raid_pop_reset_raid {

namespace cp = game::campaign;

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/stage_raid/ui_stage_reset_tip_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("reset pop button", [weak](host::ControlButton& sender) {
    if (auto self = weak.lock()) self->updateMsg(sender.getTag());
  }));
  ControlPtr c = control();
  const json data = c && c->m_model->m_params ? c->m_model->m_params->data : json::object();
  // The count of earlier resets selects the price, so the caller must pass the current count.
  const int price = cp::resetPrice(cp::resetPrices(cp::table(ctx(), "pay")), engine::loose::wholeInt(cp::num(data, "clear_time")));
  // The label may be of either kind, so both lookups are tried and the absent one is skipped.
  if (auto l = m_layout->getLabelTTF("blabel_tips_1")) l->setString(std::to_string(price));
  if (auto l = m_layout->getLabelBMFont("blabel_tips_1")) l->setString(std::to_string(price));
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (msg == 1003) {
    // Without params the step falls back to 1, the first difficulty row.
    const json step = m_model->m_params ? m_model->m_params->get("step") : json(1);
    // Sent before closing, while this control is still open to deliver it.
    updateMsg("reset_raid", {{"step", step}}, "pops.stage_raid_pop");
    closeView();
  } else if (msg == 1002) {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_stage_raid_pop_reset_raid
