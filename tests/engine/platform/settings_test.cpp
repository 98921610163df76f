/*
 * Checks how settings are layered: the shipped JSON file, then settings.json in the writable
 * folder, then RC_ environment variables, then command-line flags, with later layers winning. The
 * writable folder has to be settled from the other layers before its own file can be read.
 * SettingsSources passes the inputs in explicitly, which keeps the tests independent of the real
 * process; the last test alone goes through the real environment. Getters convert stored values on
 * reading and give the caller's fallback when they cannot.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/helpers.h"
#include "rc_paths.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk by the time
// load() runs.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct SettingsLayers : ::testing::Test {
  rc_test::TempDir res, writable;
  engine::SettingsSources sources;

  // Keys a to d all ship as 1, so a test can tell the winning layer from the number it reads. The
  // folder ships empty and is filled in by the environment entry; a test that replaces the whole
  // map loses that.
  void SetUp() override {
    sources.shippedFile = res.file("settings.json");
    writeFile(sources.shippedFile,
              R"({"writable_dir": "", "a": 1, "b": 1, "c": 1, "d": 1, "name": "shipped",
                  "headless": false, "window_width": 960})");
    sources.environment["RC_WRITABLE_DIR"] = writable.path();
  }
};

TEST_F(SettingsLayers, EachLayerOverridesTheOneBefore) {
  writeFile(writable.file("settings.json"), R"({"b": 2, "c": 2, "d": 2, "name": "local"})");
  // The variable name is the prefix RC_ plus the setting's name in capitals, so RC_C sets c. The
  // key d goes through all four layers: 1, 2, 3, then 4.
  sources.environment["RC_C"] = "3";
  sources.environment["RC_D"] = "3";
  sources.arguments = {"--d=4", "positional"};
  engine::Settings s;
  s.load(sources);
  EXPECT_EQ(s.getNumber("a"), 1) << "shipped default";
  EXPECT_EQ(s.getNumber("b"), 2) << "writable folder's file";
  EXPECT_EQ(s.getNumber("c"), 3) << "environment";
  EXPECT_EQ(s.getNumber("d"), 4) << "command-line flag";
  EXPECT_EQ(s.getString("name"), "local");
  EXPECT_EQ(s.getString("writable_dir"), writable.path());
}

TEST_F(SettingsLayers, TheWritableFolderComesFromEveryLayerButItsOwnFile) {
  rc_test::TempDir other;
  // By the time this file is read its folder is already chosen, so the writable_dir inside it must
  // not take effect.
  writeFile(writable.file("settings.json"), R"({"writable_dir": "/elsewhere", "name": "env dir"})");
  writeFile(other.file("settings.json"), R"({"name": "flag dir"})");

  engine::Settings fromEnv;
  fromEnv.load(sources);
  EXPECT_EQ(fromEnv.getString("writable_dir"), writable.path());
  EXPECT_EQ(fromEnv.getString("name"), "env dir");

  // The environment still names the first folder. The flag beats it, and the local file is then
  // read from the new folder, hence "flag dir".
  sources.arguments = {"--writable_dir=" + other.path()};
  engine::Settings fromFlag;
  fromFlag.load(sources);
  EXPECT_EQ(fromFlag.getString("writable_dir"), other.path());
  EXPECT_EQ(fromFlag.getString("name"), "flag dir");
}

TEST_F(SettingsLayers, AnEmptyWritableFolderIsThePerUserDataFolder) {
  // Replacing the map also removes RC_WRITABLE_DIR, so the empty shipped value stands and the
  // folder is derived: XDG_DATA_HOME first, otherwise .local/share under HOME.
  sources.environment = {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}};
  engine::Settings withXdg;
  withXdg.load(sources);
  EXPECT_EQ(withXdg.getString("writable_dir"), "/data/robot_cards");

  sources.environment = {{"HOME", "/home/u"}};
  engine::Settings withHome;
  withHome.load(sources);
  EXPECT_EQ(withHome.getString("writable_dir"), "/home/u/.local/share/robot_cards");
}

TEST_F(SettingsLayers, OverrideTextTakesTheTypeOfTheSettingItReplaces) {
  sources.environment["RC_HEADLESS"] = "yes";
  sources.environment["RC_WINDOW_WIDTH"] = "wide";  // not a number: ignored
  sources.environment["RC_NOT_A_SETTING"] = "1";    // names no setting: ignored
  // Flags may add settings the shipped file lacks, such as chat_host and verbose, whereas an
  // unknown environment name is dropped. "--b=" leaves the shipped 1 in place, and "--=x" has no
  // name at all.
  sources.arguments = {"--a=0x10", "--chat_host=127.0.0.1", "--verbose", "--b=", "--=x"};
  rc_test::LogCapture log;
  engine::Settings s;
  s.load(sources);

  EXPECT_TRUE(s.getBool("headless"));
  EXPECT_EQ(s.getString("headless"), "true") << "stored as a switch, not as the text \"yes\"";
  EXPECT_EQ(s.getNumber("window_width"), 960);
  EXPECT_EQ(log.count("wide"), 1);
  EXPECT_FALSE(s.has("not_a_setting"));
  EXPECT_EQ(s.getNumber("a"), 16);
  EXPECT_EQ(s.getNumber("b"), 1) << "an empty value is no number";
  EXPECT_EQ(s.getString("chat_host"), "127.0.0.1");
  EXPECT_TRUE(s.getBool("verbose")) << "a bare flag is true";
}

TEST(Settings, GettersGiveTheirFallbackForAbsentOrUnfitValues) {
  engine::Settings s;
  EXPECT_EQ(s.getString("x", "dflt"), "dflt");
  EXPECT_EQ(s.getNumber("x", 7), 7);
  EXPECT_TRUE(s.getBool("x", true));

  s.set("n", 960);
  s.set("t", "12");
  s.set("w", "word");
  // An object has neither a text nor a number to offer, so reading it as a string gives the
  // fallback.
  s.set("obj", nlohmann::json::object());
  EXPECT_EQ(s.getString("n"), "960");
  EXPECT_EQ(s.getNumber("t"), 12);
  EXPECT_EQ(s.getNumber("w", -1), -1);
  EXPECT_TRUE(s.getBool("n"));
  EXPECT_FALSE(s.getBool("w", false));
  EXPECT_EQ(s.getString("obj", "none"), "none");
  s.set("n", 1024);
  EXPECT_EQ(s.getNumber("n"), 1024) << "set() replaces";
}

TEST(Settings, TheShippedDefaultsNameTheWindowAndTheWritableFolder) {
  engine::SettingsSources sources;
  sources.shippedFile = std::string(RC_RES_DIR) + "/settings.json";
  // With no RC_ variables or flags, the values below come from the shipped file, apart from the
  // folder derived from HOME.
  sources.environment = {{"HOME", "/home/u"}};
  rc_test::LogCapture log;
  engine::Settings s;
  s.load(sources);
  EXPECT_TRUE(log.lines().empty()) << "the shipped file must be valid";
  EXPECT_EQ(s.getNumber("window_width"), 960);
  EXPECT_EQ(s.getNumber("window_height"), 640);
  EXPECT_TRUE(s.has("headless"));
  // The fallback is true, so a false result can only come from the file.
  EXPECT_FALSE(s.getBool("headless", true));
  EXPECT_EQ(s.getString("writable_dir"), "/home/u/.local/share/robot_cards");
}

}  // namespace

namespace {

TEST(SettingsFromProcess, ReadsTheShippedFileTheEnvironmentAndArgv) {
  // Pointing the writable folder at a temporary one keeps a settings.json in the user's own data
  // folder from changing the result.
  rc_test::TempDir writable;
  setenv("RC_WRITABLE_DIR", writable.path().c_str(), 1);
  setenv("RC_WINDOW_HEIGHT", "700", 1);
  const char* argv[] = {"robot_cards", "--window_width=1000", "--headless"};
  engine::Settings s;
  // This argv has no closing null pointer, so reading has to stop at the count of 3.
  s.loadFromProcess(3, argv);
  // The variables belong to the whole process and are removed before the checks, so later tests do
  // not see them.
  unsetenv("RC_WRITABLE_DIR");
  unsetenv("RC_WINDOW_HEIGHT");
  EXPECT_EQ(s.getString("writable_dir"), writable.path());
  EXPECT_EQ(s.getNumber("window_width"), 1000);
  EXPECT_EQ(s.getNumber("window_height"), 700);
  EXPECT_TRUE(s.getBool("headless"));
  EXPECT_FALSE(s.has("robot_cards")) << "the program name is no flag";
}

}  // namespace
