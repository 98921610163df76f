// The runtime helpers nothing in the game calls yet: URL decoding, the typed table print, the
// block-wise file read, the saved string and config tables, and the device-local time helpers.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/file_utils.h"
#include "game/shared/time_util.h"
#include "game/shared/util.h"
#include "host/base/host_clock.h"
#include "tests/support/helpers.h"

namespace {

using game::util::json;

// Each case pins one rule of the decoder. An escaped plus stays a plus ("%2B+" gives "+ "), a CR
// LF pair becomes a single LF whether it arrives raw or as "%0D%0A", and an incomplete or non-hex
// escape passes through unchanged. The result is not scanned again, so "\r\r\n" loses only one CR.
TEST(LeftoverUtil, UrlDecode) {
  struct Case {
    std::string in, out;
  };
  for (const auto& c : {Case{"a+b", "a b"}, Case{"x%2Dy", "x-y"}, Case{"%e4%B8%ad", "中"},
                        Case{"l%0D%0A", "l\n"}, Case{"a\r\nb", "a\nb"}, Case{"%2B+", "+ "},
                        Case{"100%", "100%"}, Case{"%4", "%4"}, Case{"%zz1", "%zz1"},
                        Case{"\r\r\n", "\r\n"}, Case{"", ""}}) {
    EXPECT_EQ(game::util::url_decode(c.in), c.out) << c.in;
  }
  // Decoding undoes the encoding, line breaks and every symbol included.
  for (const std::string text : {"a-b_c.d~e f", "第一行\n第二行", "100% \"done\"+&=?"}) {
    EXPECT_EQ(game::util::url_decode(game::util::url_encode(text)), text) << text;
  }
}

TEST(LeftoverUtil, PrintfShowsTypesAndNesting) {
  rc_test::LogCapture log;
  // The array holding true prints under key 1, not 0: array positions are shown counted from one,
  // and each nesting level adds four spaces.
  game::util::printf(json{{"a", 1}, {"b", {{"c", "x"}, {"d", json::array({true})}}}});
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[string] a = [number] 1",
                             "[string] b = [table]",
                             "    [string] c = [string] x",
                             "    [string] d = [table]",
                             "        [number] 1 = [boolean] true",
                         }));
  // The second argument is the starting depth: 1 indents by four spaces, 2 by eight. The same
  // capture is still running, so these two lines follow the five above, at indexes 5 and 6.
  game::util::printf(json(), 1);
  game::util::printf(json::array({2.5}), 2);
  EXPECT_EQ(log.lines()[5], "    [nil] nil");
  EXPECT_EQ(log.lines()[6], "        [number] 1 = [number] 2.5");
}

// GoogleTest builds a new fixture object for each test, so files written by one test are not seen
// by another.
class LeftoverFiles : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& content) {
    std::filesystem::create_directories(dir.file("writable"));
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the code under test opens the file. Binary mode keeps line ends exactly as given.
    std::ofstream(dir.file("writable/" + name), std::ios::binary) << content;
  }
  // A file that cannot be opened reads as "", the same as an empty one.
  std::string read(const std::string& name) {
    std::ifstream in(dir.file("writable/" + name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Must stay declared before the next two members: they are initialised in this order, each from
  // the one above it.
  rc_test::TempDir dir;
  engine::FileUtils files{dir.file("writable"), {dir.file("res")}};
  game::util::Files util{files};
};

TEST_F(LeftoverFiles, ReadFileByBuffKeepsEveryLineWhateverTheBlockSize) {
  // Blocks of 4 bytes end inside a line, at a line end ("abc\n") and inside a word; 0 reads
  // line by line.
  struct Case {
    // The result ends its last line with a newline even if the content does not. The first case
    // has 28 characters but its result has 29, and the logged character count is that of the
    // result. Its 4 lines include the blank one.
    std::string content, result;
    size_t lines, words;
  };
  const std::vector<Case> cases = {
      {"one two\nthree\n\nfour five six", "one two\nthree\n\nfour five six\n", 4, 6},
      {"abc\ndef\n", "abc\ndef\n", 2, 2},
      {"  lead\ttab\n", "  lead\ttab\n", 1, 2},
      {"", "", 0, 0},
  };
  // With blocks of 4, "three" is split into "thre" and "e" but must still count as one word.
  for (size_t size : {size_t{8192}, size_t{4}, size_t{1}, size_t{0}}) {
    for (const Case& c : cases) {
      write("f.txt", c.content);
      // A new capture for each case, so exactly one logged line is expected every time.
      rc_test::LogCapture log;
      EXPECT_EQ(util.readFileByBuff("f.txt", size), c.result) << size << " " << c.content;
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0], "readFileByBuff f.txt: " + std::to_string(c.lines) + " lines, " +
                                    std::to_string(c.words) + " words, " +
                                    std::to_string(c.result.size()) + " characters")
          << size << " " << c.content;
    }
  }
  rc_test::LogCapture log;
  EXPECT_EQ(util.readFileByBuff("missing.txt"), "");
  EXPECT_TRUE(log.lines().empty()) << "a file that cannot be opened counts nothing";
}

