// The software backend's rect copies: the rule that picks the quads SDL draws as rectangle
// copies, and pictures drawn with the copies on that equal, pixel for pixel, the same pictures
// drawn with them off (every quad through SDL_RenderGeometry).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/platform/settings.h"
#include "engine/render/clipping_rect_node.h"
#include "engine/render/label_ttf.h"
#include "engine/render/rect_copy.h"
#include "engine/render/render_texture.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace engine;
using Kind = RectCopy::Kind;

// ---- The rule ----

// The corners of a quad in output pixels (y down), in the engine's order: bottom-left,
// bottom-right, top-left, top-right; texture coordinates (u0, v0) at the top-left and
// (u1, v1) at the bottom-right.
struct Corners {
  SDL_Vertex v[4];
};
Corners quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             SDL_Color c = {255, 255, 255, 255}) {
  return {{{{x0, y1}, c, {u0, v1}}, {{x1, y1}, c, {u1, v1}}, {{x0, y0}, c, {u0, v0}},
           {{x1, y0}, c, {u1, v0}}}};
}
// The same corners turned by `degrees` about their centre.
Corners turned(Corners q, float degrees) {
  float cx = (q.v[0].position.x + q.v[3].position.x) / 2;
  float cy = (q.v[0].position.y + q.v[3].position.y) / 2;
  float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  for (SDL_Vertex& v : q.v) {
    float dx = v.position.x - cx, dy = v.position.y - cy;
    v.position = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return q;
}

struct RuleCase {
  const char* what;
  Corners corners;
  int first[3], second[3];
  bool textured;
  int texW, texH;
  Kind kind;
  SDL_Rect src;
  SDL_FRect dst;
  SDL_RendererFlip flip;
};

TEST(RectCopyRuleTest, PicksTheQuadsSdlCopiesWithItsRectangles) {
  const SDL_Color red{255, 0, 0, 128};
  Corners mixed = quad(10, 20, 34, 44, 0, 0, 1, 1);
  mixed.v[3].color = red;
  Corners mixedFirst = quad(10, 20, 34, 44, 0, 0, 1, 1);
  mixedFirst.v[0].color = red;  // the corner only the first triangle has
  // A rotated atlas frame: the image's top-left corner is the texture region's top-right one.
  Corners rotatedFrame = quad(0, 0, 32, 16, 0, 0, 1, 1);
  rotatedFrame.v[0].tex_coord = {0, 0};      // bottom-left
  rotatedFrame.v[1].tex_coord = {0, 0.5f};   // bottom-right
  rotatedFrame.v[2].tex_coord = {0.25f, 0};  // top-left
  rotatedFrame.v[3].tex_coord = {0.25f, 0.5f};
  Corners xReversed = quad(34, 20, 10, 44, 0, 0, 1, 1);
  Corners cornerOff = quad(10, 20, 34, 44, 0, 0, 1, 1);
  cornerOff.v[3].position.y += 2;  // the top-right corner, of the second triangle only
  // Corners in the other order: top-left, top-right, bottom-left, bottom-right.
  Corners topFirst = quad(10, 20, 34, 44, 0, 0, 1, 1);
  std::swap(topFirst.v[0], topFirst.v[2]);
  std::swap(topFirst.v[1], topFirst.v[3]);

  const RuleCase cases[] = {
      {"an unrotated sprite", quad(10, 20, 34, 44, 0.25f, 0.5f, 0.5f, 0.75f), {0, 1, 2}, {2, 1, 3},
       true, 128, 64, Kind::Copy, {32, 32, 32, 16}, {10, 20, 24, 24}, SDL_FLIP_NONE},
      {"fractional places: the target kept, the source truncated after its origin",
       quad(10.5f, 20.25f, 28.75f, 38.5f, 0.25f, 0.125f, 0.75f, 0.875f), {0, 1, 2}, {2, 1, 3},
       true, 10, 20, Kind::Copy, {2, 2, 5, 15}, {10.5f, 20.25f, 18.25f, 18.25f}, SDL_FLIP_NONE},
      {"texture coordinates running right to left: a mirrored copy",
       quad(10, 20, 42, 36, 0.5f, 0, 0.25f, 0.25f), {0, 1, 2}, {2, 1, 3}, true, 128, 64,
       Kind::Copy, {32, 0, 32, 16}, {10, 20, 32, 16}, SDL_FLIP_HORIZONTAL},
      {"texture coordinates running bottom to top: a flipped copy",
       quad(10, 20, 42, 36, 0, 0.5f, 0.25f, 0.25f), {0, 1, 2}, {2, 1, 3}, true, 128, 64,
       Kind::Copy, {0, 16, 32, 16}, {10, 20, 32, 16}, SDL_FLIP_VERTICAL},
      {"positions on the axes, coordinates turned: copied by its two corners as SDL does",
       rotatedFrame, {0, 1, 2}, {2, 1, 3}, true, 64, 64, Kind::Copy, {0, 0, 16, 32},
       {0, 0, 32, 16}, SDL_FLIP_HORIZONTAL},
      {"a flat colour layer: a fill", quad(0, 0, 960, 640, 0, 0, 1, 1, red), {0, 1, 2}, {2, 1, 3},
       false, 0, 0, Kind::Fill, {}, {0, 0, 960, 640}, SDL_FLIP_NONE},
      {"a texture sliver under a pixel wide: a fill in the vertex colour",
       quad(10, 20, 14, 44, 0.5f, 0, 0.505f, 1, red), {0, 1, 2}, {2, 1, 3}, true, 100, 100,
       Kind::Fill, {}, {10, 20, 4, 24}, SDL_FLIP_NONE},
      {"a flat layer of no width: nothing", quad(10, 20, 10, 44, 0, 0, 1, 1), {0, 1, 2},
       {2, 1, 3}, false, 0, 0, Kind::Nothing, {}, {10, 20, 0, 24}, SDL_FLIP_NONE},
      {"turned by 10 degrees", turned(quad(10, 20, 34, 44, 0, 0, 1, 1), 10), {0, 1, 2}, {2, 1, 3},
       true, 64, 64, Kind::Triangles, {}, {}, SDL_FLIP_NONE},
      {"turned by a hair", turned(quad(10, 20, 34, 44, 0, 0, 1, 1), 0.01f), {0, 1, 2}, {2, 1, 3},
       true, 64, 64, Kind::Triangles, {}, {}, SDL_FLIP_NONE},
      {"mirrored by its positions", xReversed, {0, 1, 2}, {2, 1, 3}, true, 64, 64,
       Kind::Triangles, {}, {}, SDL_FLIP_NONE},
      {"its fourth corner off the rectangle", cornerOff, {0, 1, 2}, {2, 1, 3}, true, 64, 64,
       Kind::Triangles, {}, {}, SDL_FLIP_NONE},
      {"corners of two colours", mixed, {0, 1, 2}, {2, 1, 3}, true, 64, 64, Kind::Triangles, {},
       {}, SDL_FLIP_NONE},
      {"the first triangle's own corner of another colour", mixedFirst, {0, 1, 2}, {2, 1, 3},
       true, 64, 64, Kind::Triangles, {}, {}, SDL_FLIP_NONE},
      {"corners top-left first", topFirst, {0, 1, 2}, {2, 1, 3}, true, 64, 64, Kind::Triangles,
       {}, {}, SDL_FLIP_NONE},
      {"split along the other diagonal", quad(10, 20, 34, 44, 0, 0, 1, 1), {0, 1, 3}, {0, 3, 2},
       true, 64, 64, Kind::Triangles, {}, {}, SDL_FLIP_NONE},
      {"triangles sharing one corner", quad(10, 20, 34, 44, 0, 0, 1, 1), {0, 1, 2}, {2, 3, 3},
       true, 64, 64, Kind::Triangles, {}, {}, SDL_FLIP_NONE},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    RectCopy got = rectCopyOf(c.corners.v, c.first, c.second, c.textured, c.texW, c.texH);
    ASSERT_EQ(got.kind, c.kind);
    if (c.kind == Kind::Triangles) continue;
    EXPECT_EQ(got.dst.x, c.dst.x);
    EXPECT_EQ(got.dst.y, c.dst.y);
    EXPECT_EQ(got.dst.w, c.dst.w);
    EXPECT_EQ(got.dst.h, c.dst.h);
    const SDL_Color want = c.corners.v[0].color;
    EXPECT_EQ(got.color.r, want.r);
    EXPECT_EQ(got.color.a, want.a);
    if (c.kind != Kind::Copy) continue;
    EXPECT_EQ(got.src.x, c.src.x);
    EXPECT_EQ(got.src.y, c.src.y);
    EXPECT_EQ(got.src.w, c.src.w);
    EXPECT_EQ(got.src.h, c.src.h);
    EXPECT_EQ(got.flip, c.flip);
  }
}

// The walk pairs triangles as SDL does: a lone triangle before a quad does not hide the quad,
// a quad split by another triangle is no quad, and every triangle comes out once, in order.
TEST(RectCopyRuleTest, TheWalkPairsEachTriangleWithTheOneBefore) {
  Corners q = quad(10, 20, 34, 44, 0, 0, 1, 1);
  std::vector<SDL_Vertex> v(q.v, q.v + 4);
  v.push_back({{100, 100}, {255, 255, 255, 255}, {0, 0}});
  v.push_back({{120, 100}, {255, 255, 255, 255}, {1, 0}});
  v.push_back({{100, 130}, {255, 255, 255, 255}, {0, 1}});
  struct WalkCase {
    const char* what;
    std::vector<int> indices;
    std::string want;  // t<first index> per triangle, q per quad
  };
  const WalkCase cases[] = {
      {"one quad", {0, 1, 2, 2, 1, 3}, "q"},
      {"a lone triangle, then the quad", {4, 5, 6, 0, 1, 2, 2, 1, 3}, "t4 q"},
      {"the quad, then a lone triangle", {0, 1, 2, 2, 1, 3, 4, 5, 6}, "q t4"},
      {"the quad split by a triangle", {0, 1, 2, 4, 5, 6, 2, 1, 3}, "t0 t4 t2"},
      {"the quad twice", {0, 1, 2, 2, 1, 3, 0, 1, 2, 2, 1, 3}, "q q"},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string got;
    walkRectCopies(
        v.data(), c.indices.data(), int(c.indices.size()), true, 64, 64,
        [&](const int* k) { got += (got.empty() ? "t" : " t") + std::to_string(k[0]); },
        [&](const RectCopy& r) {
          EXPECT_EQ(r.kind, Kind::Copy);
          got += got.empty() ? "q" : " q";
        });
    EXPECT_EQ(got, c.want);
  }
}

// ---- Pictures with the copies on and off ----

// A 64 x 64 texture of varied colours and alphas, so any change of sampling, blending or
// order shows.
TexturePtr patterned(int w = 64, int h = 64) {
  auto t = std::make_shared<Texture>(w, h);
  SDL_Surface* s = t->surface();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t a = (x + y) % 5 == 0 ? 0x60u : 0xffu;
      uint32_t p = (a << 24) | (uint32_t(x * 4 % 256) << 16) | (uint32_t(y * 4 % 256) << 8) |
                   uint32_t((x * y) % 256);
      static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = p;
    }
  t->markDirty();
  return t;
}

