/*
 * Plays one music track and many sound effects through SDL_mixer, keeping all state in Impl behind
 * a single mutex. Public methods take the lock, check the device state and then call Impl's
 * helpers, which expect the lock to be held already. The device opens either inside the first play
 * call or on the opener thread; in the second case a requested track waits in pendingMusic and the
 * opener starts it. Loaded sounds are kept under the path the caller gave, not the resolved one.
 */
#include "engine/platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/file_utils.h"
#include "engine/platform/log.h"
#include "engine/platform/shared_instance.h"

namespace engine {

struct AudioEngine::Impl {
  // Missing is final for the instance: ready() opens only from Untried, so a failed opening is
  // neither retried nor logged again.
  enum class Device { Untried, Opening, Open, Missing };

  Resolver resolve;
  // Every use of the mixer holds the lock: the opener thread takes it to finish the opening.
  mutable std::mutex lock;
  std::thread opener;
  Device device = Device::Untried;
  // A track asked for while the device opens in the background.
  struct PendingMusic {
    std::string path;
    bool loop = true;
    bool paused = false;
  };
  // Filled only while the device is Opening, and emptied when the opening finishes either way. A
  // newer request replaces the older one.
  std::optional<PendingMusic> pendingMusic;
  Mix_Music* music = nullptr;
  std::string musicPath;
  bool musicPaused = false;
  std::unordered_map<std::string, Mix_Chunk*> effects;
  std::unordered_set<std::string> reported;  // files already logged as unplayable
  unsigned nextEffectId = 1;

  // Opens the device; true when it is open. Touches no field of the engine.
  static bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logFmt("audio: no audio device ({}); staying silent", SDL_GetError());
      return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      logFmt("audio: cannot open the audio device ({}); staying silent", Mix_GetError());
      // Undoes the steps that succeeded, so a Missing device leaves nothing for the destructor to
      // close.
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(16);
    return true;
  }

  // The device is usable; opens it in place on the first use (unless it opens in the
  // background). Called with the lock held.
  bool ready() {
    if (device == Device::Untried) device = openDevice() ? Device::Open : Device::Missing;
    return device == Device::Open;
  }

  void startOpening() {
    // Opening is set under the lock before the thread starts, so a play call arriving meanwhile
    // sees it and does not open the device a second time.
    std::lock_guard<std::mutex> held(lock);
    if (device != Device::Untried) return;
    device = Device::Opening;
    opener = std::thread([this] {
      // Runs without the lock, so callers are not held up while the device opens; only the state
      // change and the pending track below need it.
      const bool open = openDevice();
      std::lock_guard<std::mutex> finish(lock);
      device = open ? Device::Open : Device::Missing;
      if (open && pendingMusic) {
        PendingMusic asked = std::move(*pendingMusic);
        pendingMusic.reset();
        playMusic(asked.path, asked.loop);
        // playMusic may have failed to load the file, so the pause is recorded only when a track
        // really started. A track played and then paused during the opening ends up loaded and
        // paused, ready for resumeBackgroundMusic().
        if (asked.paused && Mix_PlayingMusic()) {
          Mix_PauseMusic();
          musicPaused = true;
        }
      }
      pendingMusic.reset();
    });
  }

  void playMusic(const std::string& path, bool loop) {
    if (music && musicPath == path) {
      Mix_HaltMusic();
    } else {
      // The old track goes before the new file is checked, so a missing or undecodable file leaves
      // silence, not the previous music.
      releaseMusic();
      std::string full = fullPath(path);
      if (!readable(full)) {
        reportOnce(path, "sound file not found");
        return;
      }
      music = Mix_LoadMUS(full.c_str());
      if (!music) {
        reportOnce(path, Mix_GetError());
        return;
      }
      musicPath = path;
    }
    musicPaused = false;
    // Music counts passes, so 1 plays once and -1 repeats forever; Mix_PlayChannel in playEffect
    // counts extra repeats, so there 0 plays once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) reportOnce(path, Mix_GetError());
  }

  std::string fullPath(const std::string& path) { return resolve ? resolve(path) : path; }

