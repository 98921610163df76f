// The SDL backends: a real window (SDL_Renderer, accelerated when the machine has it, software
// otherwise) and an offscreen SDL software renderer on a surface (headless; savePng writes what
// was drawn). Both share SdlRendererBase, which maps design space onto the output (scaled to fit,
// aspect kept, centred, y flipped), batches triangles of the same texture and blend mode into
// one SDL_RenderGeometry call, and clips with SDL_RenderSetClipRect.
//
// Blend functions: normal, additive (SRC_ALPHA, ONE) and replace (ONE, ZERO) are SDL's BLEND,
// ADD and NONE modes; (DST_COLOR, ZERO) is MOD. Any other pair is composed with
// SDL_ComposeCustomBlendMode. A renderer that refuses custom modes (SDL's software renderer
// does) gets the exact result from a CPU path: the triangles are drawn into a scratch target,
// read back with the pixels under them, blended per pixel with the GL factors and written back.
// That path is slow, which is fine for its users (masks drawn into render textures).
//
// Rect copies: on SDL's software renderer (the offscreen backend, and a window without an
// accelerated renderer) the quads SDL would draw as rectangle copies anyway (rect_copy.h:
// unrotated, one colour) are found by the backend and copied directly, in draw order; the
// geometry batch is drawn up to each copy first, so the commands SDL receives, and the pixels,
// are those of the geometry path. The offscreen backend blends the fills of such quads into
// its screen surface itself, with SDL's arithmetic (rect_copy.h, blendFill), after SDL has
// drawn what it holds. The "software_rect_copies" setting (on by default) and setRectCopies
// switch both.
//
// Draw calls SDL would refuse as a whole (texture coordinates outside 0..1, an index outside
// the call's vertices, an index count not a multiple of three, fewer than three vertices) are
// dropped alone, before they join a batch: SDL refuses the whole geometry call, which would
// take the other draws of the batch with it.

#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace detail {
struct SdlContext;
}
struct RectCopy;

class SdlRendererBase : public Renderer {
 public:
  ~SdlRendererBase() override;

  Size outputSize() const override;
  void setDesignSize(Size design) override;
  Size designSize() const override { return design_; }

