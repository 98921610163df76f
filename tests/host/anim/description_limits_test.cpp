// Limits of the two description formats: nesting deeper than the loaders walk, and numbers
// with no value in the types they become, are refused as malformed, with the reason.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/json.h"
#include "host/anim/anim_data.h"
#include "host/anim/layout_desc.h"

namespace host {
namespace {

// Feeds both parsers texts that are well formed but too deep or hold numbers too large for their
// field, and checks that each is refused with a reason naming the fault. Every table also has
// texts that must parse, so a parser that refused everything would fail. A null error in a row
// marks those; otherwise it is a fragment searched for in the message.
std::string nestedLayout(int levels) {
  std::string text = "{\"root\":";
  // Each level opens an object and an array. 110 levels thus nest 222 brackets deep, which the
  // JSON reader still takes, so the layout loader's own limit answers; 20000 levels stop the JSON
  // reader first.
  for (int i = 0; i < levels; ++i) text += "{\"type\":\"node\",\"children\":[";
  text += "{\"type\":\"node\"}";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "}";
}

TEST(DescriptionLimits, LayoutsNestedPastTheLimitOrWithNumbersOutOfRangeAreRefused) {
  struct Case {
    const char* label;
    std::string text;
    const char* error;  // nullptr: parses
  };
  // 1e39 is a valid double but above the largest float, about 3.4e38. 1e12 does not fit 32 bits,
  // and 18446744073709551615 is 2^64 - 1, which fits only an unsigned 64-bit integer.
  const Case cases[] = {
      {"90 levels", nestedLayout(90), nullptr},
      {"110 levels", nestedLayout(110), "nested deeper than 100"},
      {"brackets past the JSON limit", nestedLayout(20000), "nested too deep"},
      {"font size 1e39", R"({"root":{"type":"labelTTF","fontSize":1e39}})", "fontSize is out of range"},
      {"position 1e300", R"({"root":{"type":"node","position":[1e300,0]}})", "position is out of range"},
      {"tag 1e12", R"({"root":{"type":"node","tag":1000000000000}})", "tag is out of range"},
      {"z past 64 bits", R"({"root":{"type":"node","z":18446744073709551615}})", "z is out of range"},
      {"scale key 1e39", R"({"timelines":[{"name":"a"}],"root":{"type":"node","keyframes":{"a":{"scale":[[0,1e39]]}}}})",
       "scale key is out of range"},
      {"in-range numbers",
       R"({"root":{"type":"node","children":[{"type":"labelTTF","fontSize":24,"tag":-7,"z":3,"position":[-100.5,9000]}]}})",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Fresh for each case, so a message left by one cannot satisfy the next.
    std::string error;
    auto desc = LayoutDesc::parseText(c.text, "t.json", &error);
    if (c.error == nullptr) {
      EXPECT_TRUE(desc) << error;
    } else {
      EXPECT_FALSE(desc);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(DescriptionLimits, TimelinesWithNumbersOutOfRangeAreRefused) {
  // Wraps one component and one anchor in a single section with a single frame. An empty anchor
  // leaves an empty list, which is valid, so only the component can be at fault.
  auto doc = [](const std::string& component, const std::string& anchor) {
    return R"({"sections":[{"name":"a","frames":[[)" + component + R"(]],"anchors":[)" + anchor + "]}]}";
  };
  const std::string okComponent = R"({"id":1,"frame":"a.swf1.png"})";
  struct Case {
    const char* label;
    std::string text;
    const char* error;
  };
  // The last row is nothing but brackets, one deeper than the JSON limit, so it is refused before
  // any field is looked at.
  const Case cases[] = {
      {"in range", doc(okComponent, R"({"frame":0,"event":"x"})"), nullptr},
      {"id 2^32", doc(R"({"id":4294967296,"frame":"a.swf1.png"})", ""), "no integer id (out of range)"},
      {"z 1e12", doc(R"({"id":1,"frame":"a","z":1000000000000})", ""), "z is not an integer (out of range)"},
      // 2^32 would read back as frame 0 when narrowed without a check.
      {"anchor frame 2^32", doc(okComponent, R"({"frame":4294967296,"event":"x"})"), "(out of range)"},
      {"opacity 1e300", doc(R"({"id":1,"frame":"a","opacity":1e300})", ""), "opacity is out of range"},
      {"size 1e39", R"({"size":[1e39,1],"sections":[]})", "width is out of range"},
      {"nested past the JSON limit", std::string(engine::kJsonMaxDepth + 1, '[') +
                                         std::string(engine::kJsonMaxDepth + 1, ']'),
       "nested too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    auto anim = AnimData::parseText(c.text, "t.json", &error);
    if (c.error == nullptr) {
      EXPECT_TRUE(anim) << error;
    } else {
      EXPECT_FALSE(anim);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace host
