// The toolkit's numbers: short amounts, durations, spreads, table sizes, progress bars,
// countdown and number-change labels, and the scrolling helpers.
#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/sprite.h"
#include "game/shared/game_util_numbers.h"
#include "host/ui/countdown_label.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/number_labels.h"
#include "host/ui/scroll_view.h"
#include "tests/game/toolkit_fixture.h"

namespace game_test {
namespace {

using game::GameUtilNumbers;
using game::ShortAmount;
using game::TimeSplit;

// Each amount is checked in both call forms. With false the unit comes back apart from the digits;
// by default it is joined to the text and the unit field stays empty.
TEST(ToolkitNumbersTest, AmountsInTheirShortForm) {
  // The value is json because the function also takes strings, null and booleans, not just
  // numbers.
  struct Case {
    json value;
    const char* text;
    const char* unit;
  };
  // Below 10000 the number is printed as it is. From 10000 it is divided by 10000 and rounded to a
  // whole number, so 14999 gives 1. From 1e8 it is divided by 1e8 and keeps two decimals, so
  // 123456789012 gives 1234.57. The unit is chosen before rounding: 99999999 becomes 10000 of the
  // smaller unit, not 1.00 of the larger. Numeric strings count as numbers, while negative
  // amounts, null, booleans and other text give 0.
  const Case cases[] = {
      {9999, "9999", ""},
      {1, "1", ""},
      {127.5, "127.5", ""},
      {10000, "1", "万"},
      {14999, "1", "万"},
      {15000, "2", "万"},   // an exact half goes to the even neighbour
      {25000, "2", "万"},
      {35000, "4", "万"},
      {12345, "1", "万"},
      {99995000, "10000", "万"},
      {99999999, "10000", "万"},
      {100000000, "1.00", "亿"},
      {100500000, "1.01", "亿"},  // 1.005e8 x 1e-8 lies just above 1.005
      {123456789012.0, "1234.57", "亿"},
      {"12345", "1", "万"},
      {" 250 ", "250", ""},
      {0, "0", ""},
      {-5, "0", ""},
      {nullptr, "0", ""},
      {"many", "0", ""},
      {true, "0", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameUtilNumbers::formatValueToString(c.value, false), (ShortAmount{c.text, c.unit})) << c.value;
    EXPECT_EQ(GameUtilNumbers::formatValueToString(c.value), (ShortAmount{std::string(c.text) + c.unit, ""}))
        << c.value;
  }
}

TEST(ToolkitNumbersTest, DurationsSplitIntoHoursMinutesSeconds) {
  // 3661 is 3600 + 60 + 1, hence one of each. The seconds of times under an hour are rounded down,
  // so 59.7 gives 59 and -3.5 gives -4, but 3600.5 keeps its half second.
  const std::pair<double, TimeSplit> cases[] = {
      {3661, {1, 1, 1}}, {3599, {0, 59, 59}}, {59.7, {0, 0, 59}}, {7200, {2, 0, 0}},
      {3600.5, {1, 0, 0.5}}, {60, {0, 1, 0}}, {119.9, {0, 1, 59}}, {0, {0, 0, 0}}, {-3.5, {0, 0, -4}},
  };
  for (auto [seconds, split] : cases) EXPECT_EQ(GameUtilNumbers::judgeTime(seconds), split) << seconds;
}

// An empty list means that nothing can be placed, while nullopt marks an argument that is refused,
// so callers have to tell the two apart.
TEST(ToolkitNumbersTest, SpreadsAndTableSizes) {
  using V = std::vector<float>;
  const engine::Size row{1000, 100};
  // The arguments are the count, the item width and the margin at both ends. The first centre is
  // 10 + 188 / 2 = 104, the last 1000 - 10 - 94 = 896, and the others divide the 792 between them
  // into steps of 198.
  EXPECT_EQ(GameUtilNumbers::getSplitPoint(row, 5, 188, 10), (V{104, 302, 500, 698, 896}));
  // A single item has no step to divide by; it lands at half the width plus the margin, 500 + 10.
  EXPECT_EQ(GameUtilNumbers::getSplitPoint(row, 1, 188, 10), (V{510}));
  EXPECT_EQ(GameUtilNumbers::getSplitPoint(row, 2, 100, 0), (V{50, 950}));
  // Six items need 6 x 188 = 1128, more than the 1000 there is.
  EXPECT_EQ(GameUtilNumbers::getSplitPoint(row, 6, 188, 10), V{});
  EXPECT_EQ(GameUtilNumbers::getSplitPoint(row, 0, 188, 10), V{});
  EXPECT_EQ(GameUtilNumbers::getSplitPoint(row, 5, 188, -1), std::nullopt);

  // Every key of an object counts, whether or not it looks like a number.
  EXPECT_EQ(GameUtilNumbers::getTableLen(json{{"1", 1}, {"2", 2}, {"3", 3}, {"a", 4}, {"b", 5}}), 5u);
  EXPECT_EQ(GameUtilNumbers::getTableLen(json::array({1, 2, 3})), 3u);
  EXPECT_EQ(GameUtilNumbers::getTableLen(json::object()), 0u);
  // Scalars, strings and null have length 0; the characters of a string are not counted.
  EXPECT_EQ(GameUtilNumbers::getTableLen(json(12)), 0u);
  EXPECT_EQ(GameUtilNumbers::getTableLen(json("text")), 0u);
  EXPECT_EQ(GameUtilNumbers::getTableLen(json()), 0u);
}

class ToolkitNumberNodesTest : public ToolkitFixture {
 protected:
  // The base fixture is constructed before this member, so ctx already exists when it is
  // dereferenced here.
  GameUtilNumbers numbers{*ctx};
};

// The params are passed by reference and unset fields are filled in during the call. A used object
// therefore no longer holds unset fields, which is why each case starts with a new one.
TEST_F(ToolkitNumberNodesTest, ProgressTimerWritesItsDefaultsBack) {
  game::ProgressTimerParams none;
  // The default frame is in no sheet this test loaded: it loads with its sheet.
  EXPECT_NE(numbers.createProgressTimer(none), nullptr);
  EXPECT_EQ(none.fileName, "o_public_skillExpAdd.png");
  EXPECT_EQ(none.percentage, 0);
  EXPECT_EQ(none.midpoint, (engine::Vec2{0, 0}));
  EXPECT_EQ(none.barChangeRate, (engine::Vec2{1, 0}));
  EXPECT_EQ(none.type, engine::ProgressTimer::Type::Bar);

  // From here on the default name belongs to a frame the test holds, so the bar's sprite can be
  // compared with it.
  auto frame = addFrame("o_public_skillExpAdd.png");
  game::ProgressTimerParams defaults;
  auto bar = numbers.createProgressTimer(defaults);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::Bar);
  EXPECT_EQ(bar->getMidpoint(), (engine::Vec2{0, 0}));
  EXPECT_EQ(bar->getBarChangeRate(), (engine::Vec2{1, 0}));
  EXPECT_EQ(bar->getPercentage(), 0);
  EXPECT_TRUE(bar->getSprite()->isFrameDisplayed(frame));
  // The new bar has no parent; adding it to a node is left to the caller.
  EXPECT_EQ(bar->getParent(), nullptr);

