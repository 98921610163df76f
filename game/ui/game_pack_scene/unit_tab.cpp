/*
 * Builds an inventory tab as a grid of the player's cards or equipment pieces, with a UnitTabKind
 * deciding which ids are listed, which cells are drawn and where a tap leads. The model filters
 * the ids held by game_data, the view keeps that list in m_ids and builds its cells from it, and a
 * tap travels as a message to the control, which opens a detail screen or starts a sale. The list
 * or bulk-sell mode is read once per grid build, so a change of mode shows only after
 * refreshTableView runs again. Sorting changes the order inside game_data itself, and the rebuilt
 * grid then reads it from there.
 */
#include "game/ui/game_pack_scene/unit_tab.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_pack_scene_unit_tab {

namespace {

namespace loose = engine::loose;
using loose::field;


// A value with no id text becomes an empty string, so callers need no separate check.
std::string text(const json& v) { return loose::idText(v).value_or(""); }

}  // namespace

// Looks the piece up on each call and reads the sort from its info row. An unknown piece, or one
// without info or a usable sort, gives 0, which lies outside both piece ranges (1 to 4 and 5 to
// 6), so listed() leaves it out.
int Model::sortOf(const std::string& equipId) {
  EquipEntry e = ctx().game_data ? ctx().game_data->getEquipDataById(Id(equipId)) : EquipEntry{};
  return e && e.info ? loose::wholeInt(loose::toNumber(field(*e.info, "sort")).value_or(0)) : 0;
}

// Keeps the order of the game_data table, which is what lets a re-sort there show up here. Cards
// pass unfiltered, while pieces must fall within the kind's range, both ends included: a piece of
// sort 5 is skipped with the range 1 to 4 and kept with 5 to 6.
std::vector<std::string> Model::listed() {
  std::vector<std::string> ids;
  AppContext& cx = ctx();
  if (!cx.game_data) return ids;
  JsonPtr list = m_kind.cards ? cx.game_data->getCardsIdTable() : cx.game_data->getEquipIdTable();
  if (!list || !list->is_array()) return ids;
  for (const json& id : *list) {
    const std::string s = text(id);
    if (m_kind.cards) {
      ids.push_back(s);
    } else {
      const int sort = sortOf(s);
      if (sort >= m_kind.firstSort && sort <= m_kind.lastSort) ids.push_back(s);
    }
  }
  return ids;
}

void View::onCreate() {
  auto model = shop::modelOf<Model>(control().get());
  if (!model) return;
  openLayout(model->m_kind.cards ? "ccb/ui_game_pack_card_pop.ccbi" : "ccb/ui_game_pack_equip_pop.ccbi");
}

void View::refreshTableView() {
  auto model = shop::modelOf<Model>(control().get());
  auto holder = m_layout ? m_layout->getMember("list_view_node") : nullptr;
  if (!model || !holder) return;
  // The new list must be in place before the grid is built, because fill and onTap turn a cell
  // index into an id through m_ids.
  m_ids = model->listed();
  const bool bulk = bulkSell();
  // Points at the kind object the model refers to, not at a copy inside the model, so the cell
  // callbacks may keep it as long as that kind lives.
  const UnitTabKind* kind = &model->m_kind;
  std::weak_ptr<viewBase> weak = weak_from_this();
  shop::GridCells cells;
  // The callbacks hold the view weakly: the grid is the view's own member, and a strong pointer
  // stored in it would keep the view alive.
  cells.make = [weak, bulk, kind]() -> std::shared_ptr<host::LayoutNode> {
    auto self = weak.lock();
    if (!self || !self->ctx().game_util) return nullptr;
    const GameUtil& u = *self->ctx().game_util;
    if (kind->cards) return bulk ? u.createPackCardsSellByCCB() : u.createCardSalverByCCB();
    return bulk ? u.createPackEquipSellByCCB() : u.createEquipItemByCCB();
  };
  // Must choose by the same card and bulk flags as make, since each setter fills the layout its
  // matching creator built. An index past the list, or an id game_data no longer knows, leaves the
  // cell as it is.
  cells.fill = [weak, bulk, kind](host::LayoutNode& cell, int index) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    if (!self || index >= static_cast<int>(self->m_ids.size())) return;
    AppContext& cx = self->ctx();
    if (!cx.game_util || !cx.game_data) return;
    const std::string& id = self->m_ids[static_cast<size_t>(index)];
    if (kind->cards) {
      CardEntry card = cx.game_data->getCardDataById(Id(id));
      if (!card) return;
      bulk ? cx.game_util->setPackCardsSellByCCB(&cell, *card.card) : cx.game_util->setCardSalveDatarByCCB(&cell, *card.card);
    } else {
      EquipEntry piece = cx.game_data->getEquipDataById(Id(id));
      if (!piece) return;
      bulk ? cx.game_util->setPackEquipSellByTable(&cell, *piece.equip)
           : cx.game_util->setEquipItemInfoByTable(&cell, *piece.equip, kind->levelMinusOne);
    }
  };
  cells.onTap = [weak, bulk, kind](int index) {
    auto self = std::dynamic_pointer_cast<View>(weak.lock());
    auto m = self ? shop::modelOf<Model>(self->control().get()) : nullptr;
    if (!m || index >= static_cast<int>(self->m_ids.size())) return;
    const std::string& id = self->m_ids[static_cast<size_t>(index)];
    if (bulk) {
      self->updateMsg("bulk_sell", {{"select_id", id}});
    } else if (kind->cards) {
      self->updateMsg("cellOnClick", {{"cardId", id}});
    } else {
      // The sort is sent as "index" because the control picks the detail screen from it, and the
      // whole message becomes that screen's parameters. An unworn piece of sort 5 sends index 5
      // and pos -1.
      const int sort = m->sortOf(id);
      EquipPlace place = self->ctx().game_data->equipInEquipPos(sort, Id(id));
      self->updateMsg("cellOnClick", {{kind->idField, id},
                                      {"index", sort},
                                      {"pos", place.worn ? place.position : -1},
                                      {"openType", kind->viewName}});
    }
  };
  m_grid.build(ctx(), *holder, static_cast<int>(m_ids.size()), 2, std::move(cells));
}

