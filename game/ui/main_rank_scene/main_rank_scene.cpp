/*
 * Runs the leaderboard pop-up: two table views draw their cells straight from the model, and the
 * control changes the model and then tells the view which list to reload. Taps in the tables
 * become messages to Control::onHandle, while a pull for more rows calls requestNextPage directly.
 * Replies come back later, so their callbacks first lock a weak pointer to the control, and new
 * rows go into m_boards before a list reloads. Scroll offsets are saved in the model at the tap,
 * because the reload that follows may come only after a reply.
 */
#include "game/ui/main_rank_scene/main_rank_scene.h"

#include "engine/platform/loose.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_list_helper.h"
#include "game/game_url_config.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/extern.h"
#include "game/shared/trackback.h"
#include "game/shared/game_util.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"

namespace game::ui::main_rank_scene {

namespace loose = engine::loose;
namespace arena = game::arena;

namespace {

std::string urlOf(AppContext& cx, std::string_view key) {
  return urlForKey(cx, key).value_or("");
}

// A missing or non-numeric value counts as 0, while board numbers start at 1.
int intOf(const json& v) { return loose::wholeInt(loose::toNumber(v).value_or(0)); }

// Accepts null, so the table handlers can pass an expired pointer's lock() directly and test just
// the model. The static cast relies on screenFactory pairing this view with this Model.
Model* modelOf(const std::shared_ptr<viewBase>& v) {
  ControlPtr c = v ? v->control() : nullptr;
  return c ? static_cast<Model*>(c->m_model.get()) : nullptr;
}

// Falls back to the first board's key when m_chosen names no board, so callers have a sort key in
// either case.
const char* chosenSort(const Model& m) {
  const arena::Board* b = arena::boardAt(m.m_chosen);
  return b ? b->sort : arena::kBoards[0].sort;
}

// A row's layout in the cell, made on the cell's first use.
RowPtr rowIn(const host::TableViewCellPtr& cell, const std::function<RowPtr()>& make) {
  // Tag 1 marks the row inside a reused cell. If `make` fails, the cell stays empty and the next
  // draw of that cell tries again.
  RowPtr row = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1));
  if (row) return row;
  row = make();
  if (!row) return nullptr;
  row->setTag(1);
  cell->addChild(row);
  return row;
}

}  // namespace

