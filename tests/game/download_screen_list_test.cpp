// The config download's list: which tables are downloaded, from the old version map, the
// preferences, the files present and the server's new map; and the same choice made by the
// screen over the real files and preferences.
#include <gtest/gtest.h>

#include "game/ui/game_resource_download/config_download.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

namespace dl = game::ui::game_resource_download;
using Names = std::vector<std::string>;

// One row for the choice alone, with stored versions and present files given as plain data. The
// expected names are compared in order, so a right set in the wrong order fails too.
struct ListCase {
  const char* what;
  json oldMap;
  json prefs;  // name -> stored version
  Names files;  // tables whose file is found
  json newMap;
  Names expected;
};

const std::vector<ListCase>& listCases() {
  static const std::vector<ListCase> cases = {
      {"all current", {{"a", "1"}, {"b", "2"}}, json::object(), {"a", "b"}, {{"a", "1"}, {"b", "2"}}, {}},
      {"a changed version", {{"a", "1"}, {"b", "2"}}, json::object(), {"a", "b"},
       {{"a", "1"}, {"b", "3"}}, {"b"}},
      {"unchanged but its file is missing", {{"a", "1"}, {"b", "2"}}, json::object(), {"b"},
       {{"a", "1"}, {"b", "2"}}, {"a"}},
      {"no version file and no preferences", json::object(), json::object(), {"a"},
       {{"a", "1"}, {"b", "1"}}, {"a", "b"}},
      {"the preference is the second source", json::object(), {{"a", "1"}, {"b", "0"}}, {"a", "b"},
       {{"a", "1"}, {"b", "2"}}, {"b"}},
      {"the version file comes before the preference", {{"a", "0"}}, {{"a", "1"}}, {"a"},
       {{"a", "1"}}, {"a"}},
      {"versions compare as text", {{"a", 3}}, json::object(), {"a"}, {{"a", "3"}}, {}},
      {"a table stored without a version", json::object(), {{"a", "unknown"}}, {"a"}, {{"a", "1"}}, {"a"}},
      {"names that are no plain file name are refused", json::object(), json::object(), {},
       {{"../up", "1"}, {"a/b", "1"}, {"", "1"}, {"x.y", "1"}, {"ok_1", "1"}}, {"ok_1"}},
      {"a table the server no longer names", {{"a", "1"}, {"gone", "1"}}, json::object(), {"a"},
       {{"a", "1"}}, {}},
  };
  return cases;
}

TEST(DownloadList, FromVersionsPreferencesAndFiles) {
  for (const ListCase& c : listCases()) {
    SCOPED_TRACE(c.what);
    // A name without a stored version reads as an empty string, which differs from "1". That is
    // why a is expected in the case without version file and preferences, although its file is
    // present.
    auto pref = [&c](const std::string& name) {
      return c.prefs.contains(name) ? c.prefs[name].get<std::string>() : std::string();
    };
    // Answers from the case's list, so no file on disk takes part. In the missing-file case a is
    // at "1" on both sides and is expected because this returns false for it.
    auto found = [&c](const std::string& name) {
      return std::find(c.files.begin(), c.files.end(), name) != c.files.end();
    };
    EXPECT_EQ(dl::changedTables(c.oldMap, c.newMap, pref, found), c.expected);
  }
}

TEST(DownloadList, SafeNames) {
  for (const char* ok : {"item", "character_detail", "A1_b2"}) EXPECT_TRUE(dl::isSafeConfigName(ok)) << ok;
  // The accepted names hold letters, digits and underscores. These add the empty string, both
  // separators, dots, a space and a non-ASCII letter, which matter because a name becomes part of
  // a path such as config/a.config.
  for (const char* bad : {"", "../item", "a/b", "a\\b", ".", "..", "x.config", "名", "a b"}) {
    EXPECT_FALSE(dl::isSafeConfigName(bad)) << bad;
  }
}

class DownloadListScreen : public DownloadFixture {};

// The same choices through the screen: the version file (shipped or written), the preferences
// and table files in the writable folder or shipped.
TEST_F(DownloadListScreen, RequestsTheChangedTablesOneAtATimeInTheMapsOrder) {
  struct Case {
    const char* what;
    // Runs in the fresh context and before the screen opens, so its files and preferences are
    // there when the versions are compared.
    std::function<void()> arrange;
    json newMap;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"a shipped version file and shipped tables serve",
       [this] {
         ship("config/game_config_version.config", R"({"a": "1", "b": "1"})");
         ship("config/a.config", "{}");
         ship("config/b.config", "{}");
       },
       {{"a", "1"}, {"b", "2"}},
       {"b"}},
      {"the written version file comes before the shipped one",
       [this] {
         ship("config/game_config_version.config", R"({"a": "1"})");
         eng.files.writeText("config/game_config_version.config", R"({"a": "2"})");
         ship("config/a.config", "{}");
       },
       {{"a", "2"}},
       {}},
      {"a broken version file counts as none, the preferences still serve",
       [this] {
         eng.files.writeText("config/game_config_version.config", "not json");
         eng.prefs.setStringForKey("a", "5");
         eng.files.writeText("config/a.config", "{}");
         eng.files.writeText("config/b.config", "{}");
       },
       {{"a", "5"}, {"b", "5"}},
       {"b"}},
  };
  // In the last case the preference holds "5" for a and nothing for b, so b alone is asked for,
  // although both files exist.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases write the same paths, so file lookups of the case before must not be reused.
    freshContext(/*purgeFileCache=*/true);
    addScreen("game_main_scene", {});
    c.arrange();
    openDownload();
    answerVersions(c.newMap);
    Names asked;
    // Answering a table brings the next request, so the names are collected in the order asked.
    // The body does not run when nothing is to be downloaded, as in the second case.
    while (pendingIs("all_config")) {
      asked.push_back(param(pending(), "config_name"));
      answerTable(asked.back(), json::object());
      EXPECT_LE(fake->pending.size(), 1u) << "one table request at a time";
    }
    EXPECT_EQ(asked, c.expected);
    // With nothing to download the bar first fills (animated).
    for (int i = 0; i < 90 && fake->pending.empty(); ++i) step();
    EXPECT_TRUE(pendingIs("cards_open"));
  }
}

}  // namespace
}  // namespace game_test
