// A running scene for control tests: its own director with a null renderer, frames stepped with
// a fixed dt, and touches fed to the director's dispatcher.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace host::test {

// A renderer that draws nothing and remembers what it was asked to draw.
class RecordingRenderer : public engine::NullRenderer {
 public:
  struct Draw {
    const engine::Texture* texture;
    std::vector<engine::Vertex> vertices;
    int indexCount;
    engine::BlendFunc blend;
    bool grey;
  };
  void drawTriangles(const engine::Texture* texture, const engine::Vertex* v, int n, const int* idx,
                     int indexCount, engine::BlendFunc blend, bool grey) override {
    draws.push_back({texture, std::vector<engine::Vertex>(v, v + n), indexCount, blend, grey});
  }
  void pushClip(const engine::Rect& r) override { clips.push_back(r); }
  void beginFrame(engine::Color4B) override {
    draws.clear();
    clips.clear();
  }
  std::vector<Draw> draws;
  std::vector<engine::Rect> clips;
};

// Adds a blank frame of the given pixel size to the shared frame cache under `name`.
inline engine::SpriteFramePtr addBlankFrame(const std::string& name, int w, int h) {
  auto frame = engine::SpriteFrame::create(std::make_shared<engine::Texture>(w, h));
  engine::SpriteFrameCache::shared().addSpriteFrame(frame, name);
  return frame;
}

// Writes a small AngelCode bitmap font (digits, "/" and capital letters, 8 x 12 glyphs, advance
// 9) with its page image into a temporary folder; returns the .fnt path.
inline std::string writeBitmapFont() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "host_ui_test_font";
  std::filesystem::create_directories(dir);
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(page, nullptr, 0xffffffffu);
  IMG_SavePNG(page, (dir / "page.png").c_str());
  SDL_FreeSurface(page);
  std::string chars = "0123456789/ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::ofstream fnt(dir / "test.fnt");
  fnt << "info face=\"test\" size=12\n"
      << "common lineHeight=14 base=11 scaleW=128 scaleH=64 pages=1\n"
      << "page id=0 file=\"page.png\"\n"
      << "chars count=" << chars.size() << "\n";
  for (size_t i = 0; i < chars.size(); ++i) {
    fnt << "char id=" << int(chars[i]) << " x=" << (i % 14) * 9 << " y=" << (i / 14) * 13
        << " width=8 height=12 xoffset=0 yoffset=0 xadvance=9 page=0\n";
  }
  return (dir / "test.fnt").string();
}

class Stage {
 public:
  static constexpr float kDt = 1.0f / 60;

  Stage() {
    engine::SpriteFrameCache::resetShared();
    engine::TextureCache::resetShared();
    director.setRenderer(&renderer);
    scene = engine::Scene::create();
    director.runWithScene(scene);
  }
  ~Stage() { scene->removeAllChildren(); }

  void add(const engine::NodePtr& node, int z = 0) { scene->addChild(node, z); }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) director.step(kDt);
  }
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

  engine::TouchDispatcher& touches() { return director.getTouchDispatcher(); }
  void down(engine::Vec2 p) { touches().touchBegan(0, p); }
  void move(engine::Vec2 p) { touches().touchMoved(0, p); }
  void up(engine::Vec2 p) { touches().touchEnded(0, p); }
  void tap(engine::Vec2 p) {
    down(p);
    frames(1);
    up(p);
  }
  // A drag from `from` to `to` in `steps` moves, one frame apart, then a release.
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, bool release = true) {
    down(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frames(1);
    }
    if (release) up(to);
  }

  RecordingRenderer renderer;
  engine::Director director;
  std::shared_ptr<engine::Scene> scene;
};

}  // namespace host::test
