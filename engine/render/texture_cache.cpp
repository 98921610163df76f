/*
 * Resolves a requested name to a full path and shares one texture among all names that lead there.
 * Lookups go through keyOf, which tries the textures' own keys before the remembered names.
 * Removing a texture can leave names behind, and keyOf treats those as misses.
 */
#include "engine/render/texture_cache.h"

#include <SDL_image.h>

#include "engine/platform/log.h"
#include "engine/platform/shared_instance.h"
#include "engine/render/resource_path.h"

namespace engine {

TextureCache& TextureCache::shared() { return SharedInstance<TextureCache>::get(); }
void TextureCache::resetShared() { SharedInstance<TextureCache>::reset(); }

// The result points at the caller's string or into names_, so use it before either changes.
const std::string* TextureCache::keyOf(const std::string& file) const {
  if (textures_.count(file)) return &file;
  auto it = names_.find(file);
  if (it != names_.end() && textures_.count(it->second)) return &it->second;
  return nullptr;
}

TexturePtr TextureCache::addImage(const std::string& file) {
  if (const std::string* key = keyOf(file)) return textures_.at(*key);
  std::string full = resolveResourcePath(file);
  if (full.empty()) {
    logFmt("TextureCache: image not found: {}", file);
    return nullptr;
  }
  // A second name for a loaded file reaches the same entry here, without another decode.
  auto it = textures_.find(full);
  if (it == textures_.end()) {
    SDL_Surface* surface = IMG_Load(full.c_str());
    if (!surface) {
      logFmt("TextureCache: cannot read {}: {}", full, IMG_GetError());
      // Failures are not remembered, so the next request tries the file again.
      return nullptr;
    }
    it = textures_.emplace(full, std::make_shared<Texture>(surface, full, defaultFormat_)).first;
  }
  if (file != full) names_[file] = full;
  return it->second;
}

TexturePtr TextureCache::textureForKey(const std::string& file) const {
  const std::string* key = keyOf(file);
  return key ? textures_.at(*key) : nullptr;
}

void TextureCache::addTexture(const std::string& key, TexturePtr texture) {
  // An existing entry under the key is replaced; a null texture leaves it alone.
  if (texture) textures_[key] = std::move(texture);
}

void TextureCache::removeTexture(const TexturePtr& texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& file) {
  if (const std::string* key = keyOf(file)) {
    std::string k = *key;  // `key` may point into names_
    textures_.erase(k);
    names_.erase(file);
  }
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 is the map's own reference.
    if (it->second.use_count() == 1)
      it = textures_.erase(it);
    else
      ++it;
  }
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  names_.clear();
}

}  // namespace engine
