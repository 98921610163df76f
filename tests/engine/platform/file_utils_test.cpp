/*
 * Checks how engine::FileUtils finds, reads and replaces files, using real temporary folders. The
 * fixture tests share one layout, a writable folder searched before two resource folders. put()
 * plants files without the object knowing, and contents() reads results straight from the disk, so
 * the lookup and its cache are never used to check themselves. The last test goes through the
 * shared instance instead, which is process-wide state and has to be reset before and after use.
 */
#include "engine/platform/file_utils.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/settings.h"
#include "tests/support/helpers.h"
#include "rc_paths.h"

namespace {

namespace fs = std::filesystem;

// An ofstream does not create folders, so the parents are made first. The stream is a temporary
// that closes at the end of its statement, so the bytes are in the file before the next line looks
// for them.
void put(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string here, so callers compare with non-empty
// text.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Files : ::testing::Test {
  // Members are built in this order and destroyed in reverse: the folders exist before `files`
  // takes their paths and outlive it.
  rc_test::TempDir writable, res, gen;
  engine::FileUtils files{writable.path(), {res.path(), gen.path()}};
};

TEST_F(Files, SearchesTheWritableFolderFirstThenTheResourceFoldersInOrder) {
  put(res.file("config/item.config"), "res");
  put(gen.file("config/item.config"), "gen");
  put(gen.file("only_gen.png"), "gen");
  put(writable.file("config/both.config"), "writable");
  put(res.file("config/both.config"), "res");

  // Each folder is reported with a slash appended, the writable one in front.
  EXPECT_EQ(files.getSearchPaths(),
            (std::vector<std::string>{writable.path() + "/", res.path() + "/", gen.path() + "/"}));
  EXPECT_EQ(files.fullPathForFilename("config/item.config"), res.file("config/item.config"));
  EXPECT_EQ(files.fullPathForFilename("only_gen.png"), gen.file("only_gen.png"));
  EXPECT_EQ(files.fullPathForFilename("config/both.config"), writable.file("config/both.config"));
  EXPECT_EQ(files.fullPathForFilename("missing.png"), "");
  EXPECT_EQ(files.fullPathForFilename(""), "");

  // Replacing the list must also drop the answer found above: the copy in `res` still exists, but
  // its folder is no longer searched.
  files.setResourcePaths({gen.path()});
  EXPECT_EQ(files.fullPathForFilename("config/item.config"), gen.file("config/item.config"));
  // With true the folder goes in front of those already set, so `res` wins over `gen` again.
  files.addResourcePath(res.path(), true);
  EXPECT_EQ(files.fullPathForFilename("config/item.config"), res.file("config/item.config"));
}

TEST_F(Files, CachesFoundPathsUntilPurgedButNeverCachesAMiss) {
  put(res.file("a.json"), "res");
  ASSERT_EQ(files.fullPathForFilename("a.json"), res.file("a.json"));

  // Written past writeText(), so the object has no way to notice the new file, which would win a
  // fresh search.
  put(writable.file("a.json"), "dropped in behind the cache's back");
  EXPECT_EQ(files.fullPathForFilename("a.json"), res.file("a.json")) << "served from the cache";
  files.purgeCachedEntries();
  EXPECT_EQ(files.fullPathForFilename("a.json"), writable.file("a.json"));

  EXPECT_FALSE(files.isFileExist("later.json"));
  put(gen.file("later.json"), "x");
  EXPECT_TRUE(files.isFileExist("later.json")) << "a miss is looked up again";
}

TEST_F(Files, WritingIntoTheWritableFolderMakesTheNewCopyTheOneFound) {
  put(res.file("config/hero.config"), "shipped");
  // This read resolves the name to the shipped copy, so a path remembered from it must not survive
  // the write below.
  ASSERT_EQ(files.readText("config/hero.config"), "shipped");
  ASSERT_TRUE(files.writeText("config/hero.config", "downloaded"));
  EXPECT_EQ(files.fullPathForFilename("config/hero.config"), writable.file("config/hero.config"));
  EXPECT_EQ(files.readText("config/hero.config"), "downloaded");
}

TEST_F(Files, AbsolutePathsStandAsTheyAre) {
  put(gen.file("abs.txt"), "x");
  EXPECT_EQ(files.fullPathForFilename(gen.file("abs.txt")), gen.file("abs.txt"));
  // An absolute path is still checked for existence: a missing file gives an empty string, not the
  // path back.
  EXPECT_EQ(files.fullPathForFilename(gen.file("none.txt")), "");
  EXPECT_EQ(files.readText(gen.file("abs.txt")), "x");
}

TEST_F(Files, OnlyRegularFilesExist) {
  put(res.file("dir/file.txt"), "x");
  EXPECT_TRUE(files.isFileExist("dir/file.txt"));
  EXPECT_FALSE(files.isFileExist("dir"));
  EXPECT_FALSE(files.isFileExist("dir/none.txt"));
}

TEST_F(Files, ReadsWholeFilesByteForByte) {
  // The explicit length keeps the constructor from stopping at the embedded zero byte, which would
  // leave just "a". With the 100000 added below, the file holds 100005 bytes.
  std::string bytes("a\0b\xff\n", 5);
  bytes += std::string(100000, 'z');
  put(res.file("blob.bin"), bytes);
  EXPECT_EQ(files.readText("blob.bin"), bytes);
  std::optional<std::vector<std::uint8_t>> data = files.getFileData("blob.bin");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
  // An empty file and a missing one must stay distinguishable: the first reads as an empty string,
  // the second as nullopt.
  put(res.file("empty.txt"), "");
  EXPECT_EQ(files.readText("empty.txt"), "");
  EXPECT_EQ(files.readText("missing.txt"), std::nullopt);
  EXPECT_EQ(files.getFileData("missing.txt"), std::nullopt);
}

TEST_F(Files, WriteTextCreatesMissingFoldersAndReplacesTheWholeFile) {
  rc_test::TempDir base;
  files.setWritablePath(base.file("not/yet/there"));
  ASSERT_TRUE(files.writeText("config/deep/x.config", "a long first content"));
  const std::string target = base.file("not/yet/there/config/deep/x.config");
  EXPECT_EQ(contents(target), "a long first content");
  // The second text is shorter on purpose. Written over the first without truncating, it would
  // leave "shortg first content".
  ASSERT_TRUE(files.writeText("config/deep/x.config", "short"));
  EXPECT_EQ(contents(target), "short");
  EXPECT_FALSE(fs::exists(target + ".tmp"));
  EXPECT_EQ(files.writablePathFor("config/deep/x.config"), target);
}

// Both durabilities keep the write atomic: the old content or the new, never a torn file.
TEST_F(Files, AWriteThatCannotCompleteLeavesTheOldContent) {
  // Each round begins by writing "old" and ends with "new" in place, so the second durability also
  // starts from an existing file.
  for (engine::Durability durability : {engine::Durability::Synced, engine::Durability::Unsynced}) {
    SCOPED_TRACE(durability == engine::Durability::Synced ? "synced" : "unsynced");
    const std::string target = writable.file("local.json");
    ASSERT_TRUE(files.writeText("local.json", "old", durability));

    // The temporary file cannot be made.
    fs::create_directory(target + ".tmp");
    // Capturing starts after the successful write, so the count covers the failing one, which must
    // name the file in the log exactly once.
    rc_test::LogCapture log;
    EXPECT_FALSE(files.writeText("local.json", "new", durability));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(log.count("local.json"), 1);
    // The blocking folder has to go, or the next write would fail for this reason and not for the
    // size limit.
    fs::remove(target + ".tmp");

    // The disk "fills up" in the middle of the write: the file size limit cuts it short.
    struct sigaction ignore {}, previous {};
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with an error
    // that the code under test can handle.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // limit again without privileges. Of the 65536 bytes written below, at most 4096 fit.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = files.writeText("local.json", std::string(64 * 1024, 'n'), durability);
    // The limit and the signal handler apply to the whole process, so both are put back before any
    // expectation can fail and print.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(contents(target), "old");
    EXPECT_FALSE(fs::exists(target + ".tmp")) << "the torn temporary file is removed";

    ASSERT_TRUE(files.writeText("local.json", "new", durability));
    EXPECT_EQ(contents(target), "new");
  }
}

TEST_F(Files, ATemporaryFileLeftByACrashIsHarmless) {
  const std::string target = writable.file("config/version.config");
  ASSERT_TRUE(files.writeText("config/version.config", "{\"v\": 1}"));
  // The leftover is longer than the next text. Reused without truncating, it would turn the last
  // write into {"v": 3} "torn.
  put(target + ".tmp", "{\"v\": 2, \"torn");  // a crash before the rename

  EXPECT_EQ(files.readText("config/version.config"), "{\"v\": 1}");
  ASSERT_TRUE(files.writeText("config/version.config", "{\"v\": 3}"));
  EXPECT_EQ(contents(target), "{\"v\": 3}");
  EXPECT_FALSE(fs::exists(target + ".tmp"));
}

TEST(FileUtilsShared, UsesTheWritableFolderOfTheSettingsAndTheShippedResources) {
  rc_test::TempDir writable;
  // The setting comes first, then the reset drops any instance built earlier, so that shared()
  // builds one that sees this folder.
  engine::Settings::shared().set("writable_dir", writable.path());
  engine::FileUtils::resetShared();
  engine::FileUtils& files = engine::FileUtils::shared();
  EXPECT_EQ(files.getWritablePath(), writable.path() + "/");
  EXPECT_EQ(files.getResourcePaths(),
            (std::vector<std::string>{std::string(RC_RES_DIR) + "/", std::string(RC_GEN_RES_DIR) + "/"}));
  EXPECT_EQ(files.fullPathForFilename("settings.json"), std::string(RC_RES_DIR) + "/settings.json");
  // Later tests in this process must not inherit a writable folder that goes away with this test.
  engine::Settings::resetShared();
  engine::FileUtils::resetShared();
}

}  // namespace
