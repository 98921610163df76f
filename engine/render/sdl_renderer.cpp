/*
 * Draws the scene's triangles through an SDL renderer onto a window or a memory surface. Each call
 * is mapped from design space to pixels with y pointing down, then joins a batch that grows while
 * texture and blend mode stay the same; a change of clip or target flushes it first, so the
 * drawing order holds. On SDL's software renderer quads can go out as rectangle copies and fills
 * instead, and blend modes the renderer refuses are computed on the CPU. Open render targets form
 * a stack whose top supplies the mapping, clips and output in use. The concrete classes create the
 * SDL renderer, hand it over with attach, and must call detach before they free what it draws on.
 */
#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/platform/settings.h"
#include "engine/render/rect_copy.h"
#include "engine/render/render_texture.h"
#include "engine/render/sdl_context.h"

namespace engine {

namespace {

// An unknown number counts as ONE, the same fallback as in glFactor, so SDL and the CPU path agree
// on it.
SDL_BlendFactor sdlFactor(uint32_t f) {
  switch (f) {
    case blend::ZERO: return SDL_BLENDFACTOR_ZERO;
    case blend::ONE: return SDL_BLENDFACTOR_ONE;
    case blend::SRC_COLOR: return SDL_BLENDFACTOR_SRC_COLOR;
    case blend::ONE_MINUS_SRC_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case blend::SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
    case blend::ONE_MINUS_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case blend::DST_ALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
    case blend::ONE_MINUS_DST_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case blend::DST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
    case blend::ONE_MINUS_DST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    default: return SDL_BLENDFACTOR_ONE;
  }
}

// The SDL mode of a blend function: one of SDL's fixed modes when it matches, else custom.
SDL_BlendMode sdlMode(BlendFunc b, bool& custom) {
  custom = false;
  if (b == BlendFunc::normal()) return SDL_BLENDMODE_BLEND;
  if (b == BlendFunc::additive()) return SDL_BLENDMODE_ADD;
  if (b == BlendFunc::maskReplace()) return SDL_BLENDMODE_NONE;
  if (b.src == blend::DST_COLOR && b.dst == blend::ZERO) return SDL_BLENDMODE_MOD;
  custom = true;
  // Colour and alpha get the same pair of factors, since a BlendFunc holds only one pair.
  return SDL_ComposeCustomBlendMode(sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD,
                                    sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD);
}

// One GL blend factor for one channel; s and d are the source and destination in 0..1,
// c the channel (0..2 colour, 3 alpha).
inline float glFactor(uint32_t f, const float* s, const float* d, int c) {
  // With c = 3 the colour factors read alpha too, so SRC_COLOR and SRC_ALPHA are equal for that
  // channel.
  switch (f) {
    case blend::ZERO: return 0;
    case blend::ONE: return 1;
    case blend::SRC_COLOR: return s[c];
    case blend::ONE_MINUS_SRC_COLOR: return 1 - s[c];
    case blend::SRC_ALPHA: return s[3];
    case blend::ONE_MINUS_SRC_ALPHA: return 1 - s[3];
    case blend::DST_ALPHA: return d[3];
    case blend::ONE_MINUS_DST_ALPHA: return 1 - d[3];
    case blend::DST_COLOR: return d[c];
    case blend::ONE_MINUS_DST_COLOR: return 1 - d[c];
    default: return 1;
  }
}

// Splits an ARGB8888 word into r, g, b, a order, the order glFactor indexes: 0x80FF0000 becomes
// about {1, 0, 0, 0.502}.
inline void unpack(uint32_t p, float* out) {
  out[0] = float((p >> 16) & 0xff) / 255.f;
  out[1] = float((p >> 8) & 0xff) / 255.f;
  out[2] = float(p & 0xff) / 255.f;
  out[3] = float(p >> 24) / 255.f;
}

inline uint32_t pack(const float* v) {
  // A sum of two blended terms can pass 1, so it is clamped before scaling. Adding 0.5 rounds to
  // nearest: 0.5 gives 127.5 + 0.5 = 128.
  auto ch = [](float x) { return uint32_t(std::clamp(x, 0.f, 1.f) * 255.f + 0.5f); };
  return (ch(v[3]) << 24) | (ch(v[0]) << 16) | (ch(v[1]) << 8) | ch(v[2]);
}

}  // namespace

// ---- SdlRendererBase ----

SdlRendererBase::~SdlRendererBase() { detach(); }

// Takes ownership of the renderer, which detach destroys. The context must exist before any
// texture is drawn, because texture slots are looked up by it.
void SdlRendererBase::attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  context_ = std::make_shared<detail::SdlContext>();
  context_->renderer = renderer;
  // Captures this, so the context must not outlive the object; detach drops it. A waiting batch
  // that uses the texture is drawn while the texture still exists.
  context_->beforeDestroy = [this](SDL_Texture* t) {
    if (t == batchTexture_) flush();
    forgetTexture(t);
  };
  updateMapping();
  setRectCopies(Settings::shared().getBool("software_rect_copies", true));
}

