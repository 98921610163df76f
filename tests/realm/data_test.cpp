// Reading the realm's data folder: sample players and config tables.
#include "realm/data.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "realm/realm.h"
#include "tests/support/helpers.h"
#include "rc_paths.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file name without its extension becomes the key: a player's token, or a table's name.
TEST(RealmData, ReadsPlayersAndConfigTablesByFileName) {
  const realm::RealmData data = realm::load_data(fs::path(RC_TEST_DIR) / "data");
  ASSERT_EQ(data.players.size(), 2u);  // ignored.txt is not a player
  const realm::Player& alpha = data.players.at("alpha");
  EXPECT_EQ(alpha.token, "alpha");
  // The whole record is compared, so a field added or dropped while loading would fail here.
  EXPECT_EQ(alpha.data, json({{"name", "阿尔法"}, {"level", 12}}));
  EXPECT_EQ(data.players.at("beta").data["name"], "Beta");

  ASSERT_EQ(data.configs.size(), 1u);  // notes.txt is not a table
  EXPECT_EQ(data.configs.at("item")["1002"]["name"], "金币袋");

  // The realm hands the tables to its handlers through the request.
  realm::Realm served(fs::path(RC_TEST_DIR) / "data");
  // The realm reads the folder by itself, and its tables must equal those of a direct load.
  EXPECT_EQ(served.configs(), data.configs);
}

// Guards the shipped sample data, which other tests build on: there is at least one player, each
// token equals its map key, and each record has a name.
TEST(RealmData, TheShippedSampleRealmLoads) {
  const realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
  EXPECT_FALSE(data.players.empty());
  for (const auto& [token, player] : data.players) {
    EXPECT_EQ(player.token, token);
    EXPECT_TRUE(player.data.contains("name")) << token;
  }
}

// Gives each test a fresh folder with empty players and config subfolders, and removes it
// afterwards. Tests write broken files into it and read the loader's complaint as text through
// load_error.
class BadDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the path, so tests of this fixture running at once in separate
    // processes do not wipe each other's folder.
    dir = fs::temp_directory_path() /
          ("realm_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left; an absent folder is no error
    // here.
    fs::remove_all(dir);
    fs::create_directories(dir / "players");
    fs::create_directories(dir / "config");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The parent folder must already exist, since a file stream does not create it and would fail
  // silently. The temporary stream closes at the end of the statement, so the text is on disk
  // before a load.
  void write(const fs::path& relative, const std::string& text) {
    std::ofstream(dir / relative, std::ios::binary) << text;
  }

  // The message of the error load_data throws, or "" when it throws nothing.
  std::string load_error(const fs::path& folder) {
    // Only std::runtime_error is caught. The JSON library's own parse error is not derived from
    // it, so the loader has to translate such errors, or they escape and fail the test.
    try {
      realm::load_data(folder);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  fs::path dir;
};

// The players and config subfolders may be empty or absent; only a missing root folder is an
// error, as AMissingFolderIsAnError shows.
TEST_F(BadDataFolder, EmptyOrPartFoldersLoadEmpty) {
  EXPECT_EQ(load_error(dir), "");
  fs::remove_all(dir / "players");
  fs::remove_all(dir / "config");
  const realm::RealmData data = realm::load_data(dir);
  EXPECT_TRUE(data.players.empty());
  EXPECT_TRUE(data.configs.empty());
}

TEST_F(BadDataFolder, NamesTheFileThatIsNotAJsonObject) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"players/cut.json", R"({"name": "x")"},
      {"players/list.json", "[1, 2]"},
      {"players/empty.json", ""},
      {"config/item.config", "{\"1\": }"},
      {"config/text.config", "\"just text\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file, c.text);
    const std::string error = load_error(dir);
    // The message must hold the full path, so that whoever edits the data can find the bad file.
    EXPECT_NE(error.find((dir / c.file).string()), std::string::npos) << error;
    // Removed so that the next round's error can only come from its own file.
    fs::remove(dir / c.file);
  }
  // With the bad files gone the folder loads again, which ties the errors above to those files.
  EXPECT_EQ(load_error(dir), "");
}

TEST_F(BadDataFolder, AMissingFolderIsAnError) {
  const std::string error = load_error(dir / "absent");
  EXPECT_NE(error.find("absent"), std::string::npos) << error;
  EXPECT_THROW(realm::Realm{dir / "absent"}, std::runtime_error);
}

}  // namespace

namespace {

// Creates the parent folders as well, so a part such as p.d/10_early.json can be written directly.
void write_file(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Parts in p.d are laid over p.json in name order. Level goes 1, 2, 3; objects merge key by key,
// so bag keeps a and gains c, while the array b is replaced by [2] and not extended. The late part
// is written first, so creation order alone would not give this result.
TEST(RealmData, PlayerPartsMergeIntoTheRecordInFileNameOrder) {
  rc_test::TempDir dir;
  const fs::path players = fs::path(dir.path()) / "players";
  write_file(players / "p.json", R"({"name": "P", "bag": {"a": 1, "b": [1]}, "level": 1})");
  write_file(players / "p.d/20_late.json", R"({"level": 3})");
  write_file(players / "p.d/10_early.json", R"({"level": 2, "bag": {"b": [2], "c": 3}})");
  write_file(players / "p.d/notes.txt", "not a part");
  write_file(players / "q.d/10_orphan.json", R"({"name": "no record"})");

  const realm::RealmData data = realm::load_data(dir.path());
  ASSERT_EQ(data.players.size(), 1u);  // a parts folder without its record is no player
  EXPECT_EQ(data.players.at("p").data,
            json::parse(R"({"name": "P", "bag": {"a": 1, "b": [2], "c": 3}, "level": 3})"));
}

// A malformed part stops the whole load; the player is not loaded without it.
TEST(RealmData, APlayerPartThatIsNotAnObjectIsAnError) {
  rc_test::TempDir dir;
  const fs::path players = fs::path(dir.path()) / "players";
  write_file(players / "p.json", R"({"name": "P"})");
  write_file(players / "p.d/bad.json", "[1, 2]");
  EXPECT_THROW(realm::load_data(dir.path()), std::runtime_error);
}

}  // namespace
