/*
 * Offers the pieces for one equipment slot and turns a tap into a put-on or take-off request. The
 * model works out the candidate ids on entering, the view copies them into a paged grid, and taps
 * come back to the control as messages. A successful reply first informs the summary screen and
 * then sends "equip_on_over" to this control, which runs the guide once more and closes. Cell 0 is
 * the take-off cell, so candidate k sits in cell k + 1 when counted from 0. Positions count from 1
 * on screen and from 0 in requests.
 */
#include "game/ui/game_formation/explain_info_node/equip_info_pop/equip_info_pop.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/formation/formation_rules.h"
#include "game/formation/formation_screen_support.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::game_formation_explain_info_node_equip_info_pop {

namespace f = game::formation;
using engine::loose::field;
using engine::loose::idText;
using engine::loose::toNumber;

namespace {
constexpr const char* kSummary = "game_formation.formation_summary";
}

void Model::onEnter() {
  if (m_params) {
    const json& id = m_params->get("id");
    // The number 0, the string "0" and an unreadable id all become "", so `equip_id.empty()` is
    // the one test for an empty slot.
    equip_id = id.is_number() && toNumber(id).value_or(0) == 0 ? "" : idText(id).value_or("");
    if (equip_id == "0") equip_id.clear();
    index = engine::loose::wholeInt(toNumber(m_params->get("index")).value_or(0));
    pos = engine::loose::wholeInt(toNumber(m_params->get("pos")).value_or(0));
  }
  m_equipConfig = getNativeData("equip");
  m_equipInfoConfig = getNativeData("equip_info");
  // Runs last because the list depends on the slot index and the worn piece read above.
  if (ctx().game_data) m_candidates = f::equipSlotCandidates(*ctx().game_data, index, equip_id);
}

void View::onCreate() {
  m_layout = f::loadLayout(*this, "ccb/ui_formation_alignment_pop.ccbi");
  if (m_layout) m_rootView->addChild(m_layout);
}

void View::buildGallery() {
  auto* m = dynamic_cast<Model*>(control()->m_model.get());
  auto holder = m_layout ? m_layout->getMember("m_list_view") : nullptr;
  AppContext& cx = ctx();
  if (!m || !holder || !cx.table_view_helper || !cx.game_util) return;
  // A rebuild replaces the old gallery; `m_page` survives in the view, so the new one can open at
  // the page last shown.
  if (m_gallery) m_gallery->removeFromParent();
  const std::vector<std::string> ids = m->m_candidates;
  const engine::Size size = holder->getContentSize();
  // Must match the 2 rows and 4 columns set below: a holder of 400 by 200 gives cells of 100 by
  // 100.
  const engine::Size cellSize{size.width / 4, size.height / 2};
  AppContext* px = &cx;
  std::weak_ptr<viewBase> weak = weak_from_this();
  const int index = m->index, pos = m->pos;
  const bool empty = m->equip_id.empty();
  GridListParams p;
  p.viewSize = size;
  p.row = 2;
  p.column = 4;
  // One extra item for the take-off cell: 8 candidates make 9 items, which no longer fit the 8
  // cells of one page.
  p.totalItem = static_cast<int>(ids.size()) + 1;
  p.touchPriority = 1;
  if (m_page > 0) p.showPageIndex = m_page;
  int* page = &m_page;
  p.pageChangedCallFunc = [page](int, int shown) { *page = shown; };
  p.newCell = [px, ids, cellSize](host::TableView& view, int i) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A dequeued cell still carries the item it showed before.
    cell->removeAllChildren();
    // Cell 0 and any index past the list get an empty entry, so an item without equipment data is
    // created for them.
    EquipEntry e = i >= 1 && i <= static_cast<int>(ids.size()) ? px->game_data->getEquipDataById(ids[i - 1]) : EquipEntry{};
    auto item = px->game_util->createEquipItemByCCB(e ? *e.equip : json());
    if (!item) return cell;
    item->setPosition(cellSize.width / 2, cellSize.height / 2);
    cell->addChild(item);
    if (auto bg = item->getMember("sprite_remove_bg")) bg->setVisible(i == 0);
    if (auto info = item->getMember("m_info_node")) info->setVisible(i != 0);
    if (e) px->game_util->setEquipItemInfoByTable(item.get(), *e.equip);
    return cell;
  };
  p.itemOnClick = [weak, ids, index, pos, empty, px](std::string_view event, int i, const host::TableViewCellPtr&) {
    auto self = weak.lock();
    // Acts on the finished tap only, and drops it if the view is gone or the index is out of
    // range.
    if (!self || event != "ended" || i < 0 || i > static_cast<int>(ids.size())) return;
    if (i > 0) {
      self->updateMsg("cellOnClick", {{"id", ids[i - 1]}, {"index", index}, {"pos", pos}});
    } else if (empty) {
      f::tipByKey(*px, "no_remove_equip");
    } else {
      self->updateMsg("take_off");
    }
  };
  m_gallery = cx.table_view_helper->createGallery3(std::move(p));
  holder->addChild(m_gallery);
}

