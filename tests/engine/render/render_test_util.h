// Helpers of the render tests: a renderer that records what is drawn, a temporary resource
// folder searched first by the file utils, and PNG fixtures.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/render/font_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "rc_paths.h"

namespace rtest {

struct DrawCall {
  // Borrowed, not owned: valid only while something else keeps the texture alive.
  const engine::Texture* texture;
  std::vector<engine::Vertex> vertices;
  std::vector<int> indices;
  engine::BlendFunc blend;
  bool grey;
};

// Keeps what it is given for a test to read afterwards. Nothing clears the lists between frames,
// and draws into a render target land in the same `calls`, since the target calls do nothing.
class RecordingRenderer : public engine::Renderer {
 public:
  engine::Size outputSize() const override { return design_; }
  void setDesignSize(engine::Size d) override { design_ = d; }
  engine::Size designSize() const override { return design_; }
  void beginFrame(engine::Color4B) override {}
  void endFrame() override {}
  void drawTriangles(const engine::Texture* t, const engine::Vertex* v, int n, const int* i,
                     int ni, engine::BlendFunc b, bool grey) override {
    // Vertices and indices are copied, so a record stays readable after the caller's buffers are
    // gone. `ni` counts indices, not triangles.
    calls.push_back({t, std::vector<engine::Vertex>(v, v + n), std::vector<int>(i, i + ni), b, grey});
  }
  void pushClip(const engine::Rect& r) override { clips.push_back(r); }
  // `clips` is a history, not a stack: a pop leaves its entry there, so balanced clipping means
  // `pops == clips.size()`.
  void popClip() override { ++pops; }
  bool drawsPixels() const override { return false; }
  void pushRenderTarget(engine::Texture&, engine::Color4B) override {}
  void popRenderTarget() override {}

  std::vector<DrawCall> calls;
  std::vector<engine::Rect> clips;
  int pops = 0;

 private:
  engine::Size design_{960, 640};
};

// A PNG whose pixel (x, y) (y down) is colour(x, y) as 0xAARRGGBB.
inline void writePng(const std::string& path, int w, int h,
                     const std::function<uint32_t(int, int)>& colour) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  // Rows are stepped by `pitch`, in bytes, because a surface may pad its rows beyond `w * 4`.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = colour(x, y);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

inline void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
  // so the file is complete on return.
  std::ofstream(path, std::ios::binary) << text;
}

// Fresh engine caches and a temporary folder searched before the shipped resources.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("rc_render_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Reset before the path is added, or the reset would drop it again.
    engine::FileUtils::resetShared();
    engine::FileUtils::shared().addResourcePath(dir_.string(), true);
    engine::TextureCache::resetShared();
    engine::SpriteFrameCache::resetShared();
    engine::FontCache::resetShared();
  }
  void TearDown() override {
    // Frames hold textures, so they go before the texture cache; the folder goes last, once no
    // search path names it.
    engine::FontCache::resetShared();
    engine::SpriteFrameCache::resetShared();
    engine::TextureCache::resetShared();
    engine::FileUtils::resetShared();
    std::filesystem::remove_all(dir_);
  }
  // Only builds the path: a file written to `path("sheets/atlas.png")` is loaded by the engine as
  // `sheets/atlas.png`.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

// Where tests leave pictures for a person to look at: <build>/test_output/.
inline std::string outputPath(const std::string& name) {
  // With `/b/gen` this gives `/b/test_output/<name>`; a trailing slash would make the parent
  // `/b/gen` itself. No folder is created here.
  return (std::filesystem::path(RC_GEN_RES_DIR).parent_path() / "test_output" / name).string();
}

}  // namespace rtest
