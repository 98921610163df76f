// The sprite-frame cache: frames by name, loaded from TexturePacker plist atlases (formats 0 to
// 3; rotated and trimmed frames; format 3's aliases name a frame again). The texture of an atlas comes from the texture cache (the
// plist's textureFileName beside the plist, else the plist's name ending in .png).
// removeUnusedSpriteFrames drops frames nobody but the cache holds (removeSpriteFrameByName one
// frame); an atlas that lost frames loads again on its next addSpriteFramesWithFile.
//
// Where each frame lives: the frame index (kFrameIndexFile over the search paths, one
// "<frame name>\t<atlas plist>" a line, written by the art generator from its manifests). A
// frame asked for by name that the cache lacks has its atlas loaded from the index, so no
// screen depends on an earlier one having loaded (or a scene change having dropped) a sheet:
// what a layout or the code names is there when it is asked for.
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

  // The frame of that name, else null; a frame not cached has its atlas loaded from the frame
  // index first.
  SpriteFramePtr spriteFrameByName(const std::string& name);
  // The "frame exists" test (loading from the index as spriteFrameByName does).
  bool hasSpriteFrame(const std::string& name) { return spriteFrameByName(name) != nullptr; }
  // The atlas the frame index names for a frame, "" when none.
  std::string sheetOf(const std::string& name);
  bool isFileLoaded(const std::string& plist) const;

  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeUnusedSpriteFrames();
  void removeAllSpriteFrames();
  size_t frameCount() const { return frames_.size(); }

  // The frame index's file name, found over the search paths.
  static constexpr const char* kFrameIndexFile = "frame_index.txt";

 private:
  bool load(const std::string& plist, TexturePtr texture, const std::string& textureFile);
  TextureCache& textures() const;
  void loadIndex();

  TextureCache* textures_;
  std::unordered_map<std::string, SpriteFramePtr> frames_;
  // Full plist path -> the frame names it added; names as given -> full path.
  std::unordered_map<std::string, std::vector<std::string>> files_;
  std::unordered_map<std::string, std::string> fileNames_;
  // The frame index (frame name -> atlas), read on the first miss; atlases it named that did
  // not load, so a missing one is tried (and logged) once.
  std::unordered_map<std::string, std::string> index_;
  bool indexRead_ = false;
  std::unordered_set<std::string> failedSheets_;
};

}  // namespace engine
