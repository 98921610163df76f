#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/platform/file_utils.h"
#include "host/ui/particle_system.h"
#include "host/ui/tmx_tiled_map.h"
#include "tests/host/ui/packed_bytes_support.h"
#include "tests/host/ui/ui_test_support.h"
#include "rc_paths.h"

namespace host {
namespace {

using test::Stage;

using test::base64Of;
using test::gzipOf;
using test::tiffOf;

const std::string kFixtures = std::string(RC_TEST_DIR) + "/fixtures";

// The smallest particle editor's property list: a count, a lifespan of 1 s and `entries`.
std::string editorPlist(const std::string& entries, const std::string& maxParticles = "<integer>10</integer>") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
         "<key>maxParticles</key>" + maxParticles + "<key>particleLifespan</key><real>1</real>" +
         entries + "</dict></plist>";
}

// The pixel at (x, y) of a texture (32-bit ARGB), as 0xAARRGGBB.
uint32_t argbAt(const engine::Texture& t, int x, int y) {
  const SDL_Surface* s = t.surface();
  return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
}

ParticleConfig steadyConfig() {
  ParticleConfig c;
  c.maxParticles = 100;
  c.emissionRate = 10;
  c.life = 1;
  c.angle = 90;
  c.speed = 100;
  c.gravity = {0, -100};
  c.startColor = {255, 255, 255, 255};
  c.endColor = {255, 0, 0, 0};
  c.startSize = 10;
  c.endSize = 0;
  return c;
}

TEST(ParticleSystem, LoadsOurJsonParticleFile) {
  Stage stage;
  auto ps = ParticleSystem::create(kFixtures + "/particle_fly_up.plist");
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->config().maxParticles, 40);
  EXPECT_FLOAT_EQ(ps->config().gravity.y, 20);
  EXPECT_EQ(ps->config().blend, engine::BlendFunc::additive());
  EXPECT_EQ(ps->getBlendFunc(), engine::BlendFunc::additive());
  EXPECT_EQ(ParticleSystem::create(kFixtures + "/bad_particle.plist"), nullptr);
  EXPECT_EQ(ParticleSystem::create(kFixtures + "/no_such_particle.plist"), nullptr);
  EXPECT_FALSE(ParticleConfig::fromJson(nlohmann::json::array()));
  EXPECT_FALSE(ParticleConfig::fromJson({{"life", 0}}));
}

// maxParticles is a whole number from 1 to kParticleMaxParticles: 1e9 would reserve 60 GB, and
// 1e10 has no int value at all.
TEST(ParticleSystem, MaxParticlesIsBounded) {
  for (double refused : {0.0, -1.0, 2.5, 1e9, 1e10, 1e300, double(kParticleMaxParticles) + 1})
    EXPECT_FALSE(ParticleConfig::fromJson({{"maxParticles", refused}})) << refused;
  auto largest = ParticleConfig::fromJson({{"maxParticles", kParticleMaxParticles}});
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->maxParticles, kParticleMaxParticles);
  Stage stage;
  ParticleConfig inCode = steadyConfig();
  inCode.maxParticles = 1 << 30;
  EXPECT_EQ(ParticleSystem::createWithConfig(inCode)->config().maxParticles, kParticleMaxParticles);
}

TEST(ParticleSystem, ParticlesMoveColourAndShrinkOverTheirLife) {
  Stage stage;
  auto ps = ParticleSystem::createWithConfig(steadyConfig());
  ps->setRandom([] { return 0.5f; });  // every spread gives its middle: no variation
  stage.add(ps);
  stage.frames(7);  // the first frame only starts the timer; 0.1 s of emission at 10 a second
  ASSERT_EQ(ps->getParticleCount(), 1u);
  stage.seconds(0.5f);
  const auto& p = ps->particles()[0];
  float t = 1 - p.timeToLive;  // its age (a life of exactly 1 s)
  EXPECT_NEAR(t, 0.5f, 0.05f);
  EXPECT_NEAR(p.pos.x, 0, 1e-3);
  EXPECT_NEAR(p.pos.y, 100 * t - 0.5f * 100 * t * t, 1);
  EXPECT_NEAR(p.velocity.y, 100 - 100 * t, 0.1);
  EXPECT_NEAR(p.size, 10 * (1 - t), 0.1);
  EXPECT_NEAR(p.color[1], 255 * (1 - t), 0.5);
  EXPECT_NEAR(p.color[3], 255 * (1 - t), 0.5);
  EXPECT_NEAR(p.color[0], 255, 1e-3);
  // Steady state: ten a second living one second each.
  stage.seconds(2);
  EXPECT_NEAR(static_cast<double>(ps->getParticleCount()), 10, 1);
}