  addFrame("ring.png");
  // Fields the caller sets have to survive the filling in of defaults.
  game::ProgressTimerParams radial;
  radial.fileName = "ring.png";
  radial.type = engine::ProgressTimer::Type::Radial;
  radial.percentage = 40;
  radial.midpoint = engine::Vec2{0.5f, 0.5f};
  auto ring = numbers.createProgressTimer(radial);
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->getType(), engine::ProgressTimer::Type::Radial);
  EXPECT_EQ(ring->getPercentage(), 40);
  EXPECT_EQ(ring->getMidpoint(), (engine::Vec2{0.5f, 0.5f}));
}

TEST_F(ToolkitNumberNodesTest, ExpAndStaminaBarsOfThePlayer) {
  writeBitmapFont("font/comm_num_small.fnt");
  // The rows are keyed by level as text, and the numeric level 7 of the status finds row "7". Its
  // exp of 300 becomes the maximum of the bar.
  eng.files.writeText("config/role.config", R"({"7": {"exp": 300}, "8": {"exp": 450}})");
  for (const char* f : {"progress_bar_slot_exp.png", "progress_bar_exp.png", "exp_0.png",
                        "progress_bar_slot_eng.png", "progress_bar_eng.png", "eng_0.png"}) {
    addFrame(f, 260, 22);
  }
  const json status = {{"level", 7}, {"exp", 120}, {"action_point", 35}, {"action_point_max", 60}};

  // The label is returned next to the bar for convenience, but it is already a child of the bar,
  // as the parent check below shows.
  auto [bar, label] = numbers.createExpProgress(status);
  ASSERT_TRUE(bar);
  ASSERT_TRUE(label);
  EXPECT_EQ(bar->getMaxValue(), 300);
  EXPECT_EQ(bar->getCurValue(), 120);
  // The value is set without a roll, so the current value can be read with no time having passed.
  EXPECT_FALSE(bar->isAnimating());
  EXPECT_EQ(label->getString(), "120/300");
  EXPECT_EQ(label->getPosition(), (engine::Vec2{130, 12}));
  EXPECT_EQ(label->getParent(), bar.get());
  // The children are of several types. The cast gives null for those that are not sprites, and the
  // frame then tells the icon from the other sprites.
  auto icon = std::find_if(bar->getChildren().begin(), bar->getChildren().end(), [&](const engine::NodePtr& c) {
    auto s = std::dynamic_pointer_cast<engine::Sprite>(c);
    return s && s->isFrameDisplayed(eng.frames.spriteFrameByName("exp_0.png"));
  });
  // This has to be an ASSERT, since the next line dereferences the iterator.
  ASSERT_NE(icon, bar->getChildren().end());
  EXPECT_EQ((*icon)->getPosition(), (engine::Vec2{50, 22}));

  // Only the bar is returned here, so its label has to be looked for among the children.
  auto eng_bar = numbers.createEngProgress(status);
  ASSERT_TRUE(eng_bar);
  EXPECT_EQ(eng_bar->getMaxValue(), 60);
  EXPECT_EQ(eng_bar->getCurValue(), 35);
  int labels = 0;
  for (auto& c : eng_bar->getChildren()) {
    if (auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(c)) {
      EXPECT_EQ(l->getString(), "35/60");
      ++labels;
    }
  }
  // Without this count the loop would also pass if the bar had no label at all.
  EXPECT_EQ(labels, 1);

  // A level without a role row gives no exp bar.
  EXPECT_EQ(numbers.createExpProgress({{"level", 9}, {"exp", 1}}).first, nullptr);
  // A bar whose frame was dropped still draws: the frame loads again with its sheet.
  eng.frames.removeSpriteFrameByName("progress_bar_eng.png");
  EXPECT_NE(numbers.createEngProgress(status), nullptr);
  EXPECT_TRUE(eng.frames.isFileLoaded(eng.frames.sheetOf("progress_bar_eng.png")));
}

