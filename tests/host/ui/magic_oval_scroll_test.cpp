// The earlier activity screens' scroll views: the card row that settles on its nearest card and
// reports the card tapped, and the oval list that bends its rows on an arc and reports the
// begin and end of a scroll with the row it settled on, under stepped drags.
#include <gtest/gtest.h>

#include "host/ui/magic_scroll_view.h"
#include "host/ui/oval_scroll_view.h"
#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

using engine::Vec2;
using test::Stage;

// Four cards 400 x 250 in a row 600 x 300 at (100, 100), the row's content 600 + 370 x 4 wide:
// card i (from 0) centred at x 300 + 520 i, so offset -520 i centres it (held at -1480).
struct Row {
  Row() {
    row = MagicScrollView::create({600, 300});
    row->setPosition(100, 100);
    row->setContainerSize({600 + 370 * 4, 300});
    for (int i = 0; i < 4; ++i) {
      auto card = engine::Node::create();
      card->setContentSize({400, 250});
      card->setAnchorPoint({0.5f, 0.5f});
      card->setPosition(300 + 520.f * i, 170);
      card->setTag(i + 1);
      row->addNode(card);
    }
    row->setTouchHandler([this](const engine::NodePtr& n) { touched.push_back(n ? n->getTag() : 0); });
    row->scrollToNode(0);
    stage.add(row);
    stage.frames(1);
  }
  void slowDrag(float dx) {
    stage.drag({400, 250}, {400 + dx, 250}, 10, false);
    stage.frames(10);
    stage.up({400 + dx, 250});
    stage.seconds(0.6f);
  }
  Stage stage;
  std::shared_ptr<MagicScrollView> row;
  std::vector<int> touched;
};

TEST(MagicScrollView, SettlesOnTheNearestCardUnderSteppedDrags) {
  Row r;
  EXPECT_EQ(r.row->getContentOffset(), Vec2(0, 0));
  struct Step {
    float dx;
    float offset;  // after it
    int nearest;
  };
  for (const Step& s : std::vector<Step>{{-300, -520, 2},    // past half a card: the next one
                                         {-200, -520, 2},    // not far enough: back to it
                                         {-600, -1040, 3},   // a card further
                                         {-900, -1480, 4},   // the last card, held at the end
                                         {1000, -520, 2}}) { // back towards the start
    SCOPED_TRACE(s.dx);
    r.slowDrag(s.dx);
    EXPECT_FLOAT_EQ(r.row->getContentOffset().x, s.offset);
    EXPECT_EQ(r.row->nearestNode()->getTag(), s.nearest);
  }
  EXPECT_TRUE(r.touched.empty()) << "drags touch no card";
}

TEST(MagicScrollView, ATapReportsTheCardUnderTheFinger) {
  Row r;
  r.stage.tap({400, 270});  // card 1's centre
  r.stage.tap({660, 270});  // the gap between cards 1 and 2
  r.row->scrollToNode(1);
  r.stage.frames(1);
  r.stage.tap({400, 270});  // card 2 centred now
  EXPECT_EQ(r.touched, (std::vector<int>{1, 2}));
}

// Three difficulties: seven rows 120 apart from y 60 at x 170 in a view 340 x 600 at (30, 20),
// content (3 + 4) x 120; row r stands in the middle at offset 360 - 120 r (rows 3 to 5 can).
struct Oval {
  Oval() {
    list = OvalScrollView::create({340, 600});
    list->setPosition(30, 20);
    list->setContainerSize({340, 7 * 120});
    for (int r = 1; r <= 7; ++r) {
      auto row = engine::Node::create();
      row->setContentSize({300, 100});
      row->setAnchorPoint({0.15f, 0.5f});
      row->setPosition(170, 60 + 120.f * (r - 1));
      row->setTag(r);
      list->addRow(row);
    }
    list->setEventHandler([this](std::string_view e, const engine::NodePtr& row) {
      events.push_back(std::string(e) + ":" + (row ? std::to_string(row->getTag()) : "-"));
    });
    list->scrollToRow(3);
    stage.add(list);
    stage.frames(1);
  }
  void slowDrag(float dy) {
    stage.drag({200, 300}, {200, 300 + dy}, 10, false);
    stage.frames(10);
    stage.up({200, 300 + dy});
    stage.seconds(0.6f);
  }
  Stage stage;
  std::shared_ptr<OvalScrollView> list;
  std::vector<std::string> events;
};

TEST(OvalScrollView, ReportsBeginAndEndWithTheCentredRow) {
  Oval o;
  EXPECT_EQ(o.list->centredRow()->getTag(), 3);
  EXPECT_TRUE(o.events.empty()) << "scrollToRow sends nothing";
  struct Step {
    float dy;
    int row;
  };
  for (const Step& s : std::vector<Step>{{-140, 4}, {-40, 4}, {-400, 5}, {500, 3}, {-160, 4}}) {
    SCOPED_TRACE(s.dy);
    o.events.clear();
    o.slowDrag(s.dy);
    EXPECT_EQ(o.list->centredRow()->getTag(), s.row);
    EXPECT_FLOAT_EQ(o.list->getContentOffset().y, 360 - 120.f * s.row);
    ASSERT_EQ(o.events.size(), 2u);
    EXPECT_EQ(o.events.front().substr(0, 12), "scrollBegin:");
    EXPECT_EQ(o.events.back(), "scrollEnd:" + std::to_string(s.row));
  }
}

TEST(OvalScrollView, RowsBendAwayFromTheMiddle) {
  Oval o;
  const auto& rows = o.list->getRows();
  EXPECT_FLOAT_EQ(rows[2]->getPosition().x, 170) << "the centred row on the base";
  EXPECT_FLOAT_EQ(rows[0]->getPosition().x, 170 + OvalScrollView::kArcDepth * 0.64f) << "0.8 of a half view away";
  EXPECT_FLOAT_EQ(rows[1]->getPosition().x, rows[3]->getPosition().x) << "symmetric about the middle";
  o.list->scrollToRow(5);
  EXPECT_FLOAT_EQ(rows[4]->getPosition().x, 170);
  EXPECT_GT(rows[2]->getPosition().x, 170);
}

}  // namespace
}  // namespace host
