// Layout file parsing, file naming and timeline sampling.
#include "host/anim/layout_desc.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Checks the parser, the file naming and the track sampling on plain data, with no scene or files.
// A parsed layout is a flat list of nodes linked by index, and its timelines hold tracks that
// point at nodes the same way. The tests go from a full layout read field by field, through texts
// that must be refused, to keys sampled at chosen times.
TEST(LayoutDesc, ParsesTheNodeTreeWithTypesNamesAndTimelines) {
  std::string error;
  auto desc = LayoutDesc::parseText(R"({
    "timelines": [{"name": "aniShow", "duration": 2}, {"name": "idle"}],
    "root": {"type": "layer", "size": [960, 640], "children": [
      {"type": "sprite", "name": "m_bg", "frame": "bg.png", "position": [480, 320], "z": -1},
      {"type": "node", "name": "m_box", "tag": 7, "anchor": [0.5, 0.5], "scale": 2,
       "keyframes": {"aniShow": {"opacity": [[1, 255], [0, 0]], "visible": [[0, false]]},
                     "pop": {"scale": [[0, [1, 2]], [0.5, 1]]}},
       "children": [
         {"type": "controlButton", "name": "m_ok_btn", "tag": 500, "callback": "onMainBtnClick",
          "frame": "btn.png", "frameHighlighted": "btn_h.png", "text": "OK", "enabled": false},
         {"type": "labelTTF", "text": "hi", "font": "Helvetica", "fontSize": 20, "align": "right",
          "color": [255, 0, 10]}
       ]},
      {"type": "scrollView", "name": "m_list", "size": [300, 200], "containerSize": [300, 900],
       "direction": "vertical"}
    ]}})", "t.json", &error);
  ASSERT_TRUE(desc) << error;
  // Nodes are stored depth first, each parent before its children: the layer is 0, m_bg 1, m_box
  // 2, its button 3 and label 4, and m_list 5.
  ASSERT_EQ(desc->nodes.size(), 6u);
  const auto& root = desc->nodes[0];
  EXPECT_EQ(root.type, LayoutType::layer);
  // Indices into nodes, not positions among siblings: m_list is 5 because m_box's children take 3
  // and 4.
  EXPECT_EQ(root.children, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(desc->nodes[1].name, "m_bg");
  EXPECT_EQ(desc->nodes[1].z, -1);
  // A missing tag stays empty, so it can be told from a tag written as 0.
  EXPECT_FALSE(desc->nodes[1].tag.has_value());
  const auto& box = desc->nodes[2];
  EXPECT_EQ(box.tag, 7);
  // A single number sets both axes; a pair such as [1, 2] sets them apart.
  EXPECT_EQ(box.scale, (engine::Vec2{2, 2}));
  EXPECT_EQ(box.children, (std::vector<int>{3, 4}));
  const auto& btn = desc->nodes[3];
  EXPECT_EQ(btn.type, LayoutType::controlButton);
  EXPECT_EQ(btn.parent, 2);
  EXPECT_EQ(btn.callback, "onMainBtnClick");
  EXPECT_EQ(btn.frameHighlighted, "btn_h.png");
  EXPECT_FALSE(btn.enabled);
  EXPECT_EQ(desc->nodes[4].color, (engine::Color3B{255, 0, 10}));
  EXPECT_EQ(desc->nodes[4].align, "right");
  EXPECT_EQ(desc->nodes[5].containerSize, (engine::Size{300, 900}));

  // Declared timelines keep their order; one named only by keyframes is added.
  ASSERT_EQ(desc->timelines.size(), 3u);
  const LayoutTimeline* show = desc->findTimeline("aniShow");
  ASSERT_TRUE(show);
  // The given duration wins over the keys, whose last time is 1. With neither duration nor keys,
  // as in "idle", it is 0.
  EXPECT_EQ(show->duration, 2);  // given
  // One track per animated property: opacity and visible of m_box.
  ASSERT_EQ(show->tracks.size(), 2u);
  EXPECT_EQ(show->tracks[0].node, 2);
  EXPECT_EQ(show->tracks[0].keys.front().time, 0);  // keys sorted by time
  EXPECT_EQ(desc->findTimeline("idle")->duration, 0);
  EXPECT_EQ(desc->findTimeline("pop")->duration, 0.5f);  // its last key
  EXPECT_EQ(desc->findTimeline("nope"), nullptr);
}

