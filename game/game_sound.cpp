/*
 * Turns a catalogue path or bare name into an audio file and hands it to the port, once the
 * player's switch for effects or music allows it. Effects leave no state here. Music keeps one
 * string, the track last asked for: playMusic writes it even while music is off, and
 * musicSwitchedOn reads it to start that track later. musicSwitchedOn also reads the stored
 * preference, so the preference must already be on when it is called.
 */
#include "game/game_sound.h"

#include <fmt/format.h>

#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/preferences.h"
#include "game/sound/sound_names.h"

namespace game {

namespace {
// Forwards each call to the engine's player. It holds only a reference, so the engine must outlive
// the port.
class EngineAudioPort final : public AudioPort {
 public:
  explicit EngineAudioPort(engine::AudioEngine& audio) : audio_(audio) {}
  void playEffect(const std::string& fullPath, bool loop) override {
    audio_.playEffect(fullPath, loop);
  }
  void playBackgroundMusic(const std::string& fullPath, bool loop) override {
    audio_.playBackgroundMusic(fullPath, loop);
  }
  bool isBackgroundMusicPlaying() const override { return audio_.isBackgroundMusicPlaying(); }
  void stopBackgroundMusic() override { audio_.stopBackgroundMusic(false); }
  void pauseBackgroundMusic() override { audio_.pauseBackgroundMusic(); }
  void resumeBackgroundMusic() override { audio_.resumeBackgroundMusic(); }
  void pauseAllEffects() override { audio_.pauseAllEffects(); }
  void resumeAllEffects() override { audio_.resumeAllEffects(); }

 private:
  engine::AudioEngine& audio_;
};
}  // namespace

std::unique_ptr<AudioPort> AudioPort::over(engine::AudioEngine& audio) {
  return std::make_unique<EngineAudioPort>(audio);
}

GameSound::GameSound(AudioPort& audio, engine::UserDefault& prefs, const engine::FileUtils& files)
    : audio_(audio), prefs_(prefs), files_(files) {}

namespace {
// N is deduced from the array, so a catalogue can grow without a count to update. emplace keeps
// the first row when a key repeats.
template <size_t N>
std::map<std::string, std::string, std::less<>> tableOf(const sound::SoundName (&names)[N]) {
  std::map<std::string, std::string, std::less<>> table;
  for (const sound::SoundName& n : names) table.emplace(n.key, n.path);
  return table;
}
}  // namespace

const std::map<std::string, std::string, std::less<>>& GameSound::music() {
  static const std::map<std::string, std::string, std::less<>> table = tableOf(sound::kMusic);
  return table;
}

const std::map<std::string, std::string, std::less<>>& GameSound::effect() {
  static const std::map<std::string, std::string, std::less<>> table = tableOf(sound::kEffects);
  return table;
}

bool GameSound::effectsOn() const { return prefs_.getBoolForKey("soundFlag", true); }
bool GameSound::musicOn() const { return prefs_.getBoolForKey("musicFlag", true); }

// The full path over the search paths; a file that is not found is handed on as named, and the
// player stays silent for it.
std::string GameSound::resolve(const std::string& path) const {
  std::string full = files_.fullPathForFilename(path);
  return full.empty() ? path : full;
}

void GameSound::playSound(std::string_view path, bool loop) {
  if (path.empty() || !effectsOn()) return;
  audio_.playEffect(resolve(fmt::format("{}.wav", path)), loop);
}

void GameSound::playUiSound(std::string_view name) {
  if (name.empty() || !effectsOn()) return;
  // Does not go through resolve, whose fallback would pass a missing file on to the player.
  std::string full = files_.fullPathForFilename(fmt::format("sound/effect/{}.wav", name));
  if (!full.empty()) audio_.playEffect(full, false);
}

void GameSound::playAttackSound(std::string_view path) {
  if (path.empty() || !effectsOn()) return;
  // No ending is added and no search path is tried, so the caller's path must be complete.
  audio_.playEffect(std::string(path), false);
}

void GameSound::playSkillSound(std::string_view name) {
  if (name.empty() || !effectsOn()) return;
  std::string full = files_.fullPathForFilename(fmt::format("sound/skill_effect/{}.mp3", name));
  if (!full.empty()) audio_.playEffect(full, false);
}

void GameSound::playMusic(std::string_view path, std::optional<bool> loop) {
  if (path.empty()) return;
  bool on = musicOn();
  // Compares with the track last asked for, not with what is audible: repeating a path that was
  // recorded while music was off returns here, and musicSwitchedOn is what starts it.
  if (path == currentMusic_) return;
  if (audio_.isBackgroundMusicPlaying()) audio_.stopBackgroundMusic();
  currentMusic_ = path;
  if (on) audio_.playBackgroundMusic(resolve(currentMusic_ + ".mp3"), loop.value_or(true));
}

void GameSound::switchOffMusic(bool flag) {
  if (flag) {
    audio_.pauseBackgroundMusic();
  } else {
    audio_.resumeBackgroundMusic();
  }
}

void GameSound::musicSwitchedOn() {
  // Resuming comes first, so that the playing check below can tell a paused track that came back
  // from one that never started.
  audio_.resumeBackgroundMusic();
  // A track asked for while music was off never started: start it now.
  if (!audio_.isBackgroundMusicPlaying() && !currentMusic_.empty() && musicOn()) {
    audio_.playBackgroundMusic(resolve(currentMusic_ + ".mp3"), true);
  }
}

void GameSound::switchOffEffects(bool flag) {
  if (flag) {
    audio_.pauseAllEffects();
  } else {
    audio_.resumeAllEffects();
  }
}

}  // namespace game
