#include "engine/render/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include "tools/common/manifest_loader.h"
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "engine/render/font_cache.h"
#include "engine/render/sprite.h"
#include "tests/engine/render/render_test_util.h"
#include "tests/support/helpers.h"
#include "rc_paths.h"

namespace {

using namespace engine;

std::string plistOf(const std::string& frames, const std::string& metadata) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict>" + metadata +
         "</dict></dict></plist>\n";
}

// The same two frames in the two TexturePacker layouts: "plain.png" upright and untrimmed,
// "turned.png" rotated in the atlas and trimmed from 12 x 22. Format 3 gives a rotated frame's
// size twice: on the texture (textureRect, 20 x 10) and upright (spriteSize, 10 x 20), and
// names a frame again under its aliases.
struct AtlasCase {
  const char* label;
  std::string frames;
  std::string metadata;
};

const AtlasCase kAtlases[] = {
    {"format 2",
     "<key>plain.png</key><dict><key>frame</key><string>{{0,0},{16,8}}</string>"
     "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
     "<key>sourceSize</key><string>{16,8}</string></dict>"
     "<key>turned.png</key><dict><key>frame</key><string>{{16,0},{10,20}}</string>"
     "<key>offset</key><string>{1,-1}</string><key>rotated</key><true/>"
     "<key>sourceColorRect</key><string>{{2,0},{10,20}}</string>"
     "<key>sourceSize</key><string>{12,22}</string></dict>",
     "<key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string>"},
    {"format 3",
     "<key>plain.png</key><dict><key>textureRect</key><string>{{0,0},{16,8}}</string>"
     "<key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><false/>"
     "<key>spriteSourceSize</key><string>{16,8}</string></dict>"
     "<key>turned.png</key><dict><key>aliases</key><array><string>turned_too.png</string>"
     "<string>turned_also.png</string></array>"
     "<key>spriteColorRect</key><string>{{2,0},{10,20}}</string>"
     "<key>spriteOffset</key><string>{1,-1}</string><key>spriteSize</key><string>{10,20}</string>"
     "<key>spriteSourceSize</key><string>{12,22}</string>"
     "<key>spriteTrimmed</key><true/><key>textureRect</key><string>{{16,0},{20,10}}</string>"
     "<key>textureRotated</key><true/></dict>",
     "<key>format</key><integer>3</integer><key>textureFileName</key><string>atlas.png</string>"},
};

class SpriteFrameCacheTest : public rtest::RenderTest {
 protected:
  void writeAtlas(const AtlasCase& c) {
    rtest::writePng(path("sheets/atlas.png"), 64, 32, [](int, int) { return 0xffffffffu; });
    rtest::writeText(path("sheets/atlas.plist"), plistOf(c.frames, c.metadata));
  }
};

TEST_F(SpriteFrameCacheTest, ReadsUprightRotatedAndTrimmedFrames) {
  for (const AtlasCase& c : kAtlases) {
    SCOPED_TRACE(c.label);
    SpriteFrameCache cache;
    writeAtlas(c);
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/atlas.plist"));
    EXPECT_TRUE(cache.isFileLoaded("sheets/atlas.plist"));
    ASSERT_TRUE(cache.hasSpriteFrame("plain.png"));
    ASSERT_TRUE(cache.hasSpriteFrame("turned.png"));
    EXPECT_FALSE(cache.hasSpriteFrame("atlas.png"));

    SpriteFramePtr plain = cache.spriteFrameByName("plain.png");
    EXPECT_EQ(plain->rect, Rect(0, 0, 16, 8));
    EXPECT_FALSE(plain->rotated);
    EXPECT_EQ(plain->originalSize, Size(16, 8));

    SpriteFramePtr turned = cache.spriteFrameByName("turned.png");
    EXPECT_EQ(turned->texture, plain->texture);
    EXPECT_EQ(turned->texture->pixelsWide(), 64);
    EXPECT_EQ(turned->rect, Rect(16, 0, 10, 20));
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->offset, Vec2(1, -1));
    EXPECT_EQ(turned->originalSize, Size(12, 22));

    // A sprite of the rotated frame is upright: its bottom-left corner samples the top-left of
    // the 20 x 10 block the image occupies in the atlas, its top-left the block's top-right.
    auto sprite = Sprite::createWithSpriteFrame(turned);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 22));
    rtest::RecordingRenderer r;
    sprite->setPosition(0, 0);
    sprite->setAnchorPoint({0, 0});
    sprite->visit(r, DrawState{});
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Trimmed image: 10 x 20 centred in 12 x 22, moved by the offset (1, -1).
    EXPECT_EQ(v[0].pos, Vec2(2, 0));
    EXPECT_EQ(v[3].pos, Vec2(12, 20));
    EXPECT_EQ(v[0].uv, Vec2(16.f / 64, 0));
    EXPECT_EQ(v[1].uv, Vec2(16.f / 64, 10.f / 32));
    EXPECT_EQ(v[2].uv, Vec2(36.f / 64, 0));
    EXPECT_EQ(v[3].uv, Vec2(36.f / 64, 10.f / 32));
  }
}