  void beginFrame(Color4B clear) override;
  void endFrame() override;
  void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount, BlendFunc blend, bool grey) override;
  void pushClip(const Rect& designRect) override;
  void popClip() override;
  bool drawsPixels() const override { return true; }
  void pushRenderTarget(Texture& target, Color4B clear) override;
  void popRenderTarget() override;

  // Reads pixels (32-bit ARGB) of the current target after drawing what is pending; a null
  // rect reads all of it.
  bool readPixels(const SDL_Rect* rect, void* pixels, int pitch);
  // Design point of an output pixel (for input mapping).
  Vec2 pixelToDesign(Vec2 pixel) const;
  SDL_Renderer* sdlRenderer() const { return renderer_; }

  // Whether quads SDL draws as rectangle copies are copied by the backend itself; only a
  // software SDL renderer takes it (others keep the geometry path).
  void setRectCopies(bool on);
  bool rectCopies() const { return rectCopies_; }
  // The quads drawn as rectangle copies or fills by the backend so far.
  uint64_t quadsCopied() const { return quadsCopied_; }
  // Of those, the scaled copies the backend blended from a stretched surface it keeps.
  uint64_t stretchedCopies() const { return stretchedCopies_; }

 protected:
  SdlRendererBase() = default;
  // Takes ownership of `renderer`.
  void attach(SDL_Renderer* renderer);
  void detach();
  // Draws everything still batched.
  void flushPending();
  // The surface the renderer draws the screen into, when the backend may write its pixels
  // itself (blended fills); null when only SDL writes them.
  virtual SDL_Surface* screenSurface() const { return nullptr; }

 private:
  struct Mapping {
    float scale = 1, offX = 0, offY = 0, height = 640;  // height: design height of the space
  };
  struct TargetFrame {
    Texture* texture = nullptr;
    SDL_Texture* sdl = nullptr;
    Mapping mapping;
    std::vector<SDL_Rect> clips;
  };

  void updateMapping();
  SDL_Texture* backendTexture(const Texture& texture, bool grey);
  SDL_Texture* targetTexture(Texture& texture);
  void flush();
  void flushTriangles();
  void drawWithRectCopies(SDL_Texture* tex, const Texture* texture, bool grey,
                          const Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount, const Mapping& m);
  bool copyScaledDirect(SDL_Texture* tex, const Texture& texture, bool grey,
                        const RectCopy& c);
  void forgetTexture(SDL_Texture* tex);
  void applyClip();
  void drawWithCpuBlend(SDL_Texture* tex, const SDL_Vertex* verts, int vertexCount,
                        const int* indices, int indexCount, BlendFunc blend);
  SDL_Texture* scratch(SDL_Texture*& slot, int w, int h, SDL_TextureAccess access, int& sw,
                       int& sh);
  void setTarget(SDL_Texture* target);

  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<detail::SdlContext> context_;
  Size design_{960, 640};
  Mapping screen_;
  std::vector<SDL_Rect> screenClips_;
  std::vector<TargetFrame> targets_;

  // The open batch.
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchMode_ = SDL_BLENDMODE_BLEND;
  // Rect copies: on, the quads copied so far, whether the open batch drew a fill (SDL draws
  // the batch's later flat triangles with the blending mode then), whether the batch
  // texture's blending mode is set for its copies, and one call's vertices.
  bool rectCopies_ = false;
  uint64_t quadsCopied_ = 0, stretchedCopies_ = 0;
  bool batchFilled_ = false;
  bool batchModeSet_ = false;
  std::vector<SDL_Vertex> callVerts_;
  // Scaled copies of the screen: SDL stretches the source into a new surface of the target
  // size and blends that; the stretched surfaces are kept by source, version, rectangle and
  // size, and dropped when a frame did not use them. `sdlScaled_`: the textures SDL itself
  // has stretched at least once (SDL then blends their unscaled copies by another routine;
  // until it has, their copies stay with SDL).
  struct StretchKey {
    SDL_Texture* tex;
    uint32_t version;
    int x, y, w, h, dw, dh;
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchHash {
    size_t operator()(const StretchKey& k) const {
      size_t h = std::hash<const void*>()(k.tex) ^ k.version;
      for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh}) h = h * 1000003u ^ size_t(unsigned(v));
      return h;
    }
  };
  struct Stretched {
    SDL_Surface* surface = nullptr;
    uint64_t frame = 0;
  };
  std::unordered_map<StretchKey, Stretched, StretchHash> stretched_;
  std::unordered_set<SDL_Texture*> sdlScaled_;
  uint64_t frame_ = 0;

  // Scratch textures of the CPU blend path.
  SDL_Texture* scratchTarget_ = nullptr;
  SDL_Texture* scratchStream_ = nullptr;
  int scratchTargetW_ = 0, scratchTargetH_ = 0, scratchStreamW_ = 0, scratchStreamH_ = 0;
  std::vector<uint32_t> cpuSrc_, cpuDst_, cpuCov_;
};

// A window with an SDL_Renderer. Throws std::runtime_error when no window can be made.
class SdlWindowRenderer : public SdlRendererBase {
 public:
  SdlWindowRenderer(const std::string& title, int width, int height, bool software = false);
  ~SdlWindowRenderer() override;
  SDL_Window* window() const { return window_; }
  // Design point of a window coordinate (window units may differ from output pixels).
  Vec2 windowToDesign(int x, int y) const;

 private:
  SDL_Window* window_ = nullptr;
};

// SDL's software renderer drawing into a surface of the given pixel size; needs no display.
class OffscreenRenderer : public SdlRendererBase {
 public:
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer() override;
  SDL_Surface* surface() const { return surface_; }
  // The pixel at output coordinate (x, y), y down, after drawing what is pending; for tests
  // and tools.
  Color4B pixel(int x, int y);
  bool savePng(const std::string& path);

 protected:
  SDL_Surface* screenSurface() const override { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
