// A particle file from outside (the particle editor's property list, both emitter types, its
// texture embedded, or our JSON form): loaded through ParticleSystem::create as the game loads
// one, then run for a second and a half of frames (and one long frame), drawn after each.
// maxParticles stays within kParticleMaxParticles, and so does the living count; an embedded
// texture (of any kind read: PNG, TIFF, JPEG, BMP) stays within its bounds, bytes and sides.
#include "engine/render/null_renderer.h"
#include "engine/render/texture_cache.h"
#include "fuzz/fuzz_support.h"
#include "host/ui/particle_system.h"
#include "host/ui/picture/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rc_fuzz::quiet();
  static const std::string file = rc_fuzz::writeScratch("particle/p.plist", "");
  rc_fuzz::writeScratch("particle/p.plist", rc_fuzz::text(data, size));
  // An embedded texture is cached under the file's name: each input decodes its own.
  engine::TextureCache::resetShared();
  auto ps = host::ParticleSystem::create(file, 7);
  if (!ps) return 0;
  const int limit = ps->config().maxParticles;
  if (limit < 1 || limit > host::kParticleMaxParticles) __builtin_trap();
  if (const auto& picture = ps->config().textureImage) {
    if (picture->size() > host::kParticleMaxTextureBytes) __builtin_trap();
    std::string why;
    const auto header = host::picture::readHeader(*picture, &why);
    const auto side = static_cast<uint32_t>(host::kParticleMaxTextureSide);
    if (!header || header->width > side || header->height > side) __builtin_trap();
  }
  engine::NullRenderer renderer;
  engine::DrawState state;
  for (int frame = 0; frame < 90; ++frame) {
    ps->update(frame == 45 ? 2.5f : 1.0f / 60);
    if (ps->getParticleCount() > static_cast<size_t>(limit)) __builtin_trap();
    if (frame % 15 == 0) ps->draw(renderer, state);
  }
  ps->stopSystem();
  ps->update(1.0f / 60);
  ps->resetSystem();
  ps->update(1.0f / 60);
  ps->draw(renderer, state);
  return 0;
}
