/*
 * Plays generated WAV files of silence and judges the engine by its reported state, effect ids and
 * log lines, not by sound. Each test first selects an SDL driver through the environment: "dummy"
 * plays without hardware, while an unknown name makes opening the device fail. The driver choice
 * and the temporary directory are declared before any local engine, so they outlive it. Later
 * tests cover the shared engine and a device opened in the background, where requests can arrive
 * before it is ready.
 */
#include "engine/platform/audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <thread>

#include "engine/platform/file_utils.h"
#include "tests/support/helpers.h"

namespace {

// A mono 16-bit PCM WAV file of silence lasting `seconds`.
void writeWav(const std::string& path, double seconds) {
  const std::uint32_t rate = 22050;
  // The fraction is cut off: 0.05 s gives 1102 samples, or 2204 bytes of data.
  const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // Numbers are written in the machine's own byte order, which matches the little-endian WAV
  // format on a little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36, plus the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  // Size of the format fields that follow, up to the bits per sample.
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame: one channel of two bytes.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::string silence(dataBytes, '\0');
  out.write(silence.data(), silence.size());
}

// Chooses the SDL audio driver for one test and restores the previous choice.
class AudioDriver {
 public:
  // Must be constructed before the engine opens its device, since SDL reads the variable when
  // audio starts. The old value is copied because setenv may invalidate the pointer from getenv.
  explicit AudioDriver(const char* name) {
    if (const char* old = getenv("SDL_AUDIODRIVER")) saved_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    // Empty means there was no previous choice to put back, so the variable is removed.
    if (saved_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

TEST(AudioWithDevice, MusicPlaysPausesResumesAndStops) {
  AudioDriver driver("dummy");
  rc_test::TempDir dir;
  writeWav(dir.file("main_scene.wav"), 1.0);
  writeWav(dir.file("battle_1.wav"), 1.0);
  engine::FileUtils files(dir.path(), {});
  // The engine gets bare file names and resolves them through this callback, which refers to
  // `files`; `files` is declared first and so outlives the engine.
  engine::AudioEngine audio([&](const std::string& p) { return files.fullPathForFilename(p); });

  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic("main_scene.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "a paused track is not playing";
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume does not restart a stopped track";
  audio.playBackgroundMusic("main_scene.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "a stopped track keeps its data and replays";
  // Starting another track needs no stop in between; the new one replaces the one playing.
  audio.playBackgroundMusic("battle_1.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic(true);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(AudioWithDevice, ATrackThatDoesNotLoopEndsByItself) {
  AudioDriver driver("dummy");
  rc_test::TempDir dir;
  writeWav(dir.file("short.wav"), 0.05);
  engine::AudioEngine audio;
  audio.playBackgroundMusic(dir.file("short.wav"), false);
  // The track's end comes with passing time and not from a call, so the test polls, with 5 s as a
  // generous limit for a 0.05 s file.
  EXPECT_TRUE(rc_test::pumpUntil([] {}, [&] { return !audio.isBackgroundMusicPlaying(); },
                                 std::chrono::seconds(5)));

  audio.playBackgroundMusic(dir.file("short.wav"), true);
  // 300 ms is six times the length of the file, so a track that did not loop would have ended by
  // now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "a looping track goes on past its end";
}

TEST(AudioWithDevice, EffectsPlayWithIdsAndMissingFilesAreLoggedOnce) {
  AudioDriver driver("dummy");
  rc_test::TempDir dir;
  writeWav(dir.file("button_onclick.wav"), 0.2);
  engine::FileUtils files(dir.path(), {});
  engine::AudioEngine audio([&](const std::string& p) { return files.fullPathForFilename(p); });
  rc_test::LogCapture log;

  unsigned first = audio.playEffect("button_onclick.wav");
  unsigned second = audio.playEffect("button_onclick.wav", true);
  EXPECT_GT(first, 0u);
  EXPECT_GT(second, 0u);
  EXPECT_NE(first, second);
  // One of the effects already started is looping, and these 20 start faster than a 0.2 s sound
  // ends. Each must still get an id, however many are sounding.
  for (int i = 0; i < 20; ++i) EXPECT_GT(audio.playEffect("button_onclick.wav"), 0u) << "busy mixer";
  audio.pauseAllEffects();
  audio.resumeAllEffects();
  audio.stopAllEffects();

  // 0 is the id of an effect that did not play. "gacha.wav" is asked for twice but may be logged
  // once, so two missing files give two log lines.
  EXPECT_EQ(audio.playEffect("gacha.wav"), 0u);
  EXPECT_EQ(audio.playEffect("gacha.wav"), 0u);
  EXPECT_EQ(audio.playEffect("close.wav"), 0u);
  EXPECT_EQ(log.count("gacha.wav"), 1);
  EXPECT_EQ(log.count("close.wav"), 1);
  EXPECT_EQ(log.count("sound file not found"), 2) << "a missing file is told as missing";
}

TEST(AudioWithDevice, AMissingTrackStopsTheOldOneAndIsLoggedOnce) {
  AudioDriver driver("dummy");
  rc_test::TempDir dir;
  writeWav(dir.file("main_scene.wav"), 1.0);
  // This file exists but cannot be decoded, which has to be told apart from a file that is not
  // there.
  std::ofstream(dir.file("broken.mp3")) << "not audio";
  engine::AudioEngine audio;
  rc_test::LogCapture log;

  audio.playBackgroundMusic(dir.file("main_scene.wav"));
  ASSERT_TRUE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic(dir.file("pve_scene.mp3"));
  EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "silence, as the new track cannot play";
  audio.playBackgroundMusic(dir.file("pve_scene.mp3"));
  audio.playBackgroundMusic(dir.file("broken.mp3"));
  audio.playBackgroundMusic(dir.file("broken.mp3"));
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  // Pausing and resuming must not bring back the track that played before the failed ones.
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(log.count("pve_scene.mp3"), 1);
  EXPECT_EQ(log.count("broken.mp3"), 1);
  EXPECT_EQ(log.count("sound file not found"), 1) << "the missing track, not the broken one";
  for (const std::string& line : log.lines()) {
    if (line.find("broken.mp3") != std::string::npos) {
      EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
  }
}

TEST(AudioWithoutDevice, StaysSilentAndConsistentAndLogsOnce) {
  AudioDriver driver("no_such_audio_driver");
  rc_test::TempDir dir;
  writeWav(dir.file("main_scene.wav"), 1.0);
  // The engine lives in an inner block so that the log is checked after its destruction; a line
  // written while it shuts down would count too.
  rc_test::LogCapture log;
  {
    engine::AudioEngine audio;
    audio.playBackgroundMusic(dir.file("main_scene.wav"));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect(dir.file("main_scene.wav")), 0u);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(dir.file("main_scene.wav"));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  }
  // One line in all: neither the repeated requests nor the pause, resume and stop calls may add
  // their own.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.count("no audio device"), 1);
}

TEST(AudioShared, ResolvesPathsThroughTheSharedFiles) {
  AudioDriver driver("dummy");
  rc_test::TempDir dir;
  writeWav(dir.file("login_scene.wav"), 1.0);
  engine::FileUtils::shared().setResourcePaths({dir.path()});
  // Drops any engine left by an earlier test, so that the next shared() call builds one under this
  // test's driver.
  engine::AudioEngine::resetShared();
  engine::AudioEngine::shared().playBackgroundMusic("login_scene.wav");
  EXPECT_TRUE(engine::AudioEngine::shared().isBackgroundMusicPlaying());
  engine::AudioEngine::resetShared();
  EXPECT_FALSE(engine::AudioEngine::shared().isBackgroundMusicPlaying()) << "a fresh engine";
  // The shared files still point into the temporary directory, which goes away with this test.
  engine::FileUtils::resetShared();
}

TEST(AudioInBackground, NothingWaitsWhileTheDeviceOpensAndTheAskedTrackStartsOnceItIs) {
  AudioDriver driver("dummy");
  rc_test::TempDir dir;
  writeWav(dir.file("login_scene.wav"), 1.0);
  writeWav(dir.file("click.wav"), 0.1);
  struct Case {
    const char* what;
    bool pauseBeforeOpen;
    bool stopBeforeOpen;
    bool playing;  // once the device is open
  };
  // Each row gives the calls made right after opening begins, when the device may not be ready
  // yet. The result must be the same whether or not it is.
  const Case cases[] = {
      {"asked for", false, false, true},
      {"asked for, then paused", true, false, false},
      {"asked for, then stopped", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::AudioEngine audio;
    audio.openInBackground();
    audio.playBackgroundMusic(dir.file("login_scene.wav"), true);
    if (c.pauseBeforeOpen) audio.pauseBackgroundMusic();
    if (c.stopBeforeOpen) audio.stopBackgroundMusic();
    ASSERT_TRUE(rc_test::pumpUntil([] {}, [&] { return audio.isDeviceOpen(); },
                                   std::chrono::seconds(5)));
    // There is no further waiting here: by the time the device reports open, the remembered
    // request must already have been carried out.
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.playing);
    EXPECT_GT(audio.playEffect(dir.file("click.wav")), 0u) << "effects play once it is open";
    if (c.pauseBeforeOpen) {
      audio.resumeBackgroundMusic();
      // The paused track was kept and not dropped, so a plain resume starts it without another
      // play call.
      EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the remembered pause is a real one";
    }
  }
}

TEST(AudioInBackground, WithoutADeviceItStaysSilentAndLogsOnce) {
  AudioDriver driver("no_such_audio_driver");
  rc_test::TempDir dir;
  writeWav(dir.file("main_scene.wav"), 1.0);
  rc_test::LogCapture log;
  {
    engine::AudioEngine audio;
    audio.openInBackground();
    audio.playBackgroundMusic(dir.file("main_scene.wav"));
    // The result is 0 whether the opening is still under way or has already failed.
    EXPECT_EQ(audio.playEffect(dir.file("main_scene.wav")), 0u);
    audio.openInBackground();  // a second call starts nothing more
  }
  // Checked after the engine is gone, so the background attempt must have ended and logged its
  // failure by then, once for both calls.
  EXPECT_EQ(log.count("no audio device"), 1);
}

}  // namespace
