/*
 * Offers enough money packs to cover a shortage, or a way to screens where the player can go
 * instead. The model turns the needed sum and the purchase count into an offer on entry, the view
 * shows it once, and the control buys its packs in a single guarded request. Two further buttons
 * close the pop and open another screen without buying.
 */
#include "game/ui/quick_to_buy/quick_buy_money/quick_buy_money.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::quick_to_buy_quick_buy_money {

namespace {

namespace loose = engine::loose;


}  // namespace

void Model::onEnter() {
  if (!m_params) return;
  m_openType = loose::idText(m_params->get("openType")).value_or("");
  // A missing or non-numeric sum or purchase count enters the offer as 0.
  m_offer = shop::moneyOffer(ctx(), loose::toNumber(m_params->get("need_money")).value_or(0),
                             loose::toNumber(m_params->get("money_bought")).value_or(0));
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_quick_buy_money_pop.ccbi");
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this,
                 {{kTagClose, "back"}, {kTagBuy, "btn_buy"}, {kTagCampaign, "btn_challenge_1"},
                  {kTagActivity, "btn_challenge_2"}});
  const shop::MoneyOffer& o = model->m_offer;
  shop::setText(*m_layout, "money_name", o.name);
  shop::setText(*m_layout, "need_money", loose::numberText(o.missing));
  shop::setText(*m_layout, "need_cost_coin", loose::numberText(o.cost));
  // The count and its colour matter only for a limited offer: 3 left is drawn green, 0 left red.
  // Without a limit the label's parent is hidden and the text stays untouched.
  shop::setParentShown(*m_layout, "can_buy_count", o.limited);
  if (o.limited) {
    shop::setText(*m_layout, "can_buy_count", loose::numberText(o.remaining));
    if (auto label = m_layout->getLabelTTF("can_buy_count"))
      label->setColor(o.remaining > 0 ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 0, 0});
  }
  // When no purchase is possible the cost is hidden and the buy button made inactive; the text
  // written above stays in the hidden label.
  shop::setParentShown(*m_layout, "need_cost_coin", o.canBuy);
  shop::setButtonActive(*m_layout, "item_btn_cancel", o.canBuy);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  if (msg == "back") {
    closeView();
  } else if (msg == "btn_buy") {
    // Tested again here, so a message that arrives despite the inactive button sends no request.
    if (!model->m_offer.canBuy) return;
    // All packs go in one request: an offer of 3 packs is sent as `count` 3, and the guard holds
    // back a second tap until the reply.
    shop::sendGuarded(*this, m_inFlight, "request", "shop_shop_buy",
                      {{"shop_id", shop::kMoneyShopId}, {"count", model->m_offer.packs}},
                      [](controlBase& c, const json& data) {
                        AppContext& cx = c.ctx();
                        // The purchase record is brought up to date before the opener gets its
                        // callback, so a new offer made from that record counts this purchase.
                        if (cx.game_mark_data) cx.game_mark_data->updateBuyCountInfo(loose::field(data, "shop_record"));
                        if (cx.game_util) cx.game_util->rewardTipsByDataTable(loose::field(data, "goods"));
                        // The model is looked up again from the control passed in, since the
                        // callback captures nothing; if it is not found, the opener is not told
                        // but the pop still closes.
                        auto m = shop::modelOf<Model>(&c);
                        if (m) c.updateMsg("quick_buy_callback", "", m->m_openType);
                        c.closeView();
                      });
  } else if (msg == "btn_challenge_1") {
    // Leaving this way sends no "quick_buy_callback", as nothing was bought.
    closeView();
    openView("chapter");
  } else if (msg == "btn_challenge_2") {
    closeView();
    openView("game_main_scene", makeParams({{"id", 6}, {"par", {{"key", "1002"}}}}));
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::quick_to_buy_quick_buy_money
