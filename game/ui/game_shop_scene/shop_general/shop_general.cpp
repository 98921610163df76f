/*
 * Shows the goods map as a paged grid and buys from it. Model::onEnter takes the map from the
 * reply, View::refresh turns it into cells, and the cells send their presses back as messages that
 * Control::onHandle sorts into opening the pop or buying. A successful purchase writes the new map
 * into the model and calls refresh again, so the model is the one source of what the grid shows.
 * Cells are tied to goods by their position in Model::sortedIds, which both drawing and buying
 * use. fillShopCell depends only on its CellLook and the context, so other shops can use it too.
 */
#include "game/ui/game_shop_scene/shop_general/shop_general.h"

#include <algorithm>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_mark_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/shop/shop_price.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_shop_scene_shop_general {

namespace {

namespace loose = engine::loose;
using loose::field;


// An unknown sort gives an empty name, which fillShopCell takes as an order to keep the currency
// image of the layout.
std::string currencyFrame(const json& needSort) {
  const std::string sort = loose::idText(needSort).value_or("");
  if (sort == "1") return "icon_taikongquan.png";
  if (sort == "2") return "icon_quorath_money.png";
  return "";
}

// Returns a reference, so the empty case needs the static null value: a local one would be gone by
// the time the caller reads it.
const json& firstTuple(const json& record) {
  static const json none;
  const json& goods = field(record, "shop_reward");
  return goods.is_array() && !goods.empty() ? goods.front() : none;
}

}  // namespace

// Each part of the cell is looked up and skipped when the layout lacks it. A tuple without a
// display leaves the icon holder empty, the name blank and the count hidden, while stock and price
// are still written.
void fillShopCell(AppContext& ctx, host::LayoutNode& cell, const CellLook& look) {
  std::optional<RewardDisplay> shown = ctx.game_util ? ctx.game_util->getRewardByItemTable(look.tuple) : std::nullopt;
  if (auto holder = cell.getMember("icon_shop")) {
    // Emptied first, so that filling the same cell again does not stack a second icon on the old
    // one.
    holder->removeAllChildren();
    if (shown && shown->icon) {
      const engine::Size s = holder->getContentSize();
      shown->icon->setPosition(s.width / 2, s.height / 2);
      holder->addChild(shown->icon);
    }
  }
  if (shown && shown->quality) {
    if (const auto* row = game_config::HERO_QUALITY_COLOR_TABLE.find(loose::wholeNumber(*shown->quality))) {
      if (auto bg = cell.getSprite("bg_quality_list_item"))
        if (auto frame = ctx.engine.frames.spriteFrameByName(std::string(row->quality_big))) bg->setDisplayFrame(frame);
      if (auto name = cell.getLabelTTF("label_name")) name->setColor({row->color.r, row->color.g, row->color.b});
    }
  }
  auto name = cell.getLabelTTF("label_name");
  if (name) {
    name->setString(shown && shown->name ? *shown->name : "");
    // Centres the name in its parent. This has to happen before the count label below is placed,
    // because that one takes its position from the name.
    if (engine::Node* p = name->getParent()) name->setPositionX(p->getContentSize().width / 2);
  }
  if (auto count = cell.getLabelTTF("label_sell_count")) {
    const double n = shown ? shown->count : 0;
    count->setVisible(n != 0);
    count->setString(look.countPrefix + loose::numberText(n));
    // Starts the count at the right edge of a centred name: a name at x 60 that is 40 wide puts it
    // at 80. The width belongs to the text just set, so the order of the two blocks matters.
    if (name) count->setPositionX(name->getPositionX() + name->getContentSize().width / 2);
  }
  // An explicit mark wins over the stock. Without one only a limited row can be sold out, so the
  // default remaining of 0 does no harm to unlimited goods.
  const bool soldOut = look.soldOut.value_or(look.limited && look.remaining <= 0);
  shop::setShown(cell, "node_sold_out", soldOut);
  shop::setParentShown(cell, "label_canbuy_count", look.limited);
  // More bought than the limit allows still shows 0: a limit of 5 with 7 bought gives -2 here.
  if (look.limited) shop::setText(cell, "label_canbuy_count", loose::numberText(std::max(0.0, look.remaining)));
  if (!look.moneyFrame.empty()) {
    if (auto icon = cell.getSprite("icon_need_money"))
      if (auto frame = ctx.engine.frames.spriteFrameByName(look.moneyFrame)) icon->setDisplayFrame(frame);
  }
  // A sellOff of 100 means the full price; any other value shows the discount badge.
  const bool discounted = look.sellOff != 100;
  shop::setShown(cell, "node_discount", discounted);
  if (discounted) shop::setText(cell, "label_discount", shop::discountLabel(look.sellOff));
  shop::setText(cell, "label_need_count", loose::numberText(shop::discountedPrice(look.price, look.sellOff)));
}

