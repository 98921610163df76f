/*
 * Lists item stacks in a grid and turns taps into use and sale requests. The view keeps the
 * model's entries in m_entries, cells refer to them by index, and a button or tap becomes a
 * message to the control. The control either acts at once or opens a pop, whose callback message
 * brings the chosen count back to the same use and sell methods. A reply first switches the view's
 * mode, then shows what it brought.
 */
#include "game/ui/game_pack_scene/pack_item/pack_item.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::game_pack_scene_pack_item {

namespace {

namespace loose = engine::loose;
using loose::field;

constexpr int kGridPriority = 3;
// The bag's own texts (the shared text table gives other words under these keys).
constexpr const char* kCannotSell = "道具无法出售，请重新选择!";
constexpr const char* kSaleConfirm = "确定出售？";
constexpr int kUseButtonPriority = 2;


// A value that gives no number counts as 0, so an item whose is_sell can't be read is treated as
// not for sale.
double num(const json& v) { return loose::toNumber(v).value_or(0); }

}  // namespace

void View::onCreate() { openLayout("ccb/ui_game_pack_item_pop.ccbi"); }

// Replaces m_entries and rebuilds the whole grid. The mode is read once and copied into the
// callbacks, so the cells keep the layout and fields of the mode they were built for until the
// next call.
void View::refreshTableView() {
  auto model = shop::modelOf<Model>(control().get());
  auto holder = m_layout ? m_layout->getMember("list_view_node") : nullptr;
  if (!model || !holder) return;
  AppContext& context = ctx();
  // Cells look up frames by name as they are filled, so the sheets are loaded before the grid is
  // built.
  context.engine.frames.addSpriteFramesWithFile("item/item.plist");
  context.engine.frames.addSpriteFramesWithFile("public_res_1/public_res_1.plist");
  m_entries = model->getItemData();
  const bool bulk = bulkSell();
  // The grid belongs to this view and receives the callbacks, so a strong pointer in them would
  // tie the view to itself and keep it alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  shop::GridCells cells;
  cells.make = [weak, bulk]() -> std::shared_ptr<host::LayoutNode> {
    auto cell = host::LayoutNode::create(bulk ? "ccb/ui_pack_item_cell_bulksell.ccbi" : "ccb/ui_pack_item_item.ccbi");
    if (!cell) return nullptr;
    if (auto b = cell->getControlButton("btn_use")) b->setTouchPriority(kUseButtonPriority);
    if (!bulk) {
      cell->bindCallback("onCellBtnClick", guarded("item use button", [weak](host::ControlButton& sender) {
                           auto self = std::dynamic_pointer_cast<View>(weak.lock());
                           if (!self) return;
                           // Undoes the + 1 that fill puts on the tag: tag 3 means m_entries[2],
                           // and a tag of 0 gives -1, which is refused.
                           const int at = sender.getTag() - 1;
                           if (at < 0 || at >= static_cast<int>(self->m_entries.size())) return;
                           const auto& e = self->m_entries[static_cast<size_t>(at)];
                           self->updateMsg("item_use", {{"itemID", e.first}, {"count", e.second}});
                         }));
    }
    return cell;
  };
  cells.fill = [weak, bulk](host::LayoutNode& cell, int index) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    // m_entries is replaced on each refresh, so an index is checked against its present size
    // before use.
    if (!self || index >= static_cast<int>(self->m_entries.size())) return;
    AppContext& cx = self->ctx();
    const auto& e = self->m_entries[static_cast<size_t>(index)];
    const json* row = cx.game_data ? cx.game_data->getItemConfigById(Id(e.first)) : nullptr;
    // A null JSON takes the place of a missing row, so the reads below fall back: empty name,
    // price 0, use button hidden.
    const json none;
    const json& r = row ? *row : none;
    if (const auto* q = game_config::HERO_QUALITY_COLOR_TABLE.find(loose::wholeNumber(num(field(r, "quality"))))) {
      const std::string frame(bulk ? q->quality_big : q->quality_small_with_metalbg);
      if (auto f = cx.engine.frames.spriteFrameByName(frame))
        if (auto bg = cell.getSprite("bg_quality_list_item")) bg->setDisplayFrame(f);
    }
    shop::setText(cell, "name_label", loose::idText(field(r, "name")).value_or(""));
    shop::setText(cell, "count_label", loose::numberText(e.second));
    if (auto holder = cell.getSprite("item_icon_sprite")) {
      // The icon is added as a child, so the former one must go first or icons would pile up when
      // a cell is filled again.
      holder->removeAllChildren();
      if (cx.game_util && row)
        if (auto icon = cx.game_util->createItemIconByCfg(r)) {
          const engine::Size s = holder->getContentSize();
          icon->setPosition(s.width / 2, s.height / 2);
          holder->addChild(icon);
        }
    }
    shop::setParentShown(cell, "btn_use", num(field(r, "is_use")) != 0);
    if (auto b = cell.getControlButton("btn_use")) b->setTag(index + 1);
    if (bulk) shop::setText(cell, "bmlabel_sell_price", loose::numberText(num(field(r, "is_sell"))));
  };
  cells.onTap = [weak](int index) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self || index >= static_cast<int>(self->m_entries.size())) return;
    self->entryTapped(self->m_entries[static_cast<size_t>(index)]);
  };
  m_grid.build(context, *holder, static_cast<int>(m_entries.size()), kGridPriority, std::move(cells));
}

