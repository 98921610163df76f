#include "engine/platform/json.h"
#include "engine/platform/json_members.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/platform/json_document.h"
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

// What nlohmann's own parser gives for `text`, with the nesting bound every decoder applies.
std::optional<nlohmann::json> referenceDecode(const std::string& text) {
  if (!engine::jsonDepthWithin(text)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Both decoders of the value type: jsonDecode, and the documents of replies and config tables
// (of some size in a heap arena).
void expectSameTreeAsReference(const std::string& text) {
  const std::optional<nlohmann::json> reference = referenceDecode(text);
  const std::optional<nlohmann::json> decoded = engine::jsonDecode(text);
  ASSERT_EQ(decoded.has_value(), reference.has_value());
  engine::JsonDocument document;
  ASSERT_EQ(document.decode(text), reference.has_value());
  if (decoded) {
    EXPECT_EQ(*decoded, *reference);
    EXPECT_EQ(decoded->dump(), reference->dump()) << "same types, same key order";
    EXPECT_EQ(document.root().dump(), reference->dump());
  }
}

// The decoder must build the very tree nlohmann's own parser builds (the value type's rules
// hold for every caller), on every shipped table and file, every reply fixture and fuzz seed
// (of every target: text that is not JSON must be refused as the reference refuses it), and on
// the cases where the two parsers part ways inside.
TEST(JsonDecode, BuildsTheSameTreeAsTheReferenceParserOnEveryShippedFile) {
  namespace fs = std::filesystem;
  struct Root {
    const char* path;
    bool jsonFilesOnly;
  };
  const Root roots[] = {{RC_SOURCE_DIR "/realm/data", true},
                        {RC_SOURCE_DIR "/res", true},
                        {RC_SOURCE_DIR "/tests", true},
                        {RC_SOURCE_DIR "/fuzz/corpus", false}};
  for (const Root& root : roots) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root.path)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file()) continue;
      if (root.jsonFilesOnly && ext != ".json" && ext != ".config") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      expectSameTreeAsReference(text);
      ++files;
    }
    EXPECT_GT(files, 5) << root.path;
  }
}