// The pixels drawn so far (ARGB, rows of w).
std::vector<uint32_t> pixelsOf(OffscreenRenderer& r) {
  std::vector<uint32_t> out(size_t(r.surface()->w) * size_t(r.surface()->h));
  EXPECT_TRUE(r.readPixels(nullptr, out.data(), r.surface()->w * 4));
  return out;
}

// Where the two pictures differ: the count and the first such pixel; empty when they agree.
std::string difference(OffscreenRenderer& a, OffscreenRenderer& b) {
  const int w = a.surface()->w, h = a.surface()->h;
  if (w != b.surface()->w || h != b.surface()->h) return "different sizes";
  std::vector<uint32_t> pa = pixelsOf(a), pb = pixelsOf(b);
  int count = 0;
  std::string first;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t ca = pa[size_t(y * w + x)], cb = pb[size_t(y * w + x)];
      if (ca == cb) continue;
      if (count++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, " first at (%d, %d): %08x with copies, %08x without", x,
                      y, ca, cb);
        first = text;
      }
    }
  return count ? std::to_string(count) + " pixels differ;" + first : std::string();
}

struct OutputSize {
  int w, h;
};
// 1:1 (unscaled blits), half size with bands (scaled down), and 4:3 of the design (scaled up,
// target rectangles at fractions of pixels).
const OutputSize kSizes[] = {{960, 640}, {480, 400}, {1280, 854}};

