// An atlas plist (TexturePacker formats 0 to 3) through the sprite frame cache, and the same
// bytes as the frame index the cache reads beside the atlases.
#include "engine/render/frame_index.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  static const std::string path = rc_fuzz::writeScratch("atlas.plist", "");
  rc_fuzz::writeScratch("atlas.plist", rc_fuzz::text(data, size));
  engine::SpriteFrameCache cache;
  auto texture = std::make_shared<engine::Texture>(8, 8);
  if (cache.addSpriteFramesWithFile(path, texture)) {
    cache.removeSpriteFramesFromFile(path);
  }
  for (const auto& [frame, sheet] : engine::parseFrameIndex(rc_fuzz::text(data, size))) {
    if (frame.empty() || sheet.empty()) __builtin_trap();
  }
  return 0;
}
