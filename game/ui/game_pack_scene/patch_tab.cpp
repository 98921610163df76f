/*
 * Serves card fragments and equipment fragments with one set of classes; the flag given by the
 * factory and kept in m_cards picks the differences. Entering requests the exchange log, whose
 * reply fills exchange_table and draws the grid, because the fragments a cell needs are worked out
 * from it. The control plans a synthesis, has it confirmed, sends it and then requests the log
 * again. A card synthesis short of money waits in m_pending until the quick-buy callback resumes
 * it.
 */
#include "game/ui/game_pack_scene/patch_tab.h"

#include "engine/core/actions.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/fragment_rules.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_pack_scene_patch_tab {

namespace {

namespace loose = engine::loose;
using loose::field;

// What gives no number counts as 0: no money, no price or no count.
double num(const json& v) { return loose::toNumber(v).value_or(0); }
// An unreadable value becomes an empty string, which the sale method and the icon code test for.
std::string text(const json& v) { return loose::idText(v).value_or(""); }


constexpr const char* kTooFew = "您的碎片不足，请凑足碎片再来吧!";
constexpr const char* kCannotSell = "此碎片无法出售，请重新选择!";
constexpr const char* kDone = "碎片合成成功！";

}  // namespace

// Serves both kinds despite its name; m_cards tells patchEntries which one to list.
std::vector<shop::ItemEntry> Model::getCardPatchTable() { return shop::patchEntries(ctx(), m_cards, exchange_table); }

// Picks the icon sheet by kind: only the card tab looks up "head_icon_" frames itself, so only it
// loads that sheet here. The sheets are loaded before the layout opens so that cells can find
// their frames by name.
void View::onCreate() {
  auto model = shop::modelOf<Model>(control().get());
  AppContext& context = ctx();
  if (model && model->m_cards) {
    context.engine.frames.addSpriteFramesWithFile("head_icon/head_icon.plist");
  } else {
    context.engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  }
  context.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  context.engine.frames.addSpriteFramesWithFile("card_scene/hero_info_scene.plist");
  openLayout("ccb/ui_game_pack_item_pop.ccbi");
}

// The pointer is borrowed from the layout and must not be kept beyond it; it is null without a
// layout or such a member.
engine::Node* View::getChuanqiCardLayer() const {
  return m_layout ? m_layout->getMember("chuanqi_card_layer").get() : nullptr;
}

