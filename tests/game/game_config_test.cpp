// Config table access: the node, table and kept-table caches.
#include <gtest/gtest.h>

#include "engine/platform/file_utils.h"
#include "game/game_config.h"
#include "host/base/config_loader.h"
#include "tests/support/helpers.h"

namespace {

using game::json;

// Drives a ConfigStore over real files in a temporary folder and counts the loader's calls by
// path, so that a test can tell a cached answer from a fresh read. A test writes a config file,
// asks for it as a node, a table or a kept table, then compares contents, pointers and counts. The
// three forms live in separate caches: deleteConfigData empties the first two, while the copy
// given by getTableConfig outlasts it.
class ConfigTest : public ::testing::Test {
 protected:
  // The loader reads the test's folder and counts the reads by path.
  ConfigTest()
      : store([this](const std::string& path, bool flag) {
          // Counted before the lookup, so a call that finds no file counts too.
          ++reads[path];
          return host::getConfigByName(files, path, flag);
        }) {}

  // ASSERT_TRUE returns from this helper only; the test body carries on after a failed write,
  // already marked as failed.
  void write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files.writeText("config/" + name, text));
  }

  rc_test::LogCapture log;
  rc_test::TempDir dir;
  // Built from dir, which therefore has to be declared before it.
  engine::FileUtils files{dir.file("w"), {dir.file("res")}};
  std::map<std::string, int> reads;
  // Declared last and so destroyed first: the loader reaches files and reads through this.
  game::ConfigStore store;
};

TEST_F(ConfigTest, NodeAndTableAreCachedApart) {
  write("character_detail.config", R"({"40":{"name":"Bolt","star":3}})");
  host::util_json node = store.getConfig("character_detail");
  ASSERT_TRUE(node);
  EXPECT_EQ(node.getNodeWithKey("40").getNodeWithKey("star").toInt(), 3);
  game::TablePtr table = store.getConfigTable("character_detail");
  ASSERT_TRUE(table);
  EXPECT_EQ((*table)["40"]["name"], "Bolt");
  // Each form is read once and cached by name.
  EXPECT_EQ(store.getConfigTable("character_detail"), table);
  EXPECT_EQ(store.getConfig("character_detail").getFormatBuffer(), node.getFormatBuffer());
  // One read for the node and one for the table: neither form is built from the other, and the
  // repeated calls add none.
  EXPECT_EQ(reads["config/character_detail.config"], 2);
}

TEST_F(ConfigTest, TheEncryptedFormIsTheFallback) {
  // item exists only encoded and equip in both forms with different values of n, so the value read
  // back tells which file was chosen.
  write("item.configtea", host::encodeConfigTea(R"({"1":{"n":"tea"}})", host::configTeaKey()));
  write("equip.configtea", host::encodeConfigTea(R"({"1":{"n":"tea"}})", host::configTeaKey()));
  write("equip.config", R"({"1":{"n":"plain"}})");
  ASSERT_TRUE(store.getConfig("item"));
  EXPECT_EQ(store.getConfig("item").getNodeWithKey("1").getNodeWithKey("n").toStr(), "tea");
  EXPECT_EQ((*store.getConfigTable("item"))["1"]["n"], "tea");
  ASSERT_TRUE(store.getTableConfig("item"));
  EXPECT_EQ((*store.getTableConfig("item"))["1"]["n"], "tea");
  EXPECT_EQ((*store.getConfigTable("equip"))["1"]["n"], "plain") << "the plain form wins";
}

TEST_F(ConfigTest, AMissingTableIsLoggedAndNotCached) {
  EXPECT_FALSE(store.getConfig("pay"));
  EXPECT_FALSE(store.getConfig("pay"));
  EXPECT_EQ(log.count("configFileName ===is nill == pay"), 2);
  EXPECT_EQ(store.getConfigTable("pay"), nullptr);
  EXPECT_EQ(store.getTableConfig("pay"), nullptr);
  EXPECT_EQ(store.getConfigTable(""), nullptr);
  EXPECT_FALSE(store.getConfig(""));
  // The lookups above all failed. Had one of them left an empty entry in its cache, its getter
  // would still give nothing below.
  write("pay.config", R"({"1":{}})");
  EXPECT_TRUE(store.getConfig("pay")) << "a file written later is found";
  EXPECT_TRUE(store.getConfigTable("pay"));
  EXPECT_TRUE(store.getTableConfig("pay"));
}

