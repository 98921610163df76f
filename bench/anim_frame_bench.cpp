// One frame (update and draw) of a scene with 100 playing section animations: the generated
// placeholder "unknow" (two components a frame), each looping its idle section, half of them
// layered nodes that keep their draw order by height.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/null_renderer.h"
#include "host/anim/qx_anim_node.h"

namespace {

void BM_AnimFrame100(benchmark::State& state) {
  engine::NullRenderer renderer;
  engine::Director director;
  director.setRenderer(&renderer);
  auto scene = engine::Scene::create();
  director.runWithScene(scene);
  std::vector<std::shared_ptr<host::qxAnimNode>> nodes;
  for (int i = 0; i < 100; ++i) {
    std::shared_ptr<host::qxAnimNode> node;
    if (i % 2) node = host::SortNode::create("unknow.swf.sam", 0, "unknow.plist");
    else node = host::qxAnimNode::create("unknow.swf.sam", 0, "unknow.plist");
    if (!node) {
      state.SkipWithError("the generated animation \"unknow\" is missing (build anim_assets)");
      return;
    }
    node->setPosition(float(40 + (i % 10) * 90), float(40 + (i / 10) * 60));
    node->registerScriptTapHandler(
        [](host::qxAnimNode& n, int, const std::string& section) { n.playSection(section); });
    node->playSection(i % 3 ? "daiji" : "gongji2");
    scene->addChild(node);
    nodes.push_back(node);
  }
  for (int i = 0; i < 30; ++i) director.step(1.0f / 60);  // past every first frame
  for (auto _ : state) director.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimFrame100)->Unit(benchmark::kMicrosecond);

}  // namespace
