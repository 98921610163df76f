#include "engine/platform/json.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonDecode, GivesTheValueOfValidText) {
  std::optional<nlohmann::json> v = engine::jsonDecode(R"({"id": 40, "name": "机器人", "list": [1, 2.5]})");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ((*v)["id"], 40);
  EXPECT_EQ((*v)["name"], "机器人");
  EXPECT_EQ((*v)["list"][1], 2.5);
  EXPECT_EQ(engine::jsonDecodeOrThrow("[true]"), nlohmann::json::parse("[true]"));
}

TEST(JsonDecode, GivesNothingForTextItCannotParseOrThrowsWhenAsked) {
  for (const char* bad : {"", "   ", "{", "{\"a\":}", "nul", "[1,]", "1 2", "{'a': 1}", "\"open"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(engine::jsonDecode(bad).has_value());
    EXPECT_THROW(engine::jsonDecodeOrThrow(bad), nlohmann::json::parse_error);
  }
}

TEST(JsonEncode, EscapesSlashesOnlyWhenAskedAndKeepsUtf8) {
  nlohmann::json msg = {{"msg", "a</content>b"}, {"path/key", "你好"}};

  std::string plain = engine::jsonEncode(msg);
  EXPECT_NE(plain.find("</content>"), std::string::npos);

  std::string escaped = engine::jsonEncode(msg, {.escapeSlash = true});
  for (std::size_t i = escaped.find('/'); i != std::string::npos; i = escaped.find('/', i + 1)) {
    ASSERT_GT(i, 0u);
    EXPECT_EQ(escaped[i - 1], '\\') << "every slash is escaped: " << escaped;
  }
  EXPECT_EQ(escaped.find("</"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find("a<\\/content>b"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find("path\\/key"), std::string::npos) << escaped;
  EXPECT_NE(escaped.find("你好"), std::string::npos) << "non-ASCII text must stay UTF-8";
  EXPECT_EQ(engine::jsonDecode(escaped), msg) << "the escaped text reads back the same value";
}

TEST(JsonEncode, ReplacesInvalidUtf8InsteadOfThrowing) {
  nlohmann::json v = std::string("ok\xff");
  std::string text;
  EXPECT_NO_THROW(text = engine::jsonEncode(v));
  EXPECT_EQ(text, "\"ok\xEF\xBF\xBD\"");
}

}  // namespace