TEST(ParticleSystem, SameSeedSameParticlesAndTheCapHolds) {
  auto run = [](uint32_t seed) {
    Stage stage;
    ParticleConfig c = steadyConfig();
    c.angleVar = 40;
    c.speedVar = 30;
    c.posVar = {20, 5};
    c.maxParticles = 5;
    c.emissionRate = 50;
    auto ps = ParticleSystem::createWithConfig(c, seed);
    stage.add(ps);
    stage.seconds(0.5f);
    EXPECT_EQ(ps->getParticleCount(), 5u);
    std::vector<float> xs;
    for (const auto& p : ps->particles()) xs.push_back(p.pos.x);
    return xs;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(ParticleSystem, DurationEndsEmissionAndTheSystemRemovesItself) {
  for (bool autoRemove : {true, false}) {
    SCOPED_TRACE(autoRemove);
    Stage stage;
    ParticleConfig c = steadyConfig();
    c.duration = 0.5f;
    auto ps = ParticleSystem::createWithConfig(c);
    ps->setAutoRemoveOnFinish(autoRemove);
    stage.add(ps);
    stage.seconds(0.6f);
    EXPECT_FALSE(ps->isActive());
    size_t alive = ps->getParticleCount();
    EXPECT_GE(alive, 4u);
    stage.seconds(0.75f);
    EXPECT_EQ(ps->getParticleCount(), alive - 3);  // no new ones; the three oldest died
    stage.seconds(1);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent() != nullptr, !autoRemove);
  }
}

TEST(ParticleSystem, DrawsOneAdditiveBatchOfQuads) {
  Stage stage;
  ParticleConfig c = steadyConfig();
  c.blend = engine::BlendFunc::additive();
  auto ps = ParticleSystem::createWithConfig(c);
  ps->setPosition(100, 200);
  stage.add(ps);
  stage.seconds(0.55f);
  stage.frames(1);
  size_t n = ps->getParticleCount();
  ASSERT_GT(n, 3u);
  ASSERT_EQ(stage.renderer.draws.size(), 1u);
  const auto& d = stage.renderer.draws[0];
  EXPECT_EQ(d.blend, engine::BlendFunc::additive());
  EXPECT_EQ(d.vertices.size(), n * 4);
  EXPECT_EQ(d.indexCount, static_cast<int>(n * 6));
  // Quads sit around the emitter in world space.
  for (const auto& v : d.vertices) {
    EXPECT_NEAR(v.pos.x, 100, 10);
    EXPECT_GE(v.pos.y, 190);
  }
}

// ---- The particle editor's property lists ---------------------------------------------------

// The editor's two emitter types, each with its picture embedded (gravity: gzip-compressed, as
// the editor writes it; radius: a plain PNG) under a textureFileName that is not beside it.
TEST(ParticleSystem, ReadsTheParticleEditorsPropertyLists) {
  Stage stage;
  auto gravity = ParticleSystem::create(kFixtures + "/particle_gravity.plist");
  ASSERT_TRUE(gravity);
  const ParticleConfig& g = gravity->config();
  EXPECT_EQ(g.emitter, ParticleEmitter::Gravity);
  EXPECT_EQ(g.maxParticles, 30);
  EXPECT_FLOAT_EQ(g.duration, -1);
  EXPECT_FLOAT_EQ(g.life, 1.5f);
  EXPECT_FLOAT_EQ(g.lifeVar, 0.25f);
  EXPECT_FLOAT_EQ(g.angle, 90);
  EXPECT_FLOAT_EQ(g.angleVar, 10);
  EXPECT_FLOAT_EQ(g.speed, 80);
  EXPECT_FLOAT_EQ(g.speedVar, 20);
  EXPECT_EQ(g.gravity, engine::Vec2(5, -30));
  EXPECT_EQ(g.posVar, engine::Vec2(12, 4));
  EXPECT_FLOAT_EQ(g.radialAccel, -10);
  EXPECT_FLOAT_EQ(g.radialAccelVar, 2);
  EXPECT_FLOAT_EQ(g.tangentialAccel, 15);
  EXPECT_FLOAT_EQ(g.tangentialAccelVar, 3);
  EXPECT_FLOAT_EQ(g.startSize, 24);
  EXPECT_FLOAT_EQ(g.startSizeVar, 4);
  EXPECT_FLOAT_EQ(g.endSize, 6);
  EXPECT_FLOAT_EQ(g.endSizeVar, 2);
  EXPECT_FLOAT_EQ(g.startSpin, 0);
  EXPECT_FLOAT_EQ(g.startSpinVar, 15);
  EXPECT_FLOAT_EQ(g.endSpin, 180);
  EXPECT_FLOAT_EQ(g.endSpinVar, 30);
  // Colours 0 to 1 in the file, 0 to 255 here.
  EXPECT_FLOAT_EQ(g.startColor[1], 0.8f * 255);
  EXPECT_FLOAT_EQ(g.startColorVar[2], 0.2f * 255);
  EXPECT_FLOAT_EQ(g.endColor[1], 0.2f * 255);
  EXPECT_FLOAT_EQ(g.endColor[3], 0);
  EXPECT_EQ(g.blend, engine::BlendFunc::additive()) << "770, 1";
  EXPECT_EQ(gravity->getBlendFunc(), engine::BlendFunc::additive());
  EXPECT_EQ(g.texture, "spark_dot.png");

  auto radius = ParticleSystem::create(kFixtures + "/particle_radius.plist");
  ASSERT_TRUE(radius);
  const ParticleConfig& r = radius->config();
  EXPECT_EQ(r.emitter, ParticleEmitter::Radius);
  EXPECT_FLOAT_EQ(r.startRadius, 100);
  EXPECT_FLOAT_EQ(r.startRadiusVar, 10);
  EXPECT_FLOAT_EQ(r.endRadius, 20);
  EXPECT_FLOAT_EQ(r.endRadiusVar, 5);
  EXPECT_FLOAT_EQ(r.rotatePerSecond, 120);
  EXPECT_FLOAT_EQ(r.rotatePerSecondVar, 30);
  EXPECT_EQ(r.blend, (engine::BlendFunc{engine::blend::ONE, engine::blend::ONE_MINUS_SRC_ALPHA}));

  // Both draw with the embedded 8 x 8 picture.
  for (const auto& ps : {gravity, radius}) {
    stage.add(ps);
    ps->setRandom([] { return 0.5f; });
  }
  stage.seconds(0.5f);
  stage.frames(1);
  ASSERT_EQ(stage.renderer.draws.size(), 2u);
  for (const auto& d : stage.renderer.draws) {
    ASSERT_NE(d.texture, nullptr);
    EXPECT_EQ(d.texture->pixelsWide(), 8);
    EXPECT_EQ(d.texture->pixelsHigh(), 8);
  }
  // A second system of the same file draws with the texture the first made of its picture.
  auto again = ParticleSystem::create(kFixtures + "/particle_gravity.plist");
  stage.add(again);
  stage.seconds(0.2f);
  ASSERT_EQ(stage.renderer.draws.size(), 3u);
  EXPECT_EQ(stage.renderer.draws[2].texture, stage.renderer.draws[0].texture);
}

// The editor's usual embedding, a gzip-compressed TIFF: the named picture beside the file is
// drawn where it is there (4 x 4), the embedded one otherwise (8 x 6, a red top row over blue,
// the last pixel green); an embedded picture that cannot be read does not refuse a file whose
// named picture is there.
TEST(ParticleSystem, TheNamedPictureWhereItIsThereElseTheEmbeddedTiff) {
  Stage stage;
  auto beside = ParticleSystem::create(kFixtures + "/particle_tiff_beside.plist");
  auto only = ParticleSystem::create(kFixtures + "/particle_tiff_only.plist");
  ASSERT_TRUE(beside && only);
  EXPECT_EQ(beside->config().texture, kFixtures + "/tiff_spark.png");
  EXPECT_TRUE(beside->config().textureImage) << "read, kept for a named picture that does not load";
  EXPECT_EQ(only->config().texture, "spark_not_shipped.png");

  std::string error;
  auto unreadable = ParticleConfig::fromText(
      editorPlist("<key>textureFileName</key><string>tiff_spark.png</string>"
                  "<key>textureImageData</key><string>" + base64Of(gzipOf("GIF89a, a kind not read")) + "</string>"),
      kFixtures + "/inline.plist", &error);
  ASSERT_TRUE(unreadable) << error;
  EXPECT_EQ(unreadable->texture, kFixtures + "/tiff_spark.png");
  EXPECT_EQ(unreadable->textureImage, nullptr);

  for (const auto& ps : {beside, only, ParticleSystem::createWithConfig(*unreadable)}) {
    stage.add(ps);
    ps->setRandom([] { return 0.5f; });
  }
  stage.seconds(0.5f);
  stage.frames(1);
  ASSERT_EQ(stage.renderer.draws.size(), 3u);
  const engine::Texture* named = stage.renderer.draws[0].texture;
  const engine::Texture* embedded = stage.renderer.draws[1].texture;
  ASSERT_TRUE(named && embedded);
  EXPECT_EQ(named->pixelsWide(), 4);
  EXPECT_EQ(named->pixelsHigh(), 4);
  EXPECT_EQ(stage.renderer.draws[2].texture, named);
  ASSERT_EQ(embedded->pixelsWide(), 8);
  ASSERT_EQ(embedded->pixelsHigh(), 6);
  EXPECT_EQ(argbAt(*embedded, 0, 0), 0xffff0000u);
  EXPECT_EQ(argbAt(*embedded, 7, 0), 0xffff0000u);
  EXPECT_EQ(argbAt(*embedded, 0, 1), 0xff0000ffu);
  EXPECT_EQ(argbAt(*embedded, 7, 5), 0xff00ff00u);
}

// The editor's counts and rates: maxParticles is read as its whole part (the slider writes
// 600.0106811523438); a stated emissionRate is read, else the rate is maxParticles over
// particleLifespan; a lifespan of 0 (a burst, its particles living by the variance) emits all
// of them at once.
TEST(ParticleSystem, TheEditorsCountsRatesAndBursts) {
  Stage stage;
  auto fractional = ParticleSystem::create(kFixtures + "/particle_fractional.plist");
  ASSERT_TRUE(fractional);
  EXPECT_EQ(fractional->config().maxParticles, 600);
  for (auto [count, read] : {std::pair{"<real>1.9</real>", 1}, {"<real>10000.99</real>", 10000}, {"<integer>7</integer>", 7}}) {
    SCOPED_TRACE(count);
    auto config = ParticleConfig::fromText(editorPlist("", count), "p.plist");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->maxParticles, read);
  }

  // 15 at once, each living 0 + 0.8 x 0.5 s, for a duration of 0.05 s.
  auto burst = ParticleSystem::create(kFixtures + "/particle_burst.plist");
  ASSERT_TRUE(burst);
  burst->setRandom([] { return 0.75f; });
  burst->update(1.f / 60);
  EXPECT_EQ(burst->getParticleCount(), 15u);
  burst->update(0.1f);
  EXPECT_FALSE(burst->isActive());
  EXPECT_EQ(burst->getParticleCount(), 15u);
  burst->update(0.3f);
  EXPECT_EQ(burst->getParticleCount(), 0u);

  struct Rate {
    const char* label;
    std::string entries;
    size_t afterQuarter;  // particles after a quarter of a second
  };
  const Rate rates[] = {
      {"maxParticles / particleLifespan: 10 a second", "", 2},
      {"a stated emissionRate of 30", "<key>emissionRate</key><real>30</real>", 7},
      {"a stated rate of 0: the derived one", "<key>emissionRate</key><real>0</real>", 2},
  };
  for (const Rate& r : rates) {
    SCOPED_TRACE(r.label);
    auto config = ParticleConfig::fromText(editorPlist(r.entries), "p.plist");
    ASSERT_TRUE(config);
    auto ps = ParticleSystem::createWithConfig(*config);
    ps->update(0.25f);
    EXPECT_EQ(ps->getParticleCount(), r.afterQuarter);
  }
}

