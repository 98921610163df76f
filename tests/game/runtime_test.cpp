// Runtime helpers: util, logging, the text table, the calendar, the class facility and the
// timed actions.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/settings.h"
#include "game/shared/debug.h"
#include "game/shared/extern.h"
#include "game/shared/time_util.h"
#include "game/shared/util.h"
#include "game/string_config.h"
#include "tests/support/helpers.h"

namespace {

using game::json;

// A lookup returns the list position counted from 1, or the key when the table is an object, so a
// caller must expect either a number or a string. A miss in a list gives 0, which no real position
// can take. The length of a plain string is 1: it counts as a single value, not by its characters.
TEST(Util, TableHelpers) {
  EXPECT_EQ(game::util::table_index(json{5, 7}, 9), 0);
  EXPECT_EQ(game::util::table_index(json{5, 7}, 7), 2) << "lists count from 1";
  EXPECT_EQ(game::util::table_index(json{{"a", 1}, {"b", 2}}, 2), "b");
  EXPECT_EQ(game::util::table_len(json("text")), 1u);
  EXPECT_EQ(game::util::table_len(json{1, 2}), 2u);
  EXPECT_EQ(game::util::table_len(json{{"a", 1}, {"b", 2}, {"c", 3}}), 3u);
  // The list is emptied in place and stays an array, so code holding the pointer can go on
  // appending to it. A null pointer is accepted and does nothing.
  json list{1, 2, 3};
  game::util::removeTabelAll(&list);
  EXPECT_TRUE(list.is_array() && list.empty());
  game::util::removeTabelAll(nullptr);
}

// my_ceil rounds away from zero, unlike std::ceil: -1.5 gives -2 and -0.2 gives -1, where
// std::ceil would give -1 and 0. Whole numbers come back unchanged.
TEST(Util, Numbers) {
  struct Case {
    double in, ceil;
  };
  for (auto c : {Case{-1.5, -2}, Case{1.2, 2}, Case{3, 3}, Case{-0.2, -1}, Case{0, 0}}) {
    EXPECT_EQ(game::util::my_ceil(c.in), c.ceil) << c.in;
  }
  EXPECT_EQ(game::util::clamp(5, 0, 3), 3);
  EXPECT_EQ(game::util::clamp(-1, 0, 3), 0);
  EXPECT_EQ(game::util::clamp(2, 0, 3), 2);
}

TEST(Util, Texts) {
  using V = std::vector<std::string>;
  // The split keeps empty pieces: a separator at the end adds a final "", two in a row leave one
  // between them, and an empty text gives one empty piece, not an empty list.
  EXPECT_EQ(game::util::stringSplit("a\nb\n", '\n'), (V{"a", "b", ""}));
  EXPECT_EQ(game::util::stringSplit("", '_'), (V{""}));
  EXPECT_EQ(game::util::stringSplit("1_2__3", '_'), (V{"1", "2", "", "3"}));
  struct Case {
    std::string in, out;
  };
  // A space becomes "+", and a line feed is first widened to CR LF, hence two escapes for one
  // character. Marks such as "-", "_", "." and "~" are escaped too, so the result differs from
  // encoders that leave them bare. Text outside ASCII is escaped byte by byte: 中 is three UTF-8
  // bytes and gives three escapes.
  for (const auto& c : {Case{"a b", "a+b"}, Case{"x-y", "x%2Dy"}, Case{"l\n", "l%0D%0A"},
                        Case{"Az09", "Az09"}, Case{"_.~", "%5F%2E%7E"}, Case{"中", "%E4%B8%AD"}}) {
    EXPECT_EQ(game::util::url_encode(c.in), c.out) << c.in;
  }
  EXPECT_EQ(game::util::formatText("确定出售%d个%s", {3, "机甲"}), "确定出售3个机甲");
  EXPECT_EQ(game::util::formatText("100%% %s", {"done"}), "100% done");
}

// A null value writes two lines where the other values here add one as their last, so the count is
// checked before anything else is logged. Without a label the name "var" is used.
TEST(Debug, Cclog2) {
  rc_test::LogCapture log;
  game::cclog2(nullptr, "x");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "----- var is nil x");
  EXPECT_EQ(log.lines()[1], "x === nil");
  game::cclog2(40.0);
  EXPECT_EQ(log.lines().back(), "var === 40");
  game::cclog2(json{{"a", 1}}, "t");
  EXPECT_EQ(log.lines().back(), "t==={\n  a = 1\n}");
  game::cclog(1, "two", 3.5, true, nullptr);
  EXPECT_EQ(log.lines().back(), "1\ttwo\t3.5\ttrue\tnil");
}

