// The toolkit tests' set-up: a fresh application context (GameFixture) whose resource folder is
// also the first search folder of the shared file utilities (where section animations, atlases
// and fonts are looked up), a running scene, a sound service that records what plays, and
// writers for the small resources the tests need: animations, atlases, images, bitmap fonts.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/font_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "game/game_sound.h"
#include "host/anim/anim_data.h"
#include "tests/game/game_fixture.h"

namespace game_test {

class RecordingAudio : public game::AudioPort {
 public:
  void playEffect(const std::string& path, bool loop) override { effects.push_back(path); }
  void playBackgroundMusic(const std::string&, bool) override {}
  bool isBackgroundMusicPlaying() const override { return false; }
  void stopBackgroundMusic() override {}
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  std::vector<std::string> effects;
};

class ToolkitFixture : public GameFixture {
 protected:
  static constexpr float kDt = 1.0f / 60;

  ToolkitFixture() {
    resetShared();
    std::filesystem::create_directories(res());
    engine::FileUtils::shared().addResourcePath(res(), /*front=*/true);
    scene = engine::Scene::create();
    eng.director.runWithScene(scene);
  }
  ~ToolkitFixture() override {
    scene->removeAllChildren();
    resetShared();
  }
  static void resetShared() {
    host::AnimDataCache::shared().clear();
    engine::SpriteFrameCache::resetShared();
    engine::TextureCache::resetShared();
    engine::FontCache::shared().purgeBMFonts();
    engine::FileUtils::resetShared();
  }

  std::string res() const { return eng.dir.file("res"); }
  std::string resFile(const std::string& name) const { return res() + "/" + name; }
  void writeFile(const std::string& name, const std::string& text) const {
    std::filesystem::path p(resFile(name));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void writePng(const std::string& name, int w, int h) const {
    std::filesystem::path p(resFile(name));
    std::filesystem::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xffffffffu);
    IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
  }

  // One section of a test animation: `frames` frames at 24 per second, each showing the body
  // (component 1) at `bodyAt`, and anchors {frame, event} as the timeline format has them.
  struct Section {
    std::string name;
    int frames = 2;
    nlohmann::json anchors = nlohmann::json::array();
  };
  // Writes "<name>.swf.sam", "<name>.plist" and "<name>.png" (the body frame "<name>.swf1.png").
  void writeAnim(const std::string& name, const std::vector<Section>& sections,
                 engine::Size size = {100, 80}, engine::Vec2 bodyAt = {30, 20}) const {
    nlohmann::json secs = nlohmann::json::array();
    for (const Section& s : sections) {
      nlohmann::json frames = nlohmann::json::array();
      for (int i = 0; i < s.frames; ++i) {
        frames.push_back(nlohmann::json::array(
            {{{"id", 1}, {"frame", name + ".swf1.png"}, {"transform", {1, 0, 0, 1, bodyAt.x, bodyAt.y}}}}));
      }
      secs.push_back({{"name", s.name}, {"frames", frames}, {"anchors", s.anchors}});
    }
    nlohmann::json timeline = {{"size", {size.width, size.height}}, {"frameRate", 24}, {"sections", secs}};
    writeFile(name + ".swf.sam", timeline.dump());
    writePng(name + ".png", 16, 16);
    writeFile(name + ".plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>)" + name + R"(.swf1.png</key><dict>
<key>frame</key><string>{{0,0},{16,16}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{16,16}}</string>
<key>sourceSize</key><string>{16,16}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>size</key><string>{16,16}</string><key>textureFileName</key><string>)" + name + R"(.png</string></dict>
</dict></plist>
)");
  }

  // A bitmap font of digits, "/", "+" and "-" (8 x 12 glyphs, advance 9).
  void writeBitmapFont(const std::string& fnt) const {
    std::filesystem::path p(resFile(fnt));
    const std::string page = p.stem().string() + "_page.png";
    writePng((std::filesystem::path(fnt).parent_path() / page).string(), 128, 32);
    const std::string chars = "0123456789/+-";
    std::string text = "info face=\"t\" size=12\ncommon lineHeight=14 base=11 scaleW=128 scaleH=32 pages=1\n"
                       "page id=0 file=\"" + page + "\"\nchars count=" + std::to_string(chars.size()) + "\n";
    for (size_t i = 0; i < chars.size(); ++i) {
      text += "char id=" + std::to_string(int(chars[i])) + " x=" + std::to_string(i * 9) +
              " y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    }
    writeFile(fnt, text);
  }

  // A blank frame of the context's frame cache.
  engine::SpriteFramePtr addFrame(const std::string& name, int w = 20, int h = 20) {
    auto frame = engine::SpriteFrame::create(std::make_shared<engine::Texture>(w, h));
    eng.frames.addSpriteFrame(frame, name);
    return frame;
  }

  // Steps the director: one frame of dt (each action started since the last step takes its
  // first, timeless step then).
  void tick(float dt = kDt) { eng.director.step(dt); }
  // Runs `seconds` of frames of kDt.
  void run(float seconds) {
    const int n = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < n; ++i) tick();
  }

  std::shared_ptr<engine::Scene> scene;
};

}  // namespace game_test
