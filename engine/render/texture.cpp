/*
 * Keeps pixels in one ARGB surface and counts changes to them in version_, so copies derived from
 * them can be told stale. Incoming surfaces pass through toArgb, which both constructors' shared
 * rule of a plain 32-bit layout relies on. The greyscale copy is rebuilt on request when its
 * version lags, and per-renderer copies sit in slots. A size change discards both kinds of copy,
 * while a same-size change leaves them to be refreshed.
 */
#include "engine/render/texture.h"

#include <SDL.h>

#include "engine/render/sdl_context.h"

namespace engine {

namespace {

// Consumes its argument: the result is either the same surface or a new one with the old freed.
// Null comes back for null input or a failed conversion, and the input is freed in that second
// case too.
SDL_Surface* toArgb(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_HasColorKey(surface) && !SDL_MUSTLOCK(surface)) {
    // What the PNG loader gives for RGBA pictures: the same pixels with red and blue swapped,
    // done here in one plain pass (the general converter takes five times as long on an atlas).
    SDL_Surface* converted = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (converted) {
      for (int y = 0; y < surface->h; ++y) {
        // Rows are reached through pitch, as a row may be padded beyond w * 4 bytes.
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < surface->w; ++x) {
          const Uint32 p = from[x];
          // Alpha and green stay put while the outer colour bytes trade places: 0x80332211 becomes
          // 0x80112233.
          to[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
      }
    }
    SDL_FreeSurface(surface);
    return converted;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

SDL_Surface* blankSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w > 0 ? w : 1, h > 0 ? h : 1, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string key, PixelFormat format)
    : key_(std::move(key)), format_(format) {
  // A null or unconvertible surface ends up as one transparent pixel, so the size reads 1x1.
  surface_ = toArgb(surface);
  if (!surface_) surface_ = blankSurface(1, 1);
  width_ = surface_->w;
  height_ = surface_->h;
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
}

Texture::Texture(int width, int height, PixelFormat format) : format_(format) {
  surface_ = blankSurface(width, height);
  // The reported size may be 0 although blankSurface makes at least one pixel.
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
}

Texture::~Texture() {
  releaseSlots();
  if (grey_) SDL_FreeSurface(grey_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Texture::releaseSlots() {
  for (Slot& s : slots_) {
    // An expired context means its renderer has already taken the SDL textures with it, so only
    // live ones are destroyed here.
    if (auto ctx = s.context.lock()) {
      for (SDL_Texture* t : {s.texture, s.grey}) {
        if (!t) continue;
        // The hook runs while the texture pointer is still valid.
        if (ctx->beforeDestroy) ctx->beforeDestroy(t);
        SDL_DestroyTexture(t);
      }
    }
  }
  slots_.clear();
}

void Texture::replaceSurface(SDL_Surface* surface) {
  SDL_Surface* s = toArgb(surface);
  // On failure the old pixels, size and version all stay.
  if (!s) return;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = s;
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  if (s->w != width_ || s->h != height_) {
    // Backend copies have the old size: drop them rather than re-upload into them.
    releaseSlots();
    if (grey_) {
      SDL_FreeSurface(grey_);
      grey_ = nullptr;
    }
  }
  width_ = s->w;
  height_ = s->h;
  markDirty();
}

SDL_Surface* Texture::greySurface() const {
  // Matching versions mean no pixel changed since the last rebuild.
  if (grey_ && greyVersion_ == version_) return grey_;
  if (!grey_) {
    grey_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32,
                                           SDL_PIXELFORMAT_ARGB8888);
    // Without memory for the copy, callers get the coloured surface; they must not free either
    // result.
    if (!grey_) return surface_;
    SDL_SetSurfaceBlendMode(grey_, SDL_BLENDMODE_NONE);
  }
  for (int y = 0; y < surface_->h; ++y) {
    auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                  y * surface_->pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(grey_->pixels) + y * grey_->pitch);
    for (int x = 0; x < surface_->w; ++x) {
      uint32_t p = src[x];
      uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // The weights add up to 256, so white stays 255 and pure red gives 255 * 77 >> 8 = 76.
      uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;  // Rec. 601 luma
      dst[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
    }
  }
  greyVersion_ = version_;
  return grey_;
}

Texture::Slot& Texture::slotFor(const std::shared_ptr<detail::SdlContext>& context) const {
  // Ownership is compared instead of locking, so two handles match only when they share a control
  // block. The returned reference lasts until slots_ next grows or is cleared.
  for (Slot& s : slots_)
    if (!s.context.owner_before(context) && !context.owner_before(s.context)) return s;
  // Reuse a slot whose backend is gone (its SDL textures died with the renderer).
  for (Slot& s : slots_) {
    if (s.context.expired()) {
      // Resetting puts the slot's version at 0, behind version_, which starts at 1.
      s = Slot{};
      s.context = context;
      return s;
    }
  }
  slots_.push_back(Slot{});
  slots_.back().context = context;
  return slots_.back();
}

}  // namespace engine
