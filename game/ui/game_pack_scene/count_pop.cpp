/*
 * Runs one count-choosing pop-up in three kinds: selling, using and synthesising an item. The kind
 * is given to the model when the screen is made, and the view and control read it from there to
 * choose the layout, the texts, the upper limit and the meaning of the buttons. The count lives in
 * the model; each step button changes it and has the view redraw the figures that depend on it.
 * Confirming sends no request from here: the pop-up closes and passes the item and count to
 * another screen as a message.
 */
#include "game/ui/game_pack_scene/count_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shop/bag_rules.h"
#include "game/shop/count_stepper.h"
#include "game/shop/fragment_rules.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_pack_scene_count_pop {

namespace {

namespace loose = engine::loose;


}  // namespace

// Without parameters the fields keep their initial values. A missing or unreadable parameter
// becomes an empty text or 0, and a count of 0 then also becomes the limit passed to the stepper.
void Model::onEnter() {
  if (!m_params) return;
  m_item_id = loose::idText(m_params->get("item_id")).value_or("");
  m_openType = loose::idText(m_params->get("openType")).value_or("");
  m_item_count = loose::toNumber(m_params->get("item_count")).value_or(0);
  m_exchange_log = loose::toNumber(m_params->get("exchange_log")).value_or(0);
  m_can_exchange_count = loose::toNumber(m_params->get("can_exchange_count")).value_or(0);
}

// Returns fragments first and money second. The cost depends on m_exchange_log as well as on the
// count, so it cannot be worked out as a fixed unit price times the count. An item with no change
// id costs {0, 0}.
std::pair<double, double> Model::getCostPatchCountMoney(const std::string& itemId, double count) {
  const std::string change = shop::changeIdOf(ctx(), itemId);
  if (change.empty()) return {0, 0};
  const shop::SynthesisPlan plan = shop::synthesisCost(shop::ruleOf(ctx(), change), m_exchange_log, count);
  return {plan.fragments, plan.money};
}

// The price is the `is_sell` value of the item's config row; a missing row or a value that is no
// number gives 0.
double Model::getItemSellPrice(const std::string& itemId) {
  const json* row = ctx().game_data ? ctx().game_data->getItemConfigById(Id(itemId)) : nullptr;
  return row ? loose::toNumber(loose::field(*row, "is_sell")).value_or(0) : 0;
}

