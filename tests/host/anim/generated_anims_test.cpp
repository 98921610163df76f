// The placeholder animations written at build time from res/anim/manifest.json load as nodes
// and have the sections the manifest lists, with the damage anchors it asks for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/file_utils.h"
#include "host/anim/qx_anim_node.h"
#include "tests/host/anim/anim_test_env.h"
#include "rc_paths.h"

namespace host {
namespace {

using nlohmann::json;

class GeneratedAnimsTest : public testing::AnimTestEnv {};

TEST_F(GeneratedAnimsTest, EveryManifestAnimationLoadsWithItsSections) {
  auto text = engine::readWholeFile(RC_RES_DIR "/anim/manifest.json");
  ASSERT_TRUE(text);
  json manifest = json::parse(*text);
  const json& sets = manifest.at("sets");
  int baoSections = 0;
  for (const json& a : manifest.at("animations")) {
    const std::string name = a.at("name");
    SCOPED_TRACE(name);
    auto node = SortNode::create(name + ".swf.sam", 0, name + ".plist");
    ASSERT_TRUE(node) << "not generated: " << name;
    std::vector<json> sections;
    if (a.contains("set"))
      for (const json& s : sets.at(a.at("set").get<std::string>())) sections.push_back(s);
    for (const json& s : a.at("sections")) sections.push_back(s);
    ASSERT_EQ(node->data().sections.size(), sections.size());
    for (const json& s : sections) {
      const std::string section = s.is_string() ? s.get<std::string>() : s.at("name").get<std::string>();
      const AnimSection* sec = node->data().findSection(section);
      ASSERT_TRUE(sec) << section;
      EXPECT_GT(sec->frameCount(), 0) << section;
      int bao = s.is_object() ? s.value("bao", 0) : 0;
      int found = 0;
      for (const AnimAnchor& anchor : sec->anchors) found += anchor.text == R"({"type":"bao"})";
      EXPECT_EQ(found, bao) << section;
      baoSections += bao > 0;
    }
    // The body, drawn first, is component 1: the one layered animations report.
    ASSERT_FALSE(node->data().sections[0].frame(0).empty());
    EXPECT_EQ(node->data().sections[0].frame(0).front().id, 1);
  }
  EXPECT_GT(baoSections, 0);
}

}  // namespace
}  // namespace host