void View::onCreate() {
  // The screen beneath takes no touch while the pop-up is open.
  consumeTouch(true);
  ctx().engine.frames.addSpriteFramesWithFile("pvp/pvp.plist");
  ctx().engine.frames.addSpriteFramesWithFile("head_icon/head_icon.plist");
  m_layout = host::LayoutNode::create("ccb/ui_main_rank.ccbi");
  if (!m_layout) return;
  m_rootView->addChild(m_layout);
  // The button and table handlers below share this weak pointer. The view owns the layout and both
  // lists, so a strong one would keep the view alive through its own children.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_layout->bindCallback("onMainBtnClick", guarded("leaderboard close", [weak](host::ControlButton&) {
    if (auto self = weak.lock()) self->updateMsg("closeClick");
  }));

  if (engine::NodePtr holder = m_layout->getMember("left_listview")) {
    const float width = holder->getContentSize().width;
    host::TableViewHandler h;
    h.numberOfCells = [](host::TableView&) { return static_cast<int>(arena::kBoards.size()); };
    h.cellSize = [width](host::TableView&, int) { return engine::Size{width, kLeftRowHeight}; };
    h.cellAtIndex = [weak](host::TableView&, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
      if (!cell) cell = host::TableViewCell::create();
      auto self = weak.lock();
      Model* m = modelOf(self);
      if (!m) return cell;
      GameListHelper helper(self->ctx());
      RowPtr row = rowIn(cell, [&] { return helper.createMainRankLeftListItem(); });
      if (!row) return cell;
      // Table indexes count from 0 and boards from 1: with m_chosen at 1, the row at index 0 gets
      // the flag 1 and the others 0.
      helper.updateMainRankLeftListItem(row.get(), m->m_chosen == index + 1 ? 1 : 0, arena::kBoards[static_cast<size_t>(index)].title,
                                        {}, index + 1);
      // The row's button has no action: the row itself takes the tap.
      if (auto button = row->getControlButton("item_button")) button->setTouchEnabled(false);
      return cell;
    };
    h.cellTouched = [weak](host::TableView& list, const host::TableViewCellPtr& cell, engine::Vec2) {
      auto self = weak.lock();
      Model* m = modelOf(self);
      if (!m || !cell || cell->getIdx() < 0) return;
      // The tap leads to a reload of this list, perhaps only after a reply, and rebuildLeft then
      // scrolls back to the offset saved here.
      m->m_leftOffset = list.getContentOffset();
      self->updateMsg("choose_item", cell->getIdx() + 1);
    };
    m_left = host::EventListView::create(holder->getContentSize(), h);
    m_left->setTouchPriority(1);
    holder->addChild(m_left);
  }

  if (engine::NodePtr holder = m_layout->getMember("right_listview")) {
    const float width = holder->getContentSize().width;
    host::TableViewHandler h;
    // The count follows m_chosen, so after a change of board the list must be reloaded before its
    // cells and its count agree.
    h.numberOfCells = [weak](host::TableView&) {
      Model* m = modelOf(weak.lock());
      return m ? m->m_boards.count(chosenSort(*m)) : 0;
    };
    h.cellSize = [width](host::TableView&, int) { return engine::Size{width, arena::kBoardRowHeight}; };
    h.cellAtIndex = [weak](host::TableView& list, int index, host::TableViewCellPtr cell) -> host::TableViewCellPtr {
      if (!cell) cell = host::TableViewCell::create();
      auto self = weak.lock();
      Model* m = modelOf(self);
      if (!m) return cell;
      const std::string sort = chosenSort(*m);
      const json& rows = m->m_boards.rows(sort);
      // A request past the rows held gets the cell back as it is, since indexing the array there
      // would be out of range.
      if (index >= static_cast<int>(rows.size())) return cell;
      GameListHelper helper(self->ctx());
      RowPtr row = rowIn(cell, [&] { return helper.createMainRankRightListItem(); });
      if (!row) return cell;
      const json& entry = rows[static_cast<size_t>(index)];
      const json details = self->ctx().config.getConfigTable("character_detail") ? *self->ctx().config.getConfigTable("character_detail")
                                                                                  : json::object();
      // Built now and captured by value: `entry` refers into the board's rows, which a later reply
      // can replace or extend before the button is tapped. The index is sent counting from 1, and
      // Control::like takes the 1 off again.
      const json message = {{"id", loose::field(entry, "uid")}, {"sort", m->m_chosen}, {"index", index + 1}};
      // The button lies inside the list and holds this callback, so a strong pointer to the list
      // would form a cycle.
      std::weak_ptr<host::TableView> weakList = std::static_pointer_cast<host::TableView>(list.shared_from_this());
      auto praise = [weak, weakList, message](host::ControlButton&) {
        auto v = weak.lock();
        Model* mm = modelOf(v);
        if (!mm) return;
        // The reply to the like reloads the list and puts it back at this offset, the one at the
        // moment of the tap.
        if (auto l = weakList.lock()) mm->m_rightOffset = l->getContentOffset();
        v->updateMsg("zan", message);
      };
      helper.updateMainRankRightListItem(row.get(), index + 1, entry, {}, praise, index + 1, sort, details);
      // As on the left, the row takes the tap: cellTouched below sends "info".
      if (auto button = row->getControlButton("info_button")) button->setTouchEnabled(false);
      return cell;
    };
    h.cellTouched = [weak](host::TableView&, const host::TableViewCellPtr& cell, engine::Vec2) {
      auto self = weak.lock();
      Model* m = modelOf(self);
      if (!m || !cell || cell->getIdx() < 0) return;
      const json& rows = m->m_boards.rows(chosenSort(*m));
      // The rows are read at the tap and not when the cell was drawn, so the index is checked
      // against the present count.
      if (cell->getIdx() >= static_cast<int>(rows.size())) return;
      self->updateMsg("info", {{"id", loose::field(rows[static_cast<size_t>(cell->getIdx())], "uid")},
                               {"sort", m->m_chosen},
                               {"index", cell->getIdx() + 1}});
    };
    h.canRefresh = [weak](host::TableView&) {
      Model* m = modelOf(weak.lock());
      return m && m->m_boards.canRefresh(chosenSort(*m));
    };
    // Goes to the control without a message; requestNextPage itself drops a pull whose page is
    // already on the way.
    h.refresh = [weak](host::TableView&) {
      auto self = weak.lock();
      if (auto c = self ? std::dynamic_pointer_cast<Control>(self->control()) : nullptr) c->requestNextPage();
    };
    m_right = host::EventListView::create(holder->getContentSize(), h);
    m_right->setTouchPriority(1);
    holder->addChild(m_right);
  }
}