// The default effect the art generator writes is the editor's form, its texture embedded.
TEST(ParticleSystem, TheGeneratedDefaultEffectIsAnEditorPropertyList) {
  engine::FileUtils::resetShared();  // the shipped and generated resources
  Stage stage;
  auto ps = ParticleSystem::create("particle_fly_up.plist");
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->config().emitter, ParticleEmitter::Gravity);
  EXPECT_EQ(ps->config().maxParticles, 30);
  EXPECT_EQ(ps->config().gravity, engine::Vec2(0, 20));
  EXPECT_EQ(ps->getBlendFunc(), engine::BlendFunc::additive());
  ASSERT_TRUE(ps->config().textureImage);
  stage.add(ps);
  stage.seconds(0.5f);
  ASSERT_EQ(stage.renderer.draws.size(), 1u);
  ASSERT_NE(stage.renderer.draws[0].texture, nullptr);
  EXPECT_EQ(stage.renderer.draws[0].texture->pixelsWide(), 16);
}

// Gravity mode steps exactly (one particle, no spread): the radial acceleration pushes it away
// from the emitter, the tangential one a quarter turn counter-clockwise from that.
TEST(ParticleSystem, RadialAndTangentialAccelerationsAndRadiusMode) {
  Stage stage;
  ParticleConfig c = steadyConfig();
  c.maxParticles = 1;
  c.speed = 0;
  c.gravity = {};
  c.posVar = {20, 0};
  struct Case {
    const char* label;
    float radial, tangential;
    engine::Vec2 afterOne, afterTwo;
  };
  for (const Case& k : {Case{"radial", 100, 0, {11, 0}, {13, 0}},
                        Case{"tangential", 0, 100, {10, 1}, {10 - 1 / std::sqrt(101.f), 2 + 10 / std::sqrt(101.f)}}}) {
    SCOPED_TRACE(k.label);
    ParticleConfig kc = c;
    kc.radialAccel = k.radial;
    kc.tangentialAccel = k.tangential;
    auto ps = ParticleSystem::createWithConfig(kc);
    ps->setRandom([] { return 0.75f; });  // every spread at half its width: emitted at (10, 0)
    ps->update(0.1f);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    EXPECT_NEAR(ps->particles()[0].pos.x, k.afterOne.x, 1e-4);
    EXPECT_NEAR(ps->particles()[0].pos.y, k.afterOne.y, 1e-4);
    ps->update(0.1f);
    EXPECT_NEAR(ps->particles()[0].pos.x, k.afterTwo.x, 1e-3);
    EXPECT_NEAR(ps->particles()[0].pos.y, k.afterTwo.y, 1e-3);
  }

  // Radius mode: born on a circle of 50 at the emission angle (0: to the left of the emitter,
  // as the editor places it), turning 90 degrees a second while the radius shrinks to 10 over
  // its 1 s life; an end radius of -1 keeps the start radius.
  ParticleConfig rc = c;
  rc.emitter = ParticleEmitter::Radius;
  rc.angle = 0;
  rc.startRadius = 50;
  rc.endRadius = 10;
  rc.rotatePerSecond = 90;
  for (float endRadius : {10.f, -1.f}) {
    SCOPED_TRACE(endRadius);
    rc.endRadius = endRadius;
    auto ps = ParticleSystem::createWithConfig(rc);
    ps->setRandom([] { return 0.5f; });
    ps->update(0.5f);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    const float radiusNow = endRadius < 0 ? 50 : 30;
    const float angle = std::numbers::pi_v<float> / 4;
    EXPECT_NEAR(ps->particles()[0].pos.x, -std::cos(angle) * radiusNow, 1e-3);
    EXPECT_NEAR(ps->particles()[0].pos.y, -std::sin(angle) * radiusNow, 1e-3);
  }
}

