/*
 * Runs shops whose stock is a set of slots keyed by id, in an honour variant and an ordinary one
 * chosen by the kind. The control's model data is the single record that everything reads: the
 * grid fills its cells from it, and each accepted reply replaces it before the view is rebuilt. A
 * press on a buy button is checked locally, travels through the view as a message to onHandle, and
 * becomes a guarded request. The end of the countdown takes the same route and reads the shop
 * again.
 */
#include "game/shop/slot_shop.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/shop_price.h"
#include "game/ui/game_shop_scene/shop_general/shop_general.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"

namespace game::shop {

namespace {

namespace loose = engine::loose;
using loose::field;

double num(const json& v) { return loose::toNumber(v).value_or(0); }

// Returns a reference, hence the static null for a value that is not a list or is empty.
const json& first(const json& list) {
  static const json none;
  return list.is_array() && !list.empty() ? list.front() : none;
}

const char* priceFrame(double type) {
  if (type == 4) return "icon_quorath_money.png";
  if (type == 5) return "icon_taikongquan.png";
  if (type == 8) return "icon_reward.png";
  // The caller gets an empty frame name for any other price type.
  return "";
}

}  // namespace

std::vector<std::string> slotIds(const json& record) {
  std::vector<std::string> ids;
  const json& shops = field(record, "shops");
  if (!shops.is_object()) return ids;
  for (auto it = shops.begin(); it != shops.end(); ++it) ids.push_back(it.key());
  // The order is that of text, so "10" comes before "2". A slot's position in this list is its
  // cell index, which the buy button and the tap handler translate back into the id.
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool validSlotRecord(const json& record) { return field(record, "shops").is_object(); }

SlotBuyCheck checkSlotBuy(const SlotShopKind& kind, const json& slot, const json& userStatus) {
  const json& price = first(field(slot, "need_material"));
  // A price needs at least three elements, because the type is read from the first and the amount
  // from the third.
  if (!price.is_array() || price.size() < 3) return {};
  const double type = num(price[0]);
  const double amount = num(price[2]);
  if (kind.honour) {
    // Each kind of shop takes its own price types: 8 for honour, 4 or 5 otherwise. Another type
    // ends with the default result and no balance check.
    if (type != 8) return {};
    // The price checked is the discounted one shown (and charged by the server).
    const json& off = field(slot, "discont");
    // An absent discont means the full amount. With one, 150 at 85 is checked as 127, so a balance
    // of 130 is enough.
    const double charged = off.is_null() ? amount : discountedPrice(amount, num(off));
    if (num(field(userStatus, "honor_point")) < charged) return {false, std::string("荣耀不足!")};
    return {true, std::nullopt};
  }
  if (type != 4 && type != 5) return {};
  const bool money = type == 4;
  if (num(field(userStatus, money ? "money" : "coin")) < amount)
    return {false, std::string("您的") + (money ? "Quorath币" : "钻石") + "不足！"};
  return {true, std::nullopt};
}

std::optional<std::string> refreshRefusal(const json& record, const json& userStatus) {
  // Only a balance below the cost is refused; one equal to it passes. Missing values count as 0,
  // so a record without a refresh cost is never refused.
  if (num(field(userStatus, "coin")) < num(field(record, "refresh_cost_money"))) return std::string("钻石不足，请充值！");
  return std::nullopt;
}

json& SlotShopControl::record() {
  if (!m_model) return m_noRecord;
  // Missing data is created here as a null value, so callers can read or assign through the
  // reference without a check. validSlotRecord rejects that null, as it is not an object.
  if (!m_model->m_data) m_model->m_data = std::make_shared<json>();
  return *m_model->m_data;
}

SlotShopView* SlotShopControl::shopView() { return dynamic_cast<SlotShopView*>(m_view.get()); }

void SlotShopControl::onEnter() {
  // A shop opened without usable stock is left at once: the honour shop goes back, the other kind
  // closes its view.
  if (validSlotRecord(record())) return;
  cclog("slot shop: the stock is not an object by slot id");
  if (m_kind.honour) {
    goBack();
  } else {
    closeView();
  }
}

void SlotShopControl::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == "back") {
    goBack();
  } else if (msg == "timeDown_request") {
    // Opening and refreshing both bring new stock, so they restart the countdown. A purchase
    // leaves the running countdown alone and is the one request that shows reward tips.
    request("open", m_kind.openKey, json::object(), false, true);
  } else if (msg == "btnRefresh_request") {
    request("refresh", m_kind.refreshKey, json::object(), false, true);
  } else if (msg == "buy_request") {
    request("buy", m_kind.buyKey, {{"pos_id", field(data, "pos_id")}}, true, false);
  } else if (msg == "cellOnclick" && !m_kind.honour) {
    // Only the shop without honour opens the detail pop for a tapped cell.
    openView("pops.shop_mysterious_pop", makeParams({{"shop_reward", field(data, "shop_reward")}}));
  }
}