// No rows are held yet, so this first choice sends a request, and both lists are rebuilt when its
// reply arrives.
void View::onEnter() { updateMsg("choose_item", 1); }

void View::rebuildLeft(bool restoreOffset) {
  if (!m_left) return;
  // Reload first, then set the offset, so that the reload cannot undo the restored position.
  m_left->reloadData();
  if (Model* m = modelOf(shared_from_this()); m && restoreOffset) m_left->setContentOffset(m->m_leftOffset);
}

void View::rebuildRight() {
  if (!m_right) return;
  m_right->reloadData();
  // The top of the list: y = view height − content height.
  const float content = static_cast<float>(m_right->numberOfCells()) * arena::kBoardRowHeight;
  // With rows 100 high and a view of 600, 30 rows give 600 − 3000 = −2400. Four rows would give
  // +200, which min cuts to 0, so a short list never gets a positive offset.
  m_right->setContentOffset({0, std::min(0.0f, m_right->getViewSize().height - content)});
}

// `added` is the number of new rows and not the total; appendedOffset works out from it where the
// list should stand after the reload.
void View::rightAppended(int added) {
  if (!m_right) return;
  m_right->reloadData();
  m_right->setContentOffset({0, arena::appendedOffset(added, arena::kBoardRowHeight)});
}

void View::rightAt(engine::Vec2 offset) {
  if (!m_right) return;
  m_right->reloadData();
  m_right->setContentOffset(offset);
}

// Called after a page 0 reply and after a spent like. Choosing a board whose rows are already held
// leaves the count as it is.
void View::showLikes(int left) {
  if (m_layout) shop::setText(*m_layout, "zan_count", arena::likesText(left));
}

// The shape of `data` depends on the message: a plain board number for "choose_item", an object
// with id, sort and index for "zan" and "info".
void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == "closeClick") {
    closeView();
  } else if (msg == "choose_item") {
    choose(intOf(data));
  } else if (msg == "zan") {
    like(data);
  } else if (msg == "info") {
    info(data);
  }
}