// Spin turns each quad clockwise about its centre: at 90 degrees the texture's bottom-left
// corner is drawn at the quad's top-left.
TEST(ParticleSystem, SpinTurnsTheQuadsClockwise) {
  Stage stage;
  ParticleConfig c = steadyConfig();
  c.maxParticles = 1;
  c.speed = 0;
  c.gravity = {};
  c.startSize = c.endSize = 10;
  c.startSpin = 0;
  c.endSpin = 180;  // 90 at half of its 1 s life
  auto ps = ParticleSystem::createWithConfig(c);
  ps->setRandom([] { return 0.5f; });
  ps->update(0.5f);
  ASSERT_EQ(ps->getParticleCount(), 1u);
  EXPECT_NEAR(ps->particles()[0].rotation, 90, 1e-3);
  test::RecordingRenderer renderer;
  ps->draw(renderer, engine::DrawState{});
  ASSERT_EQ(renderer.draws.size(), 1u);
  const auto& v = renderer.draws[0].vertices;
  const engine::Vec2 expected[4] = {{-5, 5}, {-5, -5}, {5, 5}, {5, -5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].pos.x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(v[i].pos.y, expected[i].y, 1e-4) << i;
  }
}

// What the property list reader refuses, each with its reason: the embedded picture is bounded
// (its inflation stops at kParticleMaxTextureBytes, its header is read before it is decoded).
TEST(ParticleSystem, PropertyListsOutOfBoundsAreRefused) {
  auto data = [](const std::string& bytes) {
    return "<key>textureImageData</key><string>" + base64Of(bytes) + "</string>";
  };
  std::string pngHeader("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  struct Case {
    const char* label;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"no maxParticles", "<plist><dict><key>particleLifespan</key><real>1</real></dict></plist>", "maxParticles"},
      {"1e10 particles", editorPlist("", "<real>1e10</real>"), "maxParticles"},
      {"0.5 particles", editorPlist("", "<real>0.5</real>"), "maxParticles"},
      {"10001 particles", editorPlist("", "<real>10001</real>"), "maxParticles"},
      {"-1.5 particles", editorPlist("", "<real>-1.5</real>"), "maxParticles"},
      {"no life", "<plist><dict><key>maxParticles</key><integer>3</integer></dict></plist>", "particleLifespan"},
      {"emitter type 2", editorPlist("<key>emitterType</key><integer>2</integer>"), "emitterType"},
      {"no blend factor", editorPlist("<key>blendFuncSource</key><integer>12345</integer>"), "blend factors"},
      {"not base64", editorPlist("<key>textureImageData</key><string>*</string>"), "textureImageData is not base64"},
      {"not a picture", editorPlist(data("GIF89a, a kind not read")), "textureImageData is no picture of a kind read here"},
      {"a picture of 100000 pixels a side",
       editorPlist(data(pngHeader + be32(100000) + be32(100000) + std::string(20, '\0'))), "100000 x 100000 pixels"},
      {"a TIFF of 5000 pixels a side", editorPlist(data(tiffOf(5000, 5000, ""))), "5000 x 5000 pixels"},
      {"a TIFF of 0 pixels", editorPlist(data(gzipOf(tiffOf(0, 6, "")))), "0 x 6 pixels"},
      {"a TIFF cut short", editorPlist(data(tiffOf(8, 6, "").substr(0, 30))), "TIFF picture cut short"},
      {"an unreadable picture under a name that is nowhere",
       editorPlist("<key>textureFileName</key><string>nowhere.png</string>" + data("GIF89a")), "no picture of a kind"},
      {"a gzip bomb", editorPlist(data(gzipOf(std::string(kParticleMaxTextureBytes + 1, '\0')))),
       "inflates past its 4194304 bytes"},
      {"a cut gzip stream", editorPlist(data(gzipOf(std::string(4000, 'x')).substr(0, 15))), "cut short"},
      {"not a property list", "<plist", "not a property list"},
      {"neither form", "particles!", "neither a property list nor JSON"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    std::string error;
    EXPECT_FALSE(ParticleConfig::fromText(k.text, "p.plist", &error));
    EXPECT_NE(error.find(k.reason), std::string::npos) << error;
  }
  // The smallest readable list: the editor's defaults for what it leaves out.
  std::string error;
  auto least = ParticleConfig::fromText(editorPlist(""), "p.plist", &error);
  ASSERT_TRUE(least) << error;
  EXPECT_EQ(least->blend, engine::BlendFunc::normal());
  EXPECT_FLOAT_EQ(least->endSize, -1);
  EXPECT_FLOAT_EQ(least->startColor[3], 255);
  EXPECT_EQ(least->textureImage, nullptr);
}

