// One frame (update + visit + draw) of a busy scene: 2,000 sprites of one atlas under 200
// container nodes, half of them running actions, drawn by the null backend and by the offscreen
// software backend at 960 x 640, the latter with its rect copies off (every quad through
// SDL_RenderGeometry) and on (rect_copies:0 / 1); the same with no sprite turning, where every
// quad is a copy.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"

namespace {

using namespace engine;

constexpr int kGroups = 200;
constexpr int kPerGroup = 10;
constexpr int kSprites = kGroups * kPerGroup;

std::shared_ptr<Scene> busyScene(bool turning = true) {
  // A 128 x 128 atlas of sixteen 32 x 32 frames in different colours.
  auto atlas = std::make_shared<Texture>(128, 128);
  for (int i = 0; i < 16; ++i) {
    SDL_Rect r{(i % 4) * 32, (i / 4) * 32, 32, 32};
    SDL_FillRect(atlas->surface(), &r, 0xff000000u | uint32_t(i * 0x0f0b07 + 0x203040));
  }
  atlas->markDirty();
  auto scene = Scene::create();
  for (int g = 0; g < kGroups; ++g) {
    auto group = Node::create();
    group->setPosition(float(40 + (g % 20) * 46), float(40 + (g / 20) * 60));
    scene->addChild(group);
    for (int i = 0; i < kPerGroup; ++i) {
      int f = (g + i) % 16;
      auto s = Sprite::createWithSpriteFrame(
          SpriteFrame::create(atlas, Rect(float((f % 4) * 32), float((f / 4) * 32), 32, 32)));
      s->setPosition(float(i * 3), float(i * 2));
      s->setScale(0.75f);
      if ((g * kPerGroup + i) % 2 == 0) {
        s->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5f, {12, 6}), MoveBy::create(0.5f, {-12, -6})})));
        if (turning) s->runAction(RepeatForever::create(RotateBy::create(2.f, 360)));
      }
      group->addChild(s);
    }
  }
  return scene;
}

void runFrames(benchmark::State& state, Renderer& renderer, bool turning = true) {
  Director director;
  director.setRenderer(&renderer);
  director.runWithScene(busyScene(turning));
  director.step(1.f / 60);  // enter the scene, upload the atlas
  for (auto _ : state) director.step(1.f / 60);
  state.counters["per_sprite"] =
      benchmark::Counter(kSprites, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

void BM_FrameNullBackend(benchmark::State& state) {
  NullRenderer renderer;
  runFrames(state, renderer);
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);

void BM_FrameOffscreenSoftware960x640(benchmark::State& state) {
  OffscreenRenderer renderer(960, 640);
  renderer.setRectCopies(state.range(0) != 0);
  runFrames(state, renderer);
}
BENCHMARK(BM_FrameOffscreenSoftware960x640)
    ->ArgName("rect_copies")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameOffscreenUnturned960x640(benchmark::State& state) {
  OffscreenRenderer renderer(960, 640);
  renderer.setRectCopies(state.range(0) != 0);
  runFrames(state, renderer, false);
}
BENCHMARK(BM_FrameOffscreenUnturned960x640)
    ->ArgName("rect_copies")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
