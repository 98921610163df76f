// A texture: pixels held as an SDL_Surface (32-bit ARGB, straight alpha), so every backend —
// the null one included — knows its size. Pixel-drawing backends upload it lazily, once per
// renderer, and again only after markDirty(). The grey look uses a greyscale copy made on first
// use and kept.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The pixel format new textures are asked for. SDL keeps every texture in 32-bit ARGB; the
// setting is stored and reported only.
enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8 };

namespace detail {
struct SdlContext;  // one per live SDL backend; see sdl_renderer.cpp
}

class Texture {
 public:
  // Takes ownership of `surface` (converted to ARGB8888 when it is in another format).
  explicit Texture(SDL_Surface* surface, std::string key = {},
                   PixelFormat format = PixelFormat::RGBA8888);
  // A transparent texture of the given pixel size.
  Texture(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int pixelsWide() const { return width_; }
  int pixelsHigh() const { return height_; }
  Size contentSize() const { return {float(width_), float(height_)}; }
  const std::string& key() const { return key_; }
  PixelFormat pixelFormat() const { return format_; }

  SDL_Surface* surface() const { return surface_; }
  // The greyscale copy (luma of each pixel, alpha kept), made once and refreshed after
  // markDirty().
  SDL_Surface* greySurface() const;

  // Tells the backends the surface's pixels changed.
  void markDirty() { ++version_; }
  uint32_t version() const { return version_; }

  // Replaces the pixels (and size) with `surface`, taking ownership.
  void replaceSurface(SDL_Surface* surface);

 private:
  friend class SdlRendererBase;
  // The backend copy of this texture on one SDL renderer.
  struct Slot {
    std::weak_ptr<detail::SdlContext> context;
    SDL_Texture* texture = nullptr;
    SDL_Texture* grey = nullptr;
    uint32_t version = 0;
    uint32_t greyVersion = 0;
    bool target = false;  // `texture` was made as a render target
  };
  Slot& slotFor(const std::shared_ptr<detail::SdlContext>& context) const;
  void releaseSlots();

  SDL_Surface* surface_ = nullptr;
  mutable SDL_Surface* grey_ = nullptr;
  mutable uint32_t greyVersion_ = 0;
  int width_ = 0, height_ = 0;
  uint32_t version_ = 1;
  std::string key_;
  PixelFormat format_;
  mutable std::vector<Slot> slots_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