// ---- Tile map node ----------------------------------------------------------------------------

TEST(TMXTiledMap, LayersByNameSizesAndGids) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/small.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getMapSize(), engine::Size(4, 3));
  EXPECT_EQ(map->getTileSize(), engine::Size(32, 32));
  EXPECT_EQ(map->getContentSize(), engine::Size(128, 96));
  auto event = map->getLayer("event");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->getParent(), map.get());
  EXPECT_EQ(event->tileGIDAt(1, 1), 40u);
  EXPECT_EQ(event->tileGIDAt(engine::Vec2(3, 2)), 0u);
  EXPECT_FALSE(event->isVisible());
  EXPECT_EQ(event->getOpacity(), 128);
  EXPECT_EQ(map->getLayer("nope"), nullptr);
  auto compressed = TMXTiledMap::create(kFixtures + "/zlib.tmx");
  ASSERT_TRUE(compressed) << "a zlib layer loads";
  EXPECT_EQ(compressed->getLayer("event")->tileGIDAt(1, 1), 40u);
  // Row 0 is the top row.
  EXPECT_EQ(event->positionAt(0, 0), engine::Vec2(0, 64));
  EXPECT_EQ(event->positionAt(3, 2), engine::Vec2(96, 0));
}

TEST(TMXTiledMap, DrawsTheTilesInViewWithTheirTextureRectangles) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/small.tmx");
  ASSERT_TRUE(map);
  stage.add(map);
  stage.frames(1);
  auto ground = map->getLayer("ground");
  EXPECT_EQ(ground->lastDrawnTiles(), 11u);  // 12 cells, one empty
  // The hidden "event" layer draws nothing; the ground layer draws one batch (one tileset).
  ASSERT_EQ(stage.renderer.draws.size(), 1u);
  const auto& v = stage.renderer.draws[0].vertices;
  ASSERT_EQ(v.size(), 44u);
  // The first tile drawn is the top-left cell (GID 1: the tileset's first tile at (1, 1) of a
  // 135 x 69 image), corners bottom-left, bottom-right, top-left, top-right.
  EXPECT_EQ(v[0].pos, engine::Vec2(0, 64));
  EXPECT_EQ(v[3].pos, engine::Vec2(32, 96));
  EXPECT_NEAR(v[0].uv.x, 1.f / 135, 1e-6);
  EXPECT_NEAR(v[0].uv.y, 33.f / 69, 1e-6);
  EXPECT_NEAR(v[3].uv.x, 33.f / 135, 1e-6);
  EXPECT_NEAR(v[3].uv.y, 1.f / 69, 1e-6);
  // The bottom-left cell holds GID 1 flipped horizontally: its left corners take the right
  // edge of the tile.
  size_t flipped = 8 * 4;  // the ninth tile drawn
  EXPECT_EQ(v[flipped].pos, engine::Vec2(0, 0));
  EXPECT_NEAR(v[flipped].uv.x, 33.f / 135, 1e-6);
  EXPECT_NEAR(v[flipped + 1].uv.x, 1.f / 135, 1e-6);

  // Moved mostly off screen, only the cells that can reach the screen are drawn.
  map->setPosition(960 - 40, 0);
  stage.frames(1);
  EXPECT_EQ(ground->lastDrawnTiles(), 5u);  // columns 0 and 1 of the three rows, less the empty cell
  map->setPosition(2000, 0);
  stage.frames(1);
  EXPECT_EQ(ground->lastDrawnTiles(), 0u);
}

