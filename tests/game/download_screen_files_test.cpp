// The config download's writes: each table's file, its version in the version file and the
// preferences (recorded for the tables written together, behind one sync of their folder),
// "unknown" for a table the version map lacks, refused names, a failed write, and the disk
// waits of a long download.
#include <unistd.h>

#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/platform/disk_sync.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/preferences.h"

#include "game/ui/game_resource_download/config_download.h"
#include "game/ui/game_resource_download/table_writer.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

class DownloadFiles : public DownloadFixture {};

TEST_F(DownloadFiles, EachTableIsWrittenAsItArrivesAndRecordedWithTheOthers) {
  // An old copy of "item", already read (cached) by the game.
  eng.files.writeText("config/item.config", R"({"1": {"name": "old"}})");
  ASSERT_EQ((*ctx->config.getConfigTable("item"))["1"]["name"], "old");
  eng.prefs.setStringForKey("all_config_version", "old-set");

  openDownload();
  answerVersions({{"item", "7"}, {"role", 3}}, "set-9");
  EXPECT_EQ(eng.prefs.getStringForKey("all_config_version"), "set-9");

  const json item = {{"1", {{"name", "新"}}}, {"2", {{"name", "二"}}}};
  answerTable("item", item);
  EXPECT_EQ(writtenJson("config/item.config"), item);
  EXPECT_EQ((*ctx->config.getConfigTable("item"))["1"]["name"], "新") << "the cached copy was dropped";
  // Its version waits for the tables written with it (here: up to the last one).
  EXPECT_FALSE(writtenJson("config/game_config_version.config"));
  EXPECT_EQ(eng.prefs.getStringForKey("item"), "");

  // A reply may carry a member the version map does not name: written, "unknown", and left
  // out of the version file (so a later map naming it downloads it again).
  const json role = {{"1", {{"lv", 1}}}};
  reply({{"role", role}, {"extra", {{"x", 1}}}});
  EXPECT_EQ(writtenJson("config/role.config"), role);
  EXPECT_EQ(writtenJson("config/extra.config"), json({{"x", 1}}));
  EXPECT_EQ(eng.prefs.getStringForKey("item"), "7");
  EXPECT_EQ(eng.prefs.getStringForKey("role"), "3");
  EXPECT_EQ(eng.prefs.getStringForKey("extra"), "unknown");
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"item", "7"}, {"role", 3}}));

  // The preferences were written out, not only kept in memory.
  engine::UserDefault reread(eng.prefs.path());
  EXPECT_EQ(reread.getStringForKey("extra"), "unknown");
  EXPECT_EQ(reread.getStringForKey("all_config_version"), "set-9");
}

TEST_F(DownloadFiles, ATableIsWrittenAsTheTextItCameIn) {
  openDownload();
  answerVersions({{"item", "7"}, {"role", "1"}});
  // Spacing, escapes, number forms and key order that a decode and encode would change.
  const std::string item = R"({ "2": {"name": "\u65b0", "v": 1.50},
    "1": {"big": 12345678901234567890, "list": [ 1, 2 ]} })";
  ASSERT_TRUE(pendingIs("all_config"));
  fake->answer(R"({"status": "0", "msg": "", "data": {"item": )" + item + "\n}}");
  EXPECT_EQ(writtenText("config/item.config").value_or(""), item);

  // Two tables in one reply, one of them a scalar.
  ASSERT_TRUE(pendingIs("all_config"));
  fake->answer(R"({"data": {"role": {"1" : {"lv":1}} , "count" : 3 }, "status": "0"})");
  EXPECT_EQ(writtenText("config/role.config").value_or(""), R"({"1" : {"lv":1}})");
  EXPECT_EQ(writtenText("config/count.config").value_or(""), "3");
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"item", "7"}, {"role", "1"}}));
}

// A member named twice is decoded as its last: the root's "data" named twice writes the text
// of the last one, as it came; a table named twice in "data" writes the decoded tree's table.
TEST_F(DownloadFiles, AMemberNamedTwiceIsWrittenAsTheDecoderKeptIt) {
  openDownload();
  answerVersions({{"adver", "2"}, {"item", "1"}});
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(pendingIs("all_config"));
    if (param(pending(), "config_name") == "adver") {
      fake->answer(R"({"data": {"adver": {"1": "FIRST"}}, "status": "0", "data": {"adver": {"1" : "LAST"}}})");
    } else {
      fake->answer(R"({"status": "0", "data": {"item": {"1": "FIRST"}, "item": {"1" : "LAST"}}})");
    }
  }
  EXPECT_EQ(writtenText("config/adver.config").value_or(""), R"({"1" : "LAST"})");
  EXPECT_EQ(writtenText("config/item.config").value_or(""), R"({"1":"LAST"})");
  EXPECT_EQ((*ctx->config.getConfigTable("adver"))["1"], "LAST");
  EXPECT_EQ((*ctx->config.getConfigTable("item"))["1"], "LAST");
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"adver", "2"}, {"item", "1"}}));
}

