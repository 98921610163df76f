// The summons' hot paths on the generated placeholder animations, drawn by the offscreen
// software renderer: one frame (update and draw) of the ten reveal while its ten flips run, and
// a pool preview of 200 entries from its draw row to the first drawn frame (the pool read,
// grouped and sorted, and the blocks of entries built).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite.h"
#include "game/gacha/draw_reveal.h"
#include "game/gacha/gacha_rules.h"
#include "host/anim/qx_anim_node.h"
#include "rc_paths.h"

namespace {

using nlohmann::json;

// Returns the factory that TenReveal uses to make an animation by name. It yields null when the
// node can't be created, and captures both callbacks by value, since they are called long after
// the factory has returned.
game::gacha::AnimMaker maker() {
  return [](const std::string& name, game::gacha::SectionEnd onEnd,
            game::gacha::AnchorEvent onAnchor) -> std::shared_ptr<host::qxAnimNode> {
    auto n = host::qxAnimNode::create(name + ".swf.sam", 0, name + ".plist");
    if (!n) return nullptr;
    n->registerScriptTapHandler([onEnd](host::qxAnimNode& node, int, const std::string& s) { onEnd(node, s); });
    // An anchor's text is parsed with exceptions off, so text that is not JSON arrives as a
    // discarded value instead of throwing inside a frame. An empty onAnchor drops the event.
    n->registerScriptAnchor([onAnchor](host::qxAnimNode& node, int, const std::string& text) {
      if (onAnchor) onAnchor(node, json::parse(text, nullptr, false));
    });
    return n;
  };
}

struct Stage {
  Stage() : renderer(960, 640) {
    engine::setLogSink([](std::string_view) {});
    engine::FileUtils::shared().addResourcePath(RC_RES_DIR);
    engine::FileUtils::shared().addResourcePath(RC_GEN_RES_DIR);
    // The director is given the address of a member. The renderer is declared before the director
    // and so is destroyed after it; keep that order.
    director.setRenderer(&renderer);
    scene = engine::Scene::create();
    director.runWithScene(scene);
  }
  engine::OffscreenRenderer renderer;
  engine::Director director;
  std::shared_ptr<engine::Scene> scene;
};

void BM_TenRevealFrame(benchmark::State& state) {
  Stage s;
  auto stage = engine::Node::create();
  stage->setContentSize({960, 560});
  s.scene->addChild(stage);
  std::vector<game::gacha::RevealEntry> entries(10, game::gacha::RevealEntry{3});
  // i takes 0, 3, 6 and 9, so four of the ten entries get quality 5 and the other six stay as
  // built.
  for (int i = 0; i < 10; i += 3) entries[static_cast<std::size_t>(i)].quality = 5;
  game::gacha::TenReveal::Hooks hooks;
  hooks.make = maker();
  hooks.driverName = "shilianchoudonghua";
  // A plain sprite of fixed size stands for each card, whatever its index. The stage is captured
  // by reference, which holds because it is declared before the hooks and lives until the function
  // returns.
  hooks.buildCell = [&stage](std::size_t, engine::Vec2 at) {
    auto cell = engine::Sprite::create();
    cell->setContentSize({188, 160});
    cell->setPosition(at);
    stage->addChild(cell, 2);
  };
  auto reveal = game::gacha::TenReveal::start(stage, entries, hooks);
  // Until every flip has started: the frames of the reveal with all ten flips on the stage.
  for (int i = 0; i < 600 && reveal->flipsStarted() < 10; ++i) s.director.step(1.0f / 60);
  // The loop above gives up after 600 steps, ten seconds of animation time, so fewer than ten
  // flips here means the cap was reached.
  if (reveal->flipsStarted() < 10) {
    state.SkipWithError("the generated reveal animations are missing (build rc_resources)");
    return;
  }
  for (auto _ : state) s.director.step(1.0f / 60);
}
BENCHMARK(BM_TenRevealFrame)->Unit(benchmark::kMicrosecond);

void BM_PoolPreview200(benchmark::State& state) {
  Stage s;
  json kinds = json::object(), row = {{"is_box", 0}, {"bad_item", json::array()}, {"good_item", json::array()}};
  for (int i = 0; i < 200; ++i) {
    const std::string id = std::to_string(1000 + i * 7);
    // The card type cycles through 0, 1 and 3, skipping 2. For i = 5 the id is 1035, the type 3
    // and the quality 6, and the entry goes to good_item because i is odd.
    kinds[id] = {{"card_type", i % 3 == 2 ? 3 : i % 3}, {"quality", 1 + i % 6}};
    row[i % 2 ? "good_item" : "bad_item"].push_back(json::array({1000 + i * 7, 1}));
  }
  for (auto _ : state) {
    auto ids = game::gacha::poolIds(row, json::object());
    auto groups = game::gacha::poolGroups(game::gacha::Twin::Card, ids, kinds);
    auto container = engine::Node::create();
    float top = 0;
    // The total height is needed first, because blocks are placed from the top down by their lower
    // edge. With heights 300 and 200, top starts at 500 and the blocks sit at y 200 and 0.
    for (const auto& g : groups) top += game::gacha::poolBlockHeight(g.ids.size());
    for (const auto& g : groups) {
      const float h = game::gacha::poolBlockHeight(g.ids.size());
      auto block = engine::Node::create();
      block->setPosition({0, top - h});
      for (std::size_t i = 0; i < g.ids.size(); ++i) {
        auto e = engine::Sprite::create();
        e->setContentSize({150, 150});
        // Four columns, 185 apart, in rows 170 apart. Entry 5 is in column 1 of row 1, at x 305
        // and y h - 285.
        e->setPosition({120 + 185 * static_cast<float>(i % 4), h - 115 - 170 * static_cast<float>(i / 4)});
        block->addChild(e);
      }
      container->addChild(block);
      top -= h;
    }
    s.scene->addChild(container);
    s.director.step(1.0f / 60);
    // Without the removal each iteration would also draw the blocks of those before it.
    container->removeFromParent();
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PoolPreview200)->Unit(benchmark::kMicrosecond);

}  // namespace
