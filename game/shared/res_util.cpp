/*
 * Looks pictures up in the shared frame and texture caches and puts them on sprites, logging the
 * requested name when a lookup gives nothing. The town images load through the same texture cache,
 * and held_ owns them a second time until releaseResources clears it.
 */
#include "game/shared/res_util.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/shared/debug.h"

namespace game {

const std::vector<std::string>& ResUtil::townImages() {
  static const std::vector<std::string> files{
      "test_zhucheng_resource/tu_1.png", "test_zhucheng_resource/tu_2.png",
      "test_zhucheng_resource/tu_3.png", "test_zhucheng_resource/tu_4.png",
      "test_zhucheng_resource/tu_5.png", "test_zhucheng_resource/tu_6.png",
  };
  return files;
}

void ResUtil::setDisplayFrame(engine::Sprite* sprite, const std::string& frameName,
                              const std::string& atlas) {
  if (!sprite) return;
  if (!atlas.empty()) frames_.addSpriteFramesWithFile(atlas);
  if (auto frame = frames_.spriteFrameByName(frameName)) {
    sprite->setDisplayFrame(std::move(frame));
  } else {
    cclog2(frameName, "FRAME NOT Found~~~~~");
  }
}

void ResUtil::setTexture(engine::Sprite* sprite, const std::string& file) {
  if (!sprite) return;
  if (auto texture = textures_.addImage(file)) {
    sprite->setTexture(std::move(texture));
  } else {
    cclog2(file, "TEXTURE NOT Found~~~~~");
  }
}

void ResUtil::cacheResources() {
  // The default format belongs to the shared cache, so it is switched just for this loop; left at
  // RGB565, it would also apply to images loaded later by others.
  textures_.setDefaultPixelFormat(engine::PixelFormat::RGB565);
  for (const auto& file : townImages()) {
    if (auto texture = textures_.addImage(file)) held_.push_back(std::move(texture));
  }
  textures_.setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
}

void ResUtil::releaseResources() { held_.clear(); }

}  // namespace game