// Format 3's aliases are names of the same frame: found, removed with their atlas, and dropped
// as unused only when nobody but the cache holds the frame.
TEST_F(SpriteFrameCacheTest, FormatThreeAliasesNameTheFrameAgain) {
  SpriteFrameCache cache;
  writeAtlas(kAtlases[1]);
  ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/atlas.plist"));
  SpriteFramePtr turned = cache.spriteFrameByName("turned.png");
  ASSERT_TRUE(turned);
  EXPECT_EQ(cache.spriteFrameByName("turned_too.png"), turned);
  EXPECT_EQ(cache.spriteFrameByName("turned_also.png"), turned);
  EXPECT_EQ(cache.frameCount(), 4u);
  cache.removeUnusedSpriteFrames();
  EXPECT_EQ(cache.spriteFrameByName("turned_too.png"), turned) << "held here, kept under every name";
  EXPECT_FALSE(cache.hasSpriteFrame("plain.png"));
  turned.reset();
  cache.removeUnusedSpriteFrames();
  EXPECT_EQ(cache.frameCount(), 0u);
  ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/atlas.plist"));
  cache.removeSpriteFramesFromFile("sheets/atlas.plist");
  EXPECT_FALSE(cache.hasSpriteFrame("turned_also.png"));
}

TEST_F(SpriteFrameCacheTest, MissingAtlasOrTextureAddsNothing) {
  SpriteFrameCache cache;
  EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/none.plist"));
  rtest::writeText(path("sheets/orphan.plist"), plistOf(kAtlases[0].frames,
      "<key>format</key><integer>2</integer><key>textureFileName</key><string>gone.png</string>"));
  EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/orphan.plist"));
  rtest::writeText(path("sheets/broken.plist"), "<plist><dict><key>frames</key>");
  EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/broken.plist"));
  EXPECT_EQ(cache.frameCount(), 0u);
  EXPECT_FALSE(cache.isFileLoaded("sheets/orphan.plist"));
}

TEST_F(SpriteFrameCacheTest, TextureGivenByNameOrObjectReplacesTheAtlasOwn) {
  writeAtlas(kAtlases[0]);
  rtest::writePng(path("other.png"), 32, 32, [](int, int) { return 0xff000000u; });
  SpriteFrameCache byName;
  ASSERT_TRUE(byName.addSpriteFramesWithFile("sheets/atlas.plist", "other.png"));
  EXPECT_EQ(byName.spriteFrameByName("plain.png")->texture->pixelsWide(), 32);
  SpriteFrameCache byObject;
  TexturePtr t = TextureCache::shared().addImage("other.png");
  ASSERT_TRUE(byObject.addSpriteFramesWithFile("sheets/atlas.plist", t));
  EXPECT_EQ(byObject.spriteFrameByName("turned.png")->texture, t);
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedKeepsShownFramesAndTheAtlasLoadsAgain) {
  writeAtlas(kAtlases[0]);
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/atlas.plist"));
  SpritePtr shown = Sprite::createWithSpriteFrameName("plain.png");
  ASSERT_TRUE(shown);
  SpriteFramePtr plain = cache.spriteFrameByName("plain.png");

  cache.removeUnusedSpriteFrames();
  EXPECT_TRUE(cache.hasSpriteFrame("plain.png"));
  EXPECT_FALSE(cache.hasSpriteFrame("turned.png"));
  EXPECT_FALSE(cache.isFileLoaded("sheets/atlas.plist"));
  // The texture is still used by the shown frame.
  TextureCache::shared().removeUnusedTextures();
  EXPECT_TRUE(TextureCache::shared().textureForKey("sheets/atlas.png"));

  ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/atlas.plist"));
  EXPECT_TRUE(cache.hasSpriteFrame("turned.png"));
  EXPECT_EQ(cache.spriteFrameByName("plain.png"), plain) << "a shown frame is kept as it is";

  cache.removeSpriteFramesFromFile("sheets/atlas.plist");
  EXPECT_FALSE(cache.hasSpriteFrame("plain.png"));
  EXPECT_FALSE(cache.hasSpriteFrame("turned.png"));
  EXPECT_TRUE(shown->isFrameDisplayed(plain)) << "the sprite keeps showing its frame";
}

TEST_F(SpriteFrameCacheTest, SpriteFramesByNameSwapAndReportMisses) {
  writeAtlas(kAtlases[0]);
  ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/atlas.plist"));
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
  SpritePtr s = Sprite::createWithSpriteFrameName("plain.png");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(16, 8));
  EXPECT_FALSE(s->setDisplayFrameWithName("nope.png"));
  EXPECT_EQ(s->getContentSize(), Size(16, 8));
  EXPECT_TRUE(s->setDisplayFrameWithName("turned.png"));
  EXPECT_EQ(s->getContentSize(), Size(12, 22));
  EXPECT_TRUE(s->isTextureRectRotated());
}

