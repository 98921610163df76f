// Timeline file parsing and the shared cache of parsed timelines.
#include "host/anim/anim_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/helpers.h"

namespace host {
namespace {

TEST(AnimData, ParsesSectionsComponentsAndAnchors) {
  std::string error;
  // The components are listed out of drawing order, and two share z 5, to test the sorting. The
  // second frame is empty but still counts, which is what allows the anchor at frame 1.
  auto data = AnimData::parseText(R"({
    "size": [120, 90],
    "frameRate": 20,
    "sections": [
      {"name": "daiji",
       "frames": [
         [{"id": 2, "frame": "x.swf2.png", "z": 5, "opacity": 128},
          {"id": 1, "frame": "x.swf1.png", "transform": [2, 0, 0, 2, 10, 20]},
          {"id": 3, "frame": "x.swf2.png", "z": 5}],
         []],
       "anchors": [{"frame": 1, "event": "not json {"}]},
      {"name": "gongji1", "frameRate": 30}
    ]})", "x.swf.sam", &error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->size, (engine::Size{120, 90}));
  ASSERT_EQ(data->sections.size(), 2u);
  // Points into data, so it is valid only while data is held.
  const AnimSection* daiji = data->findSection("daiji");
  ASSERT_TRUE(daiji);
  // This section names no rate and takes the file's 20; "gongji1" sets its own 30.
  EXPECT_EQ(daiji->frameRate, 20);
  EXPECT_EQ(daiji->frameCount(), 2);
  auto f0 = daiji->frame(0);
  // Component 1 gives no z and is drawn first, below the two with z 5. Those keep their order from
  // the file, so the sort has to be stable.
  ASSERT_EQ(f0.size(), 3u);
  // Draw order: z first, file order among equal z.
  EXPECT_EQ(f0[0].id, 1);
  EXPECT_EQ(f0[1].id, 2);
  EXPECT_EQ(f0[2].id, 3);
  EXPECT_EQ(f0[0].transform.a, 2);
  // The last of the six transform numbers is the vertical shift; the first is the horizontal
  // scale.
  EXPECT_EQ(f0[0].transform.ty, 20);
  EXPECT_EQ(f0[0].opacity, 255);
  EXPECT_EQ(f0[1].opacity, 128);
  // Frame names are shared between components.
  EXPECT_EQ(data->frameNames, (std::vector<std::string>{"x.swf2.png", "x.swf1.png"}));
  EXPECT_EQ(f0[1].frameName, f0[2].frameName);
  EXPECT_EQ(data->frameNames[f0[0].frameName], "x.swf1.png");
  EXPECT_TRUE(daiji->frame(1).empty());
  // A text event is delivered as it stands, even one that is not JSON.
  ASSERT_EQ(daiji->anchors.size(), 1u);
  EXPECT_EQ(daiji->anchors[0].text, "not json {");
  EXPECT_EQ(data->findSection("gongji1")->frameRate, 30);
  // A section without frames is valid and simply has a count of 0.
  EXPECT_EQ(data->findSection("gongji1")->frameCount(), 0);
  EXPECT_EQ(data->findSection("xuli"), nullptr);
}

TEST(AnimData, RejectsMalformedDocuments) {
  struct Case {
    const char* doc;
    const char* reason;
  };
  // Each document breaks one rule, and the reason is a fragment that the message must contain.
  // Anchor frames count from 0, so with a single frame 1 is already outside, and with no frames
  // even 0 is.
  const Case cases[] = {
      {"[1, 2", "not valid JSON"},
      {"[]", "not an object"},
      {R"({"size": [1, 2]})", "sections"},
      {R"({"sections": [{"frames": []}]})", "no name"},
      {R"({"sections": [{"name": "a"}, {"name": "a"}]})", "twice"},
      {R"({"sections": [{"name": "a", "frameRate": 0}]})", "frameRate"},
      {R"({"sections": [{"name": "a", "frames": [[{"frame": "f"}]]}]})", "id"},
      {R"({"sections": [{"name": "a", "frames": [[{"id": 1}]]}]})", "frame name"},
      {R"({"sections": [{"name": "a", "frames": [[{"id": 1, "frame": "f", "transform": [1, 0, 0]}]]}]})", "transform"},
      {R"({"sections": [{"name": "a", "frames": [[]], "anchors": [{"frame": 1, "event": {}}]}]})", "outside"},
      {R"({"sections": [{"name": "a", "anchors": [{"frame": 0, "event": {}}]}]})", "outside"},
      {R"({"sections": [{"name": "a", "frames": [[]], "anchors": [{"frame": 0}]}]})", "no event"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    // A new string for each case, so a message from the case before cannot satisfy the check.
    std::string error;
    EXPECT_EQ(AnimData::parseText(c.doc, "bad.swf.sam", &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(AnimData, ComponentNumberFromName) {
  // The number counts only when the name ends in ".swf", digits and ".png". Earlier dots do no
  // harm, as in "a.b.swf3.png", but a letter after the digits, another extension or no digits
  // gives -1.
  const std::pair<const char*, int> cases[] = {
      {"jinengshifang.swf21.png", 21}, {"kelgranz.swf1.png", 1}, {"a.b.swf3.png", 3},
      {"kelgranz.swf.png", -1},        {"kelgranz.swf1.jpg", -1}, {"kelgranz1.png", -1},
      {"x.swf1a.png", -1},             {"", -1},
  };
  for (auto [name, number] : cases) EXPECT_EQ(componentNumberFromName(name), number) << name;
}

class AnimDataCacheTest : public testing::Test {
 protected:
  // Returns the full path, which is also the key the cache is asked for later. The temporary
  // stream closes at the end of its statement, so the file is complete before it is loaded.
  std::string write(const std::string& name, const std::string& text) {
    auto path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }
  // A folder of this process's own: test programs run side by side, and under the sanitizer
  // two of them can hold this fixture at the same address, so a name made of it can clash.
  rc_test::TempDir temp_;
  // Must stay below temp_, because it is initialised from that folder's path.
  std::filesystem::path dir_{temp_.path()};
  AnimDataCache cache_;
};

TEST_F(AnimDataCacheTest, SharesParsedDataAndDropsOnlyWhatNoOneHolds) {
  std::string a = write("a.swf.sam", R"({"sections": [{"name": "impact"}]})");
  std::string b = write("b.swf.sam", R"({"sections": [{"name": "daiji"}]})");
  auto held = cache_.load(a);
  ASSERT_TRUE(held);
  // Compares pointers, not contents: a second load must hand out the same object.
  EXPECT_EQ(cache_.load(a), held);  // the same parsed data for every node
  // The returned pointer is gone when this statement ends, so from here on only the cache holds b.
  ASSERT_TRUE(cache_.load(b));      // loaded, then let go
  EXPECT_EQ(cache_.size(), 2u);

  // Returns how many entries were dropped. Just b goes, since held still shares a, and the data
  // behind held stays usable.
  EXPECT_EQ(cache_.removeUnused(), 1u);
  EXPECT_TRUE(cache_.contains(a));
  EXPECT_FALSE(cache_.contains(b));
  EXPECT_TRUE(held->findSection("impact"));

  // Letting go of the last outside holder is enough to make a removable; the entry itself stays
  // until the next removeUnused.
  held.reset();
  EXPECT_EQ(cache_.removeUnused(), 1u);
  EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(AnimDataCacheTest, MissingOrMalformedFileGivesNothingAndIsNotCached) {
  EXPECT_EQ(cache_.load((dir_ / "missing.swf.sam").string()), nullptr);
  // Valid JSON, but "sections" is a number. A parse failure ends like a missing file, with a null
  // result and no entry left in the cache.
  EXPECT_EQ(cache_.load(write("bad.swf.sam", R"({"sections": 3})")), nullptr);
  EXPECT_EQ(cache_.size(), 0u);
}

}  // namespace
}  // namespace host