TEST_F(DownloadFiles, NamesThatAreNoPlainFileNamesAreRefused) {
  openDownload();
  answerVersions({{"../escape", "1"}, {"good", "1"}});
  EXPECT_EQ(pendingTables(), std::vector<std::string>{"good"}) << "a refused name is not asked for";
  reply({{"good", json::object()},
         {"../evil", {{"x", 1}}},
         {"sub/dir", {{"x", 1}}},
         {"", {{"x", 1}}}});
  EXPECT_TRUE(writtenJson("config/good.config"));
  namespace fs = std::filesystem;
  const fs::path writableDir = eng.files.getWritablePath();
  EXPECT_FALSE(fs::exists(writableDir / "evil.config"));
  EXPECT_FALSE(fs::exists(writableDir / "config" / "sub"));
  EXPECT_FALSE(fs::exists(writableDir / "config" / ".config"));
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"good", "1"}}));
  EXPECT_TRUE(pendingIs("cards_open"));
}

TEST_F(DownloadFiles, AFailedWriteKeepsTheOldFileRecordsNothingAndIsAFailedDownload) {
  eng.files.writeText("config/item.config", R"({"1": "old"})");
  eng.files.writeText("config/game_config_version.config", R"({"item": "1"})");
  eng.prefs.setStringForKey("item", "1");
  // The file's temporary copy cannot be made: a folder stands in its place.
  const std::string blocker = writable("config/item.config.tmp");
  std::filesystem::create_directories(blocker);

  openDownload();
  answerVersions({{"item", "2"}});
  answerTable("item", {{"1", "new"}});
  EXPECT_EQ(writtenJson("config/item.config"), json({{"1", "old"}}));
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"item", "1"}}));
  EXPECT_EQ(eng.prefs.getStringForKey("item"), "1");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0])["ok_text"], "继续下载");
  EXPECT_FALSE(pendingIs("cards_open"));
  EXPECT_TRUE(downloadNodeVisible());

  // Once the write can succeed, "继续下载" fetches the same table and records it.
  std::filesystem::remove(blocker);
  press(alerts()[0], "onOkCall");
  answerTable("item", {{"1", "new"}});
  EXPECT_EQ(writtenJson("config/item.config"), json({{"1", "new"}}));
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"item", "2"}}));
  EXPECT_EQ(eng.prefs.getStringForKey("item"), "2");
  EXPECT_TRUE(pendingIs("cards_open"));
}

// Every table is on the disk before its version is recorded, but a long download waits on the
// disk about once a table: each table's content is synced as it is written, and their folder
// once for the tables recorded together (16 at a time, and the rest at the end), not once more
// for every table; the preferences (the versions' second record) are written out unsynced.
TEST_F(DownloadFiles, ALongDownloadWaitsOnTheDiskOnceATable) {
  constexpr int kTables = 40;
  json versions = json::object();
  for (int i = 0; i < kTables; ++i) versions[fmt::format("t{:02}", i)] = i + 1;
  openDownload();
  answerVersions(versions);
  const std::uint64_t before = engine::diskSyncCount();
  for (int i = 0; i < kTables; ++i) {
    const std::string name = fmt::format("t{:02}", i);
    answerTable(name, {{"1", {{"row", i}}}});
    if (i == 15) {
      // The first sixteen are recorded together, once their folder was synced.
      const std::optional<json> recorded = writtenJson("config/game_config_version.config");
      ASSERT_TRUE(recorded);
      EXPECT_EQ(recorded->size(), 16u);
      EXPECT_EQ((*recorded)["t15"], 16);
    }
  }
  ASSERT_TRUE(pendingIs("cards_open"));
  const std::uint64_t syncs = engine::diskSyncCount() - before;
  // 40 tables and their folder three times (16, 32, 40).
  EXPECT_EQ(syncs, kTables + 3u);
  EXPECT_EQ(writtenJson("config/game_config_version.config"), versions);
  engine::UserDefault reread(eng.prefs.path());
  EXPECT_EQ(reread.getStringForKey("t39"), "40");
}

// The files are written while the next table's request flies; a write that failed is found at
// the next reply that comes after it, or at the latest when the versions are recorded. Either
// way the download goes on from the table whose file failed, and nothing from it on is recorded.
TEST_F(DownloadFiles, AFailedWriteFoundAtALaterReplyTakesTheDownloadAgainFromItsTable) {
  const std::string blocker = writable("config/a.config.tmp");
  std::filesystem::create_directories(blocker);
  openDownload();
  answerVersions({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  answerTable("a", {{"1", "a"}});
  ASSERT_TRUE(pendingIs("all_config")) << "b is asked for while a is written";
  download().settleWrites();  // a's write has failed before b's reply comes
  answerTable("b", {{"1", "b"}});
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0])["ok_text"], "继续下载");
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_FALSE(writtenJson("config/b.config")) << "b's reply waits for a";
  EXPECT_FALSE(writtenJson("config/game_config_version.config"));
  EXPECT_EQ(model().m_remaining, 3);

  std::filesystem::remove(blocker);
  press(alerts()[0], "onOkCall");
  answerTable("a", {{"1", "a"}});
  answerTable("b", {{"1", "b"}});
  answerTable("c", {{"1", "c"}});
  EXPECT_TRUE(pendingIs("cards_open"));
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_EQ(writtenJson("config/b.config"), json({{"1", "b"}}));
}

