#include "host/ui/table_view.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

using engine::Vec2;
using test::Stage;

// The indexes of the cells a view shows.
std::set<int> indexesShown(const TableView& view) {
  std::set<int> out;
  for (const auto& c : view.visibleCells()) out.insert(c->getIdx());
  return out;
}

// A list of `rows` rows, each `height` high, in a view 300 x 200 at (100, 100). It records
// what the view asked of it.
struct List {
  explicit List(int rows, float height = 50, ScrollViewDirection dir = ScrollViewDirection::Vertical)
      : rows(rows), height(height) {
    TableViewHandler h;
    h.numberOfCells = [this](TableView&) { return this->rows; };
    h.cellSize = [this, dir](TableView&, int) {
      return dir == ScrollViewDirection::Vertical ? engine::Size(300, this->height)
                                                  : engine::Size(this->height, 200);
    };
    h.cellAtIndex = [this](TableView&, int index, TableViewCellPtr reusable) {
      asked.push_back(index);
      if (reusable) ++offeredReusable;
      TableViewCellPtr cell = reusable ? reusable : TableViewCell::create();
      cell->setTag(index);  // the caller's refill
      return cell;
    };
    h.cellTouched = [this](TableView&, const TableViewCellPtr& cell, Vec2) { touched.push_back(cell->getIdx()); };
    h.canRefresh = [this](TableView&) { return allowRefresh; };
    h.refresh = [this](TableView&) { ++refreshes; };
    view = EventListView::create({300, 200}, h, dir);
    view->setPosition(100, 100);
    stage.add(view);
    stage.frames(1);
  }
  std::set<int> visibleIndexes() const { return indexesShown(*view); }
  // The offset that puts row k at the top of the view.
  Vec2 topAt(int k) const { return {0, view->minContainerOffset().y + k * height}; }

  Stage stage;
  int rows;
  float height;
  std::shared_ptr<EventListView> view;
  std::vector<int> asked;
  int offeredReusable = 0;
  std::vector<int> touched;
  bool allowRefresh = true;
  int refreshes = 0;
};

std::set<int> range(int a, int b) {
  std::set<int> s;
  for (int i = a; i <= b; ++i) s.insert(i);
  return s;
}

TEST(EventListView, CreatesOnlyTheCellsInViewFilledFromTheTop) {
  List l(1000);
  EXPECT_EQ(l.visibleIndexes(), range(0, 3));
  EXPECT_EQ(l.view->cellsCreated(), 4u);
  EXPECT_EQ(l.view->getContainer()->getChildrenCount(), 4u);
  // Row 0's top is the view's top.
  auto first = l.view->cellAtIndex(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getTag(), 0);
  EXPECT_FLOAT_EQ(first->convertToWorldSpace({0, 50}).y, 300);
  EXPECT_FLOAT_EQ(first->convertToWorldSpace({0, 0}).x, 100);
  EXPECT_EQ(l.view->rectForIndex(1), engine::Rect(0, 50000 - 100, 300, 50));
}

TEST(EventListView, ScrollingReusesCellsThroughThePool) {
  struct Case {
    int topRow;
    float extra;  // points beyond the row's top
    std::set<int> visible;
  };
  List l(1000);
  for (const Case& c : std::vector<Case>{{10, 0, range(10, 13)},
                                         {10, 25, range(10, 14)},
                                         {500, 0, range(500, 503)},
                                         {996, 0, range(996, 999)},
                                         {0, 10, range(0, 4)}}) {
    SCOPED_TRACE(c.topRow);
    l.view->setContentOffset(l.topAt(c.topRow) + Vec2(0, c.extra));
    EXPECT_EQ(l.visibleIndexes(), c.visible);
    EXPECT_EQ(l.view->getContainer()->getChildrenCount(), c.visible.size());
    for (const auto& cell : l.view->visibleCells()) EXPECT_EQ(cell->getTag(), cell->getIdx());
  }
  // Never more cells than fit at once (5 when a row is cut at both edges).
  EXPECT_EQ(l.view->cellsCreated(), 5u);
  EXPECT_EQ(l.view->cellsReused() + l.view->cellsCreated(), l.asked.size());
  EXPECT_GT(l.offeredReusable, 10);
}