void SlotShopControl::request(const std::string& action, const char* key, json params, bool purchase, bool restart) {
  // A refused purchase may mean the stock shown has expired and the server drew a new one:
  // the shop is read again, so the grid shows what is on sale now.
  FailureHandler reread;
  if (purchase) {
    reread = [](controlBase& c) {
      auto& self = static_cast<SlotShopControl&>(c);
      // The second read is not marked as a purchase, so it carries no failure handler and a
      // failing read cannot set off another. Its action name also differs from "buy", so the guard
      // treats the two separately.
      self.request("open", self.m_kind.openKey, json::object(), false, true);
    };
  }
  sendGuarded(*this, m_inFlight, action, key, std::move(params), [purchase, restart](controlBase& c, const json& reply) {
    auto& self = static_cast<SlotShopControl&>(c);
    // Checked before the record is replaced, so a malformed reply leaves the stock on screen
    // intact.
    if (!validSlotRecord(reply)) {
      cclog("slot shop: a reply without its stock is ignored");
      return;
    }
    // The record has to be replaced before rebuild, because the grid takes its slot ids and cell
    // contents from it.
    self.record() = reply;
    if (purchase && c.ctx().game_util) c.ctx().game_util->rewardTipsByDataTable(field(reply, "reward"));
    SlotShopView* v = self.shopView();
    if (!v) return;
    v->rebuild();
    if (restart) v->restartCountdown();
    v->balancesChanged();
  }, std::move(reread));
}

