/*
 * Checks a store of strings and switches kept in one JSON file. Setters change the object in
 * memory, flush writes the file, and getters give the caller's default when an entry is absent or
 * of the other kind. To see what reached the disk, the tests open a second store on the same path,
 * since the first would answer from memory. The shared instance takes its path from the writable
 * folder of FileUtils.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/file_utils.h"
#include "tests/support/helpers.h"

namespace {

namespace fs = std::filesystem;

// The order of the members matters: path is built from dir, so dir must be declared first.
// GoogleTest makes a new fixture for each test, so no test starts with another's file.
struct Preferences : ::testing::Test {
  rc_test::TempDir dir;
  std::string path = dir.file("UserDefault.json");
};

TEST_F(Preferences, AbsentOrOtherKindEntriesGiveTheCallersDefault) {
  engine::UserDefault prefs(path);
  EXPECT_EQ(prefs.getStringForKey("user_name"), "");
  EXPECT_EQ(prefs.getStringForKey("user_name", "guest"), "guest");
  EXPECT_FALSE(prefs.getBoolForKey("musicFlag"));
  EXPECT_TRUE(prefs.getBoolForKey("musicFlag", true));

  prefs.setStringForKey("server_id", "3");
  prefs.setBoolForKey("INIT", true);
  EXPECT_EQ(prefs.getStringForKey("server_id"), "3");
  EXPECT_TRUE(prefs.getBoolForKey("INIT"));
  EXPECT_TRUE(prefs.getBoolForKey("server_id", true)) << "a string entry is no switch";
  EXPECT_EQ(prefs.getStringForKey("INIT", "none"), "none") << "a switch is no string";
}

TEST_F(Preferences, ARestartReadsBackExactlyWhatWasFlushed) {
  {
    engine::UserDefault prefs(path);
    // Non-ASCII text, quotes, a line end and both slashes all have to survive JSON escaping and
    // come back unchanged.
    prefs.setStringForKey("user_name", "玩家 \"one\"\n/\\");
    prefs.setStringForKey("empty", "");
    prefs.setBoolForKey("soundFlag", false);
    prefs.setBoolForKey("musicFlag", true);
    prefs.setStringForKey("all_config_version", "1");
    prefs.setStringForKey("all_config_version", "2");  // the last value wins
    ASSERT_TRUE(prefs.flush());
    prefs.setStringForKey("unflushed", "lost");
  }
  engine::UserDefault again(path);
  EXPECT_EQ(again.getStringForKey("user_name"), "玩家 \"one\"\n/\\");
  // The fallbacks here differ from the stored values, so an entry lost on the way would show up as
  // "x" or true.
  EXPECT_EQ(again.getStringForKey("empty", "x"), "");
  EXPECT_FALSE(again.getBoolForKey("soundFlag", true));
  EXPECT_TRUE(again.getBoolForKey("musicFlag"));
  EXPECT_EQ(again.getStringForKey("all_config_version"), "2");
  EXPECT_EQ(again.getStringForKey("unflushed", "absent"), "absent");
}

TEST_F(Preferences, AnotherProcessSeesWhatThisOneFlushedAndTheOtherWayRound) {
  engine::UserDefault prefs(path);
  prefs.setStringForKey("user_name", "parent");
  ASSERT_TRUE(prefs.flush());

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens its own store, because the copy inherited through fork would answer from
    // memory and prove nothing about the file.
    engine::UserDefault mine(path);
    bool saw = mine.getStringForKey("user_name") == "parent";
    mine.setStringForKey("server_id", "child");
    bool flushed = mine.flush();
    // _exit ends the child without running the rest of the test or the inherited exit handlers;
    // the result travels back in the exit status alone.
    _exit(saw && flushed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not read the parent's flush";
  // A new store is needed, as prefs was loaded before the child wrote. The child flushed both the
  // entry it had read and its own.
  engine::UserDefault reread(path);
  EXPECT_EQ(reread.getStringForKey("server_id"), "child");
  EXPECT_EQ(reread.getStringForKey("user_name"), "parent");
}

TEST_F(Preferences, AFailedFlushKeepsTheLastFlushedFileAndRetriesLater) {
  engine::UserDefault prefs(path);
  prefs.setStringForKey("server_id", "1");
  ASSERT_TRUE(prefs.flush());

  // A directory under the temporary name cannot be opened as a file, so the flush fails before the
  // real file is replaced.
  fs::create_directory(path + ".tmp");  // the replacement cannot be written
  prefs.setStringForKey("server_id", "2");
  {
    rc_test::LogCapture quiet;
    EXPECT_FALSE(prefs.flush());
  }
  EXPECT_EQ(engine::UserDefault(path).getStringForKey("server_id"), "1");

  // No setter runs between the two flushes, so the failed one must have left the change pending.
  fs::remove(path + ".tmp");
  EXPECT_TRUE(prefs.flush()) << "still unsaved, so the next flush writes";
  EXPECT_EQ(engine::UserDefault(path).getStringForKey("server_id"), "2");
}

TEST_F(Preferences, ACorruptFileGivesAnEmptyStore) {
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the store reads it. The entry before the break is not salvaged.
  std::ofstream(path) << "{\"server_id\": \"1\", trunc";
  rc_test::LogCapture log;
  engine::UserDefault prefs(path);
  EXPECT_EQ(prefs.getStringForKey("server_id", "none"), "none");
  EXPECT_EQ(log.count("UserDefault.json"), 1);
  prefs.setStringForKey("server_id", "5");
  ASSERT_TRUE(prefs.flush());
  EXPECT_EQ(engine::UserDefault(path).getStringForKey("server_id"), "5");
}

TEST_F(Preferences, FlushCreatesAMissingWritableFolder) {
  const std::string nested = dir.file("new/folder/UserDefault.json");
  engine::UserDefault prefs(nested);
  prefs.setBoolForKey("INIT", true);
  ASSERT_TRUE(prefs.flush());
  EXPECT_TRUE(engine::UserDefault(nested).getBoolForKey("INIT"));
}

TEST(PreferencesShared, LivesInTheWritableFolder) {
  rc_test::TempDir writable;
  // The path is set before the shared store is reset, so the next shared() call builds one that
  // sees the new folder.
  engine::FileUtils::shared().setWritablePath(writable.path());
  engine::UserDefault::resetShared();
  EXPECT_EQ(engine::UserDefault::shared().path(), writable.file("UserDefault.json"));
  // Both shared objects are dropped so that later tests in this process do not inherit a path into
  // this temporary folder.
  engine::FileUtils::resetShared();
  engine::UserDefault::resetShared();
}

}  // namespace
