#include "engine/platform/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "rc_paths.h"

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

// The decoder must build the very tree nlohmann's own parser builds (the value type's rules
// hold for every caller), on every shipped table and file, and on the cases where the two
// parsers part ways inside.
TEST(JsonDecode, BuildsTheSameTreeAsTheReferenceParserOnEveryShippedFile) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const char* root : {RC_SOURCE_DIR "/realm/data", RC_SOURCE_DIR "/res"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".json" && ext != ".config")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      const nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
      const std::optional<nlohmann::json> decoded = engine::jsonDecode(text);
      ASSERT_EQ(decoded.has_value(), !reference.is_discarded());
      if (decoded) {
        EXPECT_EQ(*decoded, reference);
        EXPECT_EQ(decoded->dump(), reference.dump()) << "same types, same key order";
      }
      ++files;
    }
  }
  EXPECT_GT(files, 20);
}

TEST(JsonDecode, NumbersRepeatedKeysAndEscapesComeOutAsTheReferenceHasThem) {
  const char* cases[] = {
      "0", "-0", "-5", "42", "1.5", "-0.0", "1E2", "0.1e-400", "1e400",
      "9223372036854775807", "9223372036854775808", "18446744073709551615",
      "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      R"({"a":1,"a":[2],"b":{"c":null}})", R"("\u0000x\ud83d\ude00\u00e9")",
      R"({"10002":{"id":2},"10001":{"id":1},"9":{}})", "[[],{},[[[]]],\"\",true,false,null]",
      "\"\xff\"", "\"\\ud800\"", "01", "[1,]", "\"a\tb\"",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
    const std::optional<nlohmann::json> decoded = engine::jsonDecode(text);
    ASSERT_EQ(decoded.has_value(), !reference.is_discarded());
    if (!decoded) continue;
    EXPECT_EQ(*decoded, reference);
    EXPECT_EQ(decoded->dump(), reference.dump());
    // Integers stay integers and floats floats ("-0" is the one integer whose signed or
    // unsigned form may differ; both compare equal).
    EXPECT_EQ(decoded->is_number_float(), reference.is_number_float());
    EXPECT_EQ(decoded->is_number_integer(), reference.is_number_integer());
  }
}

}  // namespace