// Draws what was batched under the old setting first. The switch only takes effect on SDL's
// software renderer; on others rectCopies_ stays false whatever is asked.
void SdlRendererBase::setRectCopies(bool on) {
  if (renderer_) flush();
  SDL_RendererInfo info{};
  rectCopies_ = on && renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Both caches are keyed by the texture's address, which SDL may give to a later texture; a stale
// entry would then be taken for the new one.
void SdlRendererBase::forgetTexture(SDL_Texture* tex) {
  sdlScaled_.erase(tex);
  for (auto it = stretched_.begin(); it != stretched_.end();) {
    if (it->first.tex == tex) {
      SDL_FreeSurface(it->second.surface);
      it = stretched_.erase(it);
    } else {
      ++it;
    }
  }
}

// Runs twice in a normal teardown, from the derived destructor and again from the base one. The
// second call finds empty caches and a null renderer, and does nothing.
void SdlRendererBase::detach() {
  for (auto& entry : stretched_) SDL_FreeSurface(entry.second.surface);
  stretched_.clear();
  sdlScaled_.clear();
  if (!renderer_) return;
  // Textures see the context expire and leave their backend copies alone: destroying the
  // renderer frees them.
  context_.reset();
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

Size SdlRendererBase::outputSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {float(w), float(h)};
}

void SdlRendererBase::setDesignSize(Size design) {
  design_ = design;
  updateMapping();
}

void SdlRendererBase::updateMapping() {
  Size out = outputSize();
  if (design_.width <= 0 || design_.height <= 0 || out.width <= 0 || out.height <= 0) {
    // Without a usable size the scale stays 1, so pixelToDesign never divides by zero.
    screen_ = Mapping{1, 0, 0, design_.height};
    return;
  }
  // The smaller ratio fits the whole design into the output, and the spare room is split evenly as
  // borders. A 960x640 design on 1920x1080 gives min(2, 1.6875) = 1.6875, a width of 1620, and so
  // offX = 150 and offY = 0.
  float s = std::min(out.width / design_.width, out.height / design_.height);
  screen_.scale = s;
  screen_.offX = (out.width - design_.width * s) / 2;
  screen_.offY = (out.height - design_.height * s) / 2;
  screen_.height = design_.height;
}

// Inverse of the mapping used for vertices. With scale 1.6875 and offX 150, pixel (150, 0) is
// design point (0, 640), the top-left corner.
Vec2 SdlRendererBase::pixelToDesign(Vec2 p) const {
  return {(p.x - screen_.offX) / screen_.scale,
          screen_.height - (p.y - screen_.offY) / screen_.scale};
}

bool SdlRendererBase::readPixels(const SDL_Rect* rect, void* pixels, int pitch) {
  if (!renderer_) return false;
  // Triangles still waiting in the batch would otherwise be missing from the pixels read.
  flush();
  return SDL_RenderReadPixels(renderer_, rect, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
}

// Two queues stand between a draw call and the pixels: the batch here and SDL's own command queue.
// Both are emptied, so that a surface under the renderer can be read directly afterwards.
void SdlRendererBase::flushPending() {
  if (!renderer_) return;
  flush();
  SDL_RenderFlush(renderer_);
}

void SdlRendererBase::setTarget(SDL_Texture* target) { SDL_SetRenderTarget(renderer_, target); }

void SdlRendererBase::beginFrame(Color4B clear) {
  // Drawing left over from the last frame goes out, and targets left open are popped, which still
  // copies their pixels back, before the screen becomes the output again.
  flush();
  while (!targets_.empty()) popRenderTarget();
  setTarget(nullptr);
  // The window can be resized between frames, so the mapping is worked out anew.
  updateMapping();
  screenClips_.clear();
  applyClip();
  // Stretched copies the last frame did not use are dropped.
  ++frame_;
  for (auto it = stretched_.begin(); it != stretched_.end();) {
    // A copy last used in frame 7 survives the start of frame 8 (7 + 1 < 8 is false) and is freed
    // at the start of frame 9.
    if (it->second.frame + 1 < frame_) {
      SDL_FreeSurface(it->second.surface);
      it = stretched_.erase(it);
    } else {
      ++it;
    }
  }
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRendererBase::endFrame() {
  flush();
  SDL_RenderPresent(renderer_);
}

// Returns this renderer's copy of the texture, creating it on first use and uploading again when
// the texture's version has moved on. The coloured and the grey copy are separate, each with its
// own version. Null means there is nothing to draw with, and the caller skips the call.
SDL_Texture* SdlRendererBase::backendTexture(const Texture& texture, bool grey) {
  if (texture.pixelsWide() <= 0 || texture.pixelsHigh() <= 0) return nullptr;
  Texture::Slot& slot = texture.slotFor(context_);
  SDL_Texture*& tex = grey ? slot.grey : slot.texture;
  uint32_t& version = grey ? slot.greyVersion : slot.version;
  if (tex && version == texture.version()) return tex;
  if (tex && tex == batchTexture_) flush();  // earlier draws of this batch use the old pixels
  if (!tex) {
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                            texture.pixelsWide(), texture.pixelsHigh());
    if (!tex) return nullptr;
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  SDL_Surface* s = grey ? texture.greySurface() : texture.surface();
  SDL_UpdateTexture(tex, nullptr, s->pixels, s->pitch);
  version = texture.version();
  return tex;
}

SDL_Texture* SdlRendererBase::targetTexture(Texture& texture) {
  if (texture.pixelsWide() <= 0 || texture.pixelsHigh() <= 0) return nullptr;
  Texture::Slot& slot = texture.slotFor(context_);
  // SDL can only draw into a texture created with target access, so a static copy made by earlier
  // drawing is replaced. A waiting batch that uses it is flushed before it is destroyed.
  if (slot.texture && !slot.target) {
    if (slot.texture == batchTexture_) flush();
    forgetTexture(slot.texture);
    SDL_DestroyTexture(slot.texture);
    slot.texture = nullptr;
  }
  if (!slot.texture) {
    slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, texture.pixelsWide(),
                                     texture.pixelsHigh());
    slot.target = slot.texture != nullptr;
    // The new texture does not hold the surface's pixels; popRenderTarget records the matching
    // version once the two agree.
    slot.version = 0;
  }
  return slot.texture;
}

// Checks the call, finds the texture copy and the blend mode, then takes one of three ways:
// blending on the CPU, the rectangle path, or adding to the batch. Input that fails a check is
// dropped without an error.
void SdlRendererBase::drawTriangles(const Texture* texture, const Vertex* vertices,
                                    int vertexCount, const int* indices, int indexCount,
                                    BlendFunc blend, bool grey) {
  if (vertexCount < 3 || indexCount < 3 || indexCount % 3 != 0 || !renderer_) return;
  // What SDL_RenderGeometry would refuse, refused here for this call alone.
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return;
  // Flat colour reads no texture, so its uv values are not looked at.
  if (texture)
    for (int i = 0; i < vertexCount; ++i) {
      const Vec2& uv = vertices[i].uv;
      if (uv.x < 0.0f || uv.y < 0.0f || uv.x > 1.0f || uv.y > 1.0f) return;
    }
  const std::vector<SDL_Rect>& clips = targets_.empty() ? screenClips_ : targets_.back().clips;
  // applyClip turns SDL's clip off for an empty rectangle, so without this return the call would
  // draw unclipped.
  if (!clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0)) return;
  if (!targets_.empty() && !targets_.back().sdl) return;  // a target that could not be made
  SDL_Texture* tex = nullptr;
  if (texture) {
    tex = backendTexture(*texture, grey);
    if (!tex) return;
  }
  bool custom = false;
  SDL_BlendMode mode = sdlMode(blend, custom);
  if (custom) {
    // Whether the renderer takes a custom mode is found out by setting it. The batch goes out
    // first because the CPU path draws at once and must come after it.
    flush();
    int ok = tex ? SDL_SetTextureBlendMode(tex, mode) : SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (ok != 0) {
      // This renderer does not take custom modes: blend on the CPU.
      std::vector<SDL_Vertex> local(static_cast<size_t>(vertexCount));
      const Mapping& m = targets_.empty() ? screen_ : targets_.back().mapping;
      for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        local[i].position = {m.offX + v.pos.x * m.scale, m.offY + (m.height - v.pos.y) * m.scale};
        local[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        local[i].tex_coord = {v.uv.x, v.uv.y};
      }
      drawWithCpuBlend(tex, local.data(), vertexCount, indices, indexCount, blend);
      return;
    }
  }
  // One geometry call has a single texture and a single blend mode, so a change of either ends the
  // batch.
  if (tex != batchTexture_ || mode != batchMode_) {
    flush();
    batchTexture_ = tex;
    batchMode_ = mode;
  }
  const Mapping& m = targets_.empty() ? screen_ : targets_.back().mapping;
  if (rectCopies_ && !custom)
    return drawWithRectCopies(tex, texture, grey, vertices, vertexCount, indices, indexCount, m);
  // Indices count from the start of the batch, so the call's own are shifted by the vertices
  // already there: with 16 waiting, index 2 becomes 18.
  int base = int(verts_.size());
  verts_.resize(verts_.size() + size_t(vertexCount));
  SDL_Vertex* out = verts_.data() + base;
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    // Design (480, 320) with scale 1.6875, offX 150, offY 0 and height 640 lands on pixel (960,
    // 540).
    out[i].position.x = m.offX + v.pos.x * m.scale;
    out[i].position.y = m.offY + (m.height - v.pos.y) * m.scale;
    out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    out[i].tex_coord.x = v.uv.x;
    out[i].tex_coord.y = v.uv.y;
  }
  size_t ib = indices_.size();
  indices_.resize(ib + size_t(indexCount));
  for (int i = 0; i < indexCount; ++i) indices_[ib + size_t(i)] = indices[i] + base;
  if (custom) flush();  // custom modes are set per draw, not kept in the batch
}

