/*
 * Checks util_json as handles onto a shared parsed document. Tests reach a node by key or index,
 * often through walk(), and read it as number, text or JSON. Handles got from a root by copy, key
 * or index share its document: release() on one empties the others, while a child that outlives
 * the root handle keeps the document alive. Three of the lifetime tests run on both kReply and
 * largeReply(), so they cover a small and a large document.
 */
#include "host/base/util_json.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace host {
namespace {

constexpr const char* kReply = R"({
  "status": "0",
  "msg": "成功",
  "data": {"zeta": 3, "alpha": [10, "x", true, null, 1.5], "mid": {"k": "v"}},
  "n_int": 40, "n_float": 40.0, "n_half": 127.5, "n_neg": -2.7,
  "s_num": "12", "s_float": " 7.9 ", "s_word": "abc", "t": true, "f": false, "z": null
})";

// kReply with a table beside it: a document large enough to be decoded into an arena of its own
// where the allocator has them.
std::string largeReply() {
  // The rows are keyed "1000" to "1399". Every row but the first brings its own leading comma, and
  // the text starts with a comma because it is spliced in after the last member of kReply.
  std::string rows = ",\"table\":{";
  for (int i = 0; i < 400; ++i) {
    rows += (i ? "," : "") + ("\"" + std::to_string(1000 + i) + "\":{\"id\":") + std::to_string(i) +
            ",\"desc\":\"" + std::string(30, 'x') + "\"}";
  }
  std::string text = kReply;
  // The last '}' in kReply closes the root object, so inserting before it makes "table" a member
  // of the root. The added "}" closes the table itself.
  return text.insert(text.rfind('}'), rows + "}");
}

// A node reached by a chain of keys (text) and indexes (digits).
util_json walk(const util_json& root, const std::vector<std::string>& path) {
  // A step is taken as an index if its first character is a digit, so a member whose name starts
  // with a digit can't be reached by key here. A step that leads nowhere yields an empty handle,
  // and the loop goes on from that without a special case.
  util_json n = root;
  for (const auto& step : path)
    n = (!step.empty() && std::isdigit(static_cast<unsigned char>(step[0])))
            ? n.getNodeAt(std::stoi(step))
            : n.getNodeWithKey(step);
  return n;
}

TEST(UtilJson, ScalarValuesAsIntAndText) {
  util_json root(kReply);
  ASSERT_TRUE(root);
  struct Case {
    std::vector<std::string> path;
    std::int64_t asInt;
    std::string asText;
  };
  // Numbers and numeric texts are cut toward zero, not rounded: 127.5 gives 127, -2.7 gives -2 and
  // " 7.9 " gives 7, while the text form keeps its spaces. A whole float prints without its
  // fraction, so 40.0 reads "40". Null and containers read as 0 and "", yet their handles are
  // still true because the node exists.
  const Case cases[] = {
      {{"status"}, 0, "0"},
      {{"msg"}, 0, "成功"},
      {{"n_int"}, 40, "40"},
      {{"n_float"}, 40, "40"},
      {{"n_half"}, 127, "127.5"},
      {{"n_neg"}, -2, "-2.7"},
      {{"s_num"}, 12, "12"},
      {{"s_float"}, 7, " 7.9 "},
      {{"s_word"}, 0, "abc"},
      {{"t"}, 1, "true"},
      {{"f"}, 0, "false"},
      {{"z"}, 0, ""},
      {{"data"}, 0, ""},
      {{"data", "zeta"}, 3, "3"},
      {{"data", "alpha", "0"}, 10, "10"},
      {{"data", "alpha", "1"}, 0, "x"},
      {{"data", "alpha", "4"}, 1, "1.5"},
      {{"data", "mid", "k"}, 0, "v"},
  };
  for (const auto& c : cases) {
    util_json n = walk(root, c.path);
    SCOPED_TRACE(c.path.back());
    EXPECT_TRUE(n);
    EXPECT_EQ(n.toInt(), c.asInt);
    EXPECT_EQ(n.toStr(), c.asText);
  }
}

TEST(UtilJson, AbsentMembersAndIndexesReadAsNothing) {
  util_json root(kReply);
  // Each path fails in its own way, but the result must be the same empty handle, so that callers
  // can chain lookups and test only the last one.
  const std::vector<std::vector<std::string>> missing = {
      {"nope"},                 // no such member
      {"status", "x"},          // member of a text
      {"data", "alpha", "5"},   // past the end of an array
      {"data", "3"},            // past the last member of an object
      {"data", "alpha", "k"},   // a key on an array
      {"nope", "deeper", "0"},  // below nothing stays nothing
  };
  for (const auto& path : missing) {
    SCOPED_TRACE(path.back());
    util_json n = walk(root, path);
    EXPECT_FALSE(n);
    EXPECT_TRUE(n.isEmpty());
    EXPECT_EQ(n.getNodeCount(), 0);
    EXPECT_EQ(n.toInt(), 0);
    EXPECT_EQ(n.toStr(), "");
    EXPECT_EQ(n.getKey(), "");
    EXPECT_EQ(n.getFormatBuffer(), "");
    EXPECT_TRUE(n.value().is_null());
  }
  EXPECT_FALSE(root.getNodeAt(-1));
  EXPECT_FALSE(root.getNodeWithKey("data").getNodeAt(-1));
}