class RectCopyPictureTest : public rtest::RenderTest {
 protected:
  // Draws what `draw` draws on a renderer with the copies on and one with them off, at each
  // output size, and expects the same pixels; `copies` is how many quads the first copies
  // (some of them scaled ones from its kept stretches).
  void expectSamePictures(const std::string& name, uint64_t copies,
                          const std::function<void(OffscreenRenderer&)>& draw) {
    for (OutputSize size : kSizes) {
      SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
      OffscreenRenderer with(size.w, size.h), without(size.w, size.h);
      with.setRectCopies(true);
      without.setRectCopies(false);
      ASSERT_TRUE(with.rectCopies());
      draw(with);
      draw(without);
      EXPECT_EQ(with.quadsCopied(), copies);
      EXPECT_EQ(without.quadsCopied(), 0u);
      EXPECT_GT(with.stretchedCopies(), 0u) << "scaled copies blended from kept stretches";
      std::string diff = difference(with, without);
      EXPECT_EQ(diff, "");
      if (!diff.empty() || size.w == 960) {
        std::string base = name + "_" + std::to_string(size.w);
        with.savePng(rtest::outputPath(base + "_copies.png"));
        without.savePng(rtest::outputPath(base + "_geometry.png"));
      }
    }
  }
  // The same through a director: `make` builds the scene once per renderer.
  void expectSameScenes(const std::string& name, uint64_t copies,
                        const std::function<std::shared_ptr<Scene>(Renderer&)>& make) {
    expectSamePictures(name, copies, [&](OffscreenRenderer& renderer) {
      Director director;
      director.setRenderer(&renderer);
      director.setClearColor({20, 30, 40, 255});
      director.runWithScene(make(renderer));
      director.step(1.f / 60);
    });
  }
};