// Maps the vertices to pixels and lets walkRectCopies divide the call: triangles handed to the
// first callback join the batch, quads handed to the second are drawn at once as a copy or a fill.
void SdlRendererBase::drawWithRectCopies(SDL_Texture* tex, const Texture* texture, bool grey,
                                         const Vertex* vertices, int vertexCount,
                                         const int* indices, int indexCount, const Mapping& m) {
  callVerts_.resize(size_t(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& o = callVerts_[size_t(i)];
    o.position.x = m.offX + v.pos.x * m.scale;
    o.position.y = m.offY + (m.height - v.pos.y) * m.scale;
    o.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    o.tex_coord.x = v.uv.x;
    o.tex_coord.y = v.uv.y;
  }
  const int texW = tex ? texture->pixelsWide() : 0, texH = tex ? texture->pixelsHigh() : 0;
  int base = -1;  // where this call's vertices sit in the open batch, once a triangle needs them
  walkRectCopies(
      callVerts_.data(), indices, indexCount, tex != nullptr, texW, texH,
      [&](const int* k) {
        if (base < 0) {
          base = int(verts_.size());
          verts_.insert(verts_.end(), callVerts_.begin(), callVerts_.end());
        }
        indices_.insert(indices_.end(), {k[0] + base, k[1] + base, k[2] + base});
      },
      [&](const RectCopy& c) {
        flushTriangles();  // the batch's triangles before this quad are drawn before it
        // The flush emptied verts_, so a later triangle of this call has to insert the vertices
        // again.
        base = -1;
        ++quadsCopied_;
        if (c.kind == RectCopy::Kind::Copy) {
          // Set once per batch; flush clears the flag, while flushTriangles leaves it alone.
          if (!batchModeSet_) {
            SDL_SetTextureBlendMode(tex, batchMode_);
            batchModeSet_ = true;
          }
          // A copy has no vertices, so the quad's colour travels as texture modulation.
          // SDL_RenderGeometry ignores modulation, so it need not be put back for later triangles.
          SDL_SetTextureAlphaMod(tex, c.color.a);
          SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
          if (c.flip == SDL_FLIP_NONE && copyScaledDirect(tex, *texture, grey, c))
            ;  // drawn
          else if (c.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, tex, &c.src, &c.dst);
          else
            SDL_RenderCopyExF(renderer_, tex, &c.src, &c.dst, 0, nullptr, c.flip);
        } else if (c.kind == RectCopy::Kind::Fill && targets_.empty() && screenSurface()) {
          // SDL's rectangle of the fill (SW_QueueFillRects) and its clip (the clip rectangle
          // within the output), drawn once SDL has drawn everything before it.
          SDL_Surface* screen = screenSurface();
          // Position and size are cut to whole pixels, but the size stays at least 1: x 10.7 with
          // width 0.4 fills one pixel column at x 10.
          SDL_Rect r{int(c.dst.x), int(c.dst.y), std::max(int(c.dst.w), 1),
                     std::max(int(c.dst.h), 1)};
          SDL_Rect clip{0, 0, screen->w, screen->h};
          if (!screenClips_.empty()) SDL_IntersectRect(&screenClips_.back(), &clip, &clip);
          SDL_RenderFlush(renderer_);
          blendFill(screen, r, clip, c.color);
          batchFilled_ = true;
        } else if (c.kind == RectCopy::Kind::Fill) {
          SDL_BlendMode mode = SDL_BLENDMODE_NONE;
          Uint8 r = 0, g = 0, b = 0, a = 0;
          // Draw colour and mode are state of the whole renderer, so they are saved here and
          // restored after the fill.
          SDL_GetRenderDrawBlendMode(renderer_, &mode);
          SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
          SDL_RenderFillRectF(renderer_, &c.dst);
          SDL_SetRenderDrawBlendMode(renderer_, mode);
          SDL_SetRenderDrawColor(renderer_, r, g, b, a);
          batchFilled_ = true;
        }
      });
}

// A scaled copy onto the screen, done here as SDL's software renderer does it (SDL_RenderCopyF,
// SW_QueueCopy, SW_RunCommandQueue, SDL_PrivateUpperBlitScaled and SDL_PrivateLowerBlitScaled
// of SDL 2.26, with their arithmetic): the source rectangle within the texture, the target
// rectangle truncated to pixels and clipped with the source adjusted in doubles and rounded,
// the source stretched (linear) into a surface of the target size, and that surface blended
// with the copy's colour and alpha modulation and blending mode. The stretched surface is kept
// for the next copies of the same source and size. False when SDL must draw the copy: not the
// screen, a render target's texture, an unscaled copy, a target rectangle over the output's
// edge (SDL takes another route there), a blend mode without blending, or a texture SDL has
// not yet stretched itself (see sdlScaled_).
bool SdlRendererBase::copyScaledDirect(SDL_Texture* tex, const Texture& texture, bool grey,
                                       const RectCopy& c) {
  SDL_Surface* screen = targets_.empty() ? screenSurface() : nullptr;
  if (!screen || (batchMode_ != SDL_BLENDMODE_BLEND && batchMode_ != SDL_BLENDMODE_ADD))
    return false;
  const int texW = texture.pixelsWide(), texH = texture.pixelsHigh();
  SDL_Rect src{0, 0, texW, texH};
  // True tells the caller the copy is dealt with, even when nothing shows; false hands it to SDL.
  if (!SDL_IntersectRect(&c.src, &src, &src)) return true;  // SDL draws nothing
  SDL_FRect view{0, 0, float(screen->w), float(screen->h)};
  if (!SDL_HasIntersectionF(&c.dst, &view)) return true;
  SDL_Rect dst{int(c.dst.x), int(c.dst.y), int(c.dst.w), int(c.dst.h)};
  if (src.w == dst.w && src.h == dst.h) return false;
  if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > screen->w || dst.y + dst.h > screen->h)
    return false;
  if (dst.w > 65535 || dst.h > 65535 || src.w > 65535 || src.h > 65535) return false;
  // targetTexture only ever makes the coloured copy a target, so a grey copy can still be handled
  // here.
  if (texture.slotFor(context_).target && !grey) return false;

  SDL_Rect clip{0, 0, screen->w, screen->h};
  if (!screenClips_.empty()) SDL_IntersectRect(&screenClips_.back(), &clip, &clip);
  const double scaleW = double(dst.w) / src.w, scaleH = double(dst.h) / src.h;
  double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
  double dx0 = dst.x, dy0 = dst.y, dx1 = dx0 + dst.w, dy1 = dy0 + dst.h;
  // Moves the target into the clip's own coordinates, so its edges compare with 0 and the clip's
  // size; it is moved back after the cuts.
  dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
  // What the clip cuts from the target is cut from the source in proportion. At scale 2 with 4
  // target pixels cut on the left, dx0 is -4, so sx0 moves right by 2 and dx0 becomes 0.
  if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
  if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleW, dx1 = clip.w;
  if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
  if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleH, dy1 = clip.h;
  dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
  // The width is rounded from the difference, not from two rounded edges: 2.4 to 9.6 gives
  // round(7.2) = 7, where the edges would give 10 - 2 = 8.
  SDL_Rect fs{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)),
              int(std::round(sy1 - sy0))};
  SDL_Rect fd{int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)),
              int(std::round(dy1 - dy0))};
  SDL_Rect whole{0, 0, texW, texH};
  // Rounding can push the source past the texture. In a texture 10 wide, 2.5 to 10 becomes x 3
  // with width 8, ending at 11, so it is cut back.
  SDL_IntersectRect(&whole, &fs, &fs);
  SDL_IntersectRect(&clip, &fd, &fd);
  const bool draws = fd.w != 0 && fd.h != 0 && fs.w > 0 && fs.h > 0;
  if (!sdlScaled_.count(tex)) {
    // SDL's first stretch of a texture marks its source for good, which picks another routine
    // for the texture's later unscaled copies (one giving the same pixels on x86): SDL draws
    // that first stretch, so its state follows the geometry path's.
    if (draws) sdlScaled_.insert(tex);
    return false;
  }
  if (!draws) return true;

  Texture::Slot& slot = texture.slotFor(context_);
  // The version is part of the key, so changed pixels never meet an old stretch; the old entry
  // goes unused and beginFrame frees it.
  StretchKey key{tex, grey ? slot.greyVersion : slot.version, fs.x, fs.y, fs.w, fs.h, fd.w, fd.h};
  // Indexing inserts an empty entry when there is none, which is why a failed stretch has to erase
  // it again.
  Stretched& entry = stretched_[key];
  if (!entry.surface) {
    SDL_Surface* source = grey ? texture.greySurface() : texture.surface();
    entry.surface = SDL_CreateRGBSurfaceWithFormat(0, fd.w, fd.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!entry.surface || SDL_SoftStretchLinear(source, &fs, entry.surface, nullptr) != 0) {
      if (entry.surface) SDL_FreeSurface(entry.surface);
      stretched_.erase(key);
      return false;
    }
  }
  entry.frame = frame_;
  // The kept surface serves copies of different colour, opacity and mode, so all three are set
  // each time.
  SDL_SetSurfaceColorMod(entry.surface, c.color.r, c.color.g, c.color.b);
  SDL_SetSurfaceAlphaMod(entry.surface, c.color.a);
  SDL_SetSurfaceBlendMode(entry.surface, batchMode_);
  SDL_RenderFlush(renderer_);  // what SDL holds is drawn first
  SDL_Rect from{0, 0, fd.w, fd.h};
  // SDL_LowerBlit does no clipping of its own; it relies on fd having been cut to the clip, which
  // lies within the screen.
  SDL_LowerBlit(entry.surface, &from, screen, &fd);
  ++stretchedCopies_;
  return true;
}