// Handles both what the cells send and what the pops answer: item_use leads to a pop that returns
// as item_use_callback, and bulk_sell leads in the same way to item_sell_callback. Without a view
// or a model the message is dropped.
void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto view = std::dynamic_pointer_cast<View>(m_view);
  auto model = shop::modelOf<Model>(this);
  if (!view || !model) return;
  if (msg == kTagBulkSell) {
    view->switchToBulkSellView();
  } else if (msg == kTagList) {
    view->switchToTableView();
  } else if (auto tag = msg.number(); tag && *tag >= 101 && *tag <= 103) {
    // Tag 102 looks up sort row 2. If the table has no such row the former order stays, but the
    // grid is rebuilt either way.
    if (const auto* row = game_config::ITEM_SORT_TAB.find(*tag - 100)) model->m_item_sortType = std::string(row->sortType);
    view->refreshTableView();
  } else if (msg == "cellOnClick") {
    openView("game_pack_scene.pack_item_pop",
             makeParams({{"item_id", field(data, "item_id")}, {"item_count", field(data, "item_count")}}));
  } else if (msg == "item_use") {
    const std::string id = loose::idText(field(data, "itemID")).value_or("");
    if (id == "11" || id == "12") {
      use(id, 1);
    } else {
      openView("game_pack_scene.pack_item_use_pop", makeParams({{"item_id", id}, {"item_count", field(data, "count")}}));
    }
  } else if (msg == "item_use_callback") {
    use(loose::idText(field(data, "itemID")).value_or(""), num(field(data, "count")));
  } else if (msg == "bulk_sell") {
    const std::string id = loose::idText(field(data, "select_id")).value_or("");
    const double count = num(field(data, "count"));
    const json* row = ctx().game_data ? ctx().game_data->getItemConfigById(Id(id)) : nullptr;
    // is_sell is both the unit price shown in the bulk-sell cell and the permission to sell, so 0
    // or a missing row ends the sale before a pop opens.
    if (!row || num(field(*row, "is_sell")) == 0) {
      if (ctx().game_util) ctx().game_util->addMoveTips(kCannotSell);
    } else if (count <= 1) {
      // OK is pressed after this handler has returned, so the callback holds its own copy of the
      // id. The weak pointer makes a late press do nothing once the control is gone.
      std::weak_ptr<controlBase> weak = weak_from_this();
      auto params = makeParams({{"title", std::string(ctx().string_config.getTextByKey("pop_title_tishi"))},
                                {"text", kSaleConfirm},
                                {"ok_btn", std::string(ctx().string_config.getTextByKey("btn_title_ok"))},
                                {"cancel_btn", std::string(ctx().string_config.getTextByKey("btn_title_cancel"))}});
      params->callbacks["onOkCall"] = [weak, id](const json&) {
        if (auto c = std::dynamic_pointer_cast<Control>(weak.lock())) c->sell(id, 1);
      };
      openView("global_pop", params);
    } else {
      openView("game_pack_scene.pack_item_sell_pop",
               makeParams({{"openType", "pack_item"}, {"item_id", id}, {"item_count", count}}));
    }
  } else if (msg == "item_sell_callback") {
    sell(loose::idText(field(data, "item_id")).value_or(""), num(field(data, "count")));
  }
}

// An empty id or a count below 1 sends nothing, which also covers a callback whose fields could
// not be read. Use and sell share m_inFlight under separate keys.
void Control::use(const std::string& id, double count) {
  if (id.empty() || count < 1) return;
  shop::sendGuarded(*this, m_inFlight, "use", "item_use", {{"item_id", id}, {"num", count}},
                    [](controlBase& c, const json& reply) {
                      // The reply handler works through the control it is handed, so it needs no
                      // captured pointer.
                      if (auto v = std::dynamic_pointer_cast<View>(c.m_view)) v->switchToTableView();
                      if (c.ctx().game_util) c.ctx().game_util->rewardTipsByDataTable(field(reply, "effect"));
                    });
}

// Packs id and count into one field: id "205" with count 3 is sent as "205_3". The same checks as
// in use() come first.
void Control::sell(const std::string& id, double count) {
  if (id.empty() || count < 1) return;
  shop::sendGuarded(*this, m_inFlight, "sell", "item_sell", {{"id_num", id + "_" + loose::numberText(count)}},
                    [](controlBase& c, const json& reply) {
                      if (auto v = std::dynamic_pointer_cast<View>(c.m_view)) v->switchToBulkSellView();
                      if (c.ctx().game_util) c.ctx().game_util->rewardTipsByJsonData(field(reply, "reward"));
                    });
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_pack_scene_pack_item