void Model::onCreate() {
  std::optional<std::string> url = urlForKey(ctx(), "shop_shop_open");
  getData(url.value_or(""), json::object());
}

// Missing data leaves m_goods null and a wrong type is kept as it came. Either way valid() is
// false, and Control::onEnter closes the panel.
void Model::onEnter() {
  m_goods = m_data ? field(*m_data, "items") : json();
  if (!m_goods.is_object()) cclog("shop_shop_open: the goods are not an object by shop id");
}

// Buttons carry a position in this list instead of a shop id, so the order must come out the same
// for the same map. An invalid map gives an empty list and thus an empty grid.
std::vector<std::string> Model::sortedIds() const {
  std::vector<std::string> ids;
  if (!m_goods.is_object()) return ids;
  for (auto it = m_goods.begin(); it != m_goods.end(); ++it) ids.push_back(it.key());
  std::sort(ids.begin(), ids.end());
  return ids;
}

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_game_shop_store.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  shop::bindTags(*m_layout, "onMainBtnClick", *this, {{kTagBack, "back"}});
  shop::setShown(*m_layout, "parent_down_time", false);
  consumeTouch(false);
  refresh();
}

void View::onEnter() { setPriority(kDrawOrder); }

// Runs when the layout is made and again after each purchase reply. It rebuilds into the same
// m_grid member, which is what lets the grid stay on its page.
void View::refresh() {
  auto model = shop::modelOf<Model>(control().get());
  if (!m_layout || !model) return;
  AppContext& context = ctx();
  const json status = context.game_data ? *context.game_data->getUserStatusData() : json::object();
  shop::setText(*m_layout, "label_taikongjuan", GameUtilNumbers::formatValueToString(field(status, "coin")).text);
  shop::setText(*m_layout, "label_quorathbi", GameUtilNumbers::formatValueToString(field(status, "money")).text);

  // The sheets are loaded before the grid is built, because filling a cell looks up its quality
  // and currency frames by name and skips those it cannot find.
  context.engine.frames.addSpriteFramesWithFile("item/item.plist");
  context.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  auto holder = m_layout->getMember("m_list_view");
  if (!holder) return;
  const std::vector<std::string> ids = model->sortedIds();
  std::weak_ptr<viewBase> weak = weak_from_this();
  shop::GridCells cells;
  cells.make = [weak]() -> std::shared_ptr<host::LayoutNode> {
    auto cell = host::LayoutNode::create("ccb/ui_game_shop_cell.ccbi");
    if (!cell) return nullptr;
    // Bound once when the cell is made, so the handler knows no shop id. It reads the button's tag
    // at the press, and the tag was set by the last fill.
    cell->bindCallback("onCellBtnClick", guarded("shop cell buy", [weak](host::ControlButton& sender) {
                         auto self = weak.lock();
                         auto m = self ? shop::modelOf<Model>(self->control().get()) : nullptr;
                         if (!m) return;
                         // Sorted afresh from the current map: tag 1 is position 0, tag 3 is
                         // position 2. The range check drops a tag that no longer has goods behind
                         // it.
                         const std::vector<std::string> all = m->sortedIds();
                         const int at = sender.getTag() - 1;
                         if (at < 0 || at >= static_cast<int>(all.size())) return;
                         self->updateMsg("btn_buy", {{"shop_id", all[static_cast<size_t>(at)]}, {"count", 1}});
                       }));
    if (auto b = cell->getControlButton("btn_buy")) b->setTouchPriority(kCellButtonPriority);
    return cell;
  };
  // The ids are those of this build, while the record is read from the model at the time of
  // filling.
  cells.fill = [weak, ids](host::LayoutNode& cell, int index) {
    auto self = weak.lock();
    auto m = self ? shop::modelOf<Model>(self->control().get()) : nullptr;
    if (!m || index >= static_cast<int>(ids.size())) return;
    const json& record = field(m->m_goods, ids[static_cast<size_t>(index)]);
    CellLook look;
    look.tuple = firstTuple(record);
    look.limited = shop::isLimited(record);
    const double bought = loose::toNumber(field(record, "bought")).value_or(0);
    look.remaining = loose::toNumber(field(record, "sell_max")).value_or(0) - bought;
    look.moneyFrame = currencyFrame(field(record, "need_sort"));
    // The price is that of the next piece: with a sell_max of 5 and 2 bought, 3 remain and the
    // third piece is priced.
    look.price = shop::purchasePrice(field(record, "need_value"), look.limited, bought + 1);
    look.sellOff = shop::sellOffOf(record);
    fillShopCell(self->ctx(), cell, look);
    if (auto b = cell.getControlButton("btn_buy")) b->setTag(index + 1);
  };
  cells.onTap = [weak, ids](int index) {
    auto self = weak.lock();
    auto m = self ? shop::modelOf<Model>(self->control().get()) : nullptr;
    if (!m) return;
    const std::string& id = ids[static_cast<size_t>(index)];
    self->updateMsg("cellOnclick", {{"shop_id", id}, {"shopData", field(m->m_goods, id)}});
  };
  m_grid.build(context, *holder, static_cast<int>(ids.size()), kGridPriority, std::move(cells));
}