TEST_F(ConfigTest, TextThatIsNotJsonGivesNothing) {
  write("guide.config", "{not json");
  EXPECT_EQ(store.getConfigTable("guide"), nullptr);
  EXPECT_EQ(store.getTableConfig("guide"), nullptr);
  write("guide.config", R"({"1":{}})");
  // Rewriting the file is enough; a failed parse needs no deleteConfigData before the next try.
  EXPECT_TRUE(store.getConfigTable("guide"));
}

TEST_F(ConfigTest, ReleaseMakesTheNextReadLoadTheNewFileButNotTheKeptCopy) {
  write("item.config", R"({"1":{"v":"old"}})");
  game::TablePtr kept = store.getTableConfig("item");
  game::TablePtr before = store.getConfigTable("item");
  // Fills the node cache with the old text too, so that the node read after the release proves
  // this cache was emptied as well.
  ASSERT_TRUE(store.getConfig("item"));
  write("item.config", R"({"1":{"v":"new"}})");
  EXPECT_EQ((*store.getConfigTable("item"))["1"]["v"], "old") << "cached until released";

  store.deleteConfigData("item");
  EXPECT_EQ((*store.getConfigTable("item"))["1"]["v"], "new");
  EXPECT_EQ(store.getConfig("item").getNodeWithKey("1").getNodeWithKey("v").toStr(), "new");
  EXPECT_EQ((*before)["1"]["v"], "old") << "a table a caller holds stays valid";
  EXPECT_EQ(store.getTableConfig("item"), kept);
  EXPECT_EQ((*kept)["1"]["v"], "old");

  write("item.config", R"({"1":{"v":"third"}})");
  // Called without a name, the release still reaches item, and again spares the kept copy.
  store.deleteConfigData();
  EXPECT_EQ((*store.getConfigTable("item"))["1"]["v"], "third");
  EXPECT_EQ(store.getTableConfig("item"), kept);
}

TEST_F(ConfigTest, GetTableConfigLoadsOnceAndDropsItsNode) {
  write("chain.config", R"({"1":{}})");
  game::TablePtr first = store.getTableConfig("chain");
  game::TablePtr second = store.getTableConfig("chain");
  EXPECT_EQ(first, second);
  // The second call is answered from the kept copy. The two log counts below show one load and one
  // hit.
  EXPECT_EQ(reads["config/chain.config"], 1);
  EXPECT_EQ(log.count("tableconfig config file chain"), 1);
  EXPECT_EQ(log.count("return exist cnofig  chain"), 1);
  store.getConfig("chain");
  EXPECT_EQ(reads["config/chain.config"], 2) << "its node was not left in the node cache";
}

TEST_F(ConfigTest, ReadersShareOneTable) {
  write("equip.config", R"({"7":{"atk":5}})");
  game::TablePtr a = store.getConfigTable("equip");
  // Asking by the field constant must reach the same cache entry as the literal name, hence the
  // same pointer.
  game::TablePtr b = store.getConfigTable(game::game_config_field::equip);
  ASSERT_EQ(a, b);
  (*a)["7"]["mark"] = true;
  // The change made through one pointer shows through the other, so a caller that edits a table
  // edits it for all its holders.
  EXPECT_TRUE((*b)["7"]["mark"].get<bool>());
}

TEST(GameConfigField, EveryValueIsItsOwnName) {
  // Adding or removing a field means changing this number as well.
  EXPECT_EQ(game::game_config_field::all.size(), 101u);
  EXPECT_EQ(game::game_config_field::QZ_ability, "QZ_ability");
  EXPECT_EQ(game::game_config_field::skill_effect, "skill_effect");
  std::set<std::string_view> unique(game::game_config_field::all.begin(),
                                    game::game_config_field::all.end());
  // The set drops repeats, so equal sizes mean no two fields share a value.
  EXPECT_EQ(unique.size(), game::game_config_field::all.size());
}

}  // namespace
