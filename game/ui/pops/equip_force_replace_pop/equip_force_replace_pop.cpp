/*
 * Confirms taking a piece from its present wearer and carries out the swap on the server. The view
 * names the wearer and sends "cancel" or "replace"; the control has the model make the request.
 * The reply comes back to the control as the message "equip_on_over", and only then is the slot
 * picker told and the pop closed.
 */
#include "game/ui/pops/equip_force_replace_pop/equip_force_replace_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_equip_force_replace_pop {

using engine::loose::field;
using engine::loose::idText;

void Model::onEnter() {
  if (!m_params) return;
  params = m_params->data;
  equipid = idText(m_params->get("equipid")).value_or("");
  // A missing or unreadable pos becomes 0, which forceReplaceEquip refuses because positions count
  // from 1.
  pos = engine::loose::wholeInt(engine::loose::toNumber(m_params->get("pos")).value_or(0));
  index = engine::loose::wholeInt(engine::loose::toNumber(m_params->get("index")).value_or(0));
}

void Model::forceReplaceEquip(const std::string& equipId, int position, int force) {
  AppContext& cx = ctx();
  auto url = urlForKey(cx, "equip_put_on");
  // Returns without a request or a message, so the pop simply stays open.
  if (equipId.empty() || position < 1 || !url) return;
  // The reply may arrive after the pop is gone, so the callback must not keep the model alive or
  // assume it still exists.
  std::weak_ptr<dataBase> weak = weak_from_this();
  getNetData(
      *url, {{"equip_id", equipId}, {"pos", position - 1}, {"force", force}},
      [weak](TablePtr data) {
        auto self = weak.lock();
        ControlPtr c = self ? self->m_control.lock() : nullptr;
        // Null data means the request failed. Nothing is sent then, so the pop remains open for
        // another try.
        if (!data || !c || c->isDestroyed()) return;
        c->updateMsg("equip_on_over");
      },
      true, false);
}

void View::onCreate() {
  equipment::loadSheets(ctx());
  m_layout = host::LayoutNode::create("ccb/ui_equip_force_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("force replace button", [weak](host::ControlButton& sender) {
                           auto self = weak.lock();
                           if (!self) return;
                           if (sender.getTag() == kTagCancel) self->updateMsg("cancel");
                           if (sender.getTag() == kTagReplace) self->updateMsg("replace");
                         }));
}

void View::onEnter() {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  AppContext& cx = ctx();
  if (!m || !m_layout || !cx.game_data) return;
  std::string name;
  EquipPlace place = cx.game_data->equipInEquipPos(m->index, Id(m->equipid));
  if (place.cardId) {
    CardEntry card = cx.game_data->getCardDataById(Id(*place.cardId));
    if (card && card.info) name = idText(field(*card.info, "name")).value_or("");
  }
  // Written even when no wearer was found, so that the label is emptied rather than left with the
  // layout's text.
  equipment::setText(*m_layout, "card_name_label", name);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  if (msg == "cancel") {
    closeView();
  } else if (msg == "replace") {
    m->forceReplaceEquip(m->equipid, m->pos, 1);
  } else if (msg == "equip_on_over") {
    // Sent before closing, while the model still holds the values. The pos passed on counts from
    // 1, unlike the one in the request: position 3 went to the server as 2 but is reported here as
    // 3.
    updateMsg("replaceOver", {{"equip_id", m->equipid}, {"pos", m->pos}}, kSlotPicker);
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_equip_force_replace_pop
