// Shared set-up of the animation and layout node tests: fresh file, frame and texture caches
// with this folder's fixtures first on the search paths, a director with a scene, and a
// renderer that records what is drawn.
#pragma once
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "host/anim/anim_data.h"
#include "host/anim/layout_desc.h"
#include "rc_paths.h"

namespace host::testing {

// Gives a test a director, a running scene and a renderer that stores draw calls in memory, so
// drawing can be checked as vertices, blend and colour. SetUp empties the shared caches, adds the
// fixtures folder and only then starts the scene, and step() moves the director on by a chosen
// time. beginFrame empties the call list, so it holds what was drawn since the last frame began.
class RecordingRenderer : public engine::Renderer {
 public:
  struct Call {
    const engine::Texture* texture;
    std::vector<engine::Vertex> vertices;
    engine::BlendFunc blend;
    bool grey;
  };
  engine::Size outputSize() const override { return {960, 640}; }
  void setDesignSize(engine::Size) override {}
  engine::Size designSize() const override { return {960, 640}; }
  void beginFrame(engine::Color4B) override { calls.clear(); }
  void endFrame() override {}
  void drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices, int vertexCount,
                     const int*, int, engine::BlendFunc blend, bool grey) override {
    // Copies the vertices, as the caller's array may be reused after the call; the texture stays a
    // bare pointer.
    calls.push_back({texture, {vertices, vertices + vertexCount}, blend, grey});
  }
  void pushClip(const engine::Rect&) override {}
  void popClip() override {}
  bool drawsPixels() const override { return false; }
  void pushRenderTarget(engine::Texture&, engine::Color4B) override {}
  void popRenderTarget() override {}

  std::vector<Call> calls;
};

class AnimTestEnv : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 24;

  void SetUp() override {
    resetCaches();
    // Comes after the reset, which would otherwise drop this path again.
    engine::FileUtils::shared().addResourcePath(RC_TEST_DIR "/fixtures", /*front=*/true);
    director_.setRenderer(&renderer_);
    scene_ = engine::Scene::create();
    director_.runWithScene(scene_);
  }
  void TearDown() override {
    // Nodes go before the caches they were built from.
    scene_->removeAllChildren();
    resetCaches();
  }
  static void resetCaches() {
    AnimDataCache::shared().clear();
    LayoutDescCache::shared().clear();
    engine::SpriteFrameCache::resetShared();
    engine::TextureCache::resetShared();
    engine::FileUtils::resetShared();
  }
  // Time is fixed, not measured: step(4) passes 4/24 s on any machine, and a dt of 0 draws again
  // without moving time on.
  void step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) director_.step(dt);
  }

  engine::Director director_;
  RecordingRenderer renderer_;
  std::shared_ptr<engine::Scene> scene_;
};

}  // namespace host::testing
