// TableViewHelper: grid views and the paged galleries (pages, swipes, drags, long presses, page
// dots, index mapping).
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/shared/table_view_helper.h"
#include "host/base/host_clock.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using game::Gallery;
using game::GridListParams;

constexpr engine::Vec2 kOrigin{100, 100};    // where the gallery stands
constexpr engine::Size kView{400, 200};      // 2 x 4 cells of 100 x 100
constexpr int kStartMs = 5'000'000;

class GalleryTest : public GameFixture {
 protected:
  void SetUp() override {
    host::HostClock::shared().setTime(kStartMs);
    scene = engine::Scene::create();
    eng.director.runWithScene(scene);
    eng.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  }
  void TearDown() override { host::HostClock::shared().reset(); }

  // A gallery over `total` cells that records every cell asked for and every click.
  GridListParams params(int total) {
    GridListParams p;
    p.viewSize = kView;
    p.totalItem = total;
    p.row = 2;
    p.column = 4;
    p.newCell = [this](host::TableView& view, int index) {
      cellsAsked.push_back(index);
      auto cell = view.dequeueCell();
      return cell ? cell : host::TableViewCell::create();
    };
    p.itemOnClick = [this](std::string_view event, int index, const host::TableViewCellPtr&) {
      clicks.push_back(std::string(event) + " " + std::to_string(index));
    };
    p.pageChangedCallFunc = [this](int pages, int page) {
      pageReports.push_back(std::to_string(pages) + "/" + std::to_string(page));
    };
    return p;
  }
  std::shared_ptr<Gallery> make(GridListParams p, Gallery::Kind kind = Gallery::Kind::slide) {
    auto g = kind == Gallery::Kind::slide ? helper().createGallery3(std::move(p))
                                          : helper().createGallery2(std::move(p));
    g->setPosition(kOrigin);
    scene->addChild(g);
    return g;
  }
  const game::TableViewHelper& helper() { return *ctx->table_view_helper; }
  float contentX(const Gallery& g) { return g.getView()->getContainer()->getPositionX(); }
  engine::TouchDispatcher& touches() { return eng.director.getTouchDispatcher(); }

  // A touch at a point of the view (view space), moved by dx in steps, released after ms.
  void swipe(float dx, int ms, engine::Vec2 at = {350, 150}, int steps = 4) {
    engine::Vec2 p = kOrigin + at;
    touches().touchBegan(1, p);
    for (int i = 1; i <= steps; ++i) touches().touchMoved(1, {p.x + dx * static_cast<float>(i) / steps, p.y});
    host::HostClock::shared().advance(ms);
    touches().touchEnded(1, {p.x + dx, p.y});
  }
  void settle(int n = 30) { frames(n); }

  std::shared_ptr<engine::Scene> scene;
  std::vector<int> cellsAsked;
  std::vector<std::string> clicks;
  std::vector<std::string> pageReports;
};