TEST_F(LeftoverFiles, SavedTablesQuoteEveryValueInTheirFrame) {
  const json list = {"a", "say \"hi\"\\", 3, "two\nlines"};
  // The test never creates the "out" folder; the save has to do that itself.
  ASSERT_TRUE(util.saveStringTable("out/strings.lua", list));
  EXPECT_EQ(read("out/strings.lua"),
            "local data = {\n\"a\",\n\"say \\\"hi\\\"\\\\\",\n\"3\",\n\"two\\nlines\",\n}\n"
            "return data\n");
  ASSERT_TRUE(util.saveConfigTable("out/config.txt", list));
  EXPECT_EQ(read("out/config.txt"),
            "{\n\"a\",\n\"say \\\"hi\\\"\\\\\",\n\"3\",\n\"two\\nlines\",\n}\n");
  // A second save replaces the file whole; no list gives an empty frame.
  ASSERT_TRUE(util.saveConfigTable("out/config.txt", json()));
  EXPECT_EQ(read("out/config.txt"), "{\n}\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("writable/out/config.txt.tmp")));
}

TEST_F(LeftoverFiles, SavedTablesReportAPathThatCannotBeWritten) {
  // A regular file takes the folder's name, so no path below it can be created.
  write("blocker", "a file where a folder would have to be");
  rc_test::LogCapture log;
  EXPECT_FALSE(util.saveStringTable("blocker/strings.lua", json{"a"}));
  EXPECT_EQ(log.count("--- saveStringTable can not open file"), 1);
  EXPECT_FALSE(util.saveConfigTable("blocker/config.txt", json{"a"}));
  // The shorter text also matches the message logged by saveStringTable, so a count still at 1
  // shows that the second call added none.
  EXPECT_EQ(log.count("can not open file"), 1) << "saveConfigTable fails silently";
  EXPECT_EQ(read("blocker"), "a file where a folder would have to be");
}

TEST(LeftoverTime, CountdownTextAgainstTheDeviceClock) {
  const double now = 1'800'000'000;
  // The clock takes milliseconds, hence the conversion to a 64-bit integer before multiplying.
  host::HostClock::shared().setTime(static_cast<int64_t>(now) * 1000);
  struct Case {
    double ago;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases = {
      {-120, "1分钟前"},           // a future instant counts as 0 minutes
      {30, "1分钟前"},
      {60, "1分钟前"},
      {59 * 60 + 59, "59分钟前"},
      {90 * 60, "1小时前"},        // whole hours
      {1439 * 60, "23小时前"},
      {1440 * 60, "1天前"},
      {29 * 86400, "29天前"},
      {30 * 86400 - 1, "29天前"},
      {30 * 86400, std::nullopt},  // from 30 days on: nothing
      {31 * 86400, std::nullopt},
  };
  for (const Case& c : cases) {
    // Units are cut down, not rounded: 5400 seconds is 1.5 hours and shows as 1. Minutes have a
    // floor of 1, so 30 seconds also shows as 1.
    EXPECT_EQ(game::TimeUtil::getCountdownStr(now - c.ago), c.text) << c.ago;
  }
  // The clock is shared by the whole process; without the reset, later tests would run at the
  // fixed time.
  host::HostClock::shared().reset();
}

// Sets the device's time zone for one test and puts the old one back.
class DeviceZone {
 public:
  explicit DeviceZone(const char* zone) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. An empty
    // optional means the variable was not set, which differs from set but empty.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // Makes the C library read the changed variable; local time conversions might otherwise keep
    // the earlier zone.
    tzset();
  }
  ~DeviceZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(LeftoverTime, LocalBreakdownFollowsTheDeviceZone) {
  game::TimeUtil server;
  {
    // On a device in UTC+8 the local calendar is the server's.
    DeviceZone zone("CST-8");
    // In UTC+8 these are midnight on 1 January 2015 (after rounding up), the second before it,
    // noon on 28 February 2100, noon on 29 February 2096, and 08:00 on 1 January 1970.
    for (double seconds : {1420041599.2, 1420041599.0, 4107470400.0, 3981326400.0, 0.0}) {
      const std::tm local = game::TimeUtil::gmTime1(seconds);
      const game::CalendarRecord& r = server.gmTime(seconds);
      EXPECT_EQ(local.tm_year + 1900, r.year) << seconds;
      EXPECT_EQ(local.tm_mon + 1, r.month) << seconds;
      EXPECT_EQ(local.tm_mday, r.day) << seconds;
      EXPECT_EQ(local.tm_hour, r.hour) << seconds;
      EXPECT_EQ(local.tm_min, r.min) << seconds;
      EXPECT_EQ(local.tm_sec, r.sec) << seconds;
      EXPECT_EQ(local.tm_wday, r.wday) << seconds;
    }
  }
  // The inner scope has already restored the original zone, so this object saves that one and not
  // UTC+8.
  DeviceZone zone("UTC0");
  const std::tm utc = game::TimeUtil::gmTime1(1420041599.2);  // rounded up: 16:00:00 UTC
  EXPECT_EQ(utc.tm_mday, 31);
  EXPECT_EQ(utc.tm_hour, 16);
  EXPECT_EQ(utc.tm_sec, 0);
  EXPECT_EQ(utc.tm_yday, 364) << "the platform counts days from 1 January";
}

TEST(LeftoverTime, FormatKinds) {
  // POSIX zone strings count westward, so "CST-8" lies eight hours ahead of UTC.
  DeviceZone zone("CST-8");
  const double seconds = 1420041599.2;  // 1 January 2015, 00:00:00 in UTC+8 once rounded up
  struct Case {
    int kind;
    std::optional<std::string> text;
  };
  // This program keeps the "C" locale, so kinds 1 to 3 have its formats.
  for (const Case& c : {Case{1, "Thu Jan  1 00:00:00 2015"}, Case{2, "01/01/15"},
                        Case{3, "00:00:00"}, Case{4, "00:00"}, Case{0, std::nullopt},
                        Case{5, std::nullopt}}) {
    EXPECT_EQ(game::TimeUtil::fmtTime(seconds, c.kind), c.text) << c.kind;
  }
  EXPECT_EQ(game::TimeUtil::fmtTime(seconds), game::TimeUtil::fmtTime(seconds, 1));
  // 1420070400 is midnight UTC on 1 January 2015, 08:00 in this zone; one minute earlier gives
  // 07:59, with the hour padded to two digits.
  EXPECT_EQ(game::TimeUtil::fmtTime(1420070400 - 60, 4), "07:59");
}

}  // namespace
