// Sprite helpers (`shared/Res_util`): set a frame or a texture on a sprite with a log line when
// the picture is missing, and keep the town map's large images in memory for the whole run.
#pragma once
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {
class Sprite;
class TextureCache;
class SpriteFrameCache;
}  // namespace engine

namespace game {

class ResUtil {
 public:
  ResUtil(engine::TextureCache& textures, engine::SpriteFrameCache& frames)
      : textures_(textures), frames_(frames) {}

  // The six town images.
  static const std::vector<std::string>& townImages();

  // Without a sprite does nothing; with an atlas, adds its frames to the frame cache first;
  // then shows the named frame, or logs (tag "FRAME NOT Found~~~~~") and leaves the sprite as
  // it was.
  void setDisplayFrame(engine::Sprite* sprite, const std::string& frameName,
                       const std::string& atlas = {});
  // Without a sprite does nothing; shows the image through the texture cache, or logs (tag
  // "TEXTURE NOT Found~~~~~") and leaves the sprite as it was.
  void setTexture(engine::Sprite* sprite, const std::string& file);
  // Loads the six town images as RGB565 and keeps an extra hold on each (they then survive the
  // removal of unused textures at every scene change); new textures are RGBA8888 again after.
  void cacheResources();
  // Gives up the extra holds.
  void releaseResources();

 private:
  engine::TextureCache& textures_;
  engine::SpriteFrameCache& frames_;
  std::vector<engine::TexturePtr> held_;
};

}  // namespace game