TEST_F(GalleryTest, PagesOfTheCells) {
  struct Case {
    int total;
    int pages;
    std::vector<std::string> reports;
    int dots;
  };
  const Case cases[] = {
      {0, 0, {}, 0},
      {8, 1, {"1/1"}, 1},
      {9, 2, {"2/1"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    pageReports.clear();
    auto g = make(params(c.total));
    EXPECT_EQ(g->getPageCount(), c.pages);
    EXPECT_EQ(g->getPage(), 1);
    EXPECT_EQ(pageReports, c.reports);
    EXPECT_EQ(g->getDots()->getChildrenCount(), static_cast<size_t>(c.dots));
    ASSERT_TRUE(g->getLeftArrow() && g->getRightArrow());
    // Arrows: none at 0 or 1 page, only the right one on page 1 of several.
    EXPECT_EQ(g->getLeftArrow()->getOpacity(), 0);
    EXPECT_EQ(g->getRightArrow()->getOpacity(), c.pages > 1 ? 255 : 0);
    EXPECT_EQ(g->getView()->numberOfCells(), std::min(c.total, 8));
    // A swipe left never leaves page 1 here unless there is a page 2; the content ends at rest.
    const float rest = contentX(*g);
    swipe(-60, 50);
    settle();
    EXPECT_EQ(g->getPage(), c.pages > 1 ? 2 : 1);
    if (c.pages <= 1) EXPECT_FLOAT_EQ(contentX(*g), rest);
    g->removeFromParent();
  }
}

TEST_F(GalleryTest, TheLastPageHoldsTheRestWithIndexesIntoTheWholeList) {
  auto g = make(params(9));
  cellsAsked.clear();
  swipe(-60, 50);
  ASSERT_EQ(g->getPage(), 2);
  EXPECT_EQ(cellsAsked, std::vector<int>{8});
  EXPECT_EQ(g->getView()->numberOfCells(), 1);
  // The new page slides in from the right.
  EXPECT_FLOAT_EQ(contentX(*g), 300);
  settle();
  EXPECT_FLOAT_EQ(contentX(*g), 0);
  EXPECT_EQ(g->getLeftArrow()->getOpacity(), 255);
  EXPECT_EQ(g->getRightArrow()->getOpacity(), 0);
  // A tap on the one cell reports index 8 (cell 0 is the top-left one).
  clicks.clear();
  engine::Vec2 cell = kOrigin + engine::Vec2{50, 150};
  touches().touchBegan(1, cell);
  touches().touchEnded(1, cell);
  EXPECT_EQ(clicks, (std::vector<std::string>{"began 8", "ended 8"}));
  // Back to page 1: it comes in from the left.
  swipe(60, 50);
  EXPECT_EQ(g->getPage(), 1);
  EXPECT_FLOAT_EQ(contentX(*g), -300);
}

TEST_F(GalleryTest, ShowPageIndexIsHeldToTheLastPage) {
  auto p = params(24);
  p.showPageIndex = 5;
  auto g = make(std::move(p));
  EXPECT_EQ(g->getPage(), 3);
  EXPECT_EQ(pageReports, std::vector<std::string>{"3/3"});
  // The first page shown does not slide.
  EXPECT_FLOAT_EQ(contentX(*g), 0);
}

TEST_F(GalleryTest, SwipeSpeedOnTheMillisecondClock) {
  struct Case {
    float dx;
    int ms;
    int page;      // from page 2 of 3
    float restX;   // where the content comes to rest
  };
  const Case cases[] = {
      {-21, 50, 3, 0},   // within 0.1 s: more than 20 px turns
      {-20, 50, 2, 0},   // exactly 200 px/s does not: it springs back
      {-21, 0, 3, 0},
      {21, 90, 1, 0},    // right: the previous page
      {-90, 500, 2, 0},  // 180 px/s
      {-99, 400, 3, 0},  // 247.5 px/s
      {-1, 10, 2, -1},   // a tap neither turns nor springs back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " px in " << c.ms << " ms");
    auto p = params(24);
    p.showPageIndex = 2;
    auto g = make(std::move(p));
    swipe(c.dx, c.ms);
    EXPECT_EQ(g->getPage(), c.page);
    settle();
    EXPECT_FLOAT_EQ(contentX(*g), c.restX) << "turned pages slide in, others spring back";
    g->removeFromParent();
  }
}

TEST_F(GalleryTest, NoWrapPastEitherEnd) {
  auto g = make(params(16));
  swipe(80, 50);
  EXPECT_EQ(g->getPage(), 1);
  swipe(-80, 50);
  EXPECT_EQ(g->getPage(), 2);
  swipe(-80, 50);
  EXPECT_EQ(g->getPage(), 2);
}

TEST_F(GalleryTest, DragsStopOneHundredPixelsFromRest) {
  for (auto kind : {Gallery::Kind::slide, Gallery::Kind::offset}) {
    SCOPED_TRACE(kind == Gallery::Kind::slide ? "gallery3" : "gallery2");
    auto p = params(24);
    p.showPageIndex = 2;
    auto g = make(std::move(p), kind);
    const float rest = g->getView()->getContentOffset().x;  // -400 for the offset gallery
    engine::Vec2 at = kOrigin + engine::Vec2{350, 150};
    touches().touchBegan(1, at);
    touches().touchMoved(1, {at.x - 60, at.y});
    EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, rest - 60);
    // 70 more would take it 130 px away: refused, the last point stays.
    touches().touchMoved(1, {at.x - 130, at.y});
    EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, rest - 60);
    // From the last accepted point the drag goes on up to just under 100 px, and stops there.
    touches().touchMoved(1, {at.x - 99, at.y});
    EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, rest - 99);
    touches().touchMoved(1, {at.x - 150, at.y});
    EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, rest - 99);
    // Moving back resumes it.
    touches().touchMoved(1, {at.x - 40, at.y});
    EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, rest - 40);
    g->removeFromParent();
    touches().cancelAll();
  }
}