SpritePtr spriteOf(const TexturePtr& atlas, Rect rect, Vec2 at) {
  auto s = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, rect));
  s->setPosition(at);
  return s;
}

TEST_F(RectCopyPictureTest, SpritesLabelsLayersAndNineSlicesBetweenTurnedOnesDrawTheSame) {
  const TexturePtr atlas = patterned();
  auto make = [&](Renderer& renderer) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({40, 60, 90, 255}));
    scene->addChild(LayerColor::create({200, 40, 40, 120}, 300, 200));

    // One batch (one atlas, one blend) where copies and turned or mirrored sprites overlap in
    // turn: the copies must land between the filled triangles in draw order.
    for (int i = 0; i < 12; ++i) {
      Rect frame(float(i % 2) * 32, float(i / 2 % 2) * 32, 32, 32);
      auto s = spriteOf(atlas, frame, {60.f + float(i) * 22, 430});
      switch (i % 4) {
        case 1: s->setRotation(30); break;
        case 2:
          s->setScale(1.37f);
          s->setOpacity(150);
          s->setColor({255, 200, 90});
          break;
        case 3: s->setScaleX(-1); break;
        default: break;
      }
      scene->addChild(s);
    }
    auto glow = spriteOf(atlas, Rect(16, 16, 40, 24), {150, 440});
    glow->setBlendFunc(BlendFunc::additive());
    scene->addChild(glow);
    auto grey = spriteOf(atlas, Rect(0, 0, 64, 64), {420, 430});
    grey->setGrey(true);
    scene->addChild(grey);
    auto odd = spriteOf(atlas, Rect(5, 7, 41, 29), {100.3f, 300.7f});
    odd->setScale(0.77f);
    scene->addChild(odd);

    auto title = LabelTTF::create("战斗开始 Robot 123", "Helvetica", 40);
    title->setPosition(480, 580);
    title->setColor({255, 230, 0});
    title->setOpacity(200);
    scene->addChild(title);
    auto big = LabelTTF::create("第二行 Labels", "Helvetica", 24);
    big->setPosition(300, 520);
    big->setScale(1.5f);
    scene->addChild(big);
    auto tilted = LabelTTF::create("tilted 倾斜", "Helvetica", 24);
    tilted->setPosition(700, 520);
    tilted->setRotation(15);
    scene->addChild(tilted);

    auto panel = Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(atlas), Rect(16, 16, 32, 32));
    panel->setPreferredSize({200, 90});
    panel->setPosition(620, 300);
    panel->setColor({180, 255, 180});
    scene->addChild(panel);
    auto turnedPanel =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(atlas), Rect(16, 16, 32, 32));
    turnedPanel->setPreferredSize({150, 70});
    turnedPanel->setPosition(820, 300);
    turnedPanel->setRotation(20);
    scene->addChild(turnedPanel);

    auto clip = ClippingRectNode::create(Size(150, 100));
    clip->setPosition(700, 60);
    auto inside = spriteOf(atlas, Rect(0, 0, 64, 64), {60, 40});
    inside->setScale(3);
    clip->addChild(inside);
    auto insideTurned = spriteOf(atlas, Rect(0, 0, 64, 64), {100, 60});
    insideTurned->setRotation(45);
    clip->addChild(insideTurned);
    scene->addChild(clip);

    // A render texture drawn on this renderer: copies into a target, then the target shown.
    auto content = Node::create();
    content->addChild(spriteOf(atlas, Rect(0, 0, 64, 64), {40, 40}));
    content->addChild(LayerColor::create({250, 250, 250, 100}, 60, 90));
    auto contentTurned = spriteOf(atlas, Rect(0, 0, 32, 32), {80, 80});
    contentTurned->setRotation(60);
    content->addChild(contentTurned);
    auto target = RenderTexture::create(128, 128);
    target->renderNode(renderer, *content, {0, 0, 60, 255});
    target->setPosition(860, 520);
    scene->addChild(target);
    return scene;
  };
  const uint64_t layers = 2, row = 6, glowGreyOdd = 3, labels = 2, panel = 9, clipped = 1,
                 target = 3;
  expectSameScenes("rect_copies_scene", layers + row + glowGreyOdd + labels + panel + clipped + target,
                   make);
}