TEST_F(ToolkitNumberNodesTest, CountdownLabelsCountDownAndCallTheirHandler) {
  auto idle = numbers.createCountdownLabel(0, nullptr, 22);
  EXPECT_EQ(idle->getStyle(), 1);
  EXPECT_EQ(idle->getString(), "00:00:00");
  EXPECT_EQ(idle->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(idle->getFontSize(), host::CountdownLabel::create(0)->getFontSize());  // 22 not used

  // Each call of the handler adds an entry, so the list shows how often it ran as well as the time
  // it saw.
  std::vector<double> ends;
  // The last argument picks style 2, which writes minutes and seconds without the hours of style
  // 1.
  auto label = numbers.createCountdownLabel(
      2, [&](host::CountdownLabel& l) { ends.push_back(l.getTime()); }, 10, 2);
  EXPECT_EQ(label->getStyle(), 2);
  EXPECT_EQ(label->getString(), "00:02");
  scene->addChild(label);
  run(1.5f);
  EXPECT_TRUE(ends.empty());
  // 2.5 seconds have now passed on a countdown of 2. The handler has run once, and the time it
  // read is held at 0 instead of going to -0.5.
  run(1);
  EXPECT_EQ(ends, std::vector<double>{0});
  EXPECT_EQ(label->getString(), "00:00");
}

// Only the defaults of the chosen kind are written back: a TTF label leaves fnt unset, and a
// bitmap label leaves fontSize unset.
TEST_F(ToolkitNumberNodesTest, NumberChangeLabelsOfEitherKind) {
  game::NumberChangeParams ttf;
  auto a = numbers.createExtNumberChangeNode(ttf);
  ASSERT_TRUE(a);
  EXPECT_EQ(ttf.labelType, 1);
  EXPECT_EQ(ttf.value, 0);
  EXPECT_EQ(ttf.fontSize, 12);
  EXPECT_FALSE(ttf.fnt);
  auto inner = std::dynamic_pointer_cast<engine::LabelTTF>(a->getLabel());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->getFontName(), "Arial-BoldMT");
  EXPECT_EQ(inner->getFontSize(), 12);
  EXPECT_EQ(inner->getString(), "0");

  game::NumberChangeParams bmDefaults;
  bmDefaults.labelType = 2;
  // The returned node is not looked at; this case is about the params alone.
  numbers.createExtNumberChangeNode(bmDefaults);
  EXPECT_EQ(bmDefaults.fnt, "font/comm_literal.fnt");
  EXPECT_EQ(bmDefaults.value, 0);
  EXPECT_FALSE(bmDefaults.fontSize);
  game::NumberChangeParams missing;
  missing.labelType = 2;
  missing.fnt = "font/not_shipped.fnt";
  EXPECT_EQ(numbers.createExtNumberChangeNode(missing), nullptr);

  writeBitmapFont("font/digits.fnt");
  int rolled = 0;
  game::NumberChangeParams bm;
  // Type 0 gives a bitmap label just as 2 does, while 1, the default, gives a TTF label.
  bm.labelType = 0;
  bm.value = 40;
  bm.fnt = "font/digits.fnt";
  // The callback overwrites rolled on each call, so what remains is the last value shown.
  bm.callBackFunc = [&](host::NumberChangeLabel& l) { rolled = static_cast<int>(l.getShownValue()); };
  auto b = numbers.createExtNumberChangeNode(bm);
  ASSERT_TRUE(b);
  auto digits = std::dynamic_pointer_cast<engine::LabelBMFont>(b->getLabel());
  ASSERT_TRUE(digits);
  EXPECT_EQ(digits->getString(), "40");
  scene->addChild(b);
  // The label rolls from 40 to 90, and the 0.7 seconds below are enough for it to arrive.
  b->setCurValue(90, true, 50);
  run(0.7f);
  EXPECT_EQ(rolled, 90);
}