void View::onCreate() {
  auto model = shop::modelOf<Model>(control().get());
  if (!model) return;
  m_layout = host::LayoutNode::create(model->m_kind == Kind::sell        ? "ccb/ui_pack_item_sell_pop.ccbi"
                                      : model->m_kind == Kind::use       ? "ccb/ui_pack_item_use_pop.ccbi"
                                                                         : "ccb/ui_pack_item_hecheng_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // Routes the layout's buttons to the control by tag; onHandle tells them apart by these numbers.
  shop::bindTags(*m_layout, "onMainBtnClick", *this);
  if (model->m_kind == Kind::sell) {
    shop::setText(*m_layout, "item_price_1", loose::numberText(model->getItemSellPrice(model->m_item_id)));
  } else if (model->m_kind == Kind::use) {
    shop::setText(*m_layout, "item_own_count", loose::numberText(model->m_item_count));
  } else {
    shop::setText(*m_layout, "item_hecheng_count", loose::numberText(model->m_can_exchange_count));
    shop::setText(*m_layout, "patch_own_count", loose::numberText(model->m_item_count));
  }
  // Fills in the count-dependent texts for the starting count, so the pop-up is complete before
  // the first step button is pressed.
  showCount();
}

// Runs on opening and after each step. The sell total is unit price times count, for example 50 *
// 3 = 150; the synthesis kind shows only the fragment part of the cost.
void View::showCount() {
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  shop::setText(*m_layout, "change_num", loose::numberText(model->m_change_num));
  if (model->m_kind == Kind::sell)
    shop::setText(*m_layout, "item_price_2",
                  loose::numberText(model->getItemSellPrice(model->m_item_id) * model->m_change_num));
  if (model->m_kind == Kind::synthesis)
    shop::setText(*m_layout, "patch_cost_count",
                  loose::numberText(model->getCostPatchCountMoney(model->m_item_id, model->m_change_num).first));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  auto tag = msg.number();
  if (!model || !tag) return;
  const int t = static_cast<int>(*tag);
  if (t == 99999) {
    closeView();
  } else if (t == 1 || t == -1 || t == 10 || t == -10) {
    // Synthesis is limited by how many results can be made, the other kinds by how many items are
    // owned. The tag itself is the step, so -10 asks for ten fewer.
    const double max = model->m_kind == Kind::synthesis ? model->m_can_exchange_count : model->m_item_count;
    model->m_change_num = shop::stepCount(model->m_change_num, t, max);
    if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->showCount();
  } else if (model->m_kind == Kind::sell && t == 12) {
    // Tags 11 and 12 change meaning with the kind: 12 confirms a sale but only closes the use
    // pop-up, while 11 confirms use and synthesis. The target and data are gathered before
    // closeView(), so the message does not rely on the pop-up still being open. With no target for
    // the openType, the pop-up just closes.
    const auto target = shop::countPopTarget(model->m_openType);
    const json data = {{"item_id", model->m_item_id}, {"count", model->m_change_num}};
    closeView();
    if (target) updateMsg("item_sell_callback", data, *target);
  } else if (model->m_kind == Kind::use && t == 11) {
    // The key here is "itemID", unlike the "item_id" of the other two kinds, and the receiver is
    // fixed rather than taken from openType.
    const json data = {{"itemID", model->m_item_id}, {"count", model->m_change_num}};
    closeView();
    updateMsg("item_use_callback", data, "game_pack_scene.pack_item");
  } else if (model->m_kind == Kind::use && t == 12) {
    closeView();
  } else if (model->m_kind == Kind::synthesis && t == 11) {
    const auto target = shop::countPopTarget(model->m_openType);
    // The cost is worked out again for the final count, and only its money part is sent, as
    // need_money.
    const auto cost = model->getCostPatchCountMoney(model->m_item_id, model->m_change_num);
    const json data = {{"item_id", model->m_item_id},
                       {"count", model->m_change_num},
                       {"change_id", shop::changeIdOf(ctx(), model->m_item_id)},
                       {"need_money", cost.second}};
    closeView();
    // No message goes out when the target is the pack item tab or when there is none; the pop-up
    // has closed by then either way.
    if (target && *target != "game_pack_scene.pack_item") updateMsg("item_hecheng_callback", data, *target);
  }
}

// Only the model is given the kind. Each lambda makes a new object, so separate openings share no
// count.
ScreenFactory countPopFactory(Kind kind) {
  return ScreenFactory{[kind] { return newObject<Model>(kind); }, [] { return newObject<Control>(); },
                       [] { return newObject<View>(); }};
}

}  // namespace game::ui::game_pack_scene_count_pop

namespace game::ui::game_pack_scene_pack_item_sell_pop {
ScreenFactory screenFactory() { return game_pack_scene_count_pop::countPopFactory(game_pack_scene_count_pop::Kind::sell); }
}  // namespace game::ui::game_pack_scene_pack_item_sell_pop

namespace game::ui::game_pack_scene_pack_item_use_pop {
ScreenFactory screenFactory() { return game_pack_scene_count_pop::countPopFactory(game_pack_scene_count_pop::Kind::use); }
}  // namespace game::ui::game_pack_scene_pack_item_use_pop

namespace game::ui::game_pack_scene_pack_item_hecheng_pop {
ScreenFactory screenFactory() {
  return game_pack_scene_count_pop::countPopFactory(game_pack_scene_count_pop::Kind::synthesis);
}
}  // namespace game::ui::game_pack_scene_pack_item_hecheng_pop
