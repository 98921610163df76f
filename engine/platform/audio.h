// Audio over SDL2_mixer: one background music track and any number of sound effects.
// The device opens on the first play, or, after openInBackground(), on a thread of its own:
// opening a device can take a tenth of a second (longer when there is none), which the frame
// loop should not wait for. While it opens in the background nothing waits: effects are not
// played, a track asked for (and its pause state) is remembered and starts once the device is
// open, and isBackgroundMusicPlaying() is false. Without an audio device, or for a file that is missing
// or cannot be decoded, the engine stays silent and logs once (once for the device, once per
// file); its answers stay consistent with what is heard (isBackgroundMusicPlaying() is false,
// playEffect() gives 0). Paths are resolved through a resolver (FileUtils::shared() for the
// shared instance); one instance at a time should own the device.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioEngine {
 public:
  using Resolver = std::function<std::string(const std::string& path)>;

  static AudioEngine& shared();
  static void resetShared();

  // `resolve` maps a path as the game names it to a full path ("" when there is no file);
  // without one, paths are used as they stand.
  explicit AudioEngine(Resolver resolve = {});
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Starts opening the device on a thread of its own (nothing when it is open, missing or
  // opening already). The program calls it at start-up.
  void openInBackground();
  // True once the device is open (false while it opens, and without a device).
  bool isDeviceOpen() const;

  // Stops the current track and plays `path`, looping unless `loop` is false. Playing the
  // track that is already loaded restarts it without reloading.
  void playBackgroundMusic(const std::string& path, bool loop = true);
  // Stops the track; its data is released only with `releaseData`.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // True while a track is playing and not paused.
  bool isBackgroundMusicPlaying() const;

  // Plays an effect once, or looping until stopped; gives its id (above 0), or 0 when nothing
  // plays. Decoded effects stay cached by path.
  unsigned playEffect(const std::string& path, bool loop = false);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