// Keys are padded to the longest one of their own table, so "a" gets an extra space beside "bb".
// Quotes and line feeds inside strings are escaped, lists are shown with indexes from 1, and a
// bare value becomes one indented line that ends in a line feed.
TEST(Debug, DumpObj) {
  EXPECT_EQ(game::dump_obj(json{{"a", 1}, {"bb", "x\"y\nz"}}),
            "{\n  a  = 1\n  bb = \"x\\\"y\\nz\"\n}");
  EXPECT_EQ(game::dump_obj(json{{"k", {{"n", true}}}}), "{\n  k = {\n    n = true\n  }\n}");
  EXPECT_EQ(game::dump_obj(json{10, 20}), "{\n  1 = 10\n  2 = 20\n}");
  EXPECT_EQ(game::dump_obj(json(5), "v"), "  v = 5\n");
}

TEST(Debug, PrintTableAndRect) {
  rc_test::LogCapture log;
  game::print_table(json{{"k", {{"n", "s"}}}, {"m", 2}});
  // These four lines hold indexes 0 to 3 of the capture, which is why the two rectangle lines
  // below are read at 4 and 5.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"\"k\" = {", "    \"n\" = \"s\",", "},",
                                                   "\"m\" = 2,"}));
  engine::Rect r(1, 2, 3, 4);
  game::print_rect(&r, "r");
  game::print_rect(nullptr, "r");
  EXPECT_EQ(log.lines()[4], "r( 1.000000, 2.000000, 3.000000, 4.000000)");
  EXPECT_EQ(log.lines()[5], "rthis rect is nil");
  EXPECT_THROW(game::ccassert(false, "no"), std::logic_error);
  EXPECT_NO_THROW(game::ccassert(true, "yes"));
}

// The two accessors differ on a missing key: getTextByKey gives the placeholder "no text", while
// get gives a null pointer that the caller has to test. The row count is exact, so adding or
// removing a row means changing it here.
TEST(StringConfig, Rows) {
  const auto& t = game::StringConfig::table();
  EXPECT_EQ(t.rows().size(), 75u);
  EXPECT_EQ(t.getTextByKey("camp_1"), "Lumeni");
  EXPECT_EQ(t.getTextByKey("m_title_prompt"), "no text");
  EXPECT_EQ(t.get("m_title_prompt"), nullptr);
  ASSERT_TRUE(t.get("m_net_no_data"));
  EXPECT_EQ(*t.get("m_net_no_data"), "无网络数据!");
  EXPECT_EQ(game::util::formatText(*t.get("show_buy_comfirm"), {3, "能量块"}), "确定出售3个能量块");
  for (const char* key : {"btn_title_ok", "quorath_guide3", "hadrune_description", "unlocked_active",
                          "pack_hecheng_tips_2", "m_re_conn"}) {
    ASSERT_TRUE(t.get(key)) << key;
    EXPECT_FALSE(t.get(key)->empty()) << key;
  }
  EXPECT_NE(t.get("quorath_guide3")->find('\n'), std::string::npos);
}

// yday counts from 1 March, not from 1 January: 1 March is 0, 1 January is 306, 28 February is
// 364, and 29 February of a leap year is 365. wday counts from Sunday as 0, so Thursday 1 January
// 2015 gives 4. Months count from 1.
TEST(TimeUtil, ServerCalendar) {
  struct Case {
    double seconds;
    int64_t year, month, day, hour, min, sec, wday, yday;
  };
  // Instants in UTC; the calendar is UTC+8.
  const std::vector<Case> cases = {
      {1420041600, 2015, 1, 1, 0, 0, 0, 4, 306},      // 31 Dec 2014 16:00 UTC
      {1420041599, 2014, 12, 31, 23, 59, 59, 3, 305},
      {1420041599.2, 2015, 1, 1, 0, 0, 0, 4, 306},    // rounded up to the next second
      {4107470400, 2100, 2, 28, 12, 0, 0, 0, 364},    // 28 Feb 2100 12:00 UTC+8 (not leap)
      {3981326400, 2096, 2, 29, 12, 0, 0, 3, 365},    // 29 Feb 2096 12:00 UTC+8
      {1709294400, 2024, 3, 1, 20, 0, 0, 5, 0},       // 1 Mar 2024 20:00 UTC+8
      {0, 1970, 1, 1, 8, 0, 0, 4, 306},
  };
  game::TimeUtil tu;
  for (const auto& c : cases) {
    const game::CalendarRecord& r = tu.gmTime(c.seconds);
    EXPECT_EQ(r.year, c.year) << c.seconds;
    EXPECT_EQ(r.month, c.month) << c.seconds;
    EXPECT_EQ(r.day, c.day) << c.seconds;
    EXPECT_EQ(r.hour, c.hour) << c.seconds;
    EXPECT_EQ(r.min, c.min) << c.seconds;
    EXPECT_EQ(r.sec, c.sec) << c.seconds;
    EXPECT_EQ(r.wday, c.wday) << c.seconds;
    EXPECT_EQ(r.yday, c.yday) << c.seconds;
  }
  // One record, overwritten by every call.
  const game::CalendarRecord& a = tu.gmTime(0);
  // The reference taken by the first call now shows 2015 instead of 1970. A caller that needs two
  // dates at once has to copy the first record before asking for the second.
  const game::CalendarRecord& b = tu.gmTime(1420041600);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.year, 2015);
}

struct Named {
  RC_CLASS_NAME(Named);
  int field = 1;
};