// Ends the batch: draws its triangles and resets the flags that hold for one batch. flushTriangles
// alone leaves them, so a batch interrupted by a quad carries on.
void SdlRendererBase::flush() {
  flushTriangles();
  batchFilled_ = false;
  batchModeSet_ = false;
}

void SdlRendererBase::flushTriangles() {
  if (indices_.empty()) {
    verts_.clear();
    return;
  }
  if (batchTexture_) {
    // The mode is stored on the texture, and other drawing may have changed it since;
    // drawWithCpuBlend, for one, leaves NONE there.
    SDL_SetTextureBlendMode(batchTexture_, batchMode_);
  } else {
    // Inside one geometry call SDL draws its fills with the blending mode and leaves that mode
    // set for the call's later flat triangles: a batch that drew a fill does the same.
    SDL_SetRenderDrawBlendMode(renderer_, batchFilled_ ? SDL_BLENDMODE_BLEND : batchMode_);
  }
  SDL_RenderGeometry(renderer_, batchTexture_, verts_.data(), int(verts_.size()), indices_.data(),
                     int(indices_.size()));
  // Only the geometry is dropped. Texture and mode stay, so the next call can match them and carry
  // on.
  verts_.clear();
  indices_.clear();
}

SDL_Texture* SdlRendererBase::scratch(SDL_Texture*& slot, int w, int h, SDL_TextureAccess access,
                                      int& sw, int& sh) {
  // A scratch texture only grows: one of 100x50 asked for 60x80 is replaced by 100x80. It can be
  // larger than requested, so callers must use only the corner they asked for.
  if (slot && sw >= w && sh >= h) return slot;
  if (slot) SDL_DestroyTexture(slot);
  sw = std::max(w, sw);
  sh = std::max(h, sh);
  slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, sw, sh);
  return slot;
}

