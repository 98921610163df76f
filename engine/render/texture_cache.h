// The texture cache: one Texture per image file (PNG or JPG through SDL2_image), keyed by the
// file's full path and found again by the name it was added under. Holding the TexturePtr is
// the retain; removeUnusedTextures drops every texture nobody but the cache holds (a sprite or a
// sprite frame, cached or not, holding it keeps it).
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine {

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The process-wide cache; resetShared() replaces it with an empty one (tests).
  static TextureCache& shared();
  static void resetShared();

  // The texture of an image file, loaded on first use; null (and a log line) when the file is
  // missing or unreadable.
  TexturePtr addImage(const std::string& file);
  // The cached texture of a file (by the name it was added under or its full path), else null.
  TexturePtr textureForKey(const std::string& file) const;
  // Adds a texture made elsewhere under a key of its own.
  void addTexture(const std::string& key, TexturePtr texture);

  void removeTexture(const TexturePtr& texture);
  void removeTextureForKey(const std::string& file);
  void removeUnusedTextures();
  void removeAllTextures();
  size_t textureCount() const { return textures_.size(); }

  // The pixel format new textures are created with (stored and reported; see PixelFormat).
  void setDefaultPixelFormat(PixelFormat format) { defaultFormat_ = format; }
  PixelFormat defaultPixelFormat() const { return defaultFormat_; }

 private:
  const std::string* keyOf(const std::string& file) const;

  std::unordered_map<std::string, TexturePtr> textures_;    // full path -> texture
  std::unordered_map<std::string, std::string> names_;      // name added under -> full path
  PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
};

}  // namespace engine
