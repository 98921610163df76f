#include "engine/platform/json_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/heap_arena.h"
#include "engine/platform/json.h"

namespace engine {
namespace {

// A config-like table of `rows` rows whose keys start with `prefix` (so a test can use keys no
// earlier document taught the decoder), nested, with long texts and lists.
std::string tableText(int rows, const std::string& prefix) {
  std::string out = "{";
  for (int id = 1000; id < 1000 + rows; ++id) {
    if (id != 1000) out += ",";
    const std::string n = std::to_string(id);
    out += "\"" + n + "\":{\"" + prefix + "id\":" + n + ",\"" + prefix + "name\":\"钢铁战士" + n +
           "\",\"" + prefix + "desc\":\"" + std::string(40 + id % 50, 'd') + "\",\"" + prefix +
           "skills\":[" + n + ",-2.5,{\"" + prefix + "lv\":" + n + "}],\"" + prefix +
           "open\":" + (id % 2 ? "true" : "null") + "}";
  }
  return out + "}";
}

std::optional<nlohmann::json> reference(const std::string& text) {
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// Every address the tree's blocks lie at: containers, their map nodes and buffers, texts.
void collectBlocks(const nlohmann::json& value, std::vector<const void*>& out) {
  if (value.is_object()) {
    const auto& members = value.get_ref<const nlohmann::json::object_t&>();
    out.push_back(&members);
    for (const auto& member : members) {
      out.push_back(&member);            // inside its map node
      out.push_back(member.first.data());  // its key's bytes
      collectBlocks(member.second, out);
    }
  } else if (value.is_array()) {
    const auto& items = value.get_ref<const nlohmann::json::array_t&>();
    out.push_back(&items);
    if (!items.empty()) out.push_back(items.data());
    for (const auto& item : items) collectBlocks(item, out);
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const nlohmann::json::string_t&>();
    out.push_back(&text);
    out.push_back(text.data());
  }
}

TEST(JsonDocument, HoldsTheTreeJsonDecodeGivesOrNothingForBadText) {
  struct Case {
    const char* label;
    std::string text;
    bool inArena;  // where private heaps exist
  };
  const Case cases[] = {
      {"a short reply", R"({"status":"0","data":{"b":[1,2.5,"x"],"a":null}})", false},
      {"a table", tableText(400, ""), true},
      {"a long text", "\"" + std::string(20000, 'x') + "\"", true},
      {"a number simdjson declines", "[" + std::string(9000, ' ') + "123456789012345678901234]",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    JsonDocument doc;
    ASSERT_TRUE(doc.decode(c.text));
    EXPECT_EQ(doc.root().dump(), reference(c.text)->dump()) << "same values, types and order";
    EXPECT_EQ(doc.inArena(), c.inArena && HeapArena::available());
    doc.release();
    EXPECT_TRUE(doc.root().is_null());
    EXPECT_FALSE(doc.inArena());
  }
  for (const std::string& bad : {std::string("{\"a\":"), tableText(400, "") + "]",
                                 std::string(10000, '[') + std::string(10000, ']')}) {
    JsonDocument doc;
    ASSERT_TRUE(doc.decode("[1]"));
    EXPECT_FALSE(doc.decode(bad));
    EXPECT_TRUE(doc.root().is_null());
    EXPECT_FALSE(doc.inArena());
  }
  JsonDocument adopted;
  adopted.adopt({{"a", {1, 2}}});
  EXPECT_EQ(adopted.root()["a"][1], 2);
  EXPECT_FALSE(adopted.inArena());
}

// The whole tree lies in the document's arena, or the arena would free too little (and the
// rest leak); the release then frees it without the tree being visited.
TEST(JsonDocument, ATablesWholeTreeLiesInItsArena) {
  JsonDocument doc;
  ASSERT_TRUE(doc.decode(tableText(300, "whole_")));
  if (!HeapArena::available()) {
    EXPECT_FALSE(doc.inArena());
    return;
  }
  ASSERT_TRUE(doc.inArena());
  std::vector<const void*> blocks;
  collectBlocks(doc.root(), blocks);
  ASSERT_GT(blocks.size(), 300u * 20);
  HeapArena outsider;  // a check that the test's probe tells arenas apart
  int outside = 0;
  for (const void* block : blocks) {
    if (!doc.arenaHolds(block)) ++outside;
    EXPECT_FALSE(outsider.holds(block));
  }
  EXPECT_EQ(outside, 0);
}

// The decoder keeps buffers and learnt row shapes between documents; those grown or learnt
// while a document is decoded into an arena must lie outside it, or they would go with it.
// Decoding after the arena went must still give the reference trees.
TEST(JsonDocument, TheDecodersKeptBlocksLieOutsideTheArena) {
  // Rows of keys no other document met, in a table wider than any before: the shapes are
  // learnt and the member buffer grows while the arena is in use.
  const std::string first = tableText(3000, "kept_");
  {
    JsonDocument doc;
    ASSERT_TRUE(doc.decode(first));
    const std::vector<const void*> kept = jsonDecoderBlocksForTest();
    ASSERT_GT(kept.size(), 10u) << "the buffer and the two row shapes";
    for (const void* block : kept) EXPECT_FALSE(doc.arenaHolds(block));
  }
  for (const std::string& text : {first, tableText(50, "kept_"), tableText(3000, "other_")}) {
    std::optional<nlohmann::json> decoded = jsonDecode(text);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->dump(), reference(text)->dump());
    JsonDocument again;
    ASSERT_TRUE(again.decode(text));
    EXPECT_EQ(again.root(), *decoded);
  }
}

// Taken, the tree is an ordinary value: moved out of the document (its containers where they
// were), changed and freed like any other; the document then holds null.
TEST(JsonDocument, TakeGivesTheTreeAwayWithoutCopying) {
  for (const std::string& text : {tableText(300, ""), std::string(R"({"1000":{"id":1}})")}) {
    SCOPED_TRACE(text.size());
    JsonDocument doc;
    ASSERT_TRUE(doc.decode(text));
    const void* rows = &doc.root().get_ref<const nlohmann::json::object_t&>();
    nlohmann::json taken = doc.take();
    EXPECT_TRUE(doc.root().is_null());
    EXPECT_FALSE(doc.inArena());
    EXPECT_EQ(&taken.get_ref<nlohmann::json::object_t&>(), rows) << "moved, not copied";
    EXPECT_EQ(taken, *reference(text));
    taken["1000"]["added"] = std::string(300, 'x');
    taken.erase("1001");
    nlohmann::json part = std::move(taken["1000"]);
    taken = nullptr;  // freed node by node, with what was added
    EXPECT_EQ(part["added"].get<std::string>().size(), 300u);
  }
}

// Released or taken on another thread than the one that decoded, the tree is freed node by
// node, or copied.
TEST(JsonDocument, ReleasesOnAnotherThread) {
  const std::string text = tableText(200, "");
  auto doc = std::make_unique<JsonDocument>();
  ASSERT_TRUE(doc->decode(text));
  std::thread([&] { doc->release(); }).join();
  EXPECT_TRUE(doc->root().is_null());

  std::thread([&] { ASSERT_TRUE(doc->decode(text)); }).join();
  EXPECT_EQ(doc->root(), *reference(text));
  nlohmann::json taken = doc->take();  // copied: the arena is the other thread's
  EXPECT_EQ(taken, *reference(text));
  EXPECT_TRUE(doc->root().is_null());
  doc.reset();
}

}  // namespace
}  // namespace engine