// An empty goods object is valid and leaves the panel open; only a value that is not an object
// closes it.
void Control::onEnter() {
  auto model = shop::modelOf<Model>(this);
  if (model && !model->valid()) closeView();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == "back") {
    updateMsg("close_shop", json::object(), "parent");
  } else if (msg == "cellOnclick") {
    openView("pops.shop_general_pop",
             makeParams({{"shop_id", field(data, "shop_id")}, {"shopData", field(data, "shopData")}}));
  } else if (msg == "btn_buy") {
    // A missing count becomes 0, which buy() drops without a tip.
    buy(loose::idText(field(data, "shop_id")).value_or(""), loose::toNumber(field(data, "count")).value_or(0));
  }
}

// Checks against the current map and player state before anything is sent, whether the request
// came from a cell or from the pop. A shop id without a config row is passed on as null, so that
// purchaseRefusal decides about it.
void Control::buy(const std::string& shopId, double count) {
  auto model = shop::modelOf<Model>(this);
  if (!model || count < 1) return;
  AppContext& context = ctx();
  TablePtr table = context.config.getConfigTable("shop");
  const json* configRow = table ? loose::find(*table, shopId) : nullptr;
  const json status = context.game_data ? *context.game_data->getUserStatusData() : json::object();
  if (auto tip = shop::purchaseRefusal(field(model->m_goods, shopId), configRow, count, status)) {
    if (context.game_util) context.game_util->addMoveTips(*tip);
    return;
  }
  // The guard key is "buy" for every shop id, not one key for each of the goods.
  shop::sendGuarded(*this, m_inFlight, "buy", "shop_shop_buy", {{"shop_id", shopId}, {"count", count}},
                    [](controlBase& c, const json& reply) {
                      auto m = shop::modelOf<Model>(&c);
                      const json& items = field(reply, "items");
                      if (!m) return;
                      AppContext& cx = c.ctx();
                      // Replaced before the refresh below, which draws from it. A reply without an
                      // items object keeps the old map, but its record, tips and redraw still go
                      // ahead.
                      if (items.is_object()) m->m_goods = items;
                      if (cx.game_mark_data) cx.game_mark_data->updateBuyCountInfo(field(reply, "shop_record"));
                      if (cx.game_util) cx.game_util->rewardTipsByDataTable(field(reply, "goods"));
                      if (auto v = std::dynamic_pointer_cast<View>(c.m_view)) v->refresh();
                    });
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_shop_scene_shop_general