// Takes a new list into m_entries and rebuilds the cells. The mode and the kind are copied into
// the callbacks and stay fixed for this build, whereas exchange_table is read from the model as a
// cell is filled, so it must be up to date before this is called.
void View::refreshTableView() {
  auto model = shop::modelOf<Model>(control().get());
  auto holder = m_layout ? m_layout->getMember("list_view_node") : nullptr;
  if (!model || !holder) return;
  m_entries = model->getCardPatchTable();
  const bool bulk = bulkSell();
  const bool cards = model->m_cards;
  std::weak_ptr<viewBase> weak = weak_from_this();
  shop::GridCells cells;
  cells.make = [weak, bulk]() -> std::shared_ptr<host::LayoutNode> {
    auto cell = host::LayoutNode::create(bulk ? "ccb/ui_pack_card_patch_cell_bulksell.ccbi" : "ccb/ui_pack_card_patch_list.ccbi");
    if (!cell) return nullptr;
    if (auto b = cell->getControlButton("btn_synthetic")) b->setTouchPriority(2);
    if (!bulk) {
      cell->bindCallback("onCellClick", guarded("fragment synthesis button", [weak](host::ControlButton& sender) {
                           auto self = std::dynamic_pointer_cast<View>(weak.lock());
                           // The tag is the index + 1 set by fill: tag 4 means m_entries[3], and a
                           // tag of 0 gives -1, which is refused.
                           const int at = sender.getTag() - 1;
                           if (!self || at < 0 || at >= static_cast<int>(self->m_entries.size())) return;
                           const auto& e = self->m_entries[static_cast<size_t>(at)];
                           self->updateMsg("btn_synthetic", {{"item_id", e.first}, {"item_count", e.second}});
                         }));
    }
    return cell;
  };
  cells.fill = [weak, bulk, cards](host::LayoutNode& cell, int index) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    // m is null when the view is gone as well as when the model is, so one test covers both.
    auto m = self ? shop::modelOf<Model>(self->control().get()) : nullptr;
    if (!m || index >= static_cast<int>(self->m_entries.size())) return;
    AppContext& cx = self->ctx();
    const auto& e = self->m_entries[static_cast<size_t>(index)];
    const json* row = cx.game_data ? cx.game_data->getItemConfigById(Id(e.first)) : nullptr;
    const json none;
    const json& r = row ? *row : none;
    const auto* q = game_config::HERO_QUALITY_COLOR_TABLE.find(loose::wholeNumber(num(field(r, "quality"))));
    if (q) {
      if (auto f = cx.engine.frames.spriteFrameByName(std::string(q->quality_small_with_metalbg)))
        if (auto bg = cell.getSprite("bg_quality_list_item")) bg->setDisplayFrame(f);
      if (auto f = cx.engine.frames.spriteFrameByName(std::string(q->quality_patch)))
        if (auto flag = cell.getSprite("icon_patch_flag")) flag->setDisplayFrame(f);
    }
    // Hidden in one case only: card fragments in list mode.
    shop::setShown(cell, "icon_patch_flag", bulk || !cards);
    shop::setText(cell, "name_label", text(field(r, "name")));
    const double need = shop::cellNeed(cx, e.first, m->exchange_table);
    // Reaching the need exactly is enough. With a need of 30, a stack of 30 is green and shows the
    // button; a stack of 29 is red and hides it.
    const bool ready = e.second >= need;
    shop::setText(cell, "count_label_1", loose::numberText(e.second));
    if (auto l = cell.getLabelTTF("count_label_1")) l->setColor(ready ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 0, 0});
    shop::setText(cell, "count_label_2", loose::numberText(need));
    shop::setParentShown(cell, "btn_synthetic", ready);
    if (auto b = cell.getControlButton("btn_synthetic")) b->setTag(index + 1);
    if (auto picture = cell.getSprite("item_patch_icon_sprite")) {
      const std::string icon = text(field(r, "icon"));
      if (!icon.empty()) {
        // A card icon replaces the sprite's own frame, so filling again overwrites it. An
        // equipment icon is added as a child, so the former child has to be removed first.
        if (cards) {
          if (auto f = cx.engine.frames.spriteFrameByName("head_icon_" + icon + ".png")) {
            picture->setDisplayFrame(f);
            picture->setScale(1.5f);
          }
        } else if (cx.game_util) {
          picture->removeAllChildren();
          if (auto s = cx.game_util->createIconByName(icon, kIconEquip)) {
            s->setScale(bulk ? 0.5f : 0.45f);
            picture->addChild(s);
          }
        }
      }
    }
    if (bulk) shop::setText(cell, "bmlabel_sell_price", loose::numberText(num(field(r, "is_sell"))));
  };
  cells.onTap = [weak](int index) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self || index >= static_cast<int>(self->m_entries.size())) return;
    self->entryTapped(self->m_entries[static_cast<size_t>(index)]);
  };
  m_grid.build(ctx(), *holder, static_cast<int>(m_entries.size()), 3, std::move(cells));
}

bool Control::cards() const {
  auto m = shop::modelOf<Model>(this);
  return m && m->m_cards;
}

// The full view name with its scene prefix, as used for quick buy; the count pops are given the
// short form without it.
std::string Control::selfName() const {
  return cards() ? "game_pack_scene.pack_card_patch" : "game_pack_scene.pack_equip_patch";
}

void Control::onEnter() { sendRequestForExchangeLog(); }

