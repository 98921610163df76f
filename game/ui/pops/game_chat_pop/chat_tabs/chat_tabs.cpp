/*
 * Runs one chat tab for three channels with a single Model, View and Control; a Tab value fixed at
 * construction picks the kSpecs row that gives the messages, row size and tap target. The model
 * holds the records as a JSON array, which the list's callbacks read afresh on each call. New
 * content reaches the control as a message, replaces the array and makes the view reload. A tap
 * goes the other way, from the list to the control, which opens the card.
 */
#include "game/ui/pops/game_chat_pop/chat_tabs/chat_tabs.h"

#include "game/chat/chat_rows.h"
#include "game/context.h"
#include "game/game_list_helper.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"

namespace game::ui::pops_game_chat_pop_chat_tabs {

namespace {

constexpr int kListTouchPriority = 1;
constexpr int kRowTag = 1;

// Indexed by the value of Tab, so the rows must keep the enum's order: Tab::Personal is 1 and
// picks the "friend" row. A new Tab value needs a row here, or specOf reads past the end.
const TabSpec kSpecs[] = {
    {"world", "worldDataChanged", 840, 120, "friend.vip_pop", true},
    {"friend", "personnalDataChanged", 580, 118, "friend.detail_pop", true},
    {"gonghui", "gonghuiDataChanged", 580, 138, nullptr, false},
};

// Null if the view or its control is gone, which the callbacks treat as an empty list. The
// unchecked cast relies on factoryOf pairing this view with this Model.
Model* modelOf(const std::shared_ptr<viewBase>& v) {
  ControlPtr c = v ? v->control() : nullptr;
  return c ? static_cast<Model*>(c->m_model.get()) : nullptr;
}

}  // namespace

const TabSpec& specOf(Tab tab) { return kSpecs[static_cast<int>(tab)]; }

void Model::onCreate() {
  m_content_params = json::array();
  if (m_params) {
    const json& content = m_params->get("content");
    if (content.is_array()) m_content_params = content;
  }
  getData();
}

void View::onCreate() {
  // Touches pass to the chat pop beneath; only the list takes them.
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/ui_chat_content_pop.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  engine::NodePtr holder = m_layout->getMember("content_node");
  if (!holder) return;
  const TabSpec& spec = specOf(tab_);
  // The callbacks hold the view weakly: the view owns m_list, so a strong pointer in the list's
  // handler would keep both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  host::TableViewHandler handler;
  handler.numberOfCells = [weak](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m ? static_cast<int>(m->m_content_params.size()) : 0;
  };
  handler.cellSize = [w = spec.rowWidth, h = spec.rowHeight](host::TableView&, int) { return engine::Size{w, h}; };
  handler.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    auto self = weak.lock();
    // m is non-null only when self is, so the test below also covers the use of self->ctx().
    Model* m = modelOf(self);
    if (!m || index < 0 || index >= static_cast<int>(m->m_content_params.size())) return cell;
    GameListHelper helper(self->ctx());
    // A reused cell still carries its row under kRowTag, so a row is built once per cell and
    // afterwards only refilled.
    RowPtr row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kRowTag));
    if (!row) {
      row = helper.createChatListItem();
      if (!row) return cell;
      row->setTag(kRowTag);
      cell->addChild(row);
    }
    helper.updateChatListItem(row.get(), json(), m->m_content_params[static_cast<std::size_t>(index)]);
    return cell;
  };
  if (spec.rowOpens) {
    handler.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
      auto self = weak.lock();
      Model* m = modelOf(self);
      if (!m || !cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<int>(m->m_content_params.size())) return;
      self->updateMsg("rowTouched", m->m_content_params[static_cast<std::size_t>(cell->getIdx())]);
    };
  }
  m_list = host::EventListView::create(holder->getContentSize(), handler);
  m_list->setTouchPriority(kListTouchPriority);
  holder->addChild(m_list);
  m_list->reloadData();
  refresh();
}

void View::refresh() {
  if (!m_list) return;
  Model* m = modelOf(std::static_pointer_cast<viewBase>(shared_from_this()));
  // Read before the reload, since both branches restore x from it; y becomes 0 or stays as the
  // reload left it.
  const engine::Vec2 before = m_list->getContentOffset();
  m_list->reloadData();
  const std::size_t records = m ? m->m_content_params.size() : 0;
  if (chat::scrollsToEnd(specOf(tab_).channel, records)) {
    // The end of a vertical list is at offset y 0 (the last row at the bottom of the view).
    m_list->setContentOffset({before.x, 0});
  } else {
    m_list->setContentOffset({before.x, m_list->getContentOffset().y});
  }
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  const TabSpec& spec = specOf(tab_);
  if (msg == spec.dataMsg) {
    const json* content = data.is_object() && data.contains("content") ? &data["content"] : nullptr;
    // Content that is missing or not an array empties the list instead of keeping the old records.
    model().m_content_params = content && content->is_array() ? *content : json::array();
    if (auto* v = dynamic_cast<View*>(m_view.get())) v->refresh();
  } else if (msg == "closeView" && spec.closes) {
    closeView();
  } else if (msg == "rowTouched" && spec.rowOpens) {
    openView(spec.rowOpens, makeParams(data.is_object() ? data : json::object()));
  }
}

namespace {
// Control and view must get the same tab: the view sizes its rows by the spec, and the control
// matches messages by it.
ScreenFactory factoryOf(Tab tab) {
  return ScreenFactory{
      [] { return newObject<Model>(); },
      [tab] { return newObject<Control>(tab); },
      [tab] { return newObject<View>(tab); },
  };
}
}  // namespace

}  // namespace game::ui::pops_game_chat_pop_chat_tabs

namespace game::ui::pops_game_chat_pop_chat_world {
ScreenFactory screenFactory() { return pops_game_chat_pop_chat_tabs::factoryOf(pops_game_chat_pop_chat_tabs::Tab::World); }
}  // namespace game::ui::pops_game_chat_pop_chat_world
namespace game::ui::pops_game_chat_pop_chat_personnal {
ScreenFactory screenFactory() { return pops_game_chat_pop_chat_tabs::factoryOf(pops_game_chat_pop_chat_tabs::Tab::Personal); }
}  // namespace game::ui::pops_game_chat_pop_chat_personnal
namespace game::ui::pops_game_chat_pop_chat_gonghui {
ScreenFactory screenFactory() { return pops_game_chat_pop_chat_tabs::factoryOf(pops_game_chat_pop_chat_tabs::Tab::Guild); }
}  // namespace game::ui::pops_game_chat_pop_chat_gonghui
