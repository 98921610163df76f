/*
 * Lists guilds page by page, finds one by the text typed in and opens the main guild screen for a
 * joined one. GuildPager in the model holds the rows, the page state and the search result; the
 * table reads it through the handlers set up in View::onCreate. Control changes the pager when a
 * reply arrives and then calls View::received to redraw. Replies can come late, so each callback
 * holds the control weakly and stops if it is gone or destroyed.
 */
#include "game/ui/game_union/apply_union/apply_union.h"

#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/guild/guild_screens.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/edit_box.h"
#include "host/ui/table_view.h"

namespace game::ui::game_union_apply_union {

namespace loose = engine::loose;
namespace rules = game::guild;

namespace {

// Marks the row layout inside a table cell so that a reused cell finds it again. It shares no
// number space with kSearch, which is the tag of a pressed button.
constexpr int kRowTag = 1;
constexpr int kSearch = 1;

// Gives null when the view, its control or its model is missing. The cast is unchecked, so pass
// only views of this screen.
Model* modelOf(const std::shared_ptr<viewBase>& v) {
  ControlPtr c = v ? v->control() : nullptr;
  return c ? static_cast<Model*>(c->m_model.get()) : nullptr;
}

}  // namespace

void Model::onCreate() { getData(rules::urlOf(ctx(), "guild_all"), json{{"page", 0}}); }

// Hands the first page to the pager; without data it gets a null value instead.
void Model::onEnter() { m_pager.setFirst(m_data ? *m_data : json()); }

void View::onCreate() {
  consumeTouch(false);
  m_layout = host::LayoutNode::create("ccb/union/apply_union.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The list belongs to the view and keeps the handlers below. They hold the view weakly, since a
  // strong pointer would make the two keep each other alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainFuncClick", guarded("guild list button", [weak](host::ControlButton& b) {
    if (auto self = weak.lock()) self->updateMsg(b.getTag());
  }));
  m_box = rules::makeTextBox(ctx(), *m_layout, "content_node", rules::kSearchPlaceholder, 14);

  engine::NodePtr holder = m_layout->getMember("list_node");
  if (!holder) return;
  const float width = holder->getContentSize().width;
  host::TableViewHandler handler;
  handler.numberOfCells = [weak](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m ? m->m_pager.rows() : 0;
  };
  handler.cellSize = [width](host::TableView&, int) { return engine::Size{width, rules::kRowHeight}; };
  // Serves new and reused cells alike. The row layout is made once for a cell, while its labels,
  // portrait and button tag are written on every call, because a reused cell still shows another
  // guild.
  handler.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
    if (!cell) cell = host::TableViewCell::create();
    auto self = weak.lock();
    Model* m = modelOf(self);
    if (!m || index < 0 || index >= m->m_pager.rows()) return cell;
    auto row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(kRowTag));
    if (!row) {
      row = host::LayoutNode::create("ccb/union/apply_union_item.ccbi");
      if (!row) return cell;
      row->setTag(kRowTag);
      std::weak_ptr<viewBase> w = self;
      row->bindCallback("cellFuncClick", guarded("guild join", [w](host::ControlButton& b) {
        // Reads the tag at the press, so a reused row sends the guild it shows now.
        if (auto v = w.lock()) v->updateMsg("cellBtnClick", b.getTag());
      }));
      cell->addChild(row);
    }
    const json& guild = m->m_pager.row(index);
    rules::setLabel(*row, "union_name", rules::countText(loose::field(guild, "name")));
    rules::setLabel(*row, "cur_count", rules::countText(loose::field(guild, "player_count")));
    rules::setLabel(*row, "max_count", rules::listMaxText(guild));
    rules::putPortrait(self->ctx(), *row, "icon_node", guild);
    // Encodes the row from 1 up: index 2 gets kJoinTagBase + 3, onHandle takes the base off again,
    // and join(3) reads row 2.
    if (auto button = row->getControlButton("present_btn")) button->setTag(rules::kJoinTagBase + index + 1);
    return cell;
  };
  handler.canRefresh = [weak](host::TableView&) {
    Model* m = modelOf(weak.lock());
    return m && m->m_pager.canRefresh();
  };
  // Called by the list when it wants more rows; whether a request goes out is decided by the pager
  // in requestNextPage.
  handler.refresh = [weak](host::TableView&) {
    auto self = weak.lock();
    if (auto c = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr) c->requestNextPage();
  };
  m_list = host::EventListView::create(holder->getContentSize(), handler);
  holder->addChild(m_list);
  m_list->reloadData();
}