// The table is stored before the refresh because the cells read it while they are filled. A reply
// whose log is not an object gives an empty object, so the later lookups still have an object to
// read.
void Control::sendRequestForExchangeLog() {
  shop::sendGuarded(*this, m_inFlight, "log", "item_view", json::object(), [](controlBase& c, const json& reply) {
    auto m = shop::modelOf<Model>(&c);
    const json& log = field(reply, "exchange_log");
    if (m) m->exchange_table = log.is_object() ? log : json::object();
    if (auto v = std::dynamic_pointer_cast<View>(c.m_view)) v->refreshTableView();
  });
}

// Turns cell messages into pops and pop callbacks into requests. Both ways to a synthesis, the
// direct press and the count pop's item_hecheng_callback, meet in cardPatchSyntheticRequest.
void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto view = std::dynamic_pointer_cast<View>(m_view);
  if (!view) return;
  if (msg == 11) {
    view->switchToBulkSellView();
  } else if (msg == 1102) {
    view->switchToTableView();
  } else if (msg == "btn_synthetic") {
    synthesisPress(text(field(data, "item_id")));
  } else if (msg == "cellOnClick") {
    openView("game_pack_scene.pack_item_pop",
             makeParams({{"item_id", field(data, "item_id")}, {"item_count", field(data, "item_count")}}));
  } else if (msg == "item_hecheng_callback") {
    // The pop returns the change id and the money for the chosen count, so no plan is made again
    // here. The braces fill Pending in the order item, change id, count, money.
    cardPatchSyntheticRequest({text(field(data, "item_id")), text(field(data, "change_id")), num(field(data, "count")),
                               num(field(data, "need_money"))});
  } else if (msg == "quick_buy_callback") {
    // Resumes the synthesis that toQuickBuy kept; it is confirmed anew and its price is compared
    // with the money again. Without a kept one the callback does nothing.
    if (cards() && m_pending) cardPatchSyntheticRequest(*m_pending);
  } else if (msg == "bulk_sell") {
    const std::string id = text(field(data, "select_id"));
    const double count = num(field(data, "count"));
    const json* row = ctx().game_data ? ctx().game_data->getItemConfigById(Id(id)) : nullptr;
    // A missing row is refused like an is_sell of 0, the field that also gives the price in the
    // bulk-sell cell.
    if (!row || num(field(*row, "is_sell")) == 0) {
      if (ctx().game_util) ctx().game_util->addMoveTips(kCannotSell);
    } else if (count <= 1) {
      // The callback runs after this handler has returned, so it owns a copy of the id and does
      // nothing if the control is gone by then.
      std::weak_ptr<controlBase> weak = weak_from_this();
      auto params = makeParams({{"text", "确定出售？"}, {"ok_btn", true}, {"cancel_btn", true}});
      params->callbacks["onOkCall"] = [weak, id](const json&) {
        if (auto c = std::dynamic_pointer_cast<Control>(weak.lock())) c->sendRequestOfCardPatchSale(id, 1);
      };
      openView("global_pop", params);
    } else {
      // openType tells the sale pop which tab gets its item_sell_callback, so it has to be one of
      // the short names that pop knows.
      openView("game_pack_scene.pack_item_sell_pop",
               makeParams({{"openType", cards() ? "pack_card_patch" : "pack_equip_patch"}, {"item_id", id}, {"item_count", count}}));
    }
  } else if (msg == "item_sell_callback") {
    sendRequestOfCardPatchSale(text(field(data, "item_id")), num(field(data, "count")));
  }
}