// Found when sixteen tables are recorded, with the seventeenth's request already sent (the
// sixteenth's own file fails, so the writer finds it only when the record waits for it): the
// tables before it are recorded, the reply to the request sent ahead changes nothing, and once
// the download ends every file is whole on the disk before the road goes on.
TEST_F(DownloadFiles, AFailedWriteFoundAtARecordDropsTheReplySentAheadAndTheFilesAreWholeWhenTheRoadGoesOn) {
  constexpr int kTables = 17;
  json versions = json::object();
  for (int i = 0; i < kTables; ++i) versions[fmt::format("t{:02}", i)] = i + 1;
  const auto table = [](int i) { return json{{"1", {{"row", i}, {"text", std::string(2000, 'x')}}}}; };
  const std::string blocker = writable("config/t15.config.tmp");
  std::filesystem::create_directories(blocker);
  openDownload();
  answerVersions(versions);
  for (int i = 0; i < 16; ++i) answerTable(fmt::format("t{:02}", i), table(i));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0])["ok_text"], "继续下载");
  const std::optional<json> recorded = writtenJson("config/game_config_version.config");
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->size(), 15u) << "t00 to t14";
  EXPECT_EQ(eng.prefs.getStringForKey("t14"), "15");
  EXPECT_EQ(eng.prefs.getStringForKey("t15"), "");

  const float barBefore = bar().getCurValue();
  answerTable("t16", table(16));
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_EQ(bar().getCurValue(), barBefore);
  EXPECT_FALSE(writtenJson("config/t16.config"));

  std::filesystem::remove(blocker);
  press(alerts()[0], "onOkCall");
  answerTable("t15", table(15));
  answerTable("t16", table(16));
  ASSERT_TRUE(pendingIs("cards_open"));
  // Read as the next screen reads them: without waiting for anything.
  for (int i = 0; i < kTables; ++i) {
    const std::string path = writable(fmt::format("config/t{:02}.config", i));
    EXPECT_EQ(json::parse(engine::readWholeFile(path).value_or("null")), table(i)) << path;
  }
  EXPECT_EQ(json::parse(engine::readWholeFile(writable("config/game_config_version.config")).value_or("null")),
            versions);
}

// The writer makes its writes in order and none behind a failed one, so the tables on the disk
// are always the first ones given; after the failure is taken it writes again.
TEST(DownloadTableWriter, WritesInOrderAndNoneBehindAFailedWrite) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / fmt::format("rc_table_writer_{}", ::getpid());
  fs::remove_all(dir);
  fs::create_directories(dir / "b.config.tmp");  // b's temporary file cannot be made
  game::ui::game_resource_download::TableWriter writer;
  for (const char* name : {"a", "b", "c"}) {
    writer.write(name, "owner_" + std::string(name), (dir / (std::string(name) + ".config")).string(), name, false);
  }
  auto done = writer.finish();
  EXPECT_EQ(done.written, std::vector<std::string>{"a"});
  EXPECT_EQ(done.failedName, "b");
  EXPECT_EQ(done.failedOwner, "owner_b");
  EXPECT_TRUE(fs::exists(dir / "a.config"));
  EXPECT_FALSE(fs::exists(dir / "c.config"));

  fs::remove(dir / "b.config.tmp");
  writer.write("c", "c", (dir / "c.config").string(), "c", false);
  done = writer.finish();
  EXPECT_EQ(done.written, std::vector<std::string>{"c"});
  EXPECT_FALSE(done.failedName);
  EXPECT_EQ(engine::readWholeFile((dir / "c.config").string()), "c");
  fs::remove_all(dir);
}

// A failure records the tables written before it, so a player who quits then keeps them.
TEST_F(DownloadFiles, AFailedTableRecordsTheTablesWrittenBeforeIt) {
  openDownload();
  answerVersions({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  answerTable("a", {{"1", 1}});
  answerTable("b", {{"1", 2}});
  EXPECT_FALSE(writtenJson("config/game_config_version.config"));
  fake->fail(game::kNetTransportFailure);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0])["ok_text"], "继续下载");
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"a", "1"}, {"b", "2"}}));
  engine::UserDefault reread(eng.prefs.path());
  EXPECT_EQ(reread.getStringForKey("b"), "2");
}

TEST_F(DownloadFiles, AReplyWithoutTheNamedTableIsAFailedDownload) {
  openDownload();
  answerVersions({{"item", "2"}});
  reply({{"other", json::object()}});
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0])["ok_text"], "继续下载");
  EXPECT_EQ(model().m_remaining, 1);
}

}  // namespace
}  // namespace game_test