void Control::choose(int index) {
  const arena::Board* board = arena::boardAt(index);
  if (!board) return;
  Model& m = model();
  const std::string sort = board->sort;
  // m_chosen changes in here and not at the tap, so the old board stays chosen while a page is on
  // its way and after a failed request. The control comes in as an argument, which lets the reply
  // callback copy this lambda without holding `this`.
  auto rebuild = [](Control& self, int chosen) {
    Model& mm = self.model();
    mm.m_chosen = chosen;
    if (View* v = self.view()) {
      // m_builtOnce is still false on the first build, so the left list is not moved to an offset
      // then; it is set only after both lists are rebuilt.
      v->rebuildLeft(mm.m_builtOnce);
      v->rebuildRight();
    }
    mm.m_builtOnce = true;
  };
  if (!m.m_boards.chooseNeedsPage(sort)) {
    rebuild(*this, index);
    return;
  }
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "top_rank"), json{{"page", 0}, {"sort", sort}}, [weak, index, sort, rebuild](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    // A null reply is a failure and ends here, before the model or the screen has changed.
    if (!self || self->isDestroyed() || !reply) return;
    Model& mm = self->model();
    // The rows must be stored before `rebuild`, because the right list counts and draws from
    // m_boards.
    mm.m_boards.apply(sort, 0, loose::field(*reply, "top"));
    mm.m_likesLeft = arena::likesLeft(loose::field(*reply, "like_times"));
    if (View* v = self->view()) v->showLikes(mm.m_likesLeft);
    rebuild(*self, index);
  }, true);
}

void Control::requestNextPage() {
  Model& m = model();
  const std::string sort = chosenSort(m);
  std::optional<int> page = m.m_boards.refreshPage(sort);
  if (!page) return;
  const std::string key = sort + ":" + std::to_string(*page);
  // insert reports false when this page of this board is already pending, so repeated pulls send
  // one request.
  if (!m.m_pendingPages.insert(key).second) return;
  const int asked = *page;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "top_rank"), json{{"sort", sort}, {"page", asked}}, [weak, sort, asked, key](TablePtr reply) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || self->isDestroyed()) return;
    Model& mm = self->model();
    // Erased before the reply is tested, so a page that failed can be asked for again by the next
    // pull.
    mm.m_pendingPages.erase(key);
    if (!reply) return;
    std::optional<int> added = mm.m_boards.apply(sort, asked, loose::field(*reply, "top"));
    // The rows are stored even if the player has moved to another board meanwhile, but then the
    // list is left alone: it shows the other board and must not scroll for rows it does not hold.
    if (!added || sort != chosenSort(mm)) return;
    if (View* v = self->view()) v->rightAppended(*added);
  }, true, true);
}

void Control::like(const json& data) {
  const arena::Board* board = arena::boardAt(intOf(loose::field(data, "sort")));
  if (!board) return;
  const std::string sort = board->sort;
  // Back to an index from 0: 3 in the message means row 2. A missing index gives −1, which is no
  // row.
  const int row = loose::wholeInt(loose::toNumber(loose::field(data, "index")).value_or(0), 0, 0, loose::kIntMax) - 1;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "open_like"), json{{"rank_key", loose::field(data, "id")}, {"sort", sort}},
                      [weak, sort, row](TablePtr reply) {
                        auto self = std::static_pointer_cast<Control>(weak.lock());
                        if (!self || self->isDestroyed() || !reply) return;
                        Model& mm = self->model();
                        // With no likes left the screen keeps what it shows.
                        if (!arena::spendLike(mm.m_likesLeft)) return;
                        // Marked before rightAt, whose reload redraws the row from m_boards.
                        mm.m_boards.markLiked(sort, row);
                        if (View* v = self->view()) {
                          v->showLikes(mm.m_likesLeft);
                          v->rightAt(mm.m_rightOffset);
                        }
                        if (self->ctx().game_util) self->ctx().game_util->rewardTipsByDataTable(loose::field(*reply, "reward"));
                      },
                      true);
}

void Control::info(const json& data) {
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_model->getNetData(urlOf(ctx(), "user_info"), json{{"uid", loose::field(data, "id")}}, [weak](TablePtr reply) {
    auto self = weak.lock();
    if (!self || !reply) return;
    // The whole reply goes under the key "data", which is where the opened pop's playerData looks
    // for it.
    self->openView("main_rank_scene/main_rank_info", makeParams({{"data", *reply}}));
  }, true);
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::main_rank_scene