// A tileset image whose size the file leaves out is cut by the loaded picture's size (136 x 70,
// margin 1, spacing 2: 4 x 2 tiles of 32): GID 6 (local 5) is the second row's second tile, at
// (35, 35); GID 9 is past the picture's 8 tiles and draws nothing.
TEST(TMXTiledMap, TilesOfAnImageWithoutSizeComeFromThePicture) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/no_image_size.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->data().tilesets[0].columns, 4);
  EXPECT_EQ(map->data().tilesets[0].tileCount, 8);
  stage.add(map);
  stage.frames(1);
  ASSERT_EQ(stage.renderer.draws.size(), 1u);
  const auto& d = stage.renderer.draws[0];
  ASSERT_NE(d.texture, nullptr);
  EXPECT_EQ(d.texture->pixelsWide(), 136);
  ASSERT_EQ(d.vertices.size(), 8u) << "GIDs 1 and 6";
  // The second tile's top-left corner (vertex 2 of its quad) samples (35, 35).
  EXPECT_NEAR(d.vertices[4 + 2].uv.x, 35.f / 136, 1e-6);
  EXPECT_NEAR(d.vertices[4 + 2].uv.y, 35.f / 70, 1e-6);
  EXPECT_NEAR(d.vertices[4 + 3].uv.x, 67.f / 136, 1e-6);
  EXPECT_NEAR(d.vertices[4 + 0].uv.y, 67.f / 70, 1e-6);
}