void View::checkGuide() {
  // Created on the first call and reused when the control runs the guide again before closing.
  if (!m_guide) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    auto firstCandidate = [weak](std::string_view target) -> engine::NodePtr {
      auto self = std::dynamic_pointer_cast<View>(weak.lock());
      if (!self || target != "marked_cell") return nullptr;
      auto* m = dynamic_cast<Model*>(self->control()->m_model.get());
      if (!m || m->m_candidates.empty()) return nullptr;
      // Cell 0 is the take-off cell, so the first candidate is cell 1.
      return f::galleryCell(self->m_gallery, 1);
    };
    m_guide = f::FormationGuide::make(firstCandidate, [firstCandidate](std::string_view condition) {
      // A condition holds exactly when its name resolves to a cell, so target and condition share
      // one lookup.
      return firstCandidate(condition) != nullptr;
    });
  }
  guide::runGuideRule(ctx(), kViewName, m_guide);
}

void Control::onEnter() {
  if (auto v = std::dynamic_pointer_cast<View>(m_view)) {
    // The gallery must exist before the guide runs, since the guide looks for its target cell in
    // it.
    v->buildGallery();
    v->checkGuide();
  }
}

void Control::send(const char* key, json params, const char* toSummary, json summaryData) {
  auto url = urlForKey(ctx(), key);
  if (!url) return;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(
      *url, std::move(params),
      [weak, toSummary, summaryData](TablePtr reply) {
        ControlPtr c = weak.lock();
        // Without a reply neither message is sent, so the pop stays open for another try.
        if (!reply || !c || c->isDestroyed()) return;
        c->updateMsg(toSummary, summaryData, kSummary);
        c->updateMsg("equip_on_over");
      },
      true, false);
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  auto* m = dynamic_cast<Model*>(m_model.get());
  if (!m || !ctx().game_data) return;
  if (msg == "equip_on_over") {
    if (auto v = std::dynamic_pointer_cast<View>(m_view)) v->checkGuide();
    closeView();
  } else if (msg == 1 || msg == "back") {
    closeView();
  } else if (msg == "take_off") {
    if (m->pos < 1 || m->index < 1) return;
    // Position 3 goes to the server as 2, while the summary is told 3; the slot index is sent
    // unchanged as `sort`.
    send("equip_put_off", {{"pos", m->pos - 1}, {"sort", m->index}}, "equip_put_off", {{"sort", m->index}, {"pos", m->pos}});
  } else if (msg == "cellOnClick") {
    const std::string id = idText(field(data, "id")).value_or("");
    if (id.empty() || m->pos < 1) return;
    EquipPlace place = ctx().game_data->equipInEquipPos(m->index, id);
    // Another card wears the piece: the confirmation pop takes over and this control sends no
    // request itself.
    if (place.worn && place.cardId) {
      openView("pops/equip_force_replace_pop",
               makeParams({{"card_id", *place.cardId}, {"equipid", id}, {"pos", m->pos}, {"index", m->index}}));
      return;
    }
    // A piece worn only at a position without a card has no wearer to ask: it is put on with
    // force, which empties that slot.
    json params = {{"equip_id", id}, {"pos", m->pos - 1}};
    if (place.worn) params["force"] = 1;
    send("equip_put_on", std::move(params), "equipPutOn", {{"equipid", id}, {"pos", m->pos}});
  } else if (msg == "replaceOver") {
    // No request here: the result is passed on to the summary, with `equip_id` renamed to the
    // `equipid` it gets after a normal put-on.
    updateMsg("equipPutOn", {{"equipid", field(data, "equip_id")}, {"pos", field(data, "pos")}}, kSummary);
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_formation_explain_info_node_equip_info_pop
