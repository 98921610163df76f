/*
 * Lets the player choose one card from a list handed in by the opener. The model reduces the
 * records to ids, the view lays them out as a grid and turns a tap into a "selCard" message, and
 * the control passes the chosen id on and closes. An index in the grid is an index in the id list,
 * so both must keep the same order.
 */
#include "game/ui/hero/hero_step_up_pop/hero_step_up_pop.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::hero_hero_step_up_pop {

using engine::loose::field;
using engine::loose::idText;

// Integer division does the rounding: 9 gives (9 + 7) / 8 * 8 = 16, and 16 stays 16. Counts up to
// 8, zero included, take the first branch.
int materialPickerCells(int count) { return count <= 8 ? 8 : (count + 7) / 8 * 8; }

void Model::onEnter() {
  if (!m_params) return;
  const json& data = m_params->get("data");
  if (!data.is_array()) return;
  // A record without an id still adds an empty string, which keeps positions in step with the
  // incoming list.
  for (const json& record : data) m_showHeroTable.push_back(idText(field(record, "id")).value_or(""));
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
  // The callbacks below capture copies of this list, so they don't reach back into the model when
  // the grid asks for a cell.
  const std::vector<std::string> ids = m->m_showHeroTable;
  const int count = static_cast<int>(ids.size());
  const engine::Size size = holder->getContentSize();
  // The divisors 4 and 2 must agree with p.column and p.row, since newCell centres the card by
  // this size.
  const engine::Size cellSize{size.width / 4, size.height / 2};
  AppContext* cxp = &cx;
  GridListParams p;
  p.viewSize = size;
  p.row = 2;
  p.column = 4;
  p.totalItem = materialPickerCells(count);
  p.touchPriority = -2;
  p.newCell = [cxp, ids, count, cellSize](host::TableView& view, int index) -> host::TableViewCellPtr {
    host::TableViewCellPtr cell = view.dequeueCell();
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell still carries the card of its earlier index, which would otherwise show under
    // the new one.
    cell->removeAllChildren();
    // Indexes from count upwards are padding: with 10 cards there are 16 cells, and 10 to 15 get
    // an empty salver with its info node hidden.
    CardEntry card = index < count ? cxp->game_data->getCardDataById(ids[index]) : CardEntry{};
    auto salver = cxp->game_util->createCardSalverByCCB(card ? *card.card : json());
    if (!salver) return cell;
    game::centreInGridCell(*salver, cellSize);
    cell->addChild(salver);
    if (auto removeBg = salver->getMember("sprite_remove_bg")) removeBg->setVisible(false);
    if (auto info = salver->getMember("m_info_node")) info->setVisible(static_cast<bool>(card));
    if (card) cxp->game_util->setCardSalveDatarByCCB(salver.get(), *card.card);
    return cell;
  };
  std::weak_ptr<viewBase> weak = weak_from_this();
  p.itemOnClick = [weak, ids, count](std::string_view event, int index, const host::TableViewCellPtr&) {
    // Only a touch that ends on a card picks it; the long press reports another phase.
    if (event != "ended" || index < 0 || index >= count) return;
    if (auto self = weak.lock()) self->updateMsg("selCard", {{"selMaterialId", ids[index]}});
  };
  holder->addChild(cx.table_view_helper->createGallery3(std::move(p)));
}

void Control::onHandle(const MsgKey& msg, const nlohmann::json& data) {
  if (msg == 1) {
    closeView();
  } else if (msg == "selCard") {
    // An empty object stands in when there are no params, so tag and status can be looked up
    // without another check.
    const json& params = m_model && m_model->m_params ? m_model->m_params->data : json::object();
    // The tag and status of the opening params go back unchanged beside the pick, and the message
    // is sent before the picker closes.
    updateMsg("selectMateial", {{"mat", field(data, "selMaterialId")}, {"tag", field(params, "tag")}, {"status", field(params, "status")}},
              "hero_new.card_step_up");
    closeView();
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::hero_hero_step_up_pop
