/*
 * Checks the platform record, the memory size and the opening of URLs in util_system. The record's
 * values and the opener command come from the shared engine::Settings, so tests set entries there
 * first and the fixture resets them afterwards. The opener is replaced by a script that writes
 * down its arguments, which lets a test see what was really passed.
 */
#include "host/base/util_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/settings.h"
#include "temp_dir.h"

namespace host {
namespace {

class UtilSystemTest : public ::testing::Test {
 protected:
  // Without this reset, values set by one test would carry over to the next, and the defaults
  // "1.0", "desktop" and "linux" would depend on the order of the tests.
  void TearDown() override { engine::Settings::resetShared(); }
};

TEST_F(UtilSystemTest, PlatformChannelRecordHasEveryMember) {
  auto record = nlohmann::json::parse(util_system::getPlatformChannel());
  for (const char* key : {"appver", "device", "pt", "os", "osver", "device_mk"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(record.contains(key));
    EXPECT_TRUE(record[key].is_string());
  }
  EXPECT_EQ(record["appver"], "1.0");
  EXPECT_EQ(record["pt"], "desktop");
  EXPECT_EQ(record["os"], "linux");
  EXPECT_FALSE(record["device"].get<std::string>().empty());
  EXPECT_FALSE(record["osver"].get<std::string>().empty());
}

TEST_F(UtilSystemTest, PlatformChannelValuesComeFromSettings) {
  auto& s = engine::Settings::shared();
  s.set("app_version", "2.3");
  s.set("device_model", "iPhone 6 (A1586)");
  s.set("channel", "渠道");
  s.set("os_name", "ios");
  s.set("os_version", "9.3");
  s.set("device_mark", "mk-1");
  EXPECT_EQ(nlohmann::json::parse(util_system::getPlatformChannel()),
            nlohmann::json({{"appver", "2.3"},
                            {"device", "iPhone 6 (A1586)"},
                            {"pt", "渠道"},
                            {"os", "ios"},
                            {"osver", "9.3"},
                            {"device_mk", "mk-1"}}));
}

TEST_F(UtilSystemTest, TotalMemoryIsTheMachinesInMegabytes) {
  std::int64_t mb = util_system::getTotalMemory();
  EXPECT_GT(mb, 16);
  EXPECT_LT(mb, std::int64_t{1} << 30);  // below a petabyte: not bytes or kilobytes
}

TEST_F(UtilSystemTest, OpensTheUrlAsOneArgumentWithoutAShell) {
  host_test::TempDir dir;
  const std::string out = dir.file("args.txt");
  const std::string script = dir.file("opener.sh");
  // The script writes the argument count and the first argument to a .tmp file, then renames it.
  // The loop below waits for the final name, so it can't read a half-written file.
  dir.write("opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out + ".tmp\"\nmv \"" +
                             out + ".tmp\" \"" + out + "\"\n");
  ::chmod(script.c_str(), 0755);
  engine::Settings::shared().set("browser_command", script);

  // The spaces, quotes and semicolon would split this text in a shell, and the $(touch ...) part
  // would create "pwned". As a single argument it arrives unchanged and the count is 1.
  const std::string url =
      "http://example.com/app?x=1&y=$(touch " + dir.file("pwned") + ") 'q' `id`;z";
  ASSERT_TRUE(util_system::openUrlOutside(url));
  // The script may still be running when openUrlOutside returns, so wait for its output, for about
  // 5 seconds at most (500 x 10 ms).
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(host_test::TempDir::read(out), "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST_F(UtilSystemTest, OpeningFailsForAnEmptyUrlOrAMissingOpener) {
  EXPECT_FALSE(util_system::openUrlOutside(""));
  engine::Settings::shared().set("browser_command", "/nonexistent/opener-xyz");
  EXPECT_FALSE(util_system::openUrlOutside("http://example.com/"));
}

}  // namespace
}  // namespace host
