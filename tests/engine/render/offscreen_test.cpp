#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/clipping_rect_node.h"
#include "engine/render/event_pump.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace engine;

TexturePtr solid(int w, int h, uint32_t argb) {
  auto t = std::make_shared<Texture>(w, h);
  SDL_FillRect(t->surface(), nullptr, argb);
  t->markDirty();
  return t;
}

SpritePtr solidSprite(int w, int h, uint32_t argb, Vec2 at) {
  auto s = Sprite::createWithTexture(solid(w, h, argb));
  s->setPosition(at);
  return s;
}

// The output is 480 x 400: the 960 x 640 design is drawn at half size with 40-pixel bands above
// and below.
class OffscreenTest : public rtest::RenderTest {
 protected:
  OffscreenRenderer out{480, 400};

  static SDL_Point toPixel(Vec2 design) {
    return {int(design.x * 0.5f), int(40 + (640 - design.y) * 0.5f)};
  }
  void expectPixel(Vec2 design, Color4B want, int tolerance, const char* what) {
    SDL_Point p = toPixel(design);
    Color4B got = out.pixel(p.x, p.y);
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
  }
};

TEST_F(OffscreenTest, SceneOfLayersSpritesBlendingAndClipsDrawsWhereExpected) {
  auto scene = Scene::create();
  scene->addChild(LayerColor::create({0, 0, 128, 255}));
  scene->addChild(solidSprite(200, 200, 0xffff0000u, {480, 320}));  // red, 380..580 x 220..420
  auto glow = solidSprite(100, 100, 0xff008000u, {580, 320});       // green, 530..630 x 270..370
  glow->setBlendFunc(BlendFunc::additive());
  scene->addChild(glow);

  // A white sprite much larger than its clipping node shows only inside the clip.
  auto clip = ClippingRectNode::create(Size(100, 100));
  clip->setPosition(100, 100);
  clip->addChild(solidSprite(300, 300, 0xffffffffu, {0, 0}));
  scene->addChild(clip);

  // Two overlapping clips: only their intersection shows the child.
  auto outer = ClippingRectNode::create(Size(100, 100));
  outer->setPosition(600, 50);
  auto inner = ClippingRectNode::create(Size(100, 100));
  inner->setPosition(50, 50);
  inner->addChild(solidSprite(400, 400, 0xffffffffu, {0, 0}));
  outer->addChild(inner);
  scene->addChild(outer);

  auto grey = solidSprite(60, 60, 0xffff0000u, {800, 500});
  grey->setGrey(true);
  scene->addChild(grey);
  auto tinted = solidSprite(60, 60, 0xffffffffu, {800, 150});
  tinted->setColor({255, 255, 0});
  tinted->setOpacity(128);
  scene->addChild(tinted);

  // Left half red, right half green, turned 90 degrees clockwise: red on top.
  auto halves = Sprite::createWithTexture(std::make_shared<Texture>(40, 20));
  SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
  SDL_FillRect(halves->getTexture()->surface(), &left, 0xffff0000u);
  SDL_FillRect(halves->getTexture()->surface(), &right, 0xff00ff00u);
  halves->getTexture()->markDirty();
  halves->setPosition(300, 500);
  halves->setRotation(90);
  halves->setScale(2);
  scene->addChild(halves);

  Director director;
  director.setRenderer(&out);
  director.setClearColor({10, 10, 10, 255});
  director.runWithScene(scene);
  director.step(1.f / 60);

  const Color4B blue{0, 0, 128, 255}, red{255, 0, 0, 255}, white{255, 255, 255, 255};
  EXPECT_EQ(out.pixel(5, 10), (Color4B{10, 10, 10, 255})) << "letterbox band";
  EXPECT_EQ(out.pixel(5, 395), (Color4B{10, 10, 10, 255})) << "letterbox band";
  expectPixel({20, 600}, blue, 0, "background");
  expectPixel({400, 400}, red, 0, "sprite");
  expectPixel({555, 300}, {255, 128, 0, 255}, 1, "additive over red");
  expectPixel({610, 300}, {0, 128, 128, 255}, 1, "additive over blue");
  expectPixel({150, 150}, white, 0, "inside the clip");
  expectPixel({60, 60}, blue, 0, "left of the clip");
  expectPixel({230, 150}, blue, 0, "right of the clip");
  expectPixel({675, 125}, white, 0, "inside both clips");
  expectPixel({625, 125}, blue, 0, "outer clip only");
  expectPixel({725, 175}, blue, 0, "inner clip only");
  expectPixel({800, 500}, {76, 76, 76, 255}, 1, "grey look");
  expectPixel({800, 150}, {128, 128, 64, 255}, 2, "tint and opacity");
  expectPixel({300, 530}, red, 0, "rotated: left half on top");
  expectPixel({300, 470}, {0, 255, 0, 255}, 0, "rotated: right half below");

  EXPECT_TRUE(out.savePng(rtest::outputPath("offscreen_scene.png")));

  // The screenshot of the running scene at design size matches what the frame showed.
  RenderTexturePtr shot = screenshotRunningScene(director);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->getTexture()->contentSize(), Size(960, 640));
  EXPECT_EQ(shot->getTexture()->pixelFormat(), PixelFormat::RGB565);
  auto shotPixel = [&](int x, int y) {
    SDL_Surface* s = shot->getTexture()->surface();
    return static_cast<const uint32_t*>(s->pixels)[(640 - y) * s->pitch / 4 + x] & 0xffffffu;
  };
  EXPECT_EQ(shotPixel(400, 400), 0xff0000u);
  EXPECT_EQ(shotPixel(150, 150), 0xffffffu);
  EXPECT_EQ(shotPixel(60, 60), 0x000080u);
  EXPECT_TRUE(shot->saveToFile(rtest::outputPath("offscreen_screenshot.png")));
}

