/*
 * Checks the geometry that nine-slice sprites, progress timers and clipping nodes hand to the
 * renderer, without drawing anything. The tests build a node, visit it with a RecordingRenderer
 * and compare the recorded vertices or clip rectangles with values worked out by hand. Positions
 * run upwards while texture coordinates run downwards, so the vertical texture values appear
 * reversed. Where the anchor is set to (0, 0), positions can be read directly as content
 * coordinates.
 */
#include <gtest/gtest.h>

#include "engine/render/clipping_rect_node.h"
#include "engine/render/progress_timer.h"
#include "engine/render/scale9_sprite.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace engine;

class GeometryTest : public rtest::RenderTest {
 protected:
  TexturePtr texture(int w, int h) { return std::make_shared<Texture>(w, h); }
};

// Texture coordinates and shape points come out of float divisions, so they are compared with a
// small tolerance instead of exactly.
void expectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
}

TEST_F(GeometryTest, Scale9KeepsCapsAndStretchesTheMiddle) {
  // A 30 x 30 image at (4, 8) of a 64 x 64 texture; caps: left 6, right 12, top 4, bottom 6.
  auto frame = SpriteFrame::create(texture(64, 64), Rect(4, 8, 30, 30));
  // The inset rectangle marks the stretchable middle in the frame's own pixels, from its top left.
  // The right cap is 30 - 6 - 12 = 12 and the bottom cap 30 - 4 - 20 = 6.
  auto s9 = Scale9Sprite::createWithSpriteFrame(frame, Rect(6, 4, 12, 20));
  ASSERT_TRUE(s9);
  EXPECT_EQ(s9->getContentSize(), Size(30, 30));
  EXPECT_EQ(s9->getOriginalSize(), Size(30, 30));
  s9->setPreferredSize(Size(100, 50));
  EXPECT_EQ(s9->getContentSize(), Size(100, 50));
  s9->setAnchorPoint({0, 0});
  s9->setOpacity(128);
  rtest::RecordingRenderer r;
  s9->visit(r, DrawState{});
  ASSERT_EQ(r.calls.size(), 1u);
  const auto& v = r.calls[0].vertices;
  // A 4 x 4 grid of shared corners makes 16 vertices; its nine cells of two triangles take 9 * 6 =
  // 54 indices.
  ASSERT_EQ(v.size(), 16u);
  EXPECT_EQ(r.calls[0].indices.size(), 54u);
  // Caps keep their pixel size: the right one starts at 100 - 12 = 88 and the top one at 50 - 4 =
  // 46. Row 0 is the bottom, so the image rows below start at 30.
  const float xs[4] = {0, 6, 88, 100}, ys[4] = {0, 6, 46, 50};
  const float us[4] = {0, 6, 18, 30}, vs[4] = {30, 24, 4, 0};  // image pixels, y down
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const Vertex& p = v[size_t(row * 4 + col)];
      EXPECT_EQ(p.pos, Vec2(xs[col], ys[row])) << row << "," << col;
      // The frame's origin in the texture is added before dividing: the first vertex samples (4 /
      // 64, 38 / 64).
      expectNear(p.uv, Vec2((4 + us[col]) / 64, (8 + vs[row]) / 64), "uv");
      EXPECT_EQ(p.color.a, 128);
    }

  // Smaller than its caps: the caps shrink in proportion, the middle vanishes.
  s9->setContentSize(Size(9, 5));
  // Clearing the calls leaves v dangling, which is why the second drawing is read through a new
  // reference.
  r.calls.clear();
  s9->visit(r, DrawState{});
  const auto& w = r.calls.at(0).vertices;
  EXPECT_EQ(w[1].pos.x, 3);
  EXPECT_EQ(w[2].pos.x, 3);
  EXPECT_EQ(w[3].pos.x, 9);
  EXPECT_EQ(w[4].pos.y, 3);
  EXPECT_EQ(w[8].pos.y, 3);
  EXPECT_EQ(w[12].pos.y, 5);
}

TEST_F(GeometryTest, Scale9WithoutInsetsCutsInThirds) {
  auto s9 = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture(30, 60)));
  s9->setAnchorPoint({0, 0});
  // Thirds of 30 x 60 are caps of 10 and 20, so at 90 x 90 the middle runs from 10 to 80 across
  // and from 20 to 70 up.
  s9->setContentSize(Size(90, 90));
  rtest::RecordingRenderer r;
  s9->visit(r, DrawState{});
  const auto& v = r.calls.at(0).vertices;
  EXPECT_EQ(v[1].pos, Vec2(10, 0));
  EXPECT_EQ(v[2].pos, Vec2(80, 0));
  EXPECT_EQ(v[4].pos, Vec2(0, 20));
  EXPECT_EQ(v[8].pos, Vec2(0, 70));
  EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("none.png"), nullptr);
}

// The shape holds points in units of the sprite's size, y up. They are compared one by one, so
// their order counts as well.
struct ProgressCase {
  const char* label;
  ProgressTimer::Type type;
  Vec2 midpoint, rate;
  float percentage;
  std::vector<Vec2> shape;
};

