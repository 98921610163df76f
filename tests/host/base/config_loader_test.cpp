#include "host/base/config_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/file_utils.h"
#include "engine/platform/settings.h"
#include "temp_dir.h"

namespace host {
namespace {

class ConfigLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Settings::shared().set("config_tea_key", "test-key-7"); }
  void TearDown() override { engine::Settings::resetShared(); }

  host_test::TempDir writable_;
  host_test::TempDir shipped_;
  engine::FileUtils files_{writable_.path(), {shipped_.path()}};
};

TEST_F(ConfigLoaderTest, ShippedCopyIsReadWhenNoDownloadExists) {
  shipped_.write("config/item.config", R"({"1001": {"name": "能量块"}})");
  util_json node = getConfigByName(files_, "config/item.config", false);
  ASSERT_TRUE(node);
  EXPECT_EQ(node.getNodeWithKey("1001").getNodeWithKey("name").toStr(), "能量块");
}

TEST_F(ConfigLoaderTest, WritableCopyComesFirstEvenAfterTheShippedPathWasCached) {
  shipped_.write("config/item.config", R"({"v": "shipped"})");
  EXPECT_EQ(getConfigByName(files_, "config/item.config", false).getNodeWithKey("v").toStr(),
            "shipped");
  ASSERT_FALSE(files_.fullPathForFilename("config/item.config").empty());  // now cached

  // The download writes its copy straight to disk, behind the lookup cache's back.
  writable_.write("config/item.config", R"({"v": "downloaded"})");
  EXPECT_EQ(getConfigByName(files_, "config/item.config", false).getNodeWithKey("v").toStr(),
            "downloaded");
}

TEST_F(ConfigLoaderTest, MissingOrUnreadableFilesGiveNothing) {
  shipped_.write("config/broken.config", R"({"a": )");
  shipped_.write("config/empty.config", "");
  for (const char* path :
       {"config/none.config", "config/broken.config", "config/empty.config", "", "config"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(getConfigByName(files_, path, false));
    EXPECT_FALSE(getConfigByName(files_, path, true));
  }
}

TEST_F(ConfigLoaderTest, AbsolutePathsAndOtherJsonFilesAreRead) {
  shipped_.write("ui/battle/velkor_battle.txt", R"([{"round": 1}])");
  EXPECT_EQ(getConfigByName(files_, "ui/battle/velkor_battle.txt", false).getNodeCount(), 1);
  EXPECT_EQ(getConfigByName(files_, shipped_.file("ui/battle/velkor_battle.txt"), false)
                .getNodeAt(0)
                .getNodeWithKey("round")
                .toInt(),
            1);
}

TEST_F(ConfigLoaderTest, ConfigTeaFormRoundTripsThroughTheLoader) {
  const std::string json = R"({"hero": {"名字": "擎天柱", "lv": 40}, "list": [1, 2, 3]})";
  const std::string tea = encodeConfigTea(json, configTeaKey());
  EXPECT_EQ(tea.rfind(kConfigTeaHeader, 0), 0u);
  EXPECT_EQ(tea.find("hero"), std::string::npos);  // the text is not readable as it stands
  writable_.write("config/hero.configtea", tea);

  util_json node = getConfigByName(files_, "config/hero.configtea", true);
  ASSERT_TRUE(node);
  EXPECT_EQ(node.value(), nlohmann::json::parse(json));
  // The plain reader does not take the encoded form, nor the encoded reader a plain file.
  EXPECT_FALSE(getConfigByName(files_, "config/hero.configtea", false));
  shipped_.write("config/plain.config", json);
  EXPECT_FALSE(getConfigByName(files_, "config/plain.config", true));
  // Another key gives other bytes: not JSON any more.
  engine::Settings::shared().set("config_tea_key", "other");
  EXPECT_FALSE(getConfigByName(files_, "config/hero.configtea", true));
}

TEST(ConfigTea, KnownEncodings) {
  EXPECT_EQ(encodeConfigTea("", ""), "RCTEA1\n");
  EXPECT_EQ(encodeConfigTea("{}", ""), "RCTEA1\ne30=");
  EXPECT_EQ(encodeConfigTea("{}", "k"), "RCTEA1\nEBY=");  // 0x7B^0x6B, 0x7D^0x6B
  EXPECT_EQ(encodeConfigTea("abc", ""), "RCTEA1\nYWJj");
  EXPECT_EQ(encodeConfigTea("abcd", ""), "RCTEA1\nYWJjZA==");
}

TEST(ConfigTea, EveryLengthAndByteRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  for (std::size_t len : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 255u, 256u}) {
    for (std::string_view key :
         {std::string_view(""), std::string_view("k"), std::string_view("a longer key, 中")}) {
      std::string text = bytes.substr(0, len);
      auto back = decodeConfigTea(encodeConfigTea(text, key), key);
      ASSERT_TRUE(back) << len;
      EXPECT_EQ(*back, text) << len << " " << key;
    }
  }
  // Line ends after the body (a hand-edited file) are fine.
  EXPECT_EQ(decodeConfigTea("RCTEA1\ne30=\r\n", ""), "{}");
}

TEST(ConfigTea, MalformedFilesAreRejected) {
  for (const char* text : {"", "e30=", "RCTEA2\ne30=", "RCTEA1 e30=", "RCTEA1\ne30", "RCTEA1\ne3=0",
                           "RCTEA1\n=e30", "RCTEA1\ne30=e30=", "RCTEA1\ne3 0=", "RCTEA1\ne3*0"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(decodeConfigTea(text, ""));
  }
}

}  // namespace
}  // namespace host