// Reads the destination pixels back, draws the source colours and then the coverage into a scratch
// target, combines them pixel by pixel with the GL factors, and copies the result over the
// destination. The vertices must already be in output pixels and the batch flushed.
void SdlRendererBase::drawWithCpuBlend(SDL_Texture* tex, const SDL_Vertex* verts, int vertexCount,
                                       const int* indices, int indexCount, BlendFunc blend) {
  // The pixel box the triangles touch, inside the current output and clip.
  float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
  for (int i = 1; i < vertexCount; ++i) {
    x0 = std::min(x0, verts[i].position.x);
    x1 = std::max(x1, verts[i].position.x);
    y0 = std::min(y0, verts[i].position.y);
    y1 = std::max(y1, verts[i].position.y);
  }
  // Rounds outwards so partly touched pixels are included: x from 2.3 to 5.6 gives box.x 2 and
  // width 6 - 2 = 4.
  SDL_Rect box{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
  box.w = int(std::ceil(x1)) - box.x;
  box.h = int(std::ceil(y1)) - box.y;
  int ow = 0, oh = 0;
  SDL_Texture* current = targets_.empty() ? nullptr : targets_.back().sdl;
  if (current)
    SDL_QueryTexture(current, nullptr, nullptr, &ow, &oh);
  else
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_Rect bounds{0, 0, ow, oh};
  if (!SDL_IntersectRect(&box, &bounds, &box)) return;
  const std::vector<SDL_Rect>& clips = targets_.empty() ? screenClips_ : targets_.back().clips;
  // The clip is applied to the box itself, so the result can be written back with SDL's clip off.
  if (!clips.empty() && !SDL_IntersectRect(&box, &clips.back(), &box)) return;

  size_t n = size_t(box.w) * size_t(box.h);
  cpuDst_.resize(n);
  cpuSrc_.resize(n);
  cpuCov_.resize(n);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // SDL's clip has been switched off by now, so each way out from here ends in applyClip.
  if (SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_ARGB8888, cpuDst_.data(), box.w * 4) != 0)
    return applyClip();

  SDL_Texture* work = scratch(scratchTarget_, box.w, box.h, SDL_TEXTUREACCESS_TARGET,
                              scratchTargetW_, scratchTargetH_);
  SDL_Texture* stream = scratch(scratchStream_, box.w, box.h, SDL_TEXTUREACCESS_STREAMING,
                                scratchStreamW_, scratchStreamH_);
  if (!work || !stream) return applyClip();
  std::vector<SDL_Vertex> moved(verts, verts + vertexCount);
  // The scratch target holds just the box, so the box's corner becomes its origin.
  for (SDL_Vertex& v : moved) {
    v.position.x -= float(box.x);
    v.position.y -= float(box.y);
  }
  SDL_Rect local{0, 0, box.w, box.h};
  setTarget(work);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Pass 1: the source colours as drawn (texture times vertex colour).
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, tex, moved.data(), vertexCount, indices, indexCount);
  SDL_RenderReadPixels(renderer_, &local, SDL_PIXELFORMAT_ARGB8888, cpuSrc_.data(), box.w * 4);
  // Pass 2: which pixels the triangles cover.
  SDL_RenderClear(renderer_);
  // Opaque white marks each covered pixel. The source's own alpha cannot serve for this, as a
  // transparent source pixel may still change the destination under some factors.
  for (SDL_Vertex& v : moved) v.color = SDL_Color{255, 255, 255, 255};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, moved.data(), vertexCount, indices, indexCount);
  SDL_RenderReadPixels(renderer_, &local, SDL_PIXELFORMAT_ARGB8888, cpuCov_.data(), box.w * 4);
  setTarget(current);

  for (size_t i = 0; i < n; ++i) {
    // Uncovered pixels keep the value read from the destination, so copying the whole box back
    // does not alter them.
    if ((cpuCov_[i] >> 24) == 0) continue;
    float s[4], d[4], o[4];
    unpack(cpuSrc_[i], s);
    unpack(cpuDst_[i], d);
    // Results go to a separate array because factors may read any channel's old value. With ZERO
    // and ONE_MINUS_SRC_ALPHA, source alpha 0.25 over 0.8 gives 0.8 * 0.75 = 0.6.
    for (int c = 0; c < 4; ++c)
      o[c] = s[c] * glFactor(blend.src, s, d, c) + d[c] * glFactor(blend.dst, s, d, c);
    cpuDst_[i] = pack(o);
  }
  SDL_UpdateTexture(stream, &local, cpuDst_.data(), box.w * 4);
  // The pixels are already blended, so they replace the destination as they are.
  SDL_SetTextureBlendMode(stream, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, stream, &local, &box);
  applyClip();
}

