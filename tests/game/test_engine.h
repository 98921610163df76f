// The engine services of one test or benchmark run, all its own: a director, files in a
// temporary folder, preferences, settings, audio, caches and the bridge.
#pragma once
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "host/base/ndk_helper.h"
#include "tests/support/helpers.h"

namespace game_test {

struct TestEngine {
  rc_test::TempDir dir;
  engine::Director director;
  engine::FileUtils files{dir.file("writable"), {dir.file("res")}};
  engine::UserDefault prefs{dir.file("prefs.json")};
  engine::Settings settings;
  engine::AudioEngine audio;
  engine::TextureCache textures;
  engine::SpriteFrameCache frames{&textures};
  host::NDKHelper bridge{&settings, &prefs};

  game::EngineServices services() {
    return {director, files, prefs, settings, audio, textures, frames, bridge};
  }
};

}  // namespace game_test
