/*
 * Lays out the candidate ids it was opened with as a grid of cards and turns a tap into a pick.
 * The model copies the ids and the slot index from the parameters on entry, and the view builds
 * the gallery from that copy. A cell's index is also its index in the id list, for drawing and for
 * tapping alike. The control adds the slot index to the tapped id before passing it on.
 */
#include "game/ui/game_captain_new/captain_stepup_sel_material_pop/captain_stepup_sel_material_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/leader/leader_rules.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::game_captain_new_captain_stepup_sel_material_pop {

using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

void Model::onEnter() {
  if (!m_params) return;
  selIndex = engine::loose::wholeInt(toNumber(m_params->get("selIndex")).value_or(0));
  const json& list = m_params->get("material_id_table");
  if (!list.is_array()) return;
  // An entry without a readable id is kept as an empty string, so later entries hold their
  // positions.
  for (const json& v : list) material_id_table.push_back(idText(v).value_or(""));
}

void View::onCreate() {
  m_layout = heroes::loadLayout(*this, "ccb/ui_formation_alignment_pop.ccbi", "onMainBtnClick");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  AppContext& cx = ctx();
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  auto holder = m_layout->getMember("m_list_view");
  if (!m || !holder || !cx.table_view_helper || !cx.game_util) return;
  cx.engine.frames.addSpriteFramesWithFile("ccbResources/public_res.plist");
  holder->removeAllChildren();
  // The cell callback runs whenever the table needs a cell, after this method has returned, so it
  // carries its own copy of the ids.
  const std::vector<std::string> ids = m->material_id_table;
  const int count = static_cast<int>(ids.size());
  // Nine cards give 16 cells, which is two pages with the last seven cells empty.
  m_cells = leader::pickerCells(count);
  const engine::Size size = holder->getContentSize();
  // The divisors must match `p.column` and `p.row` below, or the cards are centred for the wrong
  // cell size.
  const engine::Size cellSize{size.width / 4, size.height / 2};
  AppContext* cxp = &cx;
  GridListParams p;
  p.viewSize = size;
  p.row = 2;
  p.column = 4;
  p.totalItem = m_cells;
  p.touchPriority = 1;
  p.showPageIndex = 1;
  p.newCell = [cxp, ids, count, cellSize](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell still holds the card it showed before.
    cell->removeAllChildren();
    CardEntry card = index < count ? cxp->game_data->getCardDataById(ids[static_cast<std::size_t>(index)]) : CardEntry{};
    auto salver = cxp->game_util->createCardSalverByCCB(card ? *card.card : json());
    if (!salver) return cell;
    game::centreInGridCell(*salver, cellSize);
    cell->addChild(salver, 10, 10);
    if (auto removeBg = salver->getMember("sprite_remove_bg")) removeBg->setVisible(false);
    if (auto info = salver->getMember("m_info_node")) info->setVisible(index < count);
    if (card) cxp->game_util->setCardSalveDatarByCCB(salver.get(), *card.card);
    return cell;
  };
  // The view owns the gallery that keeps this callback, so a strong pointer would keep both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  p.itemOnClick = [weak](std::string_view event, int index, const host::TableViewCellPtr&) {
    if (event != "ended") return;
    if (auto self = std::dynamic_pointer_cast<View>(weak.lock())) self->tapCell(index);
  };
  m_gallery = cx.table_view_helper->createGallery3(std::move(p));
  holder->addChild(m_gallery);
}

void View::tapCell(int index) {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  // The check is against the id list, not `m_cells`: with 9 cards, cells 9 to 15 exist but send
  // nothing.
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->material_id_table.size()) return;
  updateMsg("selCard", {{"selMaterialId", m->material_id_table[static_cast<std::size_t>(index)]}});
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (msg == 1) {
    closeView();
  } else if (msg == "selCard" && m) {
    // The pick is assembled in full before `closeView`, so the message sent afterwards no longer
    // reads the closing pop's model.
    const json pick = {{"selMaterialId", field(data, "selMaterialId")}, {"selIndex", m->selIndex}};
    closeView();
    updateMsg("selCard", pick, "game_captain_new.captain_stepup");
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_captain_new_captain_stepup_sel_material_pop