void SdlRendererBase::applyClip() {
  const std::vector<SDL_Rect>& clips = targets_.empty() ? screenClips_ : targets_.back().clips;
  if (clips.empty() || clips.back().w <= 0 || clips.back().h <= 0)
    SDL_RenderSetClipRect(renderer_, nullptr);  // empty clips skip drawing instead
  else
    SDL_RenderSetClipRect(renderer_, &clips.back());
}

void SdlRendererBase::pushClip(const Rect& r) {
  // Waiting triangles belong to the old clip and must be drawn under it.
  flush();
  const Mapping& m = targets_.empty() ? screen_ : targets_.back().mapping;
  std::vector<SDL_Rect>& clips = targets_.empty() ? screenClips_ : targets_.back().clips;
  float x0 = m.offX + r.minX() * m.scale, x1 = m.offX + r.maxX() * m.scale;
  float y0 = m.offY + (m.height - r.maxY()) * m.scale, y1 = m.offY + (m.height - r.minY()) * m.scale;
  // Edges are rounded and the size taken between them, so clips that share an edge meet without
  // gap or overlap: 10.4 to 20.6 gives x 10 and width 11, and a neighbour starting at 20.6 starts
  // at 21.
  SDL_Rect px{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
  px.w = std::max(0, int(std::lround(x1)) - px.x);
  px.h = std::max(0, int(std::lround(y1)) - px.y);
  // Clips that do not meet are stored as an empty rectangle rather than left out, so each push
  // still has its pop.
  if (!clips.empty()) {
    SDL_Rect both;
    if (SDL_IntersectRect(&px, &clips.back(), &both))
      px = both;
    else
      px = SDL_Rect{0, 0, 0, 0};
  }
  clips.push_back(px);
  applyClip();
}

void SdlRendererBase::popClip() {
  flush();
  std::vector<SDL_Rect>& clips = targets_.empty() ? screenClips_ : targets_.back().clips;
  // A pop with no clip open is ignored.
  if (!clips.empty()) clips.pop_back();
  applyClip();
}

void SdlRendererBase::pushRenderTarget(Texture& target, Color4B clear) {
  flush();
  TargetFrame frame;
  // Only the address is kept, so the texture must stay alive until the matching pop.
  frame.texture = &target;
  frame.sdl = targetTexture(target);
  frame.mapping = Mapping{1, 0, 0, float(target.pixelsHigh())};
  // Pushed even when no target texture could be made, so pops stay matched; drawTriangles then
  // skips its calls. The new frame has no clips yet, so those outside do not reach into the
  // target.
  targets_.push_back(std::move(frame));
  if (!targets_.back().sdl) return;
  setTarget(targets_.back().sdl);
  applyClip();
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void SdlRendererBase::popRenderTarget() {
  if (targets_.empty()) return;
  flush();
  TargetFrame& frame = targets_.back();
  if (frame.sdl) {
    SDL_Surface* s = frame.texture->surface();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
    // The slot's version is read after markDirty, so it describes the pixels just copied into the
    // surface.
    frame.texture->markDirty();
    // The target texture already holds these pixels: no upload on its next use.
    frame.texture->slotFor(context_).version = frame.texture->version();
  }
  targets_.pop_back();
  // Drawing returns to the target below, or to the screen when none is left, with that level's own
  // clips.
  setTarget(targets_.empty() ? nullptr : targets_.back().sdl);
  applyClip();
}

// ---- SdlWindowRenderer ----

SdlWindowRenderer::SdlWindowRenderer(const std::string& title, int width, int height,
                                     bool software) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    // A constructor that throws gets no destructor call, so the steps done so far are undone by
    // hand. The message is copied first because the clean-up calls may replace it.
    std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("SDL window: " + error);
  }
  SDL_Renderer* r = nullptr;
  // Target textures are required because pushRenderTarget draws into them; when no such renderer
  // can be made, the software one is tried.
  if (!software)
    r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    std::string error = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("SDL renderer: " + error);
  }
  attach(r);
}