TEST_F(ToolkitNumberNodesTest, TableAndScrollViewsScrollToTheirTargets) {
  // The lowest offset is view - content: 400 - 1308 = -908 for wide and 300 - 1000 = -700 for
  // tall. Narrow has less content than view, so its value is positive, 400 - 300 = 100.
  auto wide = host::ScrollView::create({400, 255});
  wide->setContainerSize({218 * 6, 255});
  auto narrow = host::ScrollView::create({400, 255});
  narrow->setContainerSize({300, 255});
  auto tall = host::ScrollView::create({200, 300});
  tall->setContainerSize({200, 1000});
  for (auto& v : {wide, narrow, tall}) scene->addChild(v);

  // The arguments after the view are the row count, the target index, the cell size and whether
  // the view scrolls sideways.
  GameUtilNumbers::tableScrollToSpecIndex(wide.get(), 6, 0, {218, 255}, true);
  GameUtilNumbers::tableScrollToSpecIndex(narrow.get(), 6, 0, {218, 255}, true);
  // Vertical offsets are measured from the bottom of the content: 0 shows the bottom, and a
  // smaller index gives a more negative offset.
  GameUtilNumbers::tableScrollToSpecIndex(tall.get(), 10, 5, {200, 100}, false);
  // The views move over time, so the offsets are read only after the scene has run.
  run(0.3f);
  EXPECT_EQ(wide->getContentOffset(), (engine::Vec2{0, 0}));      // the start
  EXPECT_EQ(narrow->getContentOffset(), (engine::Vec2{100, 0}));  // the end: view - content
  EXPECT_EQ(tall->getContentOffset(), (engine::Vec2{0, -500}));   // (10 - 5) x 100
  GameUtilNumbers::tableScrollToSpecIndex(tall.get(), 10, 9, {200, 100}, false);
  run(0.3f);
  EXPECT_EQ(tall->getContentOffset(), (engine::Vec2{0, -100}));
  // Within a view of the content's end (index 1 by default: |900 - 1000| <= 300) it goes to
  // the far end, view - content.
  GameUtilNumbers::tableScrollToSpecIndex(tall.get(), 10, std::nullopt, {200, 100}, false);
  run(0.3f);
  EXPECT_EQ(tall->getContentOffset(), (engine::Vec2{0, -700}));
  GameUtilNumbers::tableScrollToSpecIndex(nullptr, 10, 1, {200, 100}, false);  // nothing

  // The new offset is the current one less (x - half the view), held within the ends.
  struct Move {
    float x, offset;
  };
  // The moves below build on each other, so the starting offset must be known and their order
  // matters.
  wide->setContentOffset({0, 0});
  // Half the view is 200. From 0, x 500 gives -300, then x 100 gives -300 + 100 = -200. x 1300
  // would give -1300 and is held at -908, x -100 gives -908 + 300 = -608, and x -1000 would give
  // 592 and is held at 0.
  for (Move m : {Move{200, 0}, Move{500, -300}, Move{100, -200}, Move{1300, 400 - 218 * 6},
                 Move{-100, -608}, Move{-1000, 0}}) {
    GameUtilNumbers::scrollviewMoveToSpecialPos(wide.get(), m.x);
    run(0.3f);
    EXPECT_EQ(wide->getContentOffset(), (engine::Vec2{m.offset, 0})) << m.x;
  }
  // Content narrower than the view goes to view - content, a positive offset.
  GameUtilNumbers::scrollviewMoveToSpecialPos(narrow.get(), 10);
  run(0.3f);
  EXPECT_EQ(narrow->getContentOffset(), (engine::Vec2{100, 0}));
}