// Receives both the bag's messages and the ones this tab's own cells send through updateMsg.
// Nothing is handled until both view and model exist.
void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto view = std::dynamic_pointer_cast<View>(m_view);
  auto model = shop::modelOf<Model>(this);
  if (!view || !model) return;
  const UnitTabKind& kind = model->m_kind;
  AppContext& cx = ctx();
  if (msg == 11) {
    view->switchToBulkSellView();
  } else if (msg == 1102 || msg == "updateUI" || msg == "showUI") {
    view->switchToTableView();
  } else if (auto tag = msg.number(); tag && *tag >= 101 && *tag <= 104 && cx.game_data) {
    // Button tags map to table rows by subtracting 100, so tag 103 reads row 3 of the card or
    // equipment sort table. A tag without a row changes nothing.
    const auto* row = (kind.cards ? game_config::CARD_SORT_TAB : game_config::EQUIP_SORT_TAB).find(*tag - 100);
    if (!row) return;
    if (kind.cards) {
      cx.game_data->cardsSortByTypeName(row->sortType);
    } else {
      cx.game_data->equipSortByTypeName(row->sortType);
    }
    view->refreshTableView();
  } else if (msg == "cellOnClick") {
    if (kind.cards) {
      openView(kind.detailView, makeParams({{"openType", kind.viewName}, {"cardId", field(data, "cardId")}}));
    } else {
      const double sort = loose::toNumber(field(data, "index")).value_or(0);
      // Pieces pass the tap's data on whole, so the keys set in onTap are the ones the detail
      // screen receives.
      openView(sort == 5 || sort == 6 ? "soldier.soldier_info_pop" : "equip_new.equip_info_scene", makeParams(data));
    }
  } else if (msg == "bulk_sell" && cx.game_data) {
    const std::string id = text(field(data, "select_id"));
    // Kept apart from the tip so that a card in a team or a worn piece is still refused when
    // game_util is missing and no text can be shown.
    bool refused = false;
    if (kind.cards) {
      refused = cx.game_data->heroInTeamById(Id(id));
      if (refused && cx.game_util) cx.game_util->addMoveTips("已上阵的角色无法出售，请下阵后再出售!");
    } else {
      refused = cx.game_data->equipInEquipPos(model->sortOf(id), Id(id)).worn;
      if (refused && cx.game_util) cx.game_util->addMoveTips("已装备的装备无法出售，请卸下后再出售!");
    }
    if (refused) return;
    std::weak_ptr<controlBase> weak = weak_from_this();
    auto params = makeParams({{"text", "确定出售？"}, {"ok_btn", "确定"}, {"cancel_btn", "取消"}});
    // The pop may outlast this tab, so the control is held weakly and OK then does nothing. The id
    // is copied because the message data is gone by that time.
    params->callbacks["onOkCall"] = [weak, id](const json&) {
      if (auto c = std::dynamic_pointer_cast<Control>(weak.lock())) c->sell(id);
    };
    openView("global_pop", params);
  }
}

// Sends one id under the key the request expects, "cards" or "equips". The shared guard name
// "sell" means a second sale waits for the first one's reply, even for a different id.
void Control::sell(const std::string& id) {
  auto model = shop::modelOf<Model>(this);
  if (!model) return;
  const bool cards = model->m_kind.cards;
  shop::sendGuarded(*this, m_inFlight, "sell", cards ? "cards_sell" : "equip_sell", {{cards ? "cards" : "equips", id}},
                    [](controlBase& c, const json& reply) {
                      if (c.ctx().game_util) c.ctx().game_util->rewardTipsByJsonData(field(reply, "reward"));
                      if (auto v = std::dynamic_pointer_cast<View>(c.m_view)) v->switchToBulkSellView();
                    });
}

ScreenFactory unitTabFactory(const UnitTabKind& kind) {
  // The factory keeps only the address, so the kind passed in must outlive it; the constants
  // handed over below have static storage.
  const UnitTabKind* k = &kind;
  return ScreenFactory{[k] { return newObject<Model>(*k); }, [] { return newObject<Control>(); },
                       [] { return newObject<View>(); }};
}

}  // namespace game::ui::game_pack_scene_unit_tab

namespace game::ui::game_pack_scene_pack_card {
ScreenFactory screenFactory() { return game_pack_scene_unit_tab::unitTabFactory(game_pack_scene_unit_tab::kCardTab); }
}  // namespace game::ui::game_pack_scene_pack_card
namespace game::ui::game_pack_scene_pack_equip {
ScreenFactory screenFactory() { return game_pack_scene_unit_tab::unitTabFactory(game_pack_scene_unit_tab::kEquipTab); }
}  // namespace game::ui::game_pack_scene_pack_equip
namespace game::ui::game_pack_scene_pack_mozu {
ScreenFactory screenFactory() { return game_pack_scene_unit_tab::unitTabFactory(game_pack_scene_unit_tab::kMozuTab); }
}  // namespace game::ui::game_pack_scene_pack_mozu
