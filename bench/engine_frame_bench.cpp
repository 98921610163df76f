// One frame (scheduler update with actions, then visit and draw through the null renderer) of a
// busy scene: 200 parent nodes holding 2,000 children, half of the children running actions
// (for-ever moves, fades and rotations with easing), the parents rotating slowly, a few timers.
// The children are made by a factory, so drawable kinds (sprites, offscreen) can be measured
// with the same scene shape.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/null_renderer.h"

namespace {

using namespace engine;

constexpr int kParents = 200;
constexpr int kChildrenPerParent = 10;

ActionPtr busyAction(int i) {
  switch (i % 3) {
    case 0:
      return RepeatForever::create(Sequence::create(
          {EaseSineInOut::create(MoveBy::create(0.5f, {20, 0})), MoveBy::create(0.5f, {-20, 0})}));
    case 1:
      return RepeatForever::create(
          Sequence::create({FadeTo::create(0.4f, 80), FadeTo::create(0.4f, 255)}));
    default:
      return RepeatForever::create(Spawn::create(
          {RotateBy::create(1.0f, 360), Sequence::create({ScaleTo::create(0.5f, 1.2f),
                                                          ScaleTo::create(0.5f, 1.0f)})}));
  }
}

// Fills `scene` with the benchmark's tree; `makeChild` builds each of the 2,000 children.
void buildBusyScene(Scene& scene, const std::function<NodePtr(int)>& makeChild) {
  for (int p = 0; p < kParents; ++p) {
    auto parent = Node::create();
    parent->setContentSize({48, 48});
    parent->setPosition(float(24 + (p % 20) * 48), float(24 + (p / 20) * 64));
    if (p % 10 == 0) parent->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    if (p % 50 == 0) parent->schedule([](float) {}, 0);
    for (int c = 0; c < kChildrenPerParent; ++c) {
      const int i = p * kChildrenPerParent + c;
      NodePtr child = makeChild(i);
      child->setPosition(float(c * 4), float(c * 3));
      child->setAnchorPoint({0.5f, 0.5f});
      if (i % 2 == 0) child->runAction(busyAction(i / 2));
      parent->addChild(child, c % 3 - 1);
    }
    scene.addChild(parent);
  }
}

void runFrames(benchmark::State& state, const std::function<NodePtr(int)>& makeChild) {
  NullRenderer renderer;
  Director director;
  director.setRenderer(&renderer);
  auto scene = Scene::create();
  director.runWithScene(scene);
  buildBusyScene(*scene, makeChild);
  for (int i = 0; i < 10; ++i) director.step(1.0f / 60);
  for (auto _ : state) director.step(1.0f / 60);
  const double nodes = kParents * kChildrenPerParent;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes));
  state.counters["ns_per_node"] = benchmark::Counter(
      nodes * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FramePlainNodes(benchmark::State& state) {
  runFrames(state, [](int) {
    auto n = Node::create();
    n->setContentSize({16, 16});
    return n;
  });
}
BENCHMARK(BM_FramePlainNodes)->Unit(benchmark::kMicrosecond);

// The same tree with flat colour rectangles: every child issues a draw call.
void BM_FrameColorLayers(benchmark::State& state) {
  runFrames(state, [](int i) -> NodePtr {
    return LayerColor::create({uint8_t(i * 7), uint8_t(i * 13), 200, 255}, 16, 16);
  });
}
BENCHMARK(BM_FrameColorLayers)->Unit(benchmark::kMicrosecond);

}  // namespace