// Plans how many syntheses the owned fragments allow, then picks a way. For one synthesis costing
// 800 with 500 in hand, a card goes to quick buy and an equipment piece gets a tip naming 800;
// with 800 in hand both go to the confirmation. With a plan of 3, the count pop opens with 3 as
// its bound.
void Control::synthesisPress(const std::string& item) {
  auto m = shop::modelOf<Model>(this);
  if (!m) return;
  AppContext& cx = ctx();
  const std::string change = shop::changeIdOf(cx, item);
  // Fragments and money are read from the game data at the press; the item_count sent by the cell
  // is not used.
  const double owned = cx.game_data ? cx.game_data->getItemCountByCid(Id(item)) : 0;
  const double money = cx.game_data ? num(field(*cx.game_data->getUserStatusData(), "money")) : 0;
  const shop::SynthesisPlan plan =
      change.empty() ? shop::SynthesisPlan{} : shop::possibleSyntheses(shop::ruleOf(cx, change), shop::doneCount(m->exchange_table, change), owned);
  if (plan.count == 0) {
    if (cx.game_util) cx.game_util->addMoveTips(kTooFew);
  } else if (plan.count == 1 && money < plan.money) {
    if (cards()) {
      toQuickBuy({item, change, 1, plan.money});
    } else if (cx.game_util) {
      cx.game_util->addMoveTips("碎片合成需要 " + loose::numberText(plan.money) + " Quorath币!");
    }
  } else if (plan.count == 1) {
    cardPatchSyntheticRequest({item, change, 1, plan.money});
  } else {
    // The cost depends on a count still to be chosen, so money is not compared on this path.
    openView("game_pack_scene.pack_item_hecheng_pop",
             makeParams({{"openType", cards() ? "pack_card_patch" : "pack_equip_patch"},
                         {"item_id", item},
                         {"item_count", owned},
                         {"exchange_log", shop::doneCount(m->exchange_table, change)},
                         {"can_exchange_count", plan.count}}));
  }
}

// The synthesis is stored before quick buy starts, so that quick_buy_callback finds it.
void Control::toQuickBuy(const Pending& p) {
  m_pending = p;
  if (ctx().game_util)
    ctx().game_util->quick_to_buy_common_func({{"openType", selfName()}, {"buy_type", 6}, {"count", p.money}});
}

// Sends nothing by itself: it opens a confirmation that names the price, and the request goes out
// on OK. The callback holds a copy of p, since the caller's value may be gone by then.
void Control::cardPatchSyntheticRequest(const Pending& p) {
  std::weak_ptr<controlBase> weak = weak_from_this();
  auto params = makeParams({{"text", "碎片合成所需Quorath币：" + loose::numberText(p.money)}, {"ok_btn", true}, {"cancel_btn", true}});
  params->callbacks["onOkCall"] = [weak, p](const json&) {
    auto self = std::dynamic_pointer_cast<Control>(weak.lock());
    if (!self) return;
    AppContext& cx = self->ctx();
    // Money is read again here, as it can change while the confirmation is open. A card synthesis
    // that now costs too much goes to quick buy, whose callback leads back into this method.
    const double money = cx.game_data ? num(field(*cx.game_data->getUserStatusData(), "money")) : 0;
    if (self->cards() && p.money > money) return self->toQuickBuy(p);
    shop::sendGuarded(*self, self->m_inFlight, "exchange", "item_exchange", {{"change_id", p.change}, {"num", p.count}},
                      [](controlBase& c, const json& reply) { static_cast<Control&>(c).exchangeDone(reply); });
  };
  openView("global_pop", params);
}

// Runs once the exchange has its reply. The grid is drawn at once with the exchange_table held so
// far, and again when the requested log arrives with the new one.
void Control::exchangeDone(const json& reply) {
  AppContext& cx = ctx();
  auto view = std::dynamic_pointer_cast<View>(m_view);
  // Equipment ends here with a tip; the steps below deal with the card reveal.
  if (!cards()) {
    if (cx.game_util) cx.game_util->addMoveTips(kDone);
    sendRequestForExchangeLog();
    if (view) view->refreshTableView();
    return;
  }
  sendRequestForExchangeLog();
  if (view) view->refreshTableView();
  const json& list = field(field(reply, "reward"), "cards");
  CardEntry card;
  // Only the first card of the reward is looked at. With no list or no game data, card stays empty
  // and the plain tip is shown.
  if (list.is_array() && !list.empty() && cx.game_data) card = cx.game_data->getCardDataById(Id(text(list.front())));
  engine::Node* layer = view ? view->getChuanqiCardLayer() : nullptr;
  // Nodes of an earlier reveal are removed by tag, so they don't pile up in the layer.
  if (layer)
    for (int tag : {kCelebrationTag, kHeroTag, kNamePlateTag, kLegendIconTag}) layer->removeChildByTag(tag);
  // A detail row with card_type 3 gets the full reveal; any other result shows the tip and hides
  // the layer.
  if (card && card.detail && num(field(*card.detail, "card_type")) == 3) {
    legendaryReveal(*card.card, *card.detail);
  } else {
    if (cx.game_util) cx.game_util->addMoveTips(kDone);
    if (layer) layer->setVisible(false);
  }
}