// Objects of keys met before take their keys from a kept shape; these are the ways a shape can
// be right for one object and wrong for the next.
TEST(JsonDecode, ObjectsOfRepeatedKeysComeOutAsTheReferenceHasThem) {
  // `n` copies of `row`, comma-separated (each case's text is an array of these).
  const auto rows = [](int n, const std::string& row) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + row;
    return out;
  };
  struct Case {
    const char* label;
    std::string text;
  };
  const Case cases[] = {
      {"rows of one shape", rows(50, R"({"id":1,"name":"a","desc":"b","atk":2,"skills":[1,2]})")},
      {"the same keys in other orders, interleaved",
       rows(20, R"({"b":1,"a":2,"c":3},{"a":4,"b":5,"c":6},{"c":7,"b":8,"a":9})")},
      {"a repeated key after the shape is known",
       rows(10, R"({"a":1,"b":2})") + R"(,{"a":1,"b":2,"a":3})"},
      {"rows that repeat a key each time", rows(10, R"({"a":1,"b":2,"a":[3]})")},
      {"objects of the shape nested in each other", rows(10, R"({"a":{"a":{"a":1}},"b":{"a":2}})")},
      {"long keys differing after their eighth byte",
       rows(10, R"({"abcdefgh_1":1,"abcdefgh_2":2})") + R"(,{"abcdefgh_1":1,"abcdefgh_3":2})"},
      {"short keys, empty keys and keys holding zero bytes",
       rows(10, R"({"a":1,"a\u0000":2,"":3,"\u0000":4,"ab":5})")},
      {"keys of high bytes sort after ASCII", rows(10, R"({"é":1,"z":2,"钢铁":3,"Z":4})")},
      {"the same key count and prefixes, different lengths",
       rows(10, R"({"abc":1,"abcd":2})") + "," + rows(10, R"({"abc":1,"abce":2})")},
      {"more shapes than are kept, each met twice", [] {
         std::string out;
         for (int round = 0; round < 3; ++round) {
           for (int k = 0; k < 300; ++k) {
             out += (out.empty() ? "" : ",") + std::string("{\"k") + std::to_string(k) +
                    "\":1,\"v\":[" + std::to_string(round) + "]}";
           }
         }
         return out;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string text = "[" + c.text + "]";
    ASSERT_TRUE(engine::jsonDecode(text).has_value());
    expectSameTreeAsReference(text);
    // Decoding again (the shapes now known from the first time) gives the same tree.
    expectSameTreeAsReference(text);
  }
  // A table wider than any kept shape, rows given out of key order.
  std::string table = "{";
  for (int id = 500; id > 0; --id) {
    table += (id != 500 ? "," : "") + ("\"" + std::to_string(id) + "\":{\"id\":") +
             std::to_string(id) + ",\"open\":" + (id % 2 ? "true" : "false") + "}";
  }
  expectSameTreeAsReference(table + "}");
}

TEST(JsonRelease, FreesEveryKindOfTreeAndLeavesNull) {
  // Nested far deeper than decoded text may be: freed without recursion past the bound.
  nlohmann::json deep = 1;
  for (int i = 0; i < 20000; ++i) {
    deep = i % 2 ? nlohmann::json::array({std::move(deep), "x"})
                 : nlohmann::json{{"k", std::move(deep)}, {"s", std::string(40, 'y')}};
  }
  std::optional<nlohmann::json> decoded =
      engine::jsonDecode(R"({"rows":{"1":{"a":[1,{"b":"long text of many bytes"}]}},"n":null})");
  ASSERT_TRUE(decoded.has_value());
  nlohmann::json scalar = "text";
  for (nlohmann::json* value : {&deep, &*decoded, &scalar}) {
    engine::jsonRelease(*value);
    EXPECT_TRUE(value->is_null());
  }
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

namespace {

// The members cut out agree with the decoded tree: the same names, each text decoding to the
// value the tree holds (of a member named twice, the last).
TEST(JsonMemberTexts, CutsEachMemberOfTheNamedObjectAsItStandsInTheText) {
  using Members = engine::JsonMemberTexts;
  struct Case {
    const char* label;
    std::string text;
    std::optional<Members> members;
  };
  const Case cases[] = {
      {"objects, arrays and scalars, with their spacing",
       R"({"status":"0", "data" : { "a" : {"x": [1, 2]} , "b":[ {"y":1} ] ,"c": 1.50e1 , "d":"t\"x" ,"e":null}})",
       Members{{"a", R"({"x": [1, 2]})"}, {"b", R"([ {"y":1} ])"}, {"c", "1.50e1"}, {"d", R"("t\"x")"},
               {"e", "null"}}},
      {"members before and after the named one are skipped, nested look-alikes too",
       R"({"x":{"data":{"no":1}},"data":{"k":{"data":2}},"z":[{"data":3}]})",
       Members{{"k", R"({"data":2})"}}},
      {"escaped keys come out as their text", R"({"data":{"\u0061b":1,"\u94a2":2}})",
       Members{{"ab", "1"}, {"钢", "2"}}},
      {"an empty object", R"({"data":{}})", Members{}},
      {"white space and new lines around the values", "{\"data\":{\"t\":\n  {\"a\":1}\n\t}\n}",
       Members{{"t", R"({"a":1})"}}},
      {"a member named twice: the last, as the decoder keeps it",
       R"({"data":{"a":"FIRST","b":1},"status":"0","data":{"a":"LAST"}})", Members{{"a", R"("LAST")"}}},
      {"named twice, the first no object", R"({"data":[1,2],"data":{"a":1}})", Members{{"a", "1"}}},
      {"named twice, the last no object", R"({"data":{"a":1},"data":[1]})", std::nullopt},
      {"no such member", R"({"other":{"a":1}})", std::nullopt},
      {"a member that is no object", R"({"data":[1,2]})", std::nullopt},
      {"a root that is no object", R"([{"data":{"a":1}}])", std::nullopt},
      {"no text", "", std::nullopt},
      {"cut text", R"({"data":{"a":)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<Members> got = engine::jsonMemberTexts(c.text, "data");
    ASSERT_EQ(got.has_value(), c.members.has_value());
    if (!got) continue;
    EXPECT_EQ(*got, *c.members);
    // Every part is a view into the text itself, and decodes to the tree's member of its name.
    const std::optional<nlohmann::json> tree = engine::jsonDecode(c.text);
    ASSERT_TRUE(tree);
    EXPECT_EQ((*tree)["data"].size(), got->size());
    for (const auto& [name, text] : *got) {
      EXPECT_GE(text.data(), c.text.data());
      EXPECT_LE(text.data() + text.size(), c.text.data() + c.text.size());
      EXPECT_EQ(engine::jsonDecode(text), (*tree)["data"][name]) << name;
    }
  }
  EXPECT_FALSE(engine::jsonMemberTexts(std::string_view{}, "data"));
}

}  // namespace