TEST(EventListView, DraggingThroughTheListKeepsTheCellCountBounded) {
  List l(1000);
  for (int i = 0; i < 20; ++i) {
    l.stage.drag({250, 120}, {250, 280}, 8);
    l.stage.frames(20);
  }
  EXPECT_GT(l.view->getContentOffset().y, l.topAt(40).y);  // it moved a long way
  EXPECT_LE(l.view->cellsCreated(), 6u);
  EXPECT_GT(l.view->cellsReused(), 40u);
  EXPECT_LE(l.view->getContainer()->getChildrenCount(), 6u);
}

TEST(EventListView, ReloadKeepsTheOffsetAndAsksForTheVisibleCellsAgain) {
  List l(1000);
  l.view->setContentOffset(l.topAt(10));
  l.asked.clear();
  l.view->reloadData();
  EXPECT_EQ(l.visibleIndexes(), range(10, 13));
  EXPECT_EQ(l.asked, (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(l.view->cellsCreated(), 4u);

  // Fewer rows: the offset is held within the new content (here: its top).
  l.rows = 12;
  l.view->reloadData();
  EXPECT_EQ(l.view->getContentOffset(), Vec2(0, -400));
  EXPECT_EQ(l.visibleIndexes(), range(0, 3));

  // Appending a page and showing its first rows at the bottom, as the ranking lists do:
  // offset -(new rows - 2) x row height, counted from the end.
  l.rows = 32;
  l.view->reloadData();
  l.view->setContentOffset({0, -(20 - 2) * 50.f});
  EXPECT_EQ(l.visibleIndexes(), range(10, 13));
}

TEST(EventListView, FewRowsStayAtTheTopAndHorizontalListsStartAtTheLeft) {
  List few(2);
  EXPECT_EQ(few.view->getContentOffset(), Vec2(0, 100));
  EXPECT_FLOAT_EQ(few.view->cellAtIndex(0)->convertToWorldSpace({0, 50}).y, 300);

  List wide(20, 100, ScrollViewDirection::Horizontal);
  EXPECT_EQ(wide.visibleIndexes(), range(0, 2));
  wide.view->setContentOffset({-250, 0});
  EXPECT_EQ(wide.visibleIndexes(), range(2, 5));
  EXPECT_EQ(wide.view->rectForIndex(3), engine::Rect(300, 0, 100, 200));
}

TEST(EventListView, TapReportsTheTouchedCellButADragDoesNot) {
  List l(1000);
  l.stage.tap({200, 280});  // row 0 (view y 180)
  l.stage.tap({200, 130});  // row 3
  l.stage.drag({200, 130}, {200, 200}, 5);
  l.stage.frames(30);
  EXPECT_EQ(l.touched, (std::vector<int>{0, 3}));
}

TEST(EventListView, PullPastTheEndAsksCanRefreshThenRefreshes) {
  struct Case {
    float pull;
    bool allow;
    int refreshes;
  };
  // Five rows (250) in a 200 view: the end is 50 points down. A pull moves the content at half
  // the finger's speed past the end.
  for (const Case& c : std::vector<Case>{{250, true, 1}, {250, false, 0}, {120, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.pull << " " << c.allow);
    List l(5);
    l.allowRefresh = c.allow;
    l.stage.drag({200, 110}, {200, 110 + c.pull}, 10);
    l.stage.frames(30);
    EXPECT_EQ(l.refreshes, c.refreshes);
    EXPECT_EQ(l.view->getContentOffset(), Vec2(0, 0));  // sprung back to the end
  }
}

TEST(EventListView, TouchPriorityDecidesWhoSeesTheTouchFirst) {
  for (int listPriority : {0, 10}) {
    SCOPED_TRACE(listPriority);
    List l(1000);
    l.view->setTouchPriority(listPriority);
    int blockerTouches = 0;
    l.stage.touches().addTargetedHandler(
        [&](engine::TouchEvent e, const engine::Touch&) {
          if (e == engine::TouchEvent::Began) ++blockerTouches;
          return true;
        },
        5, true);
    l.stage.tap({200, 280});
    EXPECT_EQ(blockerTouches, 1);
    EXPECT_EQ(l.touched.size(), listPriority < 5 ? 1u : 0u);
  }
}

// ---- Grid -------------------------------------------------------------------------------------

struct Grid {
  Grid(int count, int rows, int cols, ScrollViewDirection dir) {
    view = TableView::create({400, 200});
    view->setPosition(0, 0);
    view->setDirection(dir);
    view->setNumberOfCellsInTableView(count);
    view->registerScriptTapHandler([this](TableView& v, int index) {
      TableViewCellPtr cell = v.dequeueCell();
      if (!cell) cell = TableViewCell::create();
      cell->setTag(index);
      return cell;
    });
    view->registerOnClickScriptTapHandler([this](std::string_view e, int index, const TableViewCellPtr& cell) {
      events.push_back(std::string(e) + ":" + std::to_string(index) + (cell ? "" : "(no cell)"));
    });
    view->setLayoutParams(rows, cols);
    stage.add(view);
    stage.frames(1);
  }
  std::set<int> visibleIndexes() const { return indexesShown(*view); }
  Stage stage;
  std::shared_ptr<TableView> view;
  std::vector<std::string> events;
};

TEST(TableViewGrid, HorizontalGridGoesPageByPage) {
  // 9 cells, 2 x 4 per view of 400 x 200: cells are 100 x 100; page 2 holds cell 8 alone.
  Grid g(9, 2, 4, ScrollViewDirection::Horizontal);
  EXPECT_EQ(g.view->getContainerSize(), engine::Size(500, 200));
  EXPECT_EQ(g.visibleIndexes(), range(0, 7));
  EXPECT_EQ(g.view->rectForIndex(0), engine::Rect(0, 100, 100, 100));
  EXPECT_EQ(g.view->rectForIndex(5), engine::Rect(100, 0, 100, 100));
  EXPECT_EQ(g.view->rectForIndex(8), engine::Rect(400, 100, 100, 100));
  g.view->setContentOffset({-100, 0});
  EXPECT_EQ(g.visibleIndexes(), (std::set<int>{1, 2, 3, 5, 6, 7, 8}));
  EXPECT_EQ(g.view->cellsCreated(), 8u);  // cell 8 reused one that left
}

TEST(TableViewGrid, VerticalGridGoesRowByRow) {
  Grid g(10, 2, 2, ScrollViewDirection::Vertical);
  EXPECT_EQ(g.view->getContainerSize(), engine::Size(400, 500));
  EXPECT_EQ(g.visibleIndexes(), range(0, 3));
  EXPECT_EQ(g.view->rectForIndex(3), engine::Rect(200, 300, 200, 100));
  g.view->setContentOffset({0, -100});  // 200 points down: rows 2 and 3
  EXPECT_EQ(g.visibleIndexes(), range(4, 7));
}

TEST(TableViewGrid, ClickEventsForTapDragAndPull) {
  Grid g(8, 4, 1, ScrollViewDirection::Vertical);  // 8 rows of 50 in a 200 view
  g.stage.tap({100, 180});  // cell 0
  EXPECT_EQ(g.events, (std::vector<std::string>{"began:0", "ended:0"}));
  g.events.clear();
  g.stage.drag({100, 30}, {100, 90}, 6);  // starts on cell 3 and drags
  g.stage.frames(20);
  EXPECT_EQ(g.events, (std::vector<std::string>{"began:3", "cancelled:3"}));
  // Drag to the end and pull past it: "refresh" with the last index.
  g.events.clear();
  g.view->setContentOffset({0, 0});
  g.stage.drag({100, 20}, {100, 200}, 10);
  g.stage.frames(20);
  ASSERT_FALSE(g.events.empty());
  EXPECT_EQ(g.events.back(), "refresh:7");
}

TEST(TableViewGrid, MoveFlagOffKeepsTheContentStillAndItemActionPressesTheCell) {
  Grid g(8, 4, 1, ScrollViewDirection::Vertical);
  g.view->setMoveFlag(false);
  Vec2 before = g.view->getContentOffset();
  g.stage.drag({100, 30}, {100, 150}, 6);
  g.stage.frames(20);
  EXPECT_EQ(g.view->getContentOffset(), before);

  auto cell = g.view->cellAtIndex(0);
  g.stage.down({100, 180});
  EXPECT_FLOAT_EQ(cell->getScale(), 0.95f);
  g.stage.up({100, 180});
  EXPECT_FLOAT_EQ(cell->getScale(), 1.0f);
  g.view->setItemActionFlag(false);
  g.stage.down({100, 180});
  EXPECT_FLOAT_EQ(cell->getScale(), 1.0f);
  g.stage.up({100, 180});
}

}  // namespace
}  // namespace host