// Vertex corners in design space (y up), in the engine's order: bottom-left, bottom-right,
// top-left, top-right; texture coordinate uv0 at the top-left corner, uv1 at the bottom-right.
struct DesignQuad {
  Vertex v[4];
};
DesignQuad designQuad(float x, float y, float w, float h, Vec2 uv0, Vec2 uv1,
                      Color4B c = {255, 255, 255, 255}) {
  return {{{{x, y}, {uv0.x, uv1.y}, c},
           {{x + w, y}, {uv1.x, uv1.y}, c},
           {{x, y + h}, {uv0.x, uv0.y}, c},
           {{x + w, y + h}, {uv1.x, uv0.y}, c}}};
}
DesignQuad turnedQuad(DesignQuad q, float degrees) {
  float cx = (q.v[0].pos.x + q.v[3].pos.x) / 2, cy = (q.v[0].pos.y + q.v[3].pos.y) / 2;
  float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  for (Vertex& v : q.v) {
    float dx = v.pos.x - cx, dy = v.pos.y - cy;
    v.pos = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return q;
}
constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};

// Draw calls shaped the ways SDL's pairing treats specially, each over a patterned background.
TEST_F(RectCopyPictureTest, OddlyShapedCallsDrawTheSame) {
  const TexturePtr tex = patterned();
  const Vec2 all0{0, 0}, all1{1, 1};
  uint64_t copies = 0;
  auto drawQuad = [&](Renderer& r, const Texture* t, const DesignQuad& q, BlendFunc b, bool grey,
                      bool copied) {
    r.drawTriangles(t, q.v, 4, kQuad, 6, b, grey);
    if (copied) ++copies;
  };
  auto draw = [&](OffscreenRenderer& r) {
    copies = 0;
    const BlendFunc normal = BlendFunc::normal();
    r.beginFrame({20, 30, 40, 255});
    drawQuad(r, tex.get(), designQuad(0, 0, 960, 640, all0, all1), normal, false, true);

    // One call: a lone triangle, then a quad (copied), then the quad's corners split by the
    // triangle (not a quad).
    {
      DesignQuad q = designQuad(40, 420, 120, 90, {0, 0}, {0.5f, 0.5f});
      std::vector<Vertex> v(q.v, q.v + 4);
      v.push_back({{30, 400}, {0, 0}, {255, 255, 255, 255}});
      v.push_back({{200, 430}, {1, 0.2f}, {255, 128, 128, 255}});
      v.push_back({{60, 560}, {0.3f, 1}, {128, 255, 128, 200}});
      const int lonelyFirst[9] = {4, 5, 6, 0, 1, 2, 2, 1, 3};
      r.drawTriangles(tex.get(), v.data(), 7, lonelyFirst, 9, normal, false);
      ++copies;
      for (Vertex& each : v) each.pos.x += 200;
      const int split[9] = {0, 1, 2, 4, 5, 6, 2, 1, 3};
      r.drawTriangles(tex.get(), v.data(), 7, split, 9, normal, false);
    }
    // Mirrored and flipped texture coordinates, a rotated atlas frame's coordinates, a sliver
    // under a texel wide, corners of two colours, a tint with alpha, the grey look.
    drawQuad(r, tex.get(), designQuad(460, 420, 90, 60, {0.75f, 0}, {0.25f, 0.5f}), normal, false,
             true);
    drawQuad(r, tex.get(), designQuad(560, 420, 90, 60, {0, 0.75f}, {0.5f, 0.25f}), normal, false,
             true);
    DesignQuad rotatedFrame = designQuad(660, 420, 100, 50, {0, 0}, {1, 1});
    rotatedFrame.v[0].uv = {0, 0};
    rotatedFrame.v[1].uv = {0, 0.5f};
    rotatedFrame.v[2].uv = {0.25f, 0};
    rotatedFrame.v[3].uv = {0.25f, 0.5f};
    drawQuad(r, tex.get(), rotatedFrame, normal, false, true);
    drawQuad(r, tex.get(), designQuad(780, 420, 6, 120, {0.5f, 0}, {0.505f, 1}, {0, 255, 0, 200}),
             normal, false, true);
    DesignQuad twoColours = designQuad(800, 420, 100, 80, all0, all1);
    twoColours.v[3].color = {255, 0, 0, 128};
    drawQuad(r, tex.get(), twoColours, normal, false, false);
    drawQuad(r, tex.get(), designQuad(40, 250, 150, 100, all0, all1, {255, 128, 0, 100}), normal,
             false, true);
    drawQuad(r, tex.get(), designQuad(120, 280, 150, 100, all0, all1, {255, 255, 255, 255}),
             normal, true, true);
    drawQuad(r, tex.get(), turnedQuad(designQuad(200, 300, 100, 100, all0, all1), 33), normal,
             false, false);

    // Flat colour: an additive fill, then in the same batch an additive turned quad (SDL draws
    // it blending after the fill), a replacing fill, a layer of no width.
    const BlendFunc add = BlendFunc::additive();
    drawQuad(r, nullptr, designQuad(320, 250, 150, 100, all0, all1, {90, 20, 20, 200}), add,
             false, true);
    drawQuad(r, nullptr, turnedQuad(designQuad(380, 280, 100, 100, all0, all1, {20, 90, 20, 150}),
                                    20),
             add, false, false);
    drawQuad(r, nullptr, designQuad(500, 250, 100, 100, all0, all1, {20, 20, 200, 100}),
             BlendFunc::maskReplace(), false, true);
    drawQuad(r, nullptr, designQuad(620, 250, 0, 100, all0, all1, {255, 255, 255, 255}), normal,
             false, true);
    // A replacing copy, and copies and turned quads inside a clip.
    drawQuad(r, tex.get(), designQuad(660, 250, 100, 100, all0, all1, {255, 255, 255, 180}),
             BlendFunc::maskReplace(), false, true);
    r.pushClip(Rect(40, 40, 300, 150));
    drawQuad(r, tex.get(), designQuad(0, 0, 400, 250, all0, all1), normal, false, true);
    drawQuad(r, nullptr, designQuad(20.6f, 70.3f, 200.7f, 33.2f, all0, all1, {250, 240, 10, 90}),
             normal, false, true);
    drawQuad(r, tex.get(), turnedQuad(designQuad(250, 100, 150, 150, all0, all1), 70), normal,
             false, false);
    drawQuad(r, tex.get(), designQuad(300, 60, 90, 90, all0, {0.5f, 0.5f}), normal, false, true);
    r.popClip();
    // Fills of every alpha, at fractions of pixels, partly off the output, after copies and
    // turned quads of the same batch.
    for (int i = 0; i < 6; ++i) {
      const uint8_t alpha[6] = {0, 1, 127, 128, 254, 255};
      drawQuad(r, nullptr,
               designQuad(380.f + float(i) * 97.3f, 20.5f + float(i) * 3.3f, 80.4f, 120.7f, all0,
                          all1, {uint8_t(40 * i), 200, uint8_t(255 - 40 * i), alpha[i]}),
               normal, false, true);
    }
    drawQuad(r, nullptr, designQuad(-50.5f, 600, 200, 80, all0, all1, {10, 250, 250, 140}),
             normal, false, true);
    drawQuad(r, nullptr, designQuad(900, -30, 100, 80, all0, all1, {250, 250, 10, 140}), normal,
             false, true);
    r.endFrame();
  };
  // The count of copies is known once the calls ran.
  OffscreenRenderer probe(960, 640);
  draw(probe);
  expectSamePictures("rect_copies_calls", copies, draw);
}