// SDL's software renderer copies each cell of a nine-patch as its own rectangle, its place and
// its size each cut to whole pixels: cells whose edges fall between pixels leave a pixel row or
// column between them where what lies beneath shows, a line across a stretched button. Every
// pixel inside a nine-patch is its picture's, whatever its caps, place and scale.
TEST_F(OffscreenTest, NinePatchCellsMeetWithNoGapBetweenThem) {
  struct Case {
    const char* what;
    Size image;
    Rect insets;
    Size size;
    Vec2 at;
    float scale;
  };
  const Case cases[] = {
      {"thirds of a button picture, caps of a third of a pixel", {150, 56}, {}, {120, 50}, {70, 40}, 1},
      {"whole caps at a place between pixels", {64, 64}, {16, 16, 32, 32}, {101, 37}, {300.5f, 200.25f}, 1},
      {"caps shrunk to a size smaller than both", {60, 60}, {25, 25, 10, 10}, {30, 33}, {500, 300}, 1},
      {"a pressed button's zoom", {90, 45}, {}, {140, 50}, {700, 500}, 1.1f},
      {"a pop's opening zoom", {80, 80}, {20, 20, 40, 40}, {300, 200}, {480, 320}, 0.37f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The picture sits in a larger texture, as a frame of an atlas does.
    auto atlas = solid(256, 128, 0xffc0a040u);
    auto patch = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(atlas, Rect(3, 5, c.image.width, c.image.height)), c.insets);
    ASSERT_TRUE(patch);
    patch->setPreferredSize(c.size);
    patch->setPosition(c.at);
    patch->setScale(c.scale);
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({0, 0, 128, 255}));
    scene->addChild(patch);

    OffscreenRenderer screen{960, 640};
    Director director;
    director.setRenderer(&screen);
    director.runWithScene(scene);
    director.step(1.f / 60);

    // The patch's box in pixels (y down), less a pixel at each side for its rounded edges.
    const float w = c.size.width * c.scale, h = c.size.height * c.scale;
    const int x0 = int(std::ceil(c.at.x - w / 2)) + 1, x1 = int(c.at.x + w / 2) - 1;
    const int y0 = int(std::ceil(640 - c.at.y - h / 2)) + 1, y1 = int(640 - c.at.y + h / 2) - 1;
    int gaps = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (screen.pixel(x, y).b > 100 && ++gaps <= 3) ADD_FAILURE() << "beneath shows at " << x << "," << y;
    EXPECT_EQ(gaps, 0);
  }
}

// The masked-sprite recipe: the mask drawn with (ONE, ZERO), then the picture with
// (DST_ALPHA, ZERO), into a render texture. SDL's software renderer has no custom blend modes,
// so this runs the CPU blend path.
TEST_F(OffscreenTest, RenderTextureMaskKeepsThePictureWhereTheMaskIsOpaque) {
  auto maskTex = std::make_shared<Texture>(60, 60);
  SDL_Rect opaque{0, 0, 30, 60};
  SDL_FillRect(maskTex->surface(), &opaque, 0xffffffffu);
  maskTex->markDirty();
  auto mask = Sprite::createWithTexture(maskTex);
  mask->setBlendFunc(BlendFunc::maskReplace());
  mask->setPosition(30, 30);
  auto picture = solidSprite(60, 60, 0xffff8000u, {30, 30});
  picture->setBlendFunc(BlendFunc::maskByDestAlpha());

  auto rt = RenderTexture::create(60, 60);
  rt->begin(out);
  mask->visit(out, DrawState{});
  picture->visit(out, DrawState{});
  rt->end();
  SDL_Surface* s = rt->getTexture()->surface();
  auto at = [&](int x, int y) { return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; };
  EXPECT_EQ(at(10, 30), 0xffff8000u) << "picture where the mask is opaque";
  EXPECT_EQ(at(50, 30) >> 24, 0u) << "transparent where the mask is";

  // Shown in a scene, the render texture's sprite is centred on its position.
  auto scene = Scene::create();
  scene->addChild(LayerColor::create({0, 0, 128, 255}));
  rt->setPosition(480, 320);
  scene->addChild(rt);
  out.beginFrame({0, 0, 0, 255});
  scene->visit(out, DrawState{});
  out.endFrame();
  expectPixel({470, 320}, {255, 128, 0, 255}, 0, "masked picture");
  expectPixel({490, 320}, {0, 0, 128, 255}, 0, "masked away");
  EXPECT_TRUE(out.savePng(rtest::outputPath("offscreen_mask.png")));

  // Without pixels the render texture still takes its clear colour.
  NullRenderer none;
  rt->clear(none, {1, 2, 3, 4});
  EXPECT_EQ(at(50, 30), 0x04010203u);
}