  // Whether the file opens: a missing sound is told apart from one the mixer cannot decode.
  static bool readable(const std::string& full) {
    if (full.empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
  }

  void reportOnce(const std::string& path, const char* what) {
    // The set is keyed by path alone: after one report, a later failure of the same path is not
    // logged even if its cause differs.
    if (reported.insert(path).second) logFmt("audio: {} '{}'; staying silent for it", what, path);
  }

  void releaseMusic() {
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
    musicPath.clear();
  }

  // Gives the cached chunk or loads it. Failures are not cached, so a file that appears later is
  // picked up by the next call. The map owns the chunks until the destructor frees them.
  Mix_Chunk* effect(const std::string& path) {
    if (auto it = effects.find(path); it != effects.end()) return it->second;
    std::string full = fullPath(path);
    if (!readable(full)) {
      reportOnce(path, "sound file not found");
      return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk) {
      reportOnce(path, Mix_GetError());
      return nullptr;
    }
    effects.emplace(path, chunk);
    return chunk;
  }

  ~Impl() {
    // The opener uses this object, so it must finish before any member goes; destruction during an
    // opening waits for it. After the join no other thread of the engine is left, and device can
    // be read without the lock.
    if (opener.joinable()) opener.join();
    if (device != Device::Open) return;
    // Channels are halted before their chunks are freed, since a playing channel still reads from
    // its chunk.
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : effects) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

namespace {
std::unique_ptr<AudioEngine> makeShared() {
  // The lambda asks for FileUtils::shared() at each lookup instead of keeping a reference, so it
  // does not hold on to an instance replaced by FileUtils::resetShared().
  return std::make_unique<AudioEngine>(
      [](const std::string& path) { return FileUtils::shared().fullPathForFilename(path); });
}
}  // namespace

AudioEngine& AudioEngine::shared() { return SharedInstance<AudioEngine>::get(&makeShared); }

void AudioEngine::resetShared() {
  // The old instance closes the device before the new one may open it.
  SharedInstance<AudioEngine>::reset(&makeShared, /*dropOldFirst=*/true);
}

AudioEngine::AudioEngine(Resolver resolve) : impl_(std::make_unique<Impl>()) {
  impl_->resolve = std::move(resolve);
}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
AudioEngine::~AudioEngine() = default;

void AudioEngine::openInBackground() { impl_->startOpening(); }

bool AudioEngine::isDeviceOpen() const {
  std::lock_guard<std::mutex> held(impl_->lock);
  return impl_->device == Impl::Device::Open;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> held(m.lock);
  if (m.device == Impl::Device::Opening) {
    m.pendingMusic = Impl::PendingMusic{path, loop, false};
    return;
  }
  if (!m.ready()) return;
  m.playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> held(m.lock);
  // Also cancels a track still waiting for the device, which would otherwise start after the stop.
  m.pendingMusic.reset();
  if (m.device != Impl::Device::Open) return;
  m.musicPaused = false;
  if (releaseData) {
    m.releaseMusic();
  } else {
    // The track stays loaded with its path, so playing the same path again skips the file.
    Mix_HaltMusic();
  }
}

void AudioEngine::pauseBackgroundMusic() {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> held(m.lock);
  if (m.pendingMusic) m.pendingMusic->paused = true;
  // Mix_PlayingMusic() stays true for a paused track, which is why musicPaused is tracked
  // separately and tested in isBackgroundMusicPlaying().
  if (m.device != Impl::Device::Open || !Mix_PlayingMusic()) return;
  Mix_PauseMusic();
  m.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> held(m.lock);
  if (m.pendingMusic) m.pendingMusic->paused = false;
  if (m.device != Impl::Device::Open || !m.musicPaused) return;
  Mix_ResumeMusic();
  m.musicPaused = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  const Impl& m = *impl_;
  std::lock_guard<std::mutex> held(m.lock);
  return m.device == Impl::Device::Open && m.music && !m.musicPaused && Mix_PlayingMusic();
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
  Impl& m = *impl_;
  std::lock_guard<std::mutex> held(m.lock);
  if (m.device == Impl::Device::Opening || !m.ready()) return 0;
  Mix_Chunk* chunk = m.effect(path);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: grow the mixer (up to a bound) and try once more.
    int channels = Mix_AllocateChannels(-1);
    // Doubles 16 to 32 and 32 to 64, then stops growing; with 64 busy channels the retry fails too
    // and the effect is dropped with 0.
    if (channels < 64) Mix_AllocateChannels(channels * 2);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) return 0;
  // The id is a running counter, not the mixer channel, and is used up only when the effect really
  // started.
  return m.nextEffectId++;
}

void AudioEngine::pauseAllEffects() {
  std::lock_guard<std::mutex> held(impl_->lock);
  // -1 addresses every effect channel; music is not on a channel and keeps playing.
  if (impl_->device == Impl::Device::Open) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
  std::lock_guard<std::mutex> held(impl_->lock);
  if (impl_->device == Impl::Device::Open) Mix_Resume(-1);
}

void AudioEngine::stopAllEffects() {
  std::lock_guard<std::mutex> held(impl_->lock);
  if (impl_->device == Impl::Device::Open) Mix_HaltChannel(-1);
}

}  // namespace engine