// Kept stretches follow their source: a texture whose pixels change between frames is drawn
// with its new pixels, a stretch unused for a frame is let go, and every frame equals the
// geometry path's.
TEST_F(RectCopyPictureTest, KeptStretchesFollowTheirSourceFromFrameToFrame) {
  const TexturePtr tex = patterned();
  OffscreenRenderer with(960, 640), without(960, 640);
  with.setRectCopies(true);
  without.setRectCopies(false);
  auto frame = [&](OffscreenRenderer& r, float scale) {
    r.beginFrame({20, 30, 40, 255});
    for (int i = 0; i < 4; ++i) {
      DesignQuad q = designQuad(50.f + float(i) * 200, 200, 64 * scale, 64 * scale, {0, 0}, {1, 1});
      r.drawTriangles(tex.get(), q.v, 4, kQuad, 6, BlendFunc::normal(), false);
    }
    r.endFrame();
  };
  Color4B shown[4];
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE("frame " + std::to_string(step));
    if (step == 2) {  // new pixels at the same size: a stretch kept from before shows old ones
      SDL_FillRect(tex->surface(), nullptr, 0xc0ff8000u);
      tex->markDirty();
    }
    const float scale = step == 3 ? 1.25f : 1.5f;
    uint64_t before = with.stretchedCopies();
    frame(with, scale);
    frame(without, scale);
    EXPECT_EQ(difference(with, without), "");
    if (step > 0) EXPECT_EQ(with.stretchedCopies() - before, 4u) << "every copy from a stretch";
    shown[step] = with.pixel(120, 400);
  }
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_NE(shown[2], shown[1]) << "the new pixels show";
}