// An image collection draws each tile with its own picture, whole, standing on its cell's
// bottom-left corner: the tree (24 x 40, size in the file) and the rock (size from the picture).
TEST(TMXTiledMap, ImageCollectionTilesDrawTheirOwnPictures) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/image_collection.tmx");
  ASSERT_TRUE(map);
  stage.add(map);
  stage.frames(1);
  ASSERT_EQ(stage.renderer.draws.size(), 2u) << "one batch per picture";
  const auto& tree = stage.renderer.draws[0];
  const auto& rock = stage.renderer.draws[1];
  ASSERT_TRUE(tree.texture && rock.texture);
  EXPECT_EQ(tree.texture->pixelsHigh(), 40);
  EXPECT_EQ(rock.texture->pixelsHigh(), 16);
  ASSERT_EQ(tree.vertices.size(), 4u);
  ASSERT_EQ(rock.vertices.size(), 4u) << "GID 4 (the rock); GID 3 (local id 2) has no picture";
  // The tree stands in the top-left cell (its bottom-left at (0, 16)) and reaches 40 up.
  EXPECT_EQ(tree.vertices[0].pos, engine::Vec2(0, 16));
  EXPECT_EQ(tree.vertices[3].pos, engine::Vec2(24, 56));
  EXPECT_EQ(tree.vertices[0].uv, engine::Vec2(0, 1));
  EXPECT_EQ(tree.vertices[3].uv, engine::Vec2(1, 0));
  EXPECT_EQ(rock.vertices[0].pos, engine::Vec2(16, 0));
  EXPECT_EQ(rock.vertices[3].pos, engine::Vec2(32, 16));
  EXPECT_EQ(rock.vertices[3].uv, engine::Vec2(1, 0));
}

// An infinite map's node is the rectangle its chunks span.
TEST(TMXTiledMap, InfiniteMapLoads) {
  Stage stage;
  auto map = TMXTiledMap::create(kFixtures + "/infinite.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getMapSize(), engine::Size(12, 12));
  EXPECT_EQ(map->getContentSize(), engine::Size(192, 192));
  EXPECT_EQ(map->getLayer("top")->tileGIDAt(4, 8), 31u);
}

}  // namespace
}  // namespace host