TEST_F(GeometryTest, ProgressTimerShapes) {
  using T = ProgressTimer::Type;
  // For a bar, the midpoint stays fixed and the rate says which axes shrink: 40 percent from the
  // right spans 0.6 to 1, and 50 percent from the centre spans 0.25 to 0.75 on both axes. A radial
  // shape is a fan that starts at the midpoint, goes straight up and then sweeps clockwise, adding
  // each corner it passes. From the corner (0, 0) a quarter turn already covers the whole sprite.
  const ProgressCase cases[] = {
      {"bar from the left", T::Bar, {0, 0.5f}, {1, 0}, 25, {{0, 0}, {.25f, 0}, {0, 1}, {.25f, 1}}},
      {"bar from the right", T::Bar, {1, 0.5f}, {1, 0}, 40, {{.6f, 0}, {1, 0}, {.6f, 1}, {1, 1}}},
      {"bar from the bottom", T::Bar, {0.5f, 0}, {0, 1}, 50, {{0, 0}, {1, 0}, {0, .5f}, {1, .5f}}},
      {"bar from the centre", T::Bar, {.5f, .5f}, {1, 1}, 50,
       {{.25f, .25f}, {.75f, .25f}, {.25f, .75f}, {.75f, .75f}}},
      {"full bar", T::Bar, {0, 0}, {1, 0}, 100, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"empty bar", T::Bar, {0, 0}, {1, 0}, 0, {}},
      {"radial quarter", T::Radial, {.5f, .5f}, {1, 1}, 25,
       {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, .5f}}},
      {"radial half", T::Radial, {.5f, .5f}, {1, 1}, 50,
       {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, 0}, {.5f, 0}}},
      {"radial full", T::Radial, {.5f, .5f}, {1, 1}, 100,
       {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {.5f, 1}}},
      {"radial from a corner", T::Radial, {0, 0}, {1, 1}, 25, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {"radial clamps above 100", T::Radial, {.5f, .5f}, {1, 1}, 250,
       {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {.5f, 1}}},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto sprite = Sprite::createWithTexture(texture(40, 20));
    auto timer = ProgressTimer::create(sprite);
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    EXPECT_LE(timer->getPercentage(), 100);
    EXPECT_EQ(timer->getContentSize(), Size(40, 20));
    const auto& shape = timer->shape();
    // A fatal check, because the loop below indexes both lists by this one count.
    ASSERT_EQ(shape.size(), c.shape.size());
    for (size_t i = 0; i < shape.size(); ++i) expectNear(shape[i], c.shape[i], "shape point");

    // Drawn in the sprite's content space, sampling the same part of the texture.
    timer->setAnchorPoint({0, 0});
    rtest::RecordingRenderer r;
    timer->visit(r, DrawState{});
    if (c.shape.empty()) {
      EXPECT_TRUE(r.calls.empty());
      continue;
    }
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;
    ASSERT_EQ(v.size(), c.shape.size());
    // A bar is a quad of two triangles. A fan of n points has n - 2 triangles, so the full radial
    // shape with 7 points takes 15 indices.
    EXPECT_EQ(r.calls[0].indices.size(), c.type == T::Bar ? 6u : 3 * (c.shape.size() - 2));
    for (size_t i = 0; i < v.size(); ++i) {
      expectNear(v[i].pos, Vec2(c.shape[i].x * 40, c.shape[i].y * 20), "position");
      expectNear(v[i].uv, Vec2(c.shape[i].x, 1 - c.shape[i].y), "uv");
    }
  }
}

TEST_F(GeometryTest, ClippingNodeClipsChildrenToItsRectangleInDesignSpace) {
  auto outer = ClippingRectNode::create(Size(200, 100));
  outer->setPosition(100, 50);
  outer->setScale(0.5f);
  outer->setAnchorPoint({0, 0});
  auto inner = ClippingRectNode::create(Size(40, 40));
  inner->setPosition(20, 10);
  outer->addChild(inner);
  auto sprite = Sprite::createWithTexture(texture(8, 8));
  inner->addChild(sprite);
  rtest::RecordingRenderer r;
  outer->visit(r, DrawState{});
  ASSERT_EQ(r.clips.size(), 2u);
  // The outer scale of 0.5 halves its 200 x 100. It also applies to the inner node: 100 + 20 * 0.5
  // = 110, 50 + 10 * 0.5 = 55, and 40 becomes 20.
  EXPECT_EQ(r.clips[0], Rect(100, 50, 100, 50));
  EXPECT_EQ(r.clips[1], Rect(110, 55, 20, 20));
  EXPECT_EQ(r.pops, 2);
  EXPECT_EQ(r.calls.size(), 1u);

  inner->setClippingRegion(Rect(10, 10, 10, 10));
  // A node with clipping turned off pushes no rectangle, but its transform still reaches the
  // children: the inner region starts at 110 + 5 and 55 + 5 and measures 5 x 5.
  outer->setClippingEnabled(false);
  r = rtest::RecordingRenderer();
  outer->visit(r, DrawState{});
  ASSERT_EQ(r.clips.size(), 1u);
  EXPECT_EQ(r.clips[0], Rect(115, 60, 5, 5));
  EXPECT_EQ(r.pops, 1);
}

}  // namespace
