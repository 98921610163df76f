/*
 * Shows a list of equipment ids in a paged gallery and hands the tapped one to another screen. The
 * model copies the ids on entry, the control's onEnter has the view build the gallery from them,
 * and a tap comes back to the control as "selCard". The control passes the pick on and closes the
 * picker.
 */
#include "game/ui/equip/equip_step_up_pop/equip_step_up_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/equipment/equipment_screen_support.h"
#include "game/equipment/equipment_rules.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::equip_equip_step_up_pop {

using engine::loose::field;
using engine::loose::idText;

// Replaces the list instead of adding to it; a parameter that is not an array leaves it empty.
void Model::copyList(const json& list) {
  m_showHeroTable.clear();
  if (!list.is_array()) return;
  for (const json& id : list) {
    if (auto t = idText(id)) m_showHeroTable.push_back(*t);
  }
}

void Model::onEnter() {
  m_showHeroTable.clear();
  if (!m_params) return;
  copyList(m_params->get("data"));
  // Comparing with true accepts a JSON boolean alone: a missing flag or the number 1 leaves it
  // false.
  flag = m_params->get("flag") == true;
}

void View::onCreate() {
  equipment::loadSheets(ctx());
  m_layout = heroes::loadLayout(*this, "ccb/ui_formation_alignment_pop.ccbi", "onMainBtnClick");
  // If the layout fails to load, m_list_view_bg stays null, and both refreshUi and createTableView
  // then do nothing.
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  m_list_view_bg = m_layout->getMember("m_list_view");
}

void View::refreshUi() {
  // The old gallery leaves the holder first; otherwise a second refresh would stack a new one on
  // top of it.
  if (m_list_view_bg) m_list_view_bg->removeAllChildren();
  createTableView();
}

void View::createTableView() {
  ControlPtr c = control();
  auto* m = c ? dynamic_cast<Model*>(c->m_model.get()) : nullptr;
  AppContext& cx = ctx();
  if (!m || !m_list_view_bg || !cx.table_view_helper || !cx.game_util) return;
  // The callbacks outlive this call, so they capture their own copy of the ids and a weak
  // reference to the view. The context and m_curPage go in as raw pointers and must stay valid
  // while the gallery can call back.
  const std::vector<std::string> ids = m->m_showHeroTable;
  const int n = static_cast<int>(ids.size());
  AppContext* px = &cx;
  std::weak_ptr<viewBase> weak = weak_from_this();
  GridListParams p;
  p.viewSize = m_list_view_bg->getContentSize();
  p.row = 2;
  p.column = 4;
  p.totalItem = equipment::pickerCellCount(n);
  p.touchPriority = -2;
  int* page = &m_curPage;
  p.pageChangedCallFunc = [page](int, int shown) { *page = shown; };
  p.newCell = [px, ids, n](host::TableView& view, int i) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A dequeued cell still carries the item of its former index, so it is emptied before use.
    cell->removeAllChildren();
    // With 3 ids in 8 cells, indexes 3 to 7 get an empty record; so does an id the store does not
    // know. Both draw a bare item with its info node hidden.
    EquipEntry e = i < n && px->game_data ? px->game_data->getEquipDataById(ids[static_cast<size_t>(i)]) : EquipEntry{};
    auto item = px->game_util->createEquipItemByCCB(e ? *e.equip : json());
    if (!item) return cell;
    item->setPosition(120, 120);
    cell->addChild(item, 0, kCellTag);
    if (e) {
      px->game_util->setEquipItemInfoByTable(item.get(), *e.equip);
    } else if (auto info = item->getMember("m_info_node")) {
      info->setVisible(false);
    }
    return cell;
  };
  p.itemOnClick = [weak, ids, n](std::string_view event, int i, const host::TableViewCellPtr&) {
    auto self = weak.lock();
    // The bound is the number of ids, not of cells, so padding cells are ignored before ids is
    // indexed.
    if (!self || event != "ended" || i < 0 || i >= n) return;
    self->updateMsg("selCard", {{"selEquipId", ids[static_cast<size_t>(i)]}});
  };
  m_tableView = cx.table_view_helper->createGallery3(std::move(p));
  m_list_view_bg->addChild(m_tableView);
}

void Control::onEnter() {
  if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->refreshUi();
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m) return;
  if (msg == 1) {
    closeView();
  } else if (msg == "selCard") {
    if (m->m_showHeroTable.empty()) return;
    // answerTarget is virtual, so a derived control can send the pick elsewhere without touching
    // this handler.
    updateMsg("EquipStepUpMaterialPop", {{"mat", field(data, "selEquipId")}}, answerTarget(*m));
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::equip_equip_step_up_pop