TEST_F(OffscreenTest, EventPumpMapsMouseAndFingersToDesignTouchesAndQuitStops) {
  Director director;
  director.setRenderer(&out);
  auto scene = Scene::create();
  auto layer = Layer::create();
  std::vector<std::pair<TouchEvent, Vec2>> seen;
  layer->registerScriptTouchHandler([&](TouchEvent e, float x, float y) {
    seen.push_back({e, {x, y}});
    return true;
  });
  layer->setTouchEnabled(true);
  scene->addChild(layer);
  director.runWithScene(scene);
  director.step(0);

  SdlEventPump pump(director, &out);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 240;  // output pixel (240, 200): the design centre
  e.button.y = 200;
  pump.handle(e);
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 250;
  e.motion.y = 40;  // the top edge of the design area
  pump.handle(e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 250;
  e.button.y = 40;
  pump.handle(e);
  e = SDL_Event{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.9f;  // pixel y 360: design y 0
  pump.handle(e);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, TouchEvent::Began);
  EXPECT_EQ(seen[0].second, Vec2(480, 320));
  EXPECT_EQ(seen[1].first, TouchEvent::Moved);
  EXPECT_EQ(seen[1].second, Vec2(500, 640));
  EXPECT_EQ(seen[2].first, TouchEvent::Ended);
  EXPECT_EQ(seen[3].first, TouchEvent::Began);
  EXPECT_NEAR(seen[3].second.x, 480, 1e-3);
  EXPECT_NEAR(seen[3].second.y, 0, 1e-3);

  std::vector<TextInputEvent> typed;
  pump.setTextInputListener([&](const TextInputEvent& t) { typed.push_back(t); });
  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "机");
  pump.handle(e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_BACKSPACE;
  pump.handle(e);
  pump.setTextInputListener(nullptr);
  pump.handle(e);
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(typed[0].kind, TextInputEvent::Kind::Text);
  EXPECT_EQ(typed[0].text, "机");
  EXPECT_EQ(typed[1].kind, TextInputEvent::Kind::Key);
  EXPECT_EQ(typed[1].keycode, SDLK_BACKSPACE);

  e = SDL_Event{};
  e.type = SDL_QUIT;
  pump.handle(e);
  EXPECT_TRUE(director.isStopped());
}

}  // namespace

namespace {

using namespace engine;

// Under SDL's dummy video driver a window has a software framebuffer and needs no display.
TEST(WindowRendererTest, DrawsIntoTheWindowAndMapsWindowCoordinates) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::unique_ptr<SdlWindowRenderer> window;
  try {
    window = std::make_unique<SdlWindowRenderer>("render test", 480, 320, true);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no window here: " << e.what();
  }
  EXPECT_EQ(window->outputSize(), Size(480, 320));
  EXPECT_EQ(window->windowToDesign(240, 160), Vec2(480, 320));
  EXPECT_EQ(window->windowToDesign(0, 320), Vec2(0, 0));

  // A mirrored sprite: left half red, right half green, flipped: green on the left.
  auto t = std::make_shared<Texture>(40, 20);
  SDL_Rect left{0, 0, 20, 20};
  SDL_FillRect(t->surface(), nullptr, 0xff00ff00u);
  SDL_FillRect(t->surface(), &left, 0xffff0000u);
  t->markDirty();
  auto s = Sprite::createWithTexture(t);
  s->setPosition(480, 320);
  s->setScale(4);
  s->setFlipX(true);
  window->beginFrame({0, 0, 0, 255});
  s->visit(*window, DrawState{});
  // Read back before presenting (the back buffer is undefined afterwards).
  uint32_t px[2] = {0, 0};
  SDL_Rect l{240 - 20, 160, 1, 1}, r{240 + 20, 160, 1, 1};
  ASSERT_TRUE(window->readPixels(&l, &px[0], 4));
  ASSERT_TRUE(window->readPixels(&r, &px[1], 4));
  window->endFrame();
  EXPECT_EQ(px[0] & 0xffffffu, 0x00ff00u) << "flipped: green on the left";
  EXPECT_EQ(px[1] & 0xffffffu, 0xff0000u);
}

}  // namespace