namespace {

// One decode that leaves the arrays and objects of "data" as text: the tree is the whole
// decode with those members null (unless asked for), and the texts are jsonMemberTexts' cut.
TEST(JsonDecodeLeavingMembers, GivesTheTreeWithoutTheKeptMembersAndTheirTexts) {
  const std::string text =
      R"({"status":"0","user_status":{"coin":5},"data":{"t_a":{"1":{"id":1,"n":"钢"}},"t_b":[1,[2]],)"
      R"("inreview":{"on":1},"n":7,"s":"x"},"status":"ok"})";
  const auto decodeInreview = [](std::string_view name) { return name == "inreview"; };
  engine::JsonMemberTexts texts;
  const std::optional<nlohmann::json> got = engine::jsonDecodeLeavingMembers(text, "data", decodeInreview, texts);
  ASSERT_TRUE(got);
  nlohmann::json expected = *engine::jsonDecode(text);
  expected["data"]["t_a"] = nullptr;
  expected["data"]["t_b"] = nullptr;
  EXPECT_EQ(*got, expected) << "plain values, the asked-for member and the root's own members decoded; "
                               "of the repeated status the last";
  EXPECT_EQ(texts, *engine::jsonMemberTexts(text, "data"));
}

TEST(JsonDecodeLeavingMembers, RefusesWhatTheTreeAndTheTextsCouldDisagreeOnOrTheDecodeRefuses) {
  const auto none = [](std::string_view) { return false; };
  const auto nest = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  struct Case {
    const char* label;
    std::string text;
    bool decoded;
  };
  const Case cases[] = {
      {"data named twice", R"({"data":{"a":{"x":1}},"data":{"a":{"x":2}}})", false},
      {"a name repeated in data", R"({"data":{"a":{"x":1},"a":{"x":2}}})", false},
      {"data no object", R"({"data":[{"a":1}]})", false},
      {"no data", R"({"status":"0"})", false},
      {"a root that is no object", R"([{"data":{}}])", false},
      {"invalid text inside a kept member", R"({"data":{"a":{"x":tru}}})", false},
      {"a kept member nested past the bound", R"({"data":{"a":)" + nest(engine::kJsonMaxDepth) + "}}", false},
      {"cut text", R"({"data":{"a":{"x":1})", false},
      {"no text", "", false},
      {"a kept member nested well within the bound", R"({"data":{"a":)" + nest(engine::kJsonMaxDepth - 4) + "}}", true},
      {"an empty data", R"({"data":{}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::JsonMemberTexts texts{{"stale", "x"}};
    const std::optional<nlohmann::json> got = engine::jsonDecodeLeavingMembers(c.text, "data", none, texts);
    EXPECT_EQ(got.has_value(), c.decoded);
    if (!got) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    // Whatever it takes, the whole decode takes too.
    EXPECT_TRUE(engine::jsonDecode(c.text));
  }
}

}  // namespace
