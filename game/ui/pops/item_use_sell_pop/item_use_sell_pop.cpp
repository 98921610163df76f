/*
 * Shows one item with a count and passes the player's choice on to the parent screen; nothing is
 * used or sold here. The model reads the item's row and owned amount, and the view picks its
 * layout from the two flags, so the model's onEnter has to come before the view's onCreate. The
 * count lives in the model: the stepper changes it there, then message 0 travels through the
 * control back to showCount(). The use and sell buttons read the same count when pressed.
 */
#include "game/ui/pops/item_use_sell_pop/item_use_sell_pop.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::pops_item_use_sell_pop {

namespace {

namespace loose = engine::loose;
using loose::field;


}  // namespace

void Model::onEnter() {
  // Any form of id is turned into text, the form in which it is later sent to the parent.
  m_itemID = m_params ? loose::idText(m_params->get("item_id")).value_or("") : "";
  AppContext& cx = ctx();
  const json* row = cx.game_data ? cx.game_data->getItemConfigById(Id(m_itemID)) : nullptr;
  m_max = cx.game_data ? cx.game_data->getItemCountByCid(Id(m_itemID)) : 0;
  // Without a row both flags stay false, so the view takes the layout without buttons and shows
  // empty texts.
  if (!row) return;
  m_item_name = loose::idText(field(*row, "name")).value_or("");
  m_item_description = loose::idText(field(*row, "short_story")).value_or("");
  // `is_sell` serves two purposes: above 0 it allows the sale, and its value is the price of one
  // piece. With 50, a count of 3 shows a charge of 150.
  m_scale = loose::toNumber(field(*row, "is_sell")).value_or(0);
  m_item_canSell = m_scale > 0;
  m_item_canUse = loose::toNumber(field(*row, "is_use")).value_or(0) > 0;
}

void View::onCreate() {
  auto model = shop::modelOf<Model>(control().get());
  if (!model) return;
  AppContext& cx = ctx();
  cx.engine.frames.addSpriteFramesWithFile("ccbResources/public_res.plist");
  cx.engine.frames.addSpriteFramesWithFile("ccbResources/public_res2.plist");
  // The same flag picks the layout here and decides below whether the button and count members are
  // set up.
  const bool buttons = model->m_item_canUse || model->m_item_canSell;
  m_layout = host::LayoutNode::create(buttons ? "ccb/ui_item_pop.ccbi" : "ccb/ui_item_no_button_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("closeClick", guarded("item pop close", [weak](host::ControlButton&) {
                           if (auto s = weak.lock()) s->updateMsg(1);
                         }));
  // The button's tag is the step, with its sign. The result is held between 1 and the amount
  // owned: from 5 with tag 10 and 7 owned, 15 becomes 7; from 1 with tag -1, 0 becomes 1. With
  // nothing owned, the inner maximum keeps the count at 1.
  m_layout->bindCallback("numChangeClick", guarded("item pop count", [weak](host::ControlButton& b) {
                           auto s = weak.lock();
                           auto m = s ? shop::modelOf<Model>(s->control().get()) : nullptr;
                           if (!m) return;
                           double count = m->m_count + b.getTag();
                           if (count <= 0) count = 1;
                           if (count >= m->m_max) count = std::max(1.0, m->m_max);
                           m->m_count = count;
                           // The model is updated before the message goes out; the message only
                           // redraws the labels.
                           s->updateMsg(0, count);
                         }));
  m_layout->bindCallback("itemUseClick", guarded("item pop use", [weak](host::ControlButton&) {
                           auto s = weak.lock();
                           auto m = s ? shop::modelOf<Model>(s->control().get()) : nullptr;
                           if (!m) return;
                           // Sent before the close message, while the pop is still there to send
                           // it.
                           s->updateMsg("item_use", {{"itemID", m->m_itemID}, {"count", m->m_count}}, "parent");
                           s->updateMsg(1);
                         }));
  m_layout->bindCallback("itemSellClick", guarded("item pop sell", [weak](host::ControlButton&) {
                           auto s = weak.lock();
                           auto m = s ? shop::modelOf<Model>(s->control().get()) : nullptr;
                           auto c = s ? s->control() : nullptr;
                           if (!m || !c) return;
                           // Copied when the question is opened, so the confirmed sale matches the
                           // count in the text and does not depend on the model still existing.
                           const std::string id = m->m_itemID;
                           const double count = m->m_count;
                           // "确定出售%d个%s" with the count and the item's name.
                           std::string shown = "确定出售" + loose::numberText(count) + "个" + m->m_item_name;
                           auto params = makeParams({{"title", "提示"}, {"ok_text", "确定"}, {"cancel_text", "取消"},
                                                     {"ok_btn", true}, {"cancel_btn", true}, {"text", shown}});
                           std::weak_ptr<viewBase> again = s;
                           // Runs only when the question is confirmed. Cancelling sends nothing,
                           // and this pop stays open because it closes itself only in here.
                           params->callbacks["onOkCall"] = [again, id, count](const json&) {
                             if (auto v = again.lock()) {
                               v->updateMsg("item_sell", {{"itemID", id}, {"count", count}}, "parent");
                               v->updateMsg(1);
                             }
                           };
                           c->openView("global_pop", params);
                         }));
  if (auto holder = m_layout->getMember("item_icon"); holder && cx.game_util) {
    if (auto shown = cx.game_util->getRewardByItemTable(json::array({3, model->m_itemID, 1})); shown && shown->icon)
      holder->addChild(shown->icon);
  }
  shop::setText(*m_layout, "item_name_label", model->m_item_name);
  shop::setText(*m_layout, "item_detail_label", model->m_item_description);
  if (buttons) {
    // For use, the button's parent is shown or hidden; for sale, the node is named directly. Each
    // button is also disabled when its action is not allowed.
    shop::setParentShown(*m_layout, "item_use_btn", model->m_item_canUse);
    if (auto b = m_layout->getControlButton("item_use_btn")) b->setEnabled(model->m_item_canUse);
    shop::setShown(*m_layout, "item_sell_node", model->m_item_canSell);
    if (auto b = m_layout->getControlButton("item_sell_btn")) b->setEnabled(model->m_item_canSell);
    // True when exactly one action is allowed. The remaining node then moves to the middle of the
    // background: a width of 400 gives x = 200.
    if (model->m_item_canUse != model->m_item_canSell) {
      auto bg = m_layout->getMember("two_btn_bg");
      auto node = m_layout->getMember(model->m_item_canUse ? "item_use_node" : "item_sell_node");
      if (bg && node) node->setPositionX(bg->getContentSize().width / 2);
    }
    // Matches the model's initial count of 1, so the labels are right before the first step.
    showCount(1);
  }
}

// Only writes the labels and leaves the model's count alone; a caller that changes the count has
// to store it too. The charge is the count times the price of one piece.
void View::showCount(double count) {
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  shop::setText(*m_layout, "item_count_label", loose::numberText(count));
  shop::setText(*m_layout, "item_charge_label", loose::numberText(count * model->m_scale));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == 0) {
    // A value that is not a number is shown as 1, the lowest count.
    if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->showCount(loose::toNumber(data).value_or(1));
  } else if (msg == 1) {
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::pops_item_use_sell_pop