// SDL refuses a whole geometry call when one draw in it has texture coordinates outside 0..1
// or an index outside its vertices: the backend drops that draw alone, so the draws batched
// with it still show, with the copies on and off.
TEST_F(RectCopyPictureTest, ADrawSdlWouldRefuseIsDroppedAloneAndItsBatchStillShows) {
  auto white = std::make_shared<Texture>(8, 8);
  SDL_FillRect(white->surface(), nullptr, 0xffffffffu);
  white->markDirty();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "copies" : "geometry");
    OffscreenRenderer r(960, 640);
    r.setRectCopies(on);
    r.beginFrame({0, 0, 0, 255});
    const BlendFunc normal = BlendFunc::normal();
    auto at = [&](float x, Color4B c) { return designQuad(x, 100, 100, 100, {0, 0}, {1, 1}, c); };
    DesignQuad red = turnedQuad(at(0, {255, 0, 0, 255}), 10), green = at(200, {0, 255, 0, 255});
    DesignQuad blue = at(400, {0, 0, 255, 255});
    DesignQuad beyond = at(600, {255, 255, 0, 255});
    beyond.v[3].uv = {1.5f, 0};
    DesignQuad badIndex = at(800, {255, 0, 255, 255});
    const int outside[6] = {0, 1, 2, 2, 1, 4};
    r.drawTriangles(white.get(), red.v, 4, kQuad, 6, normal, false);
    r.drawTriangles(white.get(), beyond.v, 4, kQuad, 6, normal, false);
    r.drawTriangles(white.get(), green.v, 4, kQuad, 6, normal, false);
    r.drawTriangles(white.get(), badIndex.v, 4, outside, 6, normal, false);
    r.drawTriangles(white.get(), blue.v, 4, kQuad, 5, normal, false);  // not whole triangles
    r.drawTriangles(white.get(), blue.v, 4, kQuad, 6, normal, false);
    r.endFrame();
    EXPECT_EQ(r.pixel(50, 490), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(r.pixel(250, 490), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(r.pixel(450, 490), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(r.pixel(650, 490), (Color4B{0, 0, 0, 255})) << "coordinates beyond the texture";
    EXPECT_EQ(r.pixel(850, 490), (Color4B{0, 0, 0, 255})) << "an index beyond the vertices";
    EXPECT_EQ(r.quadsCopied(), on ? 2u : 0u);
  }
}

TEST(RectCopySettingTest, TheSettingSwitchesTheCopiesOfNewSoftwareRenderers) {
  Settings::resetShared();
  EXPECT_TRUE(Settings::shared().getBool("software_rect_copies", false)) << "shipped on";
  {
    OffscreenRenderer r(64, 64);
    EXPECT_TRUE(r.rectCopies());
    r.setRectCopies(false);
    EXPECT_FALSE(r.rectCopies());
  }
  Settings::shared().set("software_rect_copies", false);
  {
    OffscreenRenderer r(64, 64);
    EXPECT_FALSE(r.rectCopies());
    r.setRectCopies(true);
    EXPECT_TRUE(r.rectCopies()) << "a software renderer takes them when asked";
  }
  Settings::resetShared();
}

}  // namespace
