#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/ui/particle_system.h"
#include "host/ui/tmx_tiled_map.h"
#include "tests/host/ui/ui_test_support.h"
#include "rc_paths.h"

namespace host {
namespace {

using test::Stage;

const std::string kFixtures = std::string(RC_TEST_DIR) + "/fixtures";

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
  EXPECT_TRUE(ps->config().additive);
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
  c.additive = true;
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

}  // namespace
}  // namespace host
