/*
 * Exercises util_file on real files in a TempDir: which paths and modes open, how many bytes a
 * write accepts, and when the written text shows up under its path. A write handle leaves the
 * target as it was until close() or the destructor commits the text, so the tests look at the disk
 * through TempDir::read rather than through the handle.
 */
#include "host/base/util_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace host {
namespace {

TEST(UtilFile, OpensForReadingOnlyReadableFiles) {
  host_test::TempDir dir;
  dir.write("ui/login/view.json", "{}");
  struct Case {
    std::string path;
    int mode;
    int result;
  };
  const Case cases[] = {
      {dir.file("ui/login/view.json"), util_file::kModeRead, 1},
      {dir.file("ui/login/none.json"), util_file::kModeRead, 0},
      {dir.file("ui/login"), util_file::kModeRead, 0},  // a folder is no file
      {"", util_file::kModeRead, 0},
      {dir.file("ui/login/view.json"), 2, 0},  // unknown mode
      {dir.file("no/such/folder/out.txt"), util_file::kModeWrite, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " mode " + std::to_string(c.mode));
    util_file f;
    EXPECT_EQ(f.open(c.path, c.mode), c.result);
    EXPECT_EQ(f.isOpen(), c.result > 0);
    // Closing succeeds even when the open failed, so callers need not remember the result of
    // open() before they call close().
    EXPECT_TRUE(f.close());
  }
}

TEST(UtilFile, WritesReplaceTheFileOnlyWhenClosed) {
  host_test::TempDir dir;
  const std::string path = dir.file("strings.txt");
  dir.write("strings.txt", "old content");
  util_file f;
  ASSERT_EQ(f.open(path, util_file::kModeWrite), 1);
  // Each of the two Chinese characters takes 3 bytes in UTF-8; with two quotes, a comma and a
  // newline that makes 6 + 4 = 10.
  const std::string line = "\"第一\",\n";  // the length is in bytes: 10
  EXPECT_EQ(f.write(line, 10), 10u);
  EXPECT_EQ(f.write("\"two\",\n"), 7u);
  EXPECT_EQ(f.write("abcdef", 3), 3u);                       // the length counts
  EXPECT_EQ(f.write("xy", 10), 2u);                          // never past the text
  EXPECT_EQ(host_test::TempDir::read(path), "old content");  // readers still see the old file
  EXPECT_TRUE(f.close());
  EXPECT_EQ(host_test::TempDir::read(path), "\"第一\",\n\"two\",\nabcxy");
  // No temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(f.write("late"), 0u);  // closed
}

TEST(UtilFile, ReadHandleDoesNotWriteAndFreeingCommits) {
  host_test::TempDir dir;
  dir.write("a.txt", "keep");
  {
    // The inner block ends the reader's life before the file is checked, so its destructor is
    // covered too: it must not commit an empty file over "keep".
    util_file reader;
    ASSERT_EQ(reader.open(dir.file("a.txt"), util_file::kModeRead), 1);
    EXPECT_EQ(reader.write("x"), 0u);
  }
  EXPECT_EQ(host_test::TempDir::read(dir.file("a.txt")), "keep");
  {
    util_file writer;
    ASSERT_EQ(writer.open(dir.file("b.txt"), util_file::kModeWrite), 1);
    writer.write("freed");
  }  // freed without close
  EXPECT_EQ(host_test::TempDir::read(dir.file("b.txt")), "freed");
}

}  // namespace
}  // namespace host
