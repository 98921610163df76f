/*
 * Checks what progress bars, countdowns and rolling numbers show while time passes, and how often
 * they call their handlers. A timed test puts the node on a Stage, starts a change and moves time
 * on with seconds() or frames(). The waits end a little before or after the expected moment, so a
 * frame more or less does not change the result. Handlers count or record their calls, and a
 * further wait often shows that no second call follows.
 */
#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "host/ui/countdown_label.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/number_labels.h"
#include "tests/host/ui/ui_test_support.h"

namespace host {
namespace {

using test::Stage;

// A 200 x 20 bar on a stage, with its handler calls recorded in order. Both frames must be
// registered before the bar is created, since a missing one gives no bar. The handler captures
// this, so a Bar must stay where it was built.
struct Bar {
  Bar() {
    test::addBlankFrame("slot.png", 200, 20);
    test::addBlankFrame("fill.png", 200, 20);
    bar = ExtProgressTime::createWithFrameName("slot.png", "fill.png");
    stage.add(bar);
    bar->registerScriptBarHandler([this](ExtProgressTime& b, float value, float max) {
      EXPECT_EQ(&b, bar.get());
      calls.push_back({value, max});
    });
  }
  Stage stage;
  std::shared_ptr<ExtProgressTime> bar;
  std::vector<std::pair<float, float>> calls;
};

TEST(ExtProgressTime, MissingFramesGiveNoBar) {
  Stage stage;
  test::addBlankFrame("slot.png", 10, 10);
  EXPECT_EQ(ExtProgressTime::createWithFrameName("slot.png", "nope.png"), nullptr);
}

TEST(ExtProgressTime, AnimatedChangeCallsTheHandlerOnceWhenItArrives) {
  Bar b;
  b.bar->setMaxValue(100);
  b.bar->setCurValue(10);  // at once: no call
  EXPECT_FLOAT_EQ(b.bar->getPercentage(), 10);
  b.bar->setCurValue(40, true);  // 30 of a 100 bar at one bar a second: 0.3 s
  EXPECT_FLOAT_EQ(b.bar->getWantToValue(), 40);
  // At 100 units a second, 0.2 s covers about 20 of the 30, so the bar stands near 30 and has not
  // arrived.
  b.stage.seconds(0.2f);
  EXPECT_TRUE(b.calls.empty());
  EXPECT_GT(b.bar->getCurValue(), 10);
  EXPECT_LT(b.bar->getCurValue(), 40);
  b.stage.seconds(0.2f);
  ASSERT_EQ(b.calls.size(), 1u);
  EXPECT_EQ(b.calls[0], (std::pair<float, float>{40, 100}));
  EXPECT_FLOAT_EQ(b.bar->getPercentage(), 40);
  // Another second on the reached value must not bring a second call.
  b.stage.seconds(1);
  EXPECT_EQ(b.calls.size(), 1u);
}

TEST(ExtProgressTime, FillPastTheMaximumFillsTheBarThenTakesTheValue) {
  Bar b;
  b.bar->setMaxValue(100);
  b.bar->setCurValue(150, true, 2);  // half a second to a full bar at pace 2
  b.stage.seconds(0.4f);
  EXPECT_TRUE(b.calls.empty());
  // The way to a full bar is 100 units at 200 a second, so it ends at 0.5 s. If the fill ran on to
  // 150 it would take 0.75 s, and no call would have come by 0.6 s.
  b.stage.seconds(0.2f);
  ASSERT_EQ(b.calls.size(), 1u);
  EXPECT_EQ(b.calls[0], (std::pair<float, float>{150, 100}));
  // The fill stops at 100 percent while the value itself keeps the 150.
  EXPECT_FLOAT_EQ(b.bar->getPercentage(), 100);
  EXPECT_FLOAT_EQ(b.bar->getCurValue(), 150);
}

TEST(ExtProgressTime, ReplacedOrAtOnceChangesCallNothing) {
  Bar b;
  b.bar->setMaxValue(100);
  b.bar->setCurValue(80, true);
  b.stage.seconds(0.1f);
  b.bar->setCurValue(30, true);  // the 80 is never reached
  b.stage.seconds(1);
  b.bar->setCurValue(90, true);
  b.stage.frames(1);
  b.bar->setCurValue(20);  // at once: the 90 is dropped
  b.stage.seconds(1);
  // Three animated changes were started, but only the 30 was reached; the 80 and the 90 were
  // replaced on the way.
  EXPECT_EQ(b.calls, (std::vector<std::pair<float, float>>{{30, 100}}));
  EXPECT_FLOAT_EQ(b.bar->getCurValue(), 20);
}

TEST(ExtProgressTime, HandlerChainsFillsLevelByLevel) {
  // The win screen's experience bar: rows [level, span] = [5, 100], [6, 120], [7, 150], a + b = 270
  // and b = 40. Each call takes the maximum off the total and shows the next row.
  Bar b;
  const std::vector<std::pair<int, float>> rows{{5, 100}, {6, 120}, {7, 150}};
  float total = 270;
  size_t row = 0;
  int level = 0;
  auto showRow = [&](float value) {
    level = rows[row].first;
    b.bar->setMaxValue(rows[row].second);
    // Empties the bar at once, which calls no handler, so that the next fill starts from zero and
    // not from the full bar before it.
    b.bar->setCurValue(0);
    b.bar->setCurValue(value, true);
  };
  // Replaces the fixture's handler, so it has to record the calls itself. It also starts the next
  // fill from inside the call for the last one, which the bar must allow.
  b.bar->registerScriptBarHandler([&](ExtProgressTime& bar, float value, float max) {
    b.calls.push_back({value, max});
    // The total goes 270, 170, 50, -100. The first two results are above zero and become the
    // values of the next rows: 170 of 120 fills that bar, 50 of 150 a third of it.
    total -= max;
    if (total > 0 && row + 1 < rows.size()) {
      ++row;
      showRow(total);
    } else {
      // The handler removes itself while it is running, so this stays its last step.
      bar.unregisterScriptBarHandler();
    }
  });
  showRow(40);
  // The fills take about 0.4, 1 and 0.33 s, so 5 s leave ample time for a call too many to show
  // up.
  b.stage.seconds(5);
  EXPECT_EQ(b.calls, (std::vector<std::pair<float, float>>{{40, 100}, {170, 120}, {50, 150}}));
  EXPECT_EQ(level, 7);
  EXPECT_FLOAT_EQ(total, -100);
  EXPECT_FLOAT_EQ(b.bar->getCurValue(), 50);
}

TEST(ExtProgressTime, AttachedLabelShowsValueOverMaximum) {
  Bar b;
  auto label = engine::LabelTTF::create("0/100", "", 16);
  label->setTag(10);
  b.bar->addLabelTTF(label);
  EXPECT_EQ(b.bar->getChildByTag(10), label);
  // The middle of the 200 x 20 bar.
  EXPECT_EQ(label->getPosition(), engine::Vec2(100, 10));
  b.bar->setMaxValue(120);
  b.bar->setCurValue(30);
  EXPECT_EQ(label->getString(), "30/120");
  b.bar->setCurValue(90, true);
  // The way from 30 to 90 is half a bar and takes 0.5 s. Halfway through, the text must already
  // have moved on.
  b.stage.seconds(0.25f);
  EXPECT_NE(label->getString(), "30/120");
  b.stage.seconds(1);
  EXPECT_EQ(label->getString(), "90/120");
}

// ---- Countdown --------------------------------------------------------------------------------

TEST(CountdownLabel, FormatsByStyle) {
  struct Case {
    double seconds;
    int style;
    const char* text;
  };
  // Style 2 leaves the hours out below 3600 seconds, while style 1 always shows them. Part seconds
  // round up, so 59.2 becomes a full minute; negative times show as zero, and hours may grow past
  // two digits.
  for (const Case& c : std::vector<Case>{{0, 1, "00:00:00"},       {309, 1, "00:05:09"},
                                         {3661, 1, "01:01:01"},    {309, 2, "05:09"},
                                         {3599, 2, "59:59"},       {3600, 2, "01:00:00"},
                                         {-5, 1, "00:00:00"},      {59.2, 1, "00:01:00"},
                                         {360000, 1, "100:00:00"}}) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(CountdownLabel::format(c.seconds, c.style), c.text);
  }
}

TEST(CountdownLabel, ReachesZeroOnceAndCanBeRestartedFromItsHandler) {
  Stage stage;
  auto label = CountdownLabel::create(3, 1, 1);
  int ends = 0;
  bool restart = true;
  label->setEndHandler([&](CountdownLabel& l) {
    ++ends;
    EXPECT_EQ(l.getString(), "00:00:00");
    // The flag limits the restart to one; otherwise each end would start a new countdown.
    if (restart) {
      restart = false;
      l.setTime(2);
    }
  });
  stage.add(label);
  EXPECT_EQ(label->getString(), "00:00:03");
  stage.seconds(1.02f);
  EXPECT_EQ(label->getString(), "00:00:02");
  // 3.02 s have now passed, so the first countdown ended just before and its handler's 2 seconds
  // have barely begun.
  stage.seconds(2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(label->getString(), "00:00:02");  // restarted by the handler
  stage.seconds(2.05f);
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(label->isCounting());
  stage.seconds(5);
  EXPECT_EQ(ends, 2);
}

TEST(CountdownLabel, SetTimeRestartsAndZeroCallsNothing) {
  Stage stage;
  // The third argument is the style: here it gives 00:00, without hours.
  auto label = CountdownLabel::create(0, 1, 2);
  int ends = 0;
  label->setEndHandler([&](CountdownLabel&) { ++ends; });
  stage.add(label);
  stage.seconds(2);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(label->getString(), "00:00");
  label->setTime(2);
  stage.seconds(1.02f);
  label->setTime(2);  // restart mid-way
  // 2.52 s after the first setTime its countdown would be over. No end is counted, so the second
  // call replaced it, and half a second is still left, shown as 1.
  stage.seconds(1.5f);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(label->getString(), "00:01");
  stage.seconds(1);
  EXPECT_EQ(ends, 1);
}

TEST(CountdownLabel, StartedAtZeroOrBelowNeverFires) {
  // The timed shops and the world boss rely on it: an expired countdown re-opens nothing.
  for (double start : {0.0, -0.5, -5.0}) {
    Stage stage;
    auto label = CountdownLabel::create(start, 1, 1);
    int ends = 0;
    label->setEndHandler([&](CountdownLabel&) { ++ends; });
    stage.add(label);
    stage.seconds(3);
    EXPECT_EQ(ends, 0) << start;
    EXPECT_FALSE(label->isCounting()) << start;
    EXPECT_EQ(label->getString(), "00:00:00") << start;
  }
}

// ---- Rolling numbers --------------------------------------------------------------------------

TEST(NumberChangeLabel, ShowsAtOnceOrRollsAndReportsTheEnd) {
  Stage stage;
  auto n = NumberChangeLabel::createTTF(900, "", 12);
  int ends = 0;
  n->setRollEndHandler([&](NumberChangeLabel&) { ++ends; });
  stage.add(n);
  auto* label = dynamic_cast<engine::LabelTTF*>(n->getLabel().get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getString(), "900");
  n->setCurValue(1000, true, 200);  // two seconds
  stage.seconds(1);
  // A hundred units in two seconds are 50 a second, hence 950 after the first.
  EXPECT_NEAR(n->getShownValue(), 950, 2);
  EXPECT_EQ(ends, 0);
  stage.seconds(1.05f);
  EXPECT_EQ(label->getString(), "1000");
  EXPECT_EQ(ends, 1);
  // Without the roll flag the number changes at once and the end handler stays silent.
  n->setCurValue(5);
  EXPECT_EQ(label->getString(), "5");
  stage.seconds(1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(n->getContentSize(), label->getContentSize());
}

TEST(CustomWidgt, RollsTheLabelNumberAndEndsOnTheTarget) {
  Stage stage;
  auto label = engine::LabelTTF::create("1200", "", 12);
  stage.add(label);
  label->runAction(CustomWidgt::create(2, 1200, 1500));
  stage.seconds(1);
  int mid = std::stoi(label->getString());
  // From 1200 to 1500 in two seconds passes 1350 at the half; the bounds allow 50 either way.
  EXPECT_GT(mid, 1300);
  EXPECT_LT(mid, 1400);
  stage.seconds(1.1f);
  EXPECT_EQ(label->getString(), "1500");
  // Downwards on a number label.
  auto n = NumberChangeLabel::createTTF(50, "", 12);
  stage.add(n);
  // The action also drives a NumberChangeLabel, whose own current value must end on the target and
  // not just its text.
  n->runAction(CustomWidgt::create(0.5f, 50, 10));
  stage.seconds(0.6f);
  EXPECT_EQ(n->getCurValue(), 10);
}

TEST(NumberChangeLabel, BitmapFontNumberRolledByCustomWidgt) {
  Stage stage;
  std::string fnt = test::writeBitmapFont();
  // A font file that cannot be found gives no label.
  EXPECT_EQ(NumberChangeLabel::createBMFont(1, "no_such_font.fnt"), nullptr);
  auto n = NumberChangeLabel::createBMFont(7, fnt);
  ASSERT_TRUE(n);
  stage.add(n);
  auto* bm = dynamic_cast<engine::LabelBMFont*>(n->getLabel().get());
  ASSERT_TRUE(bm);
  EXPECT_EQ(bm->getString(), "7");
  // No pace is given here, and the roll of 1227 still has to be over within 1.05 s.
  n->setCurValue(1234, true);
  stage.seconds(1.05f);
  EXPECT_EQ(bm->getString(), "1234");
  EXPECT_EQ(n->getContentSize(), bm->getContentSize());
  // The roll action on a plain bitmap-font label.
  auto label = engine::LabelBMFont::create("0", fnt);
  stage.add(label);
  label->runAction(CustomWidgt::create(1, 0, 250));
  stage.seconds(1.1f);
  EXPECT_EQ(label->getString(), "250");
}

}  // namespace
}  // namespace host
