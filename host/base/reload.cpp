#include "host/base/reload.h"

#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/platform/shared_instance.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "host/base/ndk_helper.h"

namespace host {

GameReloader& GameReloader::shared() { return engine::SharedInstance<GameReloader>::get(); }

void GameReloader::resetShared() { engine::SharedInstance<GameReloader>::reset(); }

engine::Director& GameReloader::director(engine::Director* given) const {
  if (given != nullptr) return *given;
  return director_ != nullptr ? *director_ : engine::Director::shared();
}

NDKHelper& GameReloader::bridge() const {
  return bridge_ != nullptr ? *bridge_ : NDKHelper::shared();
}

bool GameReloader::performPending(engine::Director* on) {
  if (!pending_) return false;
  pending_ = false;
  engine::logLine("reload: restarting the game");
  bridge().restart();
  engine::HttpClient::shared().cancelAll();
  if (engine::Scene* scene = director(on).getRunningScene())
    scene->removeAllChildrenWithCleanup(true);
  for (const auto& cleanup : cleanups_) cleanup();
  engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
  engine::TextureCache::shared().removeUnusedTextures();
  engine::FileUtils::shared().purgeCachedEntries();
  // A copy: the entry may register a new entry or clean-ups while it runs.
  if (std::function<void()> entry = entry_) entry();
  return true;
}

engine::TimerId GameReloader::attach(engine::Director& director) {
  std::weak_ptr<bool> alive = alive_;
  engine::Director* on = &director;
  // What a frame's update queued on the bridge (a reply to a message a screen just sent) is
  // delivered at that frame's end, before its wait, not one frame later; what those deliveries
  // queue waits for the next tick as before. Restarts stay with the timer.
  director.setFrameEnd([this, alive] {
    if (!alive.expired()) bridge().tick(0);
  });
  return director.getScheduler().schedule(
      [this, alive, on](float dt) {
        if (alive.expired()) return;
        bridge().tick(dt);
        performPending(on);
      },
      0.0f);
}

void setGameEntry(std::function<void()> entry) {
  GameReloader::shared().setEntry(std::move(entry));
}
void addReloadCleanup(std::function<void()> cleanup) {
  GameReloader::shared().addCleanup(std::move(cleanup));
}
void qxReloadGame() { GameReloader::shared().request(); }
engine::TimerId attachHostPump(engine::Director& director) {
  return GameReloader::shared().attach(director);
}

}  // namespace host
