/*
 * Offers one item to use or to buy, following an offer that the model works out once on entry. The
 * view draws that offer a single time and the control tests the same offer again before it sends
 * anything, so the buttons and the requests follow the same flags. Both requests share one
 * in-flight guard and end in `succeeded`, which tells the opener and closes the pop.
 */
#include "game/ui/quick_to_buy/quick_buy_item/quick_buy_item.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_display_tables.h"
#include "game/game_mark_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::quick_to_buy_quick_buy_item {

namespace {

namespace loose = engine::loose;
using shop::setText;


// Puts the item's icon into a holder sprite, centred and scaled to its size.
void putIcon(AppContext& ctx, host::LayoutNode& layout, std::string_view member, const std::string& icon) {
  auto holder = layout.getSprite(member);
  if (!holder || !ctx.game_util) return;
  // Clearing the holder first keeps a repeated call from stacking icons.
  holder->removeAllChildren();
  if (auto sprite = ctx.game_util->createItemIconByCfg(json{{"icon", icon}})) {
    const engine::Size size = holder->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    holder->addChild(sprite);
  }
}

}  // namespace

void Model::onEnter() {
  if (!m_params) return;
  m_openType = loose::idText(m_params->get("openType")).value_or("");
  m_itemId = loose::idText(m_params->get("item_id")).value_or("");
  m_shopId = loose::idText(m_params->get("shop_id")).value_or("");
  m_title = loose::idText(m_params->get("title")).value_or("");
  m_bought = loose::toNumber(m_params->get("bought")).value_or(0);
  // The offer comes last because it is computed from the item id and the purchase count read
  // above; it is not updated afterwards.
  m_offer = shop::itemOffer(ctx(), m_itemId, m_bought);
}

void View::onCreate() {
  AppContext& context = ctx();
  // The frames are loaded before the layout is created and before the quality frame is looked up
  // by name below.
  context.engine.frames.addSpriteFramesWithFile("item/item.plist");
  context.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  m_layout = host::LayoutNode::create("ccb/ui_quick_buy_item_pop.ccbi");
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{kTagClose, "back"}, {kTagUse, "btn_use"}, {kTagBuy, "btn_buy"}});
  const shop::ItemOffer& o = model->m_offer;

  putIcon(context, *m_layout, "item_icon", o.icon);
  putIcon(context, *m_layout, "item_icon_small", o.icon);
  if (auto bg = m_layout->getSprite("item_quality_bg")) {
    // A quality without a row in the table, or a frame that is not found, leaves the layout's own
    // background in place.
    if (const auto* row = game_config::HERO_QUALITY_COLOR_TABLE.find(loose::wholeNumber(o.quality))) {
      if (auto frame = context.engine.frames.spriteFrameByName(std::string(row->quality_small_with_metalbg)))
        bg->setDisplayFrame(frame);
    }
  }
  setText(*m_layout, "item_name", o.name);
  setText(*m_layout, "title_name", "指挥官！您的" + model->m_title + "不足...");
  setText(*m_layout, "item_remain_count", loose::numberText(o.owned));

  shop::setParentShown(*m_layout, "item_can_buy_count", o.limited);
  // The remaining count is written only for a limited item; otherwise the parent of its label is
  // hidden.
  if (o.limited) setText(*m_layout, "item_can_buy_count", loose::numberText(o.remaining));
  shop::setParentShown(*m_layout, "item_cost_coin_count", o.canBuy);
  setText(*m_layout, "item_cost_coin_count", loose::numberText(o.price));
  shop::setButtonActive(*m_layout, "btn_buy_and_use", o.canBuy);

  auto useNode = m_layout->getMember("use_node");
  auto buyNode = m_layout->getMember("buy_node");
  // The buy node is placed by its parent's width: at 400 it stands at 200 when alone and at 300
  // beside the use node. The width falls back to 0 when the node has no parent.
  const float width = buyNode && buyNode->getParent() ? buyNode->getParent()->getContentSize().width : 0;
  if (!o.usable) {
    if (useNode) useNode->setVisible(false);
    if (buyNode) buyNode->setPositionX(width / 2);
    setText(*m_layout, "btn_buy_text", "购   买");
  } else {
    if (useNode) {
      useNode->setVisible(true);
      // An item that is usable but not active keeps its use node visible, only greyed, and its
      // button is disabled below.
      useNode->setGrey(!o.useActive);
    }
    if (buyNode) buyNode->setPositionX(width * 3 / 4);
    setText(*m_layout, "btn_buy_text", "购买并使用");
    if (auto use = m_layout->getControlButton("btn_use")) use->setEnabled(o.useActive);
  }
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  const shop::ItemOffer& o = model->m_offer;
  if (msg == "back") {
    closeView();
  } else if (msg == "btn_use") {
    // The flag is tested here too, so the message has no effect while the use is inactive,
    // whatever the button's state.
    if (!o.useActive) return;
    // The callback captures nothing and works on the control it is handed, so the cast to
    // `Control` needs the request to be sent with this control.
    shop::sendGuarded(*this, m_inFlight, "request", "item_use", {{"item_id", model->m_itemId}, {"num", 1}},
                      [](controlBase& c, const json& data) {
                        if (c.ctx().game_util) c.ctx().game_util->rewardTipsByJsonData(loose::field(data, "reward"));
                        static_cast<Control&>(c).succeeded();
                      });
  } else if (msg == "btn_buy") {
    if (!o.canBuy) return;
    json params{{"shop_id", model->m_shopId}, {"count", 1}};
    // `use` is added only for a usable item; for others the purchase is sent without it.
    if (o.usable) params["use"] = 1;
    shop::sendGuarded(*this, m_inFlight, "request", "shop_shop_buy", std::move(params),
                      [](controlBase& c, const json& data) {
                        AppContext& cx = c.ctx();
                        // The purchase record is updated before `succeeded` notifies the opener,
                        // so an opener that reads the count on the callback gets the new one.
                        if (cx.game_mark_data) cx.game_mark_data->updateBuyCountInfo(loose::field(data, "shop_record"));
                        if (cx.game_util) cx.game_util->rewardTipsByDataTable(loose::field(data, "goods"));
                        static_cast<Control&>(c).succeeded();
                      });
  }
}

// Ends both requests. The opener's name comes from the model, so the message goes out before the
// pop closes.
void Control::succeeded() {
  auto model = shop::modelOf<Model>(this);
  if (model) updateMsg("quick_buy_callback", "", model->m_openType);
  closeView();
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::quick_to_buy_quick_buy_item