TEST_F(SpriteFrameCacheTest, AFrameAskedForLoadsItsAtlasFromTheFrameIndex) {
  writeAtlas(kAtlases[0]);
  // The test's folder comes first on the search paths: its index stands for the generated one.
  rtest::writeText(path(SpriteFrameCache::kFrameIndexFile),
                   "plain.png\tsheets/atlas.plist\nturned.png\tsheets/atlas.plist\n"
                   "lost.png\tsheets/missing.plist\nbroken line\n");
  SpriteFrameCache& cache = SpriteFrameCache::shared();
  EXPECT_EQ(cache.sheetOf("turned.png"), "sheets/atlas.plist");
  EXPECT_EQ(cache.sheetOf("broken line"), "");

  // Nobody loaded the atlas: the frame's name is enough.
  SpritePtr shown = Sprite::createWithSpriteFrameName("plain.png");
  ASSERT_TRUE(shown);
  EXPECT_TRUE(cache.isFileLoaded("sheets/atlas.plist"));

  // Dropped as unused, or by name: asked for again, it is there again.
  cache.removeUnusedSpriteFrames();
  ASSERT_FALSE(cache.isFileLoaded("sheets/atlas.plist"));
  EXPECT_TRUE(cache.spriteFrameByName("turned.png"));
  cache.removeSpriteFrameByName("turned.png");
  EXPECT_FALSE(cache.isFileLoaded("sheets/atlas.plist")) << "an atlas missing a frame is not whole";
  EXPECT_TRUE(cache.hasSpriteFrame("turned.png"));

  // A frame whose atlas cannot load is tried (and logged) once.
  rc_test::LogCapture log;
  EXPECT_FALSE(cache.spriteFrameByName("lost.png"));
  EXPECT_FALSE(cache.spriteFrameByName("lost.png"));
  EXPECT_EQ(log.count("sheets/missing.plist"), 1);
  EXPECT_FALSE(cache.spriteFrameByName("nowhere.png"));
}

// The build generates every atlas and bitmap font of the art manifest; each must load with
// exactly the frames and sizes the manifest lists.
TEST(GeneratedArt, EveryManifestSheetFrameAndFontLoads) {
  FileUtils::resetShared();
  TextureCache::resetShared();
  SpriteFrameCache::resetShared();
  FontCache::resetShared();
  // The manifest with the areas' fragments merged in, as the generator reads it.
  nlohmann::json m = manifest::load(std::string(RC_RES_DIR) + "/art/manifest.json");
  SpriteFrameCache& frames = SpriteFrameCache::shared();
  std::set<std::string> listed;  // a frame name two sheets share is one cache entry
  for (auto& [plist, entries] : m["sheets"].items()) {
    SCOPED_TRACE(plist);
    ASSERT_TRUE(frames.addSpriteFramesWithFile(plist));
    for (auto& [name, size] : entries.items()) {
      if (name.starts_with("//")) continue;  // a comment of the manifest, as the generator skips it
      SpriteFramePtr f = frames.spriteFrameByName(name);
      ASSERT_TRUE(f) << name;
      EXPECT_EQ(f->originalSize, Size(size[0].get<float>(), size[1].get<float>())) << name;
      EXPECT_LE(f->rect.maxX(), float(f->texture->pixelsWide()));
      EXPECT_LE(f->rect.maxY(), float(f->texture->pixelsHigh()));
      listed.insert(name);
    }
  }
  EXPECT_EQ(frames.frameCount(), listed.size()) << "no frame beyond the manifest's";
  for (auto& [name, size] : m["images"].items()) {
    TexturePtr t = TextureCache::shared().addImage(name);
    ASSERT_TRUE(t) << name;
    EXPECT_EQ(t->contentSize(), Size(size[0].get<float>(), size[1].get<float>())) << name;
  }
  for (auto& [fnt, spec] : m["bitmap_fonts"].items()) {
    SCOPED_TRACE(fnt);
    BMFontPtr f = FontCache::shared().bmfont(fnt);
    ASSERT_TRUE(f);
    EXPECT_GT(f->lineHeight, 0);
    for (char c : std::string("0123456789")) ASSERT_TRUE(f->glyph(uint32_t(c))) << c;
    bool hanzi = false;
    for (auto& set : spec["chars"]) hanzi = hanzi || set == "gb2312";
    if (hanzi) {
      EXPECT_TRUE(f->glyph(0x5929)) << "天";
    }
  }
  FontCache::resetShared();
  SpriteFrameCache::resetShared();
  TextureCache::resetShared();
}

}  // namespace