TEST_F(ToolkitNumberNodesTest, ATableViewShowsARowFromTheEnd) {
  auto parent = engine::Node::create();
  parent->setContentSize({200, 500});
  auto table = host::ScrollView::create({200, 300});
  table->setContainerSize({200, 500});
  // The 7 is the tag by which setTableViewIndex finds the table among the children of the parent.
  parent->addChild(table, 0, 7);
  table->setContentOffset({0, -200});  // the top
  GameUtilNumbers::setTableViewIndex(3, parent.get(), 7, 5);  // below count - 1: nothing
  EXPECT_EQ(table->getContentOffset(), (engine::Vec2{0, -200}));
  GameUtilNumbers::setTableViewIndex(4, parent.get(), 7, 5);
  EXPECT_EQ(table->getContentOffset(), (engine::Vec2{0, 0}));  // min(300 - 500 + 4 x 100, 0)
  // A working call would move the offset to 0, so starting at -150 makes it visible that the next
  // two calls do nothing.
  table->setContentOffset({0, -150});
  GameUtilNumbers::setTableViewIndex(4, parent.get(), 8, 5);  // no child with that tag
  // With a count of 0 index 4 passes the count - 1 test, so it is the empty table itself that
  // stops the call.
  GameUtilNumbers::setTableViewIndex(4, parent.get(), 7, 0);
  EXPECT_EQ(table->getContentOffset(), (engine::Vec2{0, -150}));
  table->setViewSize({200, 600});  // a view taller than its content is left alone
  GameUtilNumbers::setTableViewIndex(4, parent.get(), 7, 5);
  EXPECT_EQ(table->getContentOffset(), (engine::Vec2{0, -150}));
}

}  // namespace
}  // namespace game_test
