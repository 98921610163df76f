/*
 * Works out the price of the next attempt from the chapter's price list and shows it. The model
 * settles the price and whether a purchase is left on entry; the view reads the price once, so the
 * model must have been entered before the view is created.
 */
#include "game/ui/quick_to_buy/quick_buy_activity/quick_buy_activity.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::quick_to_buy_quick_buy_activity {

namespace {

namespace loose = engine::loose;


}  // namespace

void Model::onEnter() {
  if (!m_params) return;
  TablePtr chapters = ctx().config.getConfigTable("active_chapter");
  const std::string id = loose::idText(m_params->get("active_chapterID")).value_or("");
  const json& buy = chapters ? loose::field(loose::field(*chapters, id), "buy") : loose::field(json::object(), "");
  // An empty list returns here, which leaves the price at 0 with no purchase left and keeps
  // `front()` below valid.
  if (!buy.is_array() || buy.empty()) return;
  const double bought = loose::toNumber(m_params->get("activity_bought")).value_or(0);
  const double k = bought + 1;
  // `k` is the one-based place of the next attempt and must be a whole number within the list; the
  // range is tested before the cast, which is undefined for values `size_t` cannot hold. With
  // prices 10, 20, 30 and one attempt bought, `k` is 2 and the price 20; with three bought, `k` is
  // 4 and the first price, 10, is shown.
  if (k >= 1 && k <= static_cast<double>(buy.size()) && k == static_cast<double>(static_cast<size_t>(k))) {
    m_price = loose::toNumber(buy[static_cast<size_t>(k) - 1]).value_or(0);
    m_purchaseLeft = true;
  } else {
    m_price = loose::toNumber(buy.front()).value_or(0);
  }
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_quick_buy_activity_pop.ccbi");
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{kTagClose, "back"}, {kTagCancel, "back"}, {kTagBuy, "btn_buy"}});
  shop::setText(*m_layout, "activity_cost_coin", loose::numberText(model->m_price));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  if (msg == "back") {
    closeView();
  } else if (msg == "btn_buy" && model && !model->m_purchaseLeft) {
    if (ctx().game_util) ctx().game_util->addMoveTips("没有购买次数了");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::quick_to_buy_quick_buy_activity
