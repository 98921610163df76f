// The sound service: switches read at every play, the current track, file lookups.
#include <gtest/gtest.h>

#include "engine/platform/file_utils.h"
#include "engine/platform/preferences.h"
#include "game/game_sound.h"
#include "tests/support/helpers.h"

namespace {

// Writes down each request to the audio port as a short text, so the tests can compare exactly
// what the sound service asked for and in which order, without playing anything. Starting music
// sets the playing flag and stopping clears it, while pausing and resuming leave it alone. The
// tests call the service over this port, with preferences and sound files kept in a temporary
// folder.
class RecordingAudio : public game::AudioPort {
 public:
  void playEffect(const std::string& path, bool loop) override {
    calls.push_back((loop ? "loop " : "effect ") + path);
  }
  void playBackgroundMusic(const std::string& path, bool loop) override {
    calls.push_back((loop ? "music loop " : "music once ") + path);
    playing = true;
  }
  bool isBackgroundMusicPlaying() const override { return playing; }
  void stopBackgroundMusic() override {
    calls.push_back("stop");
    playing = false;
  }
  void pauseBackgroundMusic() override { calls.push_back("pause"); }
  void resumeBackgroundMusic() override { calls.push_back("resume"); }

  std::vector<std::string> calls;
  bool playing = false;
};

class SoundTest : public ::testing::Test {
 protected:
  // Just these two files exist, which lets the tests tell a found sound from a missing one. A few
  // bytes are enough, as the recording port doesn't open them.
  SoundTest() {
    files.writeText("sound/effect/button_onclick.wav", "RIFF");
    files.writeText("sound/skill_effect/fire.mp3", "ID3");
  }
  std::string full(const std::string& name) { return files.fullPathForFilename(name); }

  // The order of these members matters: the files and preferences take their paths from the
  // folder, and the sound service is built on the three members before it. It is also destroyed
  // before them.
  rc_test::TempDir dir;
  engine::FileUtils files{dir.file("w"), {}};
  engine::UserDefault prefs{dir.file("prefs.json")};
  RecordingAudio audio;
  game::GameSound sound{audio, prefs, files};
};

TEST_F(SoundTest, TheCurrentTrackIsNotRestarted) {
  const std::string& home = game::GameSound::music().at("background_home");
  sound.playMusic(home);
  sound.playMusic(home);
  // Music loops unless told otherwise, and the second request for the same track leaves no trace.
  // The service adds the .mp3 ending itself; the name it reports later has none.
  EXPECT_EQ(audio.calls, std::vector<std::string>{"music loop sound/music/main_scene.mp3"});
  sound.playMusic(game::GameSound::music().at("background_battle1"), false);
  sound.playMusic(home, true);
  EXPECT_EQ(audio.calls,
            (std::vector<std::string>{"music loop sound/music/main_scene.mp3", "stop",
                                      "music once sound/music/battle_1.mp3", "stop",
                                      "music loop sound/music/main_scene.mp3"}));
  EXPECT_EQ(sound.getBackgroundMusicName(), "sound/music/main_scene");
  sound.playMusic("");
  // An empty name is ignored: it neither stops the running track nor adds a call.
  EXPECT_EQ(audio.calls.size(), 5u);
}

TEST_F(SoundTest, SwitchesOffPlayNothingAndStayUnchanged) {
  prefs.setBoolForKey("soundFlag", false);
  prefs.setBoolForKey("musicFlag", false);
  sound.playSound(game::GameSound::effect().at("battle_win"));
  sound.playUiSound("button_onclick");
  sound.playAttackSound("sound/attack_effect/hit.wav");
  sound.playSkillSound("fire");
  sound.playMusic("sound/music/pve_scene");
  EXPECT_TRUE(audio.calls.empty());
  // The fallback is true, so false can come only from the stored switch.
  EXPECT_FALSE(prefs.getBoolForKey("soundFlag", true));
  EXPECT_FALSE(prefs.getBoolForKey("musicFlag", true));
  // The name was recorded with music off: asking again does nothing even with music on.
  prefs.setBoolForKey("musicFlag", true);
  sound.playMusic("sound/music/pve_scene");
  EXPECT_TRUE(audio.calls.empty());
  sound.playMusic("sound/music/login_scene");
  // No "stop" comes first, because the earlier track never reached the port and nothing was
  // playing.
  EXPECT_EQ(audio.calls, std::vector<std::string>{"music loop sound/music/login_scene.mp3"});
}

TEST_F(SoundTest, EffectsAndTheirFiles) {
  // No stored switch counts as on.
  sound.playUiSound("button_onclick");
  sound.playUiSound("missing");
  sound.playSkillSound("fire");
  sound.playSkillSound("ice");
  sound.playSound("sound/effect/button_onclick", true);
  sound.playSound("sound/effect/close");
  sound.playSound("");
  sound.playAttackSound("/abs/hit.wav");
  // Eight requests leave five calls. The interface and skill sounds are dropped when their file is
  // missing, and an empty name is dropped too. A plain effect without a file is still passed on
  // with its .wav ending, and an absolute path goes through unchanged.
  EXPECT_EQ(audio.calls,
            (std::vector<std::string>{
                "effect " + full("sound/effect/button_onclick.wav"),
                "effect " + full("sound/skill_effect/fire.mp3"),
                "loop " + full("sound/effect/button_onclick.wav"),
                "effect sound/effect/close.wav",  // handed on; the player stays silent
                "effect /abs/hit.wav"}));
}

TEST_F(SoundTest, SwitchOffMusicPausesAndResumes) {
  sound.switchOffMusic(true);
  sound.switchOffMusic(false);
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
