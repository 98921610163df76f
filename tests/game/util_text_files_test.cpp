// URL decoding, the typed table print, the block-wise file read and the saved string and config
// tables of the runtime helpers.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/file_utils.h"
#include "game/shared/util.h"
#include "tests/support/helpers.h"

namespace {

using game::util::json;

// Each case pairs an encoded input with the text it must give. Escapes are accepted in either
// letter case, and an incomplete or non-hex one such as "%4" or "%zz1" is kept as it stands
// instead of being dropped.
TEST(UtilText, UrlDecode) {
  struct Case {
    std::string in, out;
  };
  // "%2B+" must give "+ ": the plus that comes out of an escape stays a plus, so turning plus
  // signs into spaces cannot run after the escapes are decoded. "l%0D%0A" shows that the
  // line-break folding also sees decoded bytes, and "\r\r\n" loses just one "\r" because the
  // folding is not repeated on its own result.
  for (const auto& c : {Case{"a+b", "a b"}, Case{"x%2Dy", "x-y"}, Case{"%e4%B8%ad", "中"},
                        Case{"l%0D%0A", "l\n"}, Case{"a\r\nb", "a\nb"}, Case{"%2B+", "+ "},
                        Case{"100%", "100%"}, Case{"%4", "%4"}, Case{"%zz1", "%zz1"},
                        Case{"\r\r\n", "\r\n"}, Case{"", ""}}) {
    EXPECT_EQ(game::util::url_decode(c.in), c.out) << c.in;
  }
  // Decoding undoes the encoding, line breaks and every symbol included.
  for (const std::string text : {"a-b_c.d~e f", "第一行\n第二行", "100% \"done\"+&=?"}) {
    // The encoder has to escape a literal "+" or "%" for this to hold; a bare "+" would come back
    // as a space.
    EXPECT_EQ(game::util::url_decode(game::util::url_encode(text)), text) << text;
  }
}

TEST(UtilText, PrintfShowsTypesAndNesting) {
  rc_test::LogCapture log;
  // List elements are shown with keys counted from 1, so the single true in "d" prints as
  // "[number] 1". Each level of nesting indents its lines by four more spaces.
  game::util::printf(json{{"a", 1}, {"b", {{"c", "x"}, {"d", json::array({true})}}}});
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "[string] a = [number] 1",
                             "[string] b = [table]",
                             "    [string] c = [string] x",
                             "    [string] d = [table]",
                             "        [number] 1 = [boolean] true",
                         }));
  game::util::printf(json(), 1);
  game::util::printf(json::array({2.5}), 2);
  EXPECT_EQ(log.lines()[5], "    [nil] nil");
  EXPECT_EQ(log.lines()[6], "        [number] 1 = [number] 2.5");
}

class UtilFiles : public ::testing::Test {
 protected:
  // Creates the folder first because an output stream does not make one. The stream is a
  // temporary, so it is flushed and closed when the statement ends and the file is complete before
  // the code under test opens it.
  void write(const std::string& name, const std::string& content) {
    std::filesystem::create_directories(dir.file("writable"));
    std::ofstream(dir.file("writable/" + name), std::ios::binary) << content;
  }
  // Reads in binary so that line ends are compared byte for byte. A missing file also gives "", so
  // an empty result does not prove that the file exists.
  std::string read(const std::string& name) {
    std::ifstream in(dir.file("writable/" + name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Declaration order matters: files is built from paths in dir, and util from files. Members are
  // destroyed in reverse, so the folder outlives both users.
  rc_test::TempDir dir;
  engine::FileUtils files{dir.file("writable"), {dir.file("res")}};
  game::util::Files util{files};
};

TEST_F(UtilFiles, ReadFileByBuffKeepsEveryLineWhateverTheBlockSize) {
  // Blocks of 4 bytes end inside a line, at a line end ("abc\n") and inside a word; 0 reads
  // line by line.
  struct Case {
    std::string content, result;
    size_t lines, words;
  };
  // The result ends each line with "\n" even where the input's last line has none: 28 characters
  // in the first case become 29. An empty line counts as a line but holds no word, a tab separates
  // words like a space, and an empty file gives no line at all.
  const std::vector<Case> cases = {
      {"one two\nthree\n\nfour five six", "one two\nthree\n\nfour five six\n", 4, 6},
      {"abc\ndef\n", "abc\ndef\n", 2, 2},
      {"  lead\ttab\n", "  lead\ttab\n", 1, 2},
      {"", "", 0, 0},
  };
  for (size_t size : {size_t{8192}, size_t{4}, size_t{1}, size_t{0}}) {
    for (const Case& c : cases) {
      write("f.txt", c.content);
      // A new capture for each case lets the test demand exactly one log line per read.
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

TEST_F(UtilFiles, SavedTablesQuoteEveryValueInTheirFrame) {
  // The values cover what quoting has to handle: quotes, a backslash, a number that must come out
  // as "3" in quotes, and a line break that must become the two characters \n so that each entry
  // keeps to one line.
  const json list = {"a", "say \"hi\"\\", 3, "two\nlines"};
  // Nothing has created the "out" folder yet, so the save has to make it.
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
  // No temporary file may be left beside the target once a save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir.file("writable/out/config.txt.tmp")));
}

TEST_F(UtilFiles, SavedTablesReportAPathThatCannotBeWritten) {
  // An ordinary file stands where the parent folder is needed, so opening fails whatever the
  // user's permissions are.
  write("blocker", "a file where a folder would have to be");
  rc_test::LogCapture log;
  EXPECT_FALSE(util.saveStringTable("blocker/strings.lua", json{"a"}));
  EXPECT_EQ(log.count("--- saveStringTable can not open file"), 1);
  EXPECT_FALSE(util.saveConfigTable("blocker/config.txt", json{"a"}));
  // The shorter text also matches the message logged by saveStringTable, so a count still at 1
  // means the second failure added no line.
  EXPECT_EQ(log.count("can not open file"), 1) << "saveConfigTable fails silently";
  EXPECT_EQ(read("blocker"), "a file where a folder would have to be");
}

}  // namespace
