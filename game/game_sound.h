// The sound service (`game_sound`): the catalogue of background music and named effects, and
// play operations that honour the player's two switches, the boolean preferences "soundFlag"
// (effects) and "musicFlag" (music), read again at every play (no stored value counts as on).
// The service never writes them. At most one background track plays; asking for the track that
// is already current does not restart it.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AudioEngine;
class FileUtils;
class UserDefault;
}  // namespace engine

namespace game {

// What the service needs of the platform's audio player (one background channel and effects).
class AudioPort {
 public:
  virtual ~AudioPort() = default;
  virtual void playEffect(const std::string& fullPath, bool loop) = 0;
  virtual void playBackgroundMusic(const std::string& fullPath, bool loop) = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  // Stops the track without releasing its data.
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  // Every playing effect; ports without effects of their own do nothing.
  virtual void pauseAllEffects() {}
  virtual void resumeAllEffects() {}

  // The port over the engine's audio engine.
  static std::unique_ptr<AudioPort> over(engine::AudioEngine& audio);
};

class GameSound {
 public:
  GameSound(AudioPort& audio, engine::UserDefault& prefs, const engine::FileUtils& files);

  // Music: key -> path without the ".mp3" ending.
  static const std::map<std::string, std::string, std::less<>>& music();
  // Effects: key -> path without the ".wav" ending.
  static const std::map<std::string, std::string, std::less<>>& effect();

  // Plays path + ".wav" (over the search paths), once or looping; nothing without a path or
  // with effects off.
  void playSound(std::string_view path, bool loop = false);
  // Plays "sound/effect/<name>.wav" once, only when the file exists and effects are on.
  void playUiSound(std::string_view name);
  // Plays the given full path once when effects are on.
  void playAttackSound(std::string_view path);
  // Plays "sound/skill_effect/<name>.mp3" once, only when the file exists and effects are on.
  void playSkillSound(std::string_view name);
  // Switches the background music to path + ".mp3": nothing for the current track; otherwise
  // stops what plays, records path as current, and plays it only when music is on. A missing
  // loop flag loops.
  void playMusic(std::string_view path, std::optional<bool> loop = std::nullopt);
  // True pauses the background music, false resumes it.
  void switchOffMusic(bool flag);
  // The player switched music on: the paused track resumes where it was; when none plays (it
  // was asked for while music was off), the current track starts.
  void musicSwitchedOn();
  // True pauses every sound effect, false resumes them.
  void switchOffEffects(bool flag);
  // Nothing to preload: files are opened when played.
  void loadAllSound() {}

  // The path of the track last asked for ("" at start).
  const std::string& getBackgroundMusicName() const { return currentMusic_; }

 private:
  bool effectsOn() const;
  bool musicOn() const;
  std::string resolve(const std::string& path) const;

  AudioPort& audio_;
  engine::UserDefault& prefs_;
  const engine::FileUtils& files_;
  std::string currentMusic_;
};

}  // namespace game
