/*
 * Checks the texture cache against real PNG files that each test first writes to disk, covering
 * lookup by name, sweeping of unheld textures, pixel formats and pixel content. Two tests use a
 * local cache, so their counts and default format stay their own. The other three use the shared
 * one, which Sprite::create also fills. Holding matters throughout: a texture lives in the cache
 * until it is removed by key or swept while nothing outside holds it.
 */
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "tests/engine/render/render_test_util.h"

namespace {

using namespace engine;

class TextureCacheTest : public rtest::RenderTest {};

TEST_F(TextureCacheTest, LoadsOnceByNameAndReportsMissingFiles) {
  rtest::writePng(path("img/a.png"), 8, 4, [](int, int) { return 0xff00ff00u; });
  TextureCache cache;
  TexturePtr a = cache.addImage("img/a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->pixelsWide(), 8);
  EXPECT_EQ(a->pixelsHigh(), 4);
  EXPECT_EQ(a->key(), path("img/a.png"));
  EXPECT_EQ(cache.addImage("img/a.png"), a);
  // The key is the resolved full path, so the short name and the full path meet at one entry and
  // the count stays 1.
  EXPECT_EQ(cache.addImage(path("img/a.png")), a) << "full path finds the same texture";
  EXPECT_EQ(cache.textureForKey("img/a.png"), a);
  EXPECT_EQ(cache.textureCount(), 1u);

  // A failed load leaves no entry behind, so the count does not move.
  EXPECT_EQ(cache.addImage("img/missing.png"), nullptr);
  EXPECT_EQ(cache.textureForKey("img/missing.png"), nullptr);
  EXPECT_EQ(cache.textureCount(), 1u);

  cache.removeTextureForKey("img/a.png");
  EXPECT_EQ(cache.textureForKey("img/a.png"), nullptr);
  // The local a still holds the old texture, so its address can't be reused and a different
  // pointer proves a new load.
  EXPECT_NE(cache.addImage("img/a.png"), a) << "loaded again after removal";
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldBySpritesFramesAndCallers) {
  for (const char* n : {"held.png", "sprite.png", "frame.png", "unused.png"})
    rtest::writePng(path(n), 4, 4, [](int, int) { return 0xffffffffu; });
  TextureCache& cache = TextureCache::shared();
  TexturePtr held = cache.addImage("held.png");  // the caller's extra hold
  SpritePtr sprite = Sprite::create("sprite.png");
  ASSERT_TRUE(sprite);
  // The pointer from addImage is a temporary; after this statement only the cached frame keeps the
  // texture from the sweep.
  SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(cache.addImage("frame.png")),
                                            "frame");
  ASSERT_TRUE(cache.addImage("unused.png"));
  ASSERT_EQ(cache.textureCount(), 4u);

  cache.removeUnusedTextures();
  EXPECT_TRUE(cache.textureForKey("held.png"));
  EXPECT_TRUE(cache.textureForKey("sprite.png"));
  EXPECT_TRUE(cache.textureForKey("frame.png"));
  EXPECT_FALSE(cache.textureForKey("unused.png"));

  // Once the holders let go, the next sweep drops them too.
  held.reset();
  sprite.reset();
  SpriteFrameCache::shared().removeAllSpriteFrames();
  cache.removeUnusedTextures();
  EXPECT_EQ(cache.textureCount(), 0u);
}

TEST_F(TextureCacheTest, DefaultPixelFormatIsStoredAndRecordedOnNewTextures) {
  rtest::writePng(path("a.png"), 2, 2, [](int, int) { return 0xff0000ffu; });
  rtest::writePng(path("b.png"), 2, 2, [](int, int) { return 0xff0000ffu; });
  TextureCache cache;
  EXPECT_EQ(cache.defaultPixelFormat(), PixelFormat::RGBA8888);
  cache.setDefaultPixelFormat(PixelFormat::RGB565);
  EXPECT_EQ(cache.defaultPixelFormat(), PixelFormat::RGB565);
  EXPECT_EQ(cache.addImage("a.png")->pixelFormat(), PixelFormat::RGB565);
  cache.setDefaultPixelFormat(PixelFormat::RGBA8888);
  EXPECT_EQ(cache.addImage("b.png")->pixelFormat(), PixelFormat::RGBA8888);
  // A hit returns the stored texture as it is: a.png keeps RGB565 though the default has gone back
  // to RGBA8888.
  EXPECT_EQ(cache.addImage("a.png")->pixelFormat(), PixelFormat::RGB565);
}

TEST_F(TextureCacheTest, GreyCopyKeepsAlphaAndFollowsPixelChanges) {
  rtest::writePng(path("c.png"), 2, 1, [](int x, int) { return x == 0 ? 0x80ff0000u : 0xff0000ffu; });
  TexturePtr t = TextureCache::shared().addImage("c.png");
  ASSERT_TRUE(t);
  auto px = [](SDL_Surface* s, int x) { return static_cast<const uint32_t*>(s->pixels)[x]; };
  SDL_Surface* g = t->greySurface();
  // Pixels read as ARGB: 0x80 is the alpha, and luma 76 (0x4c) fills all three colour bytes.
  EXPECT_EQ(px(g, 0), 0x804c4c4cu) << "red: luma 76, alpha kept";
  EXPECT_EQ(px(g, 1), 0xff1c1c1cu) << "blue: luma 28";
  EXPECT_EQ(t->greySurface(), g) << "made once";
  static_cast<uint32_t*>(t->surface()->pixels)[1] = 0xffffffffu;
  // The write above goes straight to the pixels, so the texture has to be told before its grey
  // copy can follow.
  t->markDirty();
  EXPECT_EQ(px(t->greySurface(), 1), 0xffffffffu);
}

TEST_F(TextureCacheTest, RgbaPicturesKeepEveryChannelOfEveryPixel) {
  // RGBA pictures load with red and blue in the other order and are swapped into the texture's
  // format: each channel must land in its own place, alpha included, on every row.
  const uint32_t colours[] = {0xff102030u, 0x80ff0000u, 0x0000ff00u, 0x400000ffu, 0x01fefdfcu, 0xffffffffu, 0u};
  constexpr int kW = 7, kH = 3;
  // The palette shifts by one each row and y alters the green byte, so mixed-up rows show: at
  // (0,1), 0x80ff0000 becomes 0x80ff0100.
  const auto colour = [&colours](int x, int y) { return colours[(x + y) % 7] ^ (static_cast<uint32_t>(y) << 8); };
  rtest::writePng(path("rgba.png"), kW, kH, colour);
  TexturePtr t = TextureCache::shared().addImage("rgba.png");
  ASSERT_TRUE(t);
  SDL_Surface* s = t->surface();
  ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Rows are stepped by pitch in bytes, since a surface row may be longer than its 7 * 4 bytes
      // of pixels.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      EXPECT_EQ(row[x], colour(x, y)) << x << "," << y;
    }
}

}  // namespace