// The callbacks capture a copy of the slot ids from build time but read the slots from the
// control's current record, so the grid must be rebuilt when the record changes. The kind is
// captured as a plain pointer and has to outlive the grid. The control is held weakly and looked
// up again on each call.
void buildSlotGrid(AppContext& ctx, const SlotShopKind& kind, host::LayoutNode& layout, PagedGrid& grid,
                   std::weak_ptr<controlBase> control) {
  auto holder = layout.getMember("m_list_view");
  auto c = std::dynamic_pointer_cast<SlotShopControl>(control.lock());
  if (!holder || !c) return;
  const std::vector<std::string> ids = slotIds(c->record());
  const SlotShopKind* k = &kind;
  GridCells cells;
  cells.make = [control, ids, k]() -> std::shared_ptr<host::LayoutNode> {
    auto cell = host::LayoutNode::create("ccb/ui_game_shop_cell.ccbi");
    if (!cell) return nullptr;
    if (auto b = cell->getControlButton("btn_buy")) b->setTouchPriority(2);
    // Bound once when the layout is made, although a recycled cell later shows other slots. The
    // handler therefore takes its slot from the button's tag at the moment of the press.
    cell->bindCallback("onCellBtnClick", guarded("slot shop buy", [control, ids, k](host::ControlButton& sender) {
                         auto ctl = std::dynamic_pointer_cast<SlotShopControl>(control.lock());
                         const int at = sender.getTag() - 1;
                         if (!ctl || !ctl->m_view || at < 0 || at >= static_cast<int>(ids.size())) return;
                         const std::string& id = ids[static_cast<size_t>(at)];
                         AppContext& cx = ctl->ctx();
                         const json status = cx.game_data ? *cx.game_data->getUserStatusData() : json::object();
                         SlotBuyCheck check = checkSlotBuy(*k, field(field(ctl->record(), "shops"), id), status);
                         // The tip and the send flag are handled separately: a short balance gives
                         // a tip and no request, a passed check gives a request and no tip.
                         if (check.tip && cx.game_util) cx.game_util->addMoveTips(*check.tip);
                         if (check.send) ctl->m_view->updateMsg("buy_request", {{"pos_id", id}});
                       }));
    return cell;
  };
  cells.fill = [control, ids, k](host::LayoutNode& cell, int index) {
    auto ctl = std::dynamic_pointer_cast<SlotShopControl>(control.lock());
    if (!ctl || index >= static_cast<int>(ids.size())) return;
    const json& slot = field(field(ctl->record(), "shops"), ids[static_cast<size_t>(index)]);
    const json& price = first(field(slot, "need_material"));
    game::ui::game_shop_scene_shop_general::CellLook look;
    look.tuple = first(field(slot, "reward"));
    look.limited = false;
    // Any bought value other than 0 marks the slot as sold out; a missing one counts as 0.
    look.soldOut = loose::idText(field(slot, "bought")).value_or("0") != "0";
    look.countPrefix = "X";
    look.moneyFrame = price.is_array() && !price.empty() ? priceFrame(num(price[0])) : "";
    look.price = price.is_array() && price.size() >= 3 ? num(price[2]) : 0;
    // The full price goes into the look and the discount beside it. Only an honour slot with a
    // discont gets one, matching what checkSlotBuy compares; 100 stands for none.
    look.sellOff = k->honour && !field(slot, "discont").is_null() ? num(field(slot, "discont")) : 100;
    game::ui::game_shop_scene_shop_general::fillShopCell(ctl->ctx(), cell, look);
    // Tags are the index plus one, so the cell at index 0 has tag 1 and the press handler
    // subtracts it again. Setting the tag on each fill keeps a recycled button pointing at its
    // current slot.
    if (auto b = cell.getControlButton("btn_buy")) b->setTag(index + 1);
  };
  cells.onTap = [control, ids, k](int index) {
    auto ctl = std::dynamic_pointer_cast<SlotShopControl>(control.lock());
    if (!ctl || k->honour || !ctl->m_view) return;
    const json& slot = field(field(ctl->record(), "shops"), ids[static_cast<size_t>(index)]);
    ctl->m_view->updateMsg("cellOnclick", {{"shop_reward", first(field(slot, "reward"))}});
  };
  grid.build(ctx, *holder, static_cast<int>(ids.size()), 3, std::move(cells));
}

std::shared_ptr<host::CountdownLabel> startSlotCountdown(AppContext& ctx, engine::Node* holder, double expire,
                                                         std::weak_ptr<controlBase> control, bool bitmapFont) {
  if (!holder) return nullptr;
  // The old label goes first, so restarting never stacks two countdowns, and expired stock leaves
  // the holder empty.
  holder->removeAllChildren();
  if (expire <= 0 || !ctx.game_util) {
    cclog("slot shop: the stock has no time left; no countdown is started");
    return nullptr;
  }
  // When the time runs out, the message leads onHandle to request the shop again, and an accepted
  // reply restarts the countdown. The weak control makes a label that outlives the shop harmless.
  auto label = ctx.game_util->createCountdownLabel(expire, [control](host::CountdownLabel&) {
    if (auto c = control.lock(); c && c->m_view) c->m_view->updateMsg("timeDown_request");
  });
  (void)bitmapFont;  // the countdown label draws in its TrueType font
  if (label) holder->addChild(label);
  return label;
}

}  // namespace game::shop
