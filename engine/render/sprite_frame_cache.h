// The sprite-frame cache: frames by name, loaded from TexturePacker plist atlases (formats 0 to
// 3; rotated and trimmed frames). The texture of an atlas comes from the texture cache (the
// plist's textureFileName beside the plist, else the plist's name ending in .png).
// removeUnusedSpriteFrames drops frames nobody but the cache holds; an atlas that lost frames
// loads again on its next addSpriteFramesWithFile.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/sprite_frame.h"

namespace engine {

class TextureCache;

class SpriteFrameCache {
 public:
  // Frames of this cache take their textures from `textures` (the shared cache by default).
  explicit SpriteFrameCache(TextureCache* textures = nullptr);
  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

  static SpriteFrameCache& shared();
  static void resetShared();

  // Adds the frames of an atlas; false (and a log line) when the plist or its texture is
  // missing or unreadable. Loading an atlas already loaded does nothing.
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, TexturePtr texture);
  void addSpriteFrame(SpriteFramePtr frame, const std::string& name);

  // The frame of that name, else null.
  SpriteFramePtr spriteFrameByName(const std::string& name) const;
  // The "frame exists" test.
  bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
  bool isFileLoaded(const std::string& plist) const;

  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeUnusedSpriteFrames();
  void removeAllSpriteFrames();
  size_t frameCount() const { return frames_.size(); }

 private:
  bool load(const std::string& plist, TexturePtr texture, const std::string& textureFile);
  TextureCache& textures() const;

  TextureCache* textures_;
  std::unordered_map<std::string, SpriteFramePtr> frames_;
  // Full plist path -> the frame names it added; names as given -> full path.
  std::unordered_map<std::string, std::vector<std::string>> files_;
  std::unordered_map<std::string, std::string> fileNames_;
};

}  // namespace engine
