// Scrolling a 1,000-row list view for 600 frames: every 30 frames a finger lands, drags the list
// up 24 points a frame for 11 frames and lets go, and the list glides for the rest of the 30
// (the next landing stops it), each frame updating,
// visiting and drawing the scene through the null renderer. Every row is a cell of a few nodes
// (a coloured background, an icon sprite and a TrueType label that is refilled with the row's
// text whenever the cell is reused), as the game's list rows are.
//
// Reported per run of 600 frames: the cells the view created and the cells it took back from its
// pool, and the mean time of one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "host/ui/table_view.h"

namespace {

constexpr int kRows = 1000;
constexpr int kFrames = 600;
constexpr float kRowHeight = 100;

host::TableViewHandler rowHandler(const engine::TexturePtr& icon) {
  host::TableViewHandler h;
  h.numberOfCells = [](host::TableView&) { return kRows; };
  h.cellSize = [](host::TableView&, int) { return engine::Size(600, kRowHeight); };
  h.cellAtIndex = [icon](host::TableView&, int index, host::TableViewCellPtr cell) {
    if (!cell) {
      cell = host::TableViewCell::create();
      auto bg = engine::LayerColor::create({40, 40, 60, 255}, 590, kRowHeight - 6);
      bg->setPosition(5, 3);
      cell->addChild(bg, 0, 1);
      auto sprite = engine::Sprite::createWithTexture(icon);
      sprite->setPosition(50, kRowHeight / 2);
      cell->addChild(sprite, 1, 2);
      auto label = engine::LabelTTF::create("", "Arial-BoldMT", 20);
      label->setPosition(300, kRowHeight / 2);
      cell->addChild(label, 1, 3);
    }
    // Refill: the row's own text and tint.
    auto* label = static_cast<engine::LabelTTF*>(cell->getChildByTag(3).get());
    label->setString(fmt::format("第{}名 玩家{}", index + 1, index * 7 % 1000));
    cell->getChildByTag(2)->setColor(index % 2 ? engine::Color3B{255, 220, 0} : engine::colors::white);
    return cell;
  };
  return h;
}

void BM_ListScroll600Frames(benchmark::State& state) {
  auto icon = std::make_shared<engine::Texture>(64, 64);
  double createdSum = 0, reusedSum = 0, frameSeconds = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::NullRenderer renderer;
    engine::Director director;
    director.setRenderer(&renderer);
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    auto list = host::EventListView::create({600, 500}, rowHandler(icon));
    list->setPosition(180, 70);
    scene->addChild(list);
    director.step(1.f / 60);
    auto& touches = director.getTouchDispatcher();
    state.ResumeTiming();

    auto start = std::chrono::steady_clock::now();
    engine::Vec2 finger{480, 100};
    for (int f = 0; f < kFrames; ++f) {
      int phase = f % 30;
      if (phase == 0) {
        finger = {480, 100};
        touches.touchBegan(0, finger);
      } else if (phase <= 11) {
        finger.y += 24;
        touches.touchMoved(0, finger);
      } else if (phase == 12) {
        touches.touchEnded(0, finger);
      }
      director.step(1.f / 60);
    }
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    createdSum += static_cast<double>(list->cellsCreated());
    reusedSum += static_cast<double>(list->cellsReused());
    ++runs;
    state.PauseTiming();
    scene->removeAllChildren();
    state.ResumeTiming();
  }
  state.counters["cells_created"] = createdSum / runs;
  state.counters["cells_reused"] = reusedSum / runs;
  state.counters["us_per_frame"] = frameSeconds / runs / kFrames * 1e6;
}
BENCHMARK(BM_ListScroll600Frames)->Unit(benchmark::kMillisecond);

}  // namespace