TEST(UtilJson, ChildrenCountFromZeroAndObjectsWalkInKeyOrder) {
  util_json root(kReply);
  util_json data = root.getNodeWithKey("data");
  ASSERT_EQ(data.getNodeCount(), 3);
  std::vector<std::string> keys;
  for (int i = 0; i < data.getNodeCount(); ++i) keys.push_back(data.getNodeAt(i).getKey());
  // Members come in sorted key order, not in the order of the text: "zeta" is written first in
  // kReply but stands at index 2.
  EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "mid", "zeta"}));
  EXPECT_EQ(data.getNodeAt(2).toInt(), 3);

  // Out-of-order access gives the same members as the forward walk.
  EXPECT_EQ(data.getNodeAt(2).getKey(), "zeta");
  EXPECT_EQ(data.getNodeAt(0).getKey(), "alpha");
  EXPECT_EQ(data.getNodeAt(1).getKey(), "mid");
  EXPECT_EQ(data.getNodeAt(1).getNodeWithKey("k").toStr(), "v");

  util_json alpha = data.getNodeWithKey("alpha");
  EXPECT_EQ(alpha.getKey(), "alpha");
  EXPECT_EQ(alpha.getNodeCount(), 5);
  EXPECT_EQ(alpha.getNodeAt(1).getKey(), "");  // array elements stand under no name
  EXPECT_EQ(root.getKey(), "");
  EXPECT_EQ(data.getNodeWithKey("zeta").getNodeCount(), 0);  // a number has no children
}

TEST(UtilJson, LargeObjectWalkVisitsEveryMemberOnce) {
  nlohmann::json obj = nlohmann::json::object();
  // Starting at 100000 gives every key six digits, so text order and number order agree and the
  // walk meets the values 0 to 4999 in turn.
  for (int i = 0; i < 5000; ++i) obj["k" + std::to_string(100000 + i)] = i;
  util_json node = util_json::fromValue(std::move(obj));
  ASSERT_EQ(node.getNodeCount(), 5000);
  long long sum = 0;
  std::string previous;
  for (int i = 0; i < node.getNodeCount(); ++i) {
    util_json child = node.getNodeAt(i);
    // Strictly less, so a member visited twice fails here as well as one out of order. The first
    // key passes because an empty string sorts before it.
    EXPECT_LT(previous, child.getKey());
    previous = child.getKey();
    sum += child.toInt();
  }
  EXPECT_EQ(sum, 5000LL * 4999 / 2);
}