TEST_F(GalleryTest, LongPressReportsOnceAndSwallowsTheRest) {
  auto g = make(params(9));
  engine::Vec2 cell = kOrigin + engine::Vec2{150, 150};  // cell 1
  touches().touchBegan(1, cell);
  frames(55);
  EXPECT_EQ(clicks, std::vector<std::string>{"began 1"});
  frames(10);
  EXPECT_EQ(clicks, (std::vector<std::string>{"began 1", "longClick 1"}));
  frames(70);
  touches().touchEnded(1, cell);
  EXPECT_EQ(clicks.size(), 2u) << "no ended after a long press";

  // The next tap is a plain tap again.
  clicks.clear();
  touches().touchBegan(1, cell);
  touches().touchEnded(1, cell);
  EXPECT_EQ(clicks, (std::vector<std::string>{"began 1", "ended 1"}));

  // A move before the delay cancels the long press.
  clicks.clear();
  touches().touchBegan(1, cell);
  touches().touchMoved(1, {cell.x + 0.5f, cell.y});
  frames(90);
  touches().touchEnded(1, {cell.x + 0.5f, cell.y});
  EXPECT_EQ(clicks, (std::vector<std::string>{"began 1", "ended 1"}));

  // On a part of the view without a cell a long press sends nothing.
  swipe(-60, 50);
  ASSERT_EQ(g->getPage(), 2);
  settle();
  clicks.clear();
  engine::Vec2 empty = kOrigin + engine::Vec2{350, 50};
  touches().touchBegan(1, empty);
  frames(70);
  touches().touchEnded(1, empty);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(GalleryTest, TouchesOutsideTheViewAreDeclined) {
  auto g = make(params(24));
  engine::Vec2 outside = kOrigin + engine::Vec2{350, 250};
  touches().touchBegan(1, outside);
  touches().touchMoved(1, {outside.x - 80, outside.y});
  touches().touchEnded(1, {outside.x - 80, outside.y});
  EXPECT_EQ(g->getPage(), 1);
  EXPECT_FLOAT_EQ(contentX(*g), 0);
}

TEST_F(GalleryTest, PageDots) {
  auto g = make(params(24));
  engine::Node* dots = g->getDots();
  ASSERT_EQ(dots->getChildrenCount(), 3u);
  auto dot = [dots](int tag) { return static_cast<engine::Sprite*>(dots->getChildByTag(tag).get()); };
  const float w = eng.frames.spriteFrameByName("public_point.png")->originalSize.width;
  EXPECT_FLOAT_EQ(dot(1)->getPositionX(), -1.5f * w);
  EXPECT_FLOAT_EQ(dot(2)->getPositionX(), 0);
  EXPECT_FLOAT_EQ(dot(3)->getPositionX(), 1.5f * w);
  auto normal = eng.frames.spriteFrameByName("public_point.png");
  auto selected = eng.frames.spriteFrameByName("public_pointSelect.png");
  EXPECT_TRUE(dot(1)->isFrameDisplayed(selected));
  EXPECT_TRUE(dot(2)->isFrameDisplayed(normal));
  swipe(-60, 50);
  EXPECT_TRUE(dot(1)->isFrameDisplayed(normal));
  EXPECT_TRUE(dot(2)->isFrameDisplayed(selected));
  EXPECT_TRUE(dot(3)->isFrameDisplayed(normal));
  // The dots stand below the middle of the view.
  EXPECT_FLOAT_EQ(dots->getPositionX(), 200);

  // Without points neither dots nor arrows show.
  auto p = params(24);
  p.showPoint = false;
  auto hidden = make(std::move(p));
  EXPECT_FALSE(hidden->getDots()->isVisible());
  EXPECT_FALSE(hidden->getLeftArrow()->isVisible());
  EXPECT_FALSE(hidden->getRightArrow()->isVisible());
}

TEST_F(GalleryTest, OffsetGalleryPagesByViewWidths) {
  auto g = make(params(24), Gallery::Kind::offset);
  EXPECT_EQ(g->getView()->numberOfCells(), 24);
  EXPECT_EQ(g->getView()->getDirection(), host::ScrollViewDirection::Horizontal);
  EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, 0);
  swipe(-40, 50);
  EXPECT_EQ(g->getPage(), 2);
  EXPECT_TRUE(g->getView()->isAnimating()) << "page changes after the first decision animate";
  settle();
  EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, -400);
  // A slow drag springs back to the page.
  swipe(-30, 900);
  settle();
  EXPECT_EQ(g->getPage(), 2);
  EXPECT_FLOAT_EQ(g->getView()->getContentOffset().x, -400);
  // Its dots stand below the view, its arrows 10 px outside it.
  EXPECT_FLOAT_EQ(g->getDots()->getPositionY(), -0.025f * 640);
  EXPECT_FLOAT_EQ(g->getLeftArrow()->getPositionX(), -10);
  EXPECT_FLOAT_EQ(g->getRightArrow()->getPositionX(), 410);
  EXPECT_TRUE(g->getLeftArrow()->isFlipX());
}

TEST_F(GalleryTest, CreateWritesItsDefaults) {
  GridListParams p;
  auto view = helper().create(p);
  EXPECT_EQ(p.totalItem, 33);
  EXPECT_EQ(p.row, 2);
  EXPECT_EQ(p.column, 4);
  EXPECT_EQ(p.viewSize, (engine::Size{960, 640}));
  EXPECT_EQ(p.direction, host::ScrollViewDirection::Vertical);
  EXPECT_TRUE(p.newCell && p.itemOnClick);
  EXPECT_TRUE(view->isScrollBarVisible()) << "a vertical view keeps its scroll bar";
  EXPECT_EQ(view->numberOfCells(), 33);
  // The placeholder cell holds a 103 x 129 rectangle.
  auto cell = view->cellAtIndex(0);
  ASSERT_TRUE(cell);
  auto rect = cell->getChildByTag(1);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->getContentSize(), (engine::Size{103, 129}));

  GridListParams h;
  h.direction = host::ScrollViewDirection::Horizontal;
  EXPECT_FALSE(helper().create(h)->isScrollBarVisible());
}

}  // namespace
}  // namespace game_test
