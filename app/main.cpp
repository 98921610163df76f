// The game binary. It opens a window when a display exists and otherwise runs headless on the
// offscreen software renderer.
//
// Flags (any setting can also be given as --key=value, see engine/platform/settings.h):
//   --headless            never open a window
//   --frames=N            stop after N frames
//   --seconds=S           stop after S seconds of game time
//   --screenshot-dir=DIR  headless: write PNG screenshots into DIR, at exit and, with
//   --screenshot-every=N  every N frames
//   --unthrottled         draw every frame at once, without waiting out the frame interval
//                         (for measurements; game time still follows the wall clock)
// Headless runs stop after a few seconds unless told otherwise; a window runs until closed.
#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "engine/platform/audio.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/shared_instance.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/event_pump.h"
#include "engine/render/sdl_renderer.h"
#include "game/context.h"
#include "host/base/ndk_helper.h"
#include "host/base/reload.h"
#include "host/ui/edit_box.h"

namespace {

constexpr double kHeadlessDefaultSeconds = 3.0;

// A display exists when SDL's video starts with a real driver (SDL itself looks at the
// display variables; the dummy and offscreen drivers show nothing).
bool displayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  bool real = !name.empty() && name != "dummy" && name != "offscreen";
  if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

// Ends the run in one fixed order, before any static destructor runs: the running scene
// first (its cleanup releases unused animations, frames and textures through the game and the
// caches, so all of them must still exist), then the game, then the shared services from the
// director down to the caches it drew from. Left to static destruction, the director would
// outlive the caches and its scene's cleanup would reach freed ones.
void tearDown(std::unique_ptr<game::AppContext>& ctx) {
  engine::Director& director = engine::Director::shared();
  director.end();
  ctx.reset();
  director.setRenderer(nullptr);
  engine::SharedInstance<engine::Director>::clear();
  host::NDKHelper::shared().clear();
  engine::SharedInstance<engine::SpriteFrameCache>::clear();
  engine::SharedInstance<engine::TextureCache>::clear();
}

}  // namespace

int main(int argc, char** argv) {
  engine::Settings& settings = engine::Settings::shared();
  settings.loadFromProcess(argc, argv);

  engine::Director& director = engine::Director::shared();
  director.setThrottled(!settings.getBool("unthrottled", false));
  // Opening the audio device can take a tenth of a second (more without a device): it opens
  // on a thread of its own while the road starts.
  engine::AudioEngine::shared().openInBackground();
  bool window = !settings.getBool("headless", false) && displayAvailable();

  // The game: one application context, rebuilt from scratch by every reload.
  std::unique_ptr<game::AppContext> ctx;
  auto entry = [&] {
    ctx.reset();
    ctx = std::make_unique<game::AppContext>(game::EngineServices::shared(director));
    game::gameMain(*ctx);
  };
  host::setGameEntry(entry);
  host::attachHostPump(director);
  host::NDKHelper::shared().setExitHook([&director] { director.stop(); });

  double frames = settings.getNumber("frames", 0);
  double seconds = settings.getNumber("seconds", 0);
  if (frames <= 0 && seconds <= 0 && !window) seconds = kHeadlessDefaultSeconds;
  uint64_t frameLimit = 0;
  if (frames > 0) frameLimit = static_cast<uint64_t>(frames);
  if (seconds > 0) {
    auto bySeconds = static_cast<uint64_t>(std::ceil(seconds / director.getAnimationInterval()));
    frameLimit = frameLimit ? std::min(frameLimit, bySeconds) : bySeconds;
  }

  std::unique_ptr<engine::SdlRendererBase> renderer;
  engine::OffscreenRenderer* offscreen = nullptr;
  if (window) {
    int w = static_cast<int>(settings.getNumber("window_width", 960));
    int h = static_cast<int>(settings.getNumber("window_height", 640));
    renderer = std::make_unique<engine::SdlWindowRenderer>("Robot Cards", w, h);
  } else {
    auto off = std::make_unique<engine::OffscreenRenderer>(960, 640);
    offscreen = off.get();
    renderer = std::move(off);
  }
  engine::SdlEventPump pump(director, renderer.get());
  pump.install();
  // Typed text (IME included) goes to the focused edit box.
  host::TextInputRouter::shared().connect(&pump);
  director.setRenderer(renderer.get());

  // Headless screenshots: every N frames and at exit.
  int status = 0;
  std::string shotDir = offscreen ? settings.getString("screenshot-dir") : std::string();
  auto every = static_cast<uint64_t>(settings.getNumber("screenshot-every", 0));
  if (!shotDir.empty()) std::filesystem::create_directories(shotDir);
  uint64_t lastShot = 0;
  auto shoot = [&](uint64_t frame) {
    if (shotDir.empty() || frame == lastShot) return;
    lastShot = frame;
    std::string path = fmt::format("{}/frame_{:06}.png", shotDir, frame);
    if (!offscreen->savePng(path)) {
      engine::logLine(fmt::format("screenshot failed: {}", path));
      status = 1;
    }
  };
  // Runs every frame before the frame's drawing: the picture saved is the previous frame's.
  director.getScheduler().schedule(
      [&](float) {
        uint64_t frame = director.getTotalFrames();
        if (every && frame > 1 && (frame - 1) % every == 0) shoot(frame - 1);
        if (frameLimit && frame >= frameLimit) director.stop();
      },
      0);

  entry();
  director.mainLoop();
  shoot(director.getTotalFrames());
  host::TextInputRouter::shared().connect(nullptr);
  tearDown(ctx);
  renderer.reset();
  engine::logLine("robot_cards: run ended");
  return status;
}