TEST(UtilJson, EmptinessOfDocuments) {
  struct Case {
    const char* text;
    bool truthy;
    bool empty;
  };
  // The two flags differ on purpose for "null": it parses, so the handle is true, but it holds
  // nothing, so it is empty. Text that fails to parse is false and empty, while 0, "" and empty
  // containers count as content.
  const Case cases[] = {
      {"", false, true},        {"not json", false, true},
      {"{\"a\":", false, true}, {"{} trailing", false, true},
      {"null", true, true},     {"{}", true, false},
      {"[]", true, false},      {"0", true, false},
      {"\"\"", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    util_json n(c.text);
    EXPECT_EQ(static_cast<bool>(n), c.truthy);
    EXPECT_EQ(n.isEmpty(), c.empty);
  }
  EXPECT_TRUE(util_json().isEmpty());
  EXPECT_FALSE(util_json());
}

TEST(UtilJson, FormatBufferIsTheSubtreeAsJsonText) {
  util_json root(kReply);
  util_json data = root.getNodeWithKey("data");
  // Both sides are parsed before comparing, so member order and spacing don't matter. The checks
  // on "msg" and "mid" below compare the exact text, which shows that the output is compact.
  EXPECT_EQ(nlohmann::json::parse(data.getFormatBuffer()),
            nlohmann::json::parse(R"({"zeta": 3, "alpha": [10, "x", true, null, 1.5],
                                      "mid": {"k": "v"}})"));
  EXPECT_EQ(root.getNodeWithKey("msg").getFormatBuffer(), "\"成功\"");
  EXPECT_EQ(root.getNodeWithKey("data").getNodeWithKey("mid").getFormatBuffer(), R"({"k":"v"})");
  // value() must return a reference to the stored node rather than a fresh copy; equal addresses
  // show that.
  EXPECT_EQ(&data.value(), &data.value());
  EXPECT_EQ(data.value().at("zeta"), 3);
}

TEST(UtilJson, ReleaseFreesTheDocumentForEveryHandle) {
  for (const std::string& text : {std::string(kReply), largeReply()}) {
    SCOPED_TRACE(text.size());
    util_json root(text);
    // kReply is shorter than 1000 bytes and has no table, so the count is 0; the 400 rows push the
    // other text far beyond that.
    ASSERT_EQ(root.getNodeWithKey("table").getNodeCount(), text.size() > 1000 ? 400 : 0);
    util_json copy = root;
    util_json data = root.getNodeWithKey("data");
    util_json alpha = data.getNodeWithKey("alpha");
    util_json member = data.getNodeAt(1);
    ASSERT_TRUE(alpha);

    root.release();
    // None of these handles but root was released itself; they must notice that the shared
    // document is gone and act like empty handles, not read freed nodes.
    for (const util_json* n : {&root, &copy, &data, &alpha, &member}) {
      EXPECT_FALSE(*n);
      EXPECT_TRUE(n->isEmpty());
      EXPECT_EQ(n->getNodeCount(), 0);
      EXPECT_EQ(n->getKey(), "");
      EXPECT_EQ(n->toStr(), "");
      EXPECT_FALSE(n->getNodeAt(0));
      EXPECT_FALSE(n->getNodeWithKey("k"));
      EXPECT_TRUE(n->value().is_null());
    }
    root.release();  // twice is harmless
  }
}

TEST(UtilJson, ReleasingAChildFreesItsWholeDocument) {
  util_json root(kReply);
  util_json data = root.getNodeWithKey("data");
  data.release();
  EXPECT_FALSE(root);
  EXPECT_FALSE(root.getNodeWithKey("status"));
}

TEST(UtilJson, ChildrenKeepTheirDocumentWhenTheRootHandleGoes) {
  for (const std::string& text : {std::string(kReply), largeReply()}) {
    SCOPED_TRACE(text.size());
    util_json mid;
    {
      util_json root(text);
      // The root handle dies at the end of this block, leaving mid as the only handle on the
      // document.
      mid = root.getNodeWithKey("data").getNodeWithKey("mid");
    }
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid.getKey(), "mid");
    EXPECT_EQ(mid.getNodeWithKey("k").toStr(), "v");
  }
}

// The document's only handle at its root gives its tree away; any other handle copies, and the
// document stays for the rest.
TEST(UtilJson, TakeValueMovesTheTreeOnlyFromTheSoleRootHandle) {
  for (const std::string& text : {std::string(kReply), largeReply()}) {
    SCOPED_TRACE(text.size());
    const nlohmann::json expected = nlohmann::json::parse(text);
    {
      util_json root(text);
      // The address of the object's own storage, taken before the move. nlohmann::json keeps an
      // object behind a pointer, so a move carries this address along, while a copy would have a
      // new one.
      const void* tree = &root.value().get_ref<const nlohmann::json::object_t&>();
      nlohmann::json taken = root.takeValue();
      EXPECT_EQ(&taken.get_ref<nlohmann::json::object_t&>(), tree) << "moved, not copied";
      EXPECT_EQ(taken, expected);
      EXPECT_FALSE(root);
    }
    {
      util_json root(text);
      util_json other = root;
      // With a second handle present the tree is copied, but root still gives up its own hold and
      // becomes empty.
      nlohmann::json taken = root.takeValue();
      EXPECT_EQ(taken, expected);
      EXPECT_FALSE(root);
      ASSERT_TRUE(other);
      EXPECT_EQ(other.value(), expected) << "the other handle still reads the document";
      util_json data = other.getNodeWithKey("data");
      // A handle below the root must copy as well: moving its subtree out would leave a hole in
      // the document that other still reads, which the next line checks.
      EXPECT_EQ(data.takeValue(), expected["data"]);
      EXPECT_EQ(other.getNodeWithKey("data").value(), expected["data"]);
    }
  }
  EXPECT_TRUE(util_json().takeValue().is_null());
  EXPECT_TRUE(util_json("not json").takeValue().is_null());
}

TEST(UtilJson, FromValueWrapsADecodedValue) {
  // nlohmann::json reads a list of pairs that start with a text as an object, so this is {"a": [1,
  // 2]} and index 1 holds 2.
  util_json n = util_json::fromValue({{"a", {1, 2}}});
  EXPECT_TRUE(n);
  EXPECT_EQ(n.getNodeWithKey("a").getNodeAt(1).toInt(), 2);
  EXPECT_TRUE(util_json::fromValue(nullptr).isEmpty());
}

}  // namespace
}  // namespace host