// The log line is written per instance, not once per class, so two objects give two lines. clone
// copies deeply: writing to the copied list leaves the source at 1, and cloning a shared pointer
// gives a new object with equal content rather than a second handle to the same one.
TEST(ClassFacility, NewLogsEveryInstance) {
  rc_test::LogCapture log;
  auto a = game::newObject<Named>();
  auto b = game::newObject<Named>();
  EXPECT_EQ(log.count("new ================== Named"), 2);
  a->field = 5;
  EXPECT_EQ(b->field, 1) << "an instance's own field shadows the default only for itself";
  json table{{"k", {1, 2}}};
  json copy = game::clone(table);
  copy["k"][0] = 9;
  EXPECT_EQ(table["k"][0], 1);
  auto shared = std::make_shared<json>(table);
  auto sharedCopy = game::clone(shared);
  EXPECT_NE(sharedCopy, shared);
  EXPECT_EQ(*sharedCopy, *shared);
}

class TimedActions : public ::testing::Test {
 protected:
  // Actions advance through the running scene, so the node has to hang under it before a test
  // starts one.
  TimedActions() {
    director.runWithScene(scene);
    scene->addChild(node);
  }
  // The settings object is shared by the whole process, so a rhythm of 0.5 left behind would
  // shorten the delays of later tests.
  ~TimedActions() override { engine::Settings::shared().set("action_rythm", 1.0); }
  // Time moves in steps of 1/60 s. Adding 0.5 before the cast rounds to the nearest step, so 2.05
  // s gives 123 steps even if the product lands just below 123.
  void runFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) director.step(1.0f / 60);
  }
  engine::Director director;
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();
  engine::NodePtr node = engine::Node::create();
};

// The waits stop about 0.1 s on either side of the due moment, so float drift over many small
// steps can't change the result: 54 steps are short of the 60 needed, 66 are past them. The fade
// and the move that last 1 s are due after 0.5 s and are checked after 0.6 s.
TEST_F(TimedActions, DelaysAreScaledByTheRhythm) {
  engine::Settings::shared().set("action_rythm", 0.5);
  int calls = 0;
  game::performWithDelay(*node, [&] { ++calls; }, 2);
  runFor(0.9);
  EXPECT_EQ(calls, 0);
  runFor(0.2);
  EXPECT_EQ(calls, 1) << "2 s x 0.5 = 1 s";

  int faded = 0;
  node->setOpacity(255);
  game::performWithFade(*node, [&] { ++faded; }, 2, 2);
  runFor(1.1);
  EXPECT_EQ(faded, 1);
  EXPECT_EQ(node->getOpacity(), 255) << "kind 2 waits without fading";
  game::performWithFade(*node, [&] { ++faded; }, 1, 1);
  runFor(0.6);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(faded, 2);
  game::performWithMove(*node, [&] { ++faded; }, 1, {30, 40});
  runFor(0.6);
  EXPECT_EQ(node->getPosition(), engine::Vec2(30, 40));
  EXPECT_EQ(faded, 3);
}

// The fixture still holds the node, so it is the removal from the scene that stops the callback,
// not the node's destruction.
TEST_F(TimedActions, RemovingTheNodeCancelsTheCallback) {
  int calls = 0;
  game::performWithDelay(*node, [&] { ++calls; }, 0.5);
  node->removeFromParent();
  runFor(1);
  EXPECT_EQ(calls, 0);
}

// With a rhythm of 0.5, calls still come at 0.5, 1, 1.5 and 2 s. If the interval were scaled to
// 0.25 s, about 8 would be counted. The extra 0.05 s keeps the fourth call clear of rounding.
// getActionPerformTime ignores the rhythm as well and has its own setting.
TEST_F(TimedActions, ScheduleRepeatsUnscaled) {
  engine::Settings::shared().set("action_rythm", 0.5);
  int calls = 0;
  game::schedule(*node, [&] { ++calls; }, 0.5);
  runFor(2.05);
  EXPECT_EQ(calls, 4);
  EXPECT_DOUBLE_EQ(game::getActionPerformTime(2), 2) << "anim_durition defaults to 1";
}

// Passing true marks a start and false reports the time since. A name without a start mark still
// writes its line, while an empty name writes none, which leaves three lines from four calls.
TEST(TimeLog, MarksAndRect) {
  rc_test::LogCapture log;
  game::TimeRecordTab tab;
  tab.timeLog("load", true);
  tab.timeLog("load", false);
  tab.timeLog("never", false);
  tab.timeLog("", true);
  EXPECT_EQ(log.count("-------- load is locked --------- "), 1);
  EXPECT_EQ(log.count("######## load ######### eclipse time is 0"), 1);
  EXPECT_EQ(log.count("######## never ######### eclipse time is "), 1);
  EXPECT_EQ(log.lines().size(), 3u);
  game::rectLog(engine::Rect(1, 2.5f, 30, 40));
  EXPECT_EQ(log.lines().back(), " rect origin (x, y) is (1, 2.5) (width, height) (30, 40)");
}

}  // namespace
