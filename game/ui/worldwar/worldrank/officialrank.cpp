/*
 * Fills a page with the player's own standing and a scrolling list of ranked players, fetched with
 * one request and extended by later ones. The model unpacks the reply into m_rows, which the table
 * view's handlers read afresh at each call, so a change to m_rows shows after reloadData. The open
 * detail is kept in the model as a row index, while m_rowNodes finds the layout to show or hide.
 * m_asking and m_claiming each let one request of their kind run at a time.
 */
#include "game/ui/worldwar/worldrank/officialrank.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/worldwar/nation_war_rules.h"
#include "game/ui/worldwar/worldrank/worldrank.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::worldwar_worldrank_officialrank {

namespace loose = engine::loose;
namespace ww = game::ui::worldwar;
using game::shop::setShown;
using game::shop::setText;

namespace {

const json kNoTable;

constexpr int kRowsInView = 6;
constexpr int kRowTag = 1;

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

std::string textOf(const json& v) { return loose::idText(v).value_or(""); }

// Returns a copy of the post table, or an empty object without one; keep the copy in a local while
// using rows from it.
json officials(AppContext& cx) {
  TablePtr t = cx.config.getConfigTable("dynasty_official");
  return t ? *t : json::object();
}

// Element `at` of salary entry `entry` of a post's row.
std::string salary(const json& row, std::size_t entry, std::size_t at) {
  // With daily_reward [[1, 500, 200], [2, 30, 10]], salary(row, 0, 1) is "500" and salary(row, 1,
  // 2) is "10". An index past either array, or an entry that is no array, gives an empty text.
  const json& list = loose::field(row, "daily_reward");
  if (!list.is_array() || entry >= list.size() || !list[entry].is_array() || at >= list[entry].size()) return "";
  return textOf(list[entry][at]);
}

// Null once the view or its control is gone, which lets the table handlers answer with no rows
// instead of touching a dead model.
Model* modelOf(const std::shared_ptr<viewBase>& v) {
  ControlPtr c = v ? v->control() : nullptr;
  return c ? static_cast<Model*>(c->m_model.get()) : nullptr;
}

}  // namespace

void Model::onCreate() { getData(urlOf(ctx(), "get_arena_rank")); }

void Model::onEnter() {
  const json& d = (m_data ? loose::field(*m_data, "data") : kNoTable);
  const json& top = loose::field(d, "top");
  // m_rows is an array from here on whatever the reply holds: the list takes its size and
  // requestMore appends to it.
  m_rows = top.is_array() ? top : json::array();
  m_arenaRank = loose::field(d, "arena_rank");
  m_rank = loose::field(d, "rank");
}

void View::onCreate() {
  // A tab page lies over the rank pop, whose tab bar and close button stay usable beneath it:
  // the page's own layer is off, and the rank pop takes every touch the page leaves.
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/ui_world_official.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  game::shop::bindTags(*m_layout, "onMainBtnClick", *this);
  // The layer and the list belong to the view and keep these handlers, so each handler holds the
  // view weakly; a strong pointer would form a cycle that keeps the page alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  // A touch that begins anywhere on the tab closes the open detail first.
  m_touchLayer = engine::Layer::create();
  m_touchLayer->registerScriptTouchHandler(guarded("official tab touch", [weak](engine::TouchEvent e, float, float) {
                                             if (e == engine::TouchEvent::Began)
                                               if (auto self = std::static_pointer_cast<View>(weak.lock())) self->closeDetail();
                                             return false;
                                           }),
                                           false, -10, false);
  m_touchLayer->setTouchEnabled(true);
  m_rootView->addChild(m_touchLayer);
  drawPanel();
  engine::NodePtr holder = m_layout->getMember("m_item_table");
  if (!holder) return;
  const engine::Size size = holder->getContentSize();
  // A holder 480 high gives rows of 80.
  const float rowHeight = size.height / kRowsInView;
  host::TableViewHandler handler;
  handler.numberOfCells = [weak](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m ? static_cast<int>(m->m_rows.size()) : 0;
  };
  handler.cellSize = [size, rowHeight](host::TableView&, int) { return engine::Size{size.width, rowHeight}; };
  handler.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    // A reused cell still carries the row of another index, so it is emptied before the new one is
    // built.
    cell->removeAllChildren();
    auto self = weak.lock();
    Model* m = modelOf(self);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->m_rows.size()) return cell;
    auto row = host::LayoutNode::create("ccb/ui_world_official_item.ccbi");
    if (!row) return cell;
    const json& e = m->m_rows[static_cast<std::size_t>(index)];
    const json posts = officials(self->ctx());
    setText(*row, "m_index", std::to_string(index + 1));
    setText(*row, "m_official_name", textOf(loose::field(loose::field(posts, textOf(loose::field(e, "official_level"))), "name")));
    setText(*row, "m_name", textOf(loose::field(e, "name")));
    setText(*row, "m_rank", textOf(loose::field(e, "rank")));
    const json& first = loose::field(posts, "1");
    setText(*row, "m_money", salary(first, 0, 2));
    setText(*row, "m_prop", salary(first, 1, 2));
    // An empty m_openDetail equals no index, so with nothing open the rows are built closed.
    setShown(*row, "m_node1", m->m_openDetail == index);
    row->bindCallback("onCellBtnClick", guarded("official row", [weak, index](host::ControlButton& b) {
                        auto v = std::static_pointer_cast<View>(weak.lock());
                        if (!v) return;
                        v->openDetail(index);
                        v->updateMsg(b.getTag());
                      }));
    row->setTag(kRowTag);
    cell->addChild(row);
    // Only a weak pointer is stored: the cell owns the row, and after the cell is reused the old
    // entry just fails to lock.
    if (auto v = std::static_pointer_cast<View>(self)) v->m_rowNodes[index] = row;
    // Upper rows above lower ones, so an open detail overlaps the rows below.
    cell->setZOrder(100 - index);
    return cell;
  };
  handler.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
    if (Model* m = modelOf(weak.lock()); m && cell) m->m_touched = cell->getIdx();
  };
  handler.canRefresh = [weak](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m && !m->m_asking && ww::officialListWantsMore(m->m_rows.size(), static_cast<int>(m->m_rows.size()));
  };
  handler.refresh = [weak](host::TableView&) {
    auto self = weak.lock();
    if (auto c = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr) c->requestMore();
  };
  m_list = host::EventListView::create(size, handler);
  m_list->setTouchPriority(-1);
  holder->addChild(m_list);
  m_list->reloadData();
}