TEST(LayoutDesc, RejectsMalformedLayouts) {
  // Each text is paired with a fragment of the expected reason. A tag must be a number and not
  // "7", and a visible key takes true or false and not 1.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {R"({"timelines": []})", "no root"},
      {R"({"root": {"name": "x"}})", "no type"},
      {R"({"root": {"type": "bogus"}})", "unknown type"},
      {R"({"root": {"type": "sprite"}})", "root must be"},
      {R"({"root": {"type": "node", "position": [1]}})", "position"},
      {R"({"root": {"type": "node", "tag": "7"}})", "tag"},
      {R"({"root": {"type": "node", "children": {}}})", "children"},
      {R"({"root": {"type": "node", "keyframes": {"a": {"rotation": [[0, 1]]}}}})", "no animated property"},
      {R"({"root": {"type": "node", "keyframes": {"a": {"opacity": []}}}})", "keys"},
      {R"({"root": {"type": "node", "keyframes": {"a": {"visible": [[0, 1]]}}}})", "visible"},
      {R"({"root": {"type": "node", "children": [{"type": "labelTTF", "align": "middle"}]}})", "align"},
      {R"({"root": {"type": "node"}, "timelines": [{"name": "a", "duration": -1}]})", "duration"},
  };
  for (auto [doc, reason] : cases) {
    SCOPED_TRACE(doc);
    std::string error;
    // Both halves count: no layout comes back, and the reason is the one meant, not some earlier
    // failure.
    EXPECT_EQ(LayoutDesc::parseText(doc, "bad.json", &error), nullptr);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(LayoutDesc, FileNameForACallersName) {
  // A .ccbi ending becomes .json, a missing ending is added, and ccb/ is put in front only where
  // it is not there already.
  const std::pair<const char*, const char*> cases[] = {
      {"ccb/ui_main_scene.ccbi", "ccb/ui_main_scene.json"},
      {"ccb/ui_main_scene", "ccb/ui_main_scene.json"},
      {"ccb/gacha/ui_gacha_scenes", "ccb/gacha/ui_gacha_scenes.json"},
      {"ui_game_loading", "ccb/ui_game_loading.json"},
      {"gacha/ui_gacha_pop.ccbi", "ccb/gacha/ui_gacha_pop.json"},
      {"ccb/x.json", "ccb/x.json"},
  };
  for (auto [name, file] : cases) EXPECT_EQ(layoutFileName(name), file) << name;
}

TEST(LayoutDesc, SampleTrackInterpolatesAndHoldsEnds) {
  // Each key is a time and two values. The first position key is at 0.5, not 0, so the time before
  // it can be tested too.
  LayoutTrack pos{0, LayoutProperty::position, {{0.5f, {0, 10}}, {1.5f, {100, 30}}, {2, {100, 30}}}};
  LayoutTrack vis{0, LayoutProperty::visible, {{0, {0, 0}}, {1, {1, 0}}}};
  struct Case {
    const LayoutTrack* track;
    float t;
    std::array<float, 2> value;
  };
  // At t = 1 the position is halfway between the keys at 0.5 and 1.5: 0 + 0.5 * 100 = 50 and 10 +
  // 0.5 * 20 = 20. Visibility is not blended: at 0.99 it is still 0, and it changes at its key.
  const Case cases[] = {
      {&pos, 0, {0, 10}},     {&pos, 0.5f, {0, 10}},  {&pos, 1, {50, 20}},
      {&pos, 1.5f, {100, 30}}, {&pos, 9, {100, 30}},   {&vis, 0.99f, {0, 0}},
      {&vis, 1, {1, 0}},      {&vis, 5, {1, 0}},
  };
  for (const Case& c : cases) {
    auto v = sampleTrack(*c.track, c.t);
    EXPECT_FLOAT_EQ(v[0], c.value[0]) << "t=" << c.t;
    EXPECT_FLOAT_EQ(v[1], c.value[1]) << "t=" << c.t;
  }
}

}  // namespace
}  // namespace host
