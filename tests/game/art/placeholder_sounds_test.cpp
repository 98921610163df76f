// The placeholder sounds: every sound the game plays by name is made and the mixer plays it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "game/game_sound.h"
#include "rc_paths.h"
#include "tests/support/helpers.h"

namespace {

TEST(PlaceholderSounds, EveryNamedEffectAndTrackIsMadeAndPlays) {
  const char* old = getenv("SDL_AUDIODRIVER");
  // Copied into a string before the setenv below, because that call may change or free the text
  // getenv points to.
  const std::string saved = old ? old : "";
  // SDL reads this variable when audio is initialised, so it must be set before the engine is
  // constructed; the dummy driver needs no sound device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    // The inner block destroys the engine before `files`, which its path callback refers to, and
    // before the variable is put back.
    rc_test::TempDir writable;
    engine::FileUtils files(writable.path(), {std::string(RC_GEN_RES_DIR)});
    engine::AudioEngine audio([&](const std::string& p) { return files.fullPathForFilename(p); });
    rc_test::LogCapture log;
    for (const auto& [key, path] : game::GameSound::effect()) {
      EXPECT_GT(audio.playEffect(path + ".wav"), 0u) << key << " " << path;
    }
    for (const auto& [key, path] : game::GameSound::music()) {
      audio.playBackgroundMusic(path + ".mp3");
      EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << key << " " << path;
    }
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    EXPECT_EQ(log.count("audio:"), 0) << (log.lines().empty() ? "" : log.lines().front());
  }
  if (saved.empty()) {
    unsetenv("SDL_AUDIODRIVER");
  } else {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  }
}

}  // namespace