// Fills chuanqi_card_layer with the celebration, the hero, the name plate and an icon.
// exchangeDone clears them by their tags, so a node added here needs a tag that is also in that
// list.
void Control::legendaryReveal(const json& card, const json& row) {
  AppContext& cx = ctx();
  auto view = std::dynamic_pointer_cast<View>(m_view);
  auto layer = view && view->m_layout ? view->m_layout->getLayer("chuanqi_card_layer") : nullptr;
  if (!layer || !cx.game_util) return;
  layer->setVisible(true);
  if (auto label = view->m_layout->getMember("continue_lb")) game_comm_ani::doflashAction(label.get(), 1, 150);
  auto celebration = cx.game_util->playAnimGetChuanQiCard(layer);
  auto hero = cx.game_util->createHeroAnim(text(field(row, "animation")));
  auto plate = cx.game_util->createCardInfoNode(card);
  auto icon = cx.game_util->createSpriteBySpriteFrameName("card_icon_chuanqi.png");
  // The celebration and the hero are required; the plate and the icon are left out when they can't
  // be made.
  if (!celebration || !hero) return;
  const engine::Size size = layer->getContentSize();
  const engine::Vec2 centre{size.width / 2, size.height / 2};
  celebration->setPosition(centre);
  layer->addChild(celebration, 1, kCelebrationTag);
  hero->setPosition(centre);
  hero->setScale(1.5f);
  layer->addChild(hero, 1, kHeroTag);
  if (plate) {
    plate->setPosition(centre.x, centre.y + 120);
    plate->setScale(1.5f);
    layer->addChild(plate, 1, kNamePlateTag);
  }
  if (icon) {
    // Sits 60 to the right of the centre, level with the plate. It starts at scale 3, waits 0.05 s
    // and shrinks to 0.6 in 0.2 s, so it is at rest after 0.25 s.
    icon->setPosition(centre.x + 60, centre.y + 120);
    icon->setScale(3);
    icon->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::ScaleTo::create(0.2f, 0.6f)}));
    layer->addChild(icon, 1, kLegendIconTag);
  }
}

// Sells fragments of either kind. Item "301" with count 4 is sent as "301_4"; an empty id or a
// count below 1 sends nothing. The reply handler returns the view to bulk-sell mode before it
// shows the reward.
void Control::sendRequestOfCardPatchSale(const std::string& item, double count) {
  if (item.empty() || count < 1) return;
  shop::sendGuarded(*this, m_inFlight, "sell", "item_sell", {{"id_num", item + "_" + loose::numberText(count)}},
                    [](controlBase& c, const json& reply) {
                      if (auto v = std::dynamic_pointer_cast<View>(c.m_view)) v->switchToBulkSellView();
                      if (c.ctx().game_util) c.ctx().game_util->rewardTipsByJsonData(field(reply, "reward"));
                    });
}

// Written out by hand because the model's constructor takes the kind. The flag is captured by
// value, since the factory is used after this call has returned.
ScreenFactory patchTabFactory(bool cards) {
  return ScreenFactory{[cards] { return newObject<Model>(cards); }, [] { return newObject<Control>(); },
                       [] { return newObject<View>(); }};
}

}  // namespace game::ui::game_pack_scene_patch_tab

namespace game::ui::game_pack_scene_pack_card_patch {
ScreenFactory screenFactory() { return game_pack_scene_patch_tab::patchTabFactory(true); }
}  // namespace game::ui::game_pack_scene_pack_card_patch

namespace game::ui::game_pack_scene_pack_equip_patch {
ScreenFactory screenFactory() { return game_pack_scene_patch_tab::patchTabFactory(false); }
}  // namespace game::ui::game_pack_scene_pack_equip_patch