void View::onDestroy() {
  if (m_touchLayer) m_touchLayer->unregisterScriptTouchHandler();
}

void View::drawPanel() {
  ControlPtr c = control();
  if (!c || !m_layout) return;
  auto& m = static_cast<Model&>(*c->m_model);
  if (ctx().game_data) {
    setText(*m_layout, "m_name", textOf(ctx().game_data->getUserStatusDataByKey("show_name")));
    setText(*m_layout, "m_level", "Lv." + textOf(ctx().game_data->getUserStatusDataByKey("level")));
  }
  setText(*m_layout, "m_rank", textOf(m.m_arenaRank));
  // Without a post the title and salary labels are left as they are.
  if (loose::toNumber(m.m_rank).value_or(0) > 0) {
    const json posts = officials(ctx());
    const json& row = loose::field(posts, textOf(m.m_rank));
    setText(*m_layout, "m_official", textOf(loose::field(row, "name")));
    setText(*m_layout, "m_money", salary(row, 0, 1));
    setText(*m_layout, "m_arms", salary(row, 1, 1));
  }
  if (engine::NodePtr hero = m_layout->getMember("hero_node")) {
    // drawPanel runs again after more rows arrive, so the old portrait is removed first or they
    // would pile up.
    hero->removeAllChildren();
    hero->setScale(0.7f);
    worldwar_worldrank::addOwnPortrait(ctx(), *hero, 1);
  }
}

void View::reloadList() {
  if (m_list) m_list->reloadData();
}

void View::openDetail(int index) {
  ControlPtr c = control();
  if (!c) return;
  // The old detail must be closed before m_openDetail is overwritten, because closeDetail finds
  // its row through that index.
  closeDetail();
  static_cast<Model&>(*c->m_model).m_openDetail = index;
  if (auto it = m_rowNodes.find(index); it != m_rowNodes.end())
    if (auto row = it->second.lock()) setShown(*row, "m_node1", true);
}

// Hides the detail if its row is still built and forgets the index either way, so a row scrolled
// out of view comes back closed.
void View::closeDetail() {
  ControlPtr c = control();
  if (!c) return;
  auto& m = static_cast<Model&>(*c->m_model);
  if (!m.m_openDetail) return;
  if (auto it = m_rowNodes.find(*m.m_openDetail); it != m_rowNodes.end())
    if (auto row = it->second.lock()) setShown(*row, "m_node1", false);
  m.m_openDetail.reset();
}

void Control::requestMore() {
  if (model().m_asking) return;
  model().m_asking = true;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "get_arena_rank"), json::object(), [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    Model& m = self->model();
    // Cleared before the reply is looked at, so a null reply also frees the flag and a later pull
    // can ask again.
    m.m_asking = false;
    if (!reply) return;
    const json& top = loose::field(loose::field(*reply, "data"), "top");
    // Appending keeps the index of each row already held, so m_openDetail still names the same
    // entry after the reload.
    if (top.is_array())
      for (const json& r : top) m.m_rows.push_back(r);
    // The cast gives null when there is no view, and then only the model is updated.
    if (auto* v = dynamic_cast<View*>(self->m_view.get())) {
      v->reloadList();
      v->drawPanel();
    }
  }, false, true);
}

void Control::onHandle(const MsgKey& msg, const json&) {
  if (!msg.isNumber()) return;
  const auto tag = *msg.number();
  if (tag == 12) {
    openView("game_pvp_scene");
    return;
  }
  // A second tap on the claim button is dropped while the first claim is waiting for its reply.
  if (tag != 11 || model().m_claiming) return;
  model().m_claiming = true;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "get_official_reward"), json::object(), [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    self->model().m_claiming = false;
    if (!reply) return;
    if (self->ctx().game_util)
      self->ctx().game_util->rewardTipsByRewardTable(loose::field(loose::field(*reply, "data"), "reward"));
    self->updateMsg("refreshUI", nullptr, "parent");
  }, false, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::worldwar_worldrank_officialrank