// Reloads before working out the offset, because the content height must already include the new
// rows. The horizontal offset is saved first and put back unchanged.
void View::received(int rows) {
  if (!m_list) return;
  const float x = m_list->getContentOffset().x;
  m_list->reloadData();
  const float content = m_list->getContainer() ? m_list->getContainer()->getContentSize().height : 0;
  m_list->setContentOffset({x, rules::receivedOffset(rows, m_list->getViewSize().height, content)});
}

// Sends nothing when the pager gives no page. The page number is kept in the callback, so that the
// reply is booked to the page it was asked for, and the pager's seed goes along with the request.
void Control::requestNextPage() {
  std::optional<int> page = model().m_pager.requestNext();
  if (!page) return;
  const int asked = *page;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(rules::urlOf(ctx(), "guild_all"), json{{"seed", model().m_pager.seed()}, {"page", asked}},
                      [weak, asked](TablePtr reply) {
                        auto self = std::static_pointer_cast<Control>(weak.lock());
                        if (!self || self->isDestroyed()) return;
                        if (!reply) {
                          // A failure is also reported to the pager under its page number; the
                          // list stays as it was.
                          self->model().m_pager.failed(asked);
                          return;
                        }
                        std::optional<int> added = self->model().m_pager.apply(asked, *reply);
                        // Without a row count from the pager the reply changes nothing on screen,
                        // so the list keeps its scroll position.
                        if (!added) return;
                        if (auto* v = dynamic_cast<View*>(self->m_view.get())) v->received(*added);
                      },
                      false, true);
}

// A missing view or text box counts as empty input and ends in the same tip.
void Control::search() {
  auto* v = dynamic_cast<View*>(m_view.get());
  const std::string text = v && v->m_box ? v->m_box->getText() : "";
  if (text.empty()) {
    if (ctx().game_util) ctx().game_util->addMoveTips(rules::kEnterRightInfo);
    return;
  }
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(rules::urlOf(ctx(), "guild_one"), json{{"ass_id", text}}, [weak](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed() || !reply) return;
    // The pager must hold the result before received(1) reloads the list, since the row count
    // comes from the pager.
    self->model().m_pager.showSearch(*reply);
    if (auto* view = dynamic_cast<View*>(self->m_view.get())) view->received(1);
  });
}

// Takes the row number counted from 1 and ignores one outside the current list, which may have
// changed since the button was drawn.
void Control::join(int number) {
  const rules::GuildPager& pager = model().m_pager;
  if (number < 1 || number > pager.rows()) return;
  // A copy, because the callback below needs the row after later replies may have changed the
  // pager.
  const json row = pager.row(number - 1);
  // A full guild gives a tip, while a row without an id is dropped silently.
  switch (rules::joinCheck(row)) {
    case rules::JoinCheck::Full:
      if (ctx().game_util) ctx().game_util->addMoveTips(rules::kGuildFull);
      return;
    case rules::JoinCheck::NoId:
      return;
    case rules::JoinCheck::Join:
      break;
  }
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(rules::urlOf(ctx(), "guild_one"), json{{"guild_id", loose::field(row, "id")}}, [weak, row](TablePtr reply) {
    auto self = weak.lock();
    if (!self || self->isDestroyed() || !reply) return;
    // The reply only has to exist: the main screen gets the fields of the list row as its
    // parameters, not those of the reply.
    self->openView(rules::kMainView, makeParams(row));
  });
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == kSearch) {
    search();
  } else if (msg == "cellBtnClick") {
    // The message carries the button's tag, so the base is taken off to get the row number; data
    // that is not a number is ignored.
    if (std::optional<double> tag = loose::toNumber(data)) join(loose::wholeInt(*tag, 0, 0, loose::kIntMax) - rules::kJoinTagBase);
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::game_union_apply_union