SdlWindowRenderer::~SdlWindowRenderer() {
  // The renderer draws on the window, so it is destroyed first.
  detach();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // balances the init above (SDL counts them)
}

// Window coordinates and output pixels differ on high-density displays. A window 960 wide with
// 1920 output pixels gives sx = 2, so x 100 becomes pixel 200 before it is mapped to design space.
Vec2 SdlWindowRenderer::windowToDesign(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Size out = outputSize();
  float sx = ww > 0 ? out.width / float(ww) : 1, sy = wh > 0 ? out.height / float(wh) : 1;
  return pixelToDesign({float(x) * sx, float(y) * sy});
}

// ---- OffscreenRenderer ----

OffscreenRenderer::OffscreenRenderer(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
  if (!r) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
  }
  attach(r);
}

OffscreenRenderer::~OffscreenRenderer() {
  // The software renderer draws into surface_, so it goes before the surface is freed.
  detach();
  if (surface_) SDL_FreeSurface(surface_);
}

// Counts y from the top row, unlike design space. A position outside the surface gives transparent
// black.
Color4B OffscreenRenderer::pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  flushPending();
  // The pitch is in bytes and may exceed width * 4, so the row is found through a byte pointer
  // before x counts whole pixels.
  uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                 y * surface_->pitch)[x];
  return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

bool OffscreenRenderer::savePng(const std::string& path) {
  // The surface only holds the finished picture once both queues are drawn.
  flushPending();
  return saveSurfacePng(surface_, path);
}

}  // namespace engine
