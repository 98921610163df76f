// The drawing seam between the scene graph and a render backend.
//
// Nodes draw in design space (960x640 by default, origin bottom-left, y up); the backend maps
// design space onto its output. Three backends implement this interface: an SDL window, an SDL
// offscreen software surface (headless, screenshots) and a null backend that draws nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Texture;

// Blend factors, numbered as the GL constants the game's code names them by.
namespace blend {
inline constexpr uint32_t ZERO = 0;
inline constexpr uint32_t ONE = 1;
inline constexpr uint32_t SRC_ALPHA = 0x0302;
inline constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t DST_ALPHA = 0x0304;
inline constexpr uint32_t SRC_COLOR = 0x0300;
inline constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t DST_COLOR = 0x0306;
inline constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

struct BlendFunc {
  uint32_t src = blend::SRC_ALPHA;
  uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
  constexpr bool operator==(const BlendFunc&) const = default;
  static constexpr BlendFunc normal() { return {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}; }
  static constexpr BlendFunc additive() { return {blend::SRC_ALPHA, blend::ONE}; }
  // The two mask forms: the source replaces the destination, or is kept where the
  // destination has alpha.
  static constexpr BlendFunc maskReplace() { return {blend::ONE, blend::ZERO}; }
  static constexpr BlendFunc maskByDestAlpha() { return {blend::DST_ALPHA, blend::ZERO}; }
};

// One vertex of a textured triangle, in design space; uv in 0..1 of the texture.
struct Vertex {
  Vec2 pos;
  Vec2 uv;
  Color4B color;
};

// What a node hands down to its children while the tree is drawn.
struct DrawState {
  AffineTransform transform;     // node space -> design space
  Color3B color = colors::white;  // displayed colour (cascaded)
  uint8_t opacity = 255;         // displayed opacity (cascaded)
  bool grey = false;             // draw in grey (cascades to children)
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // The size of the output in pixels and the design size mapped onto it.
  virtual Size outputSize() const = 0;
  virtual void setDesignSize(Size design) = 0;
  virtual Size designSize() const = 0;

  virtual void beginFrame(Color4B clear) = 0;
  virtual void endFrame() = 0;

  // Draws triangles; `texture` null draws flat colour. `grey` draws the texture in grey.
  virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, BlendFunc blend, bool grey) = 0;

  // Clipping to a rectangle in design space; nested clips intersect.
  virtual void pushClip(const Rect& designRect) = 0;
  virtual void popClip() = 0;

  // Whether this backend produces pixels (false for the null backend).
  virtual bool drawsPixels() const = 0;

  // Render targets: until the matching pop, drawing goes into `target` (whose pixel size is
  // its size in design units: design point (x, y) lands on texture pixel (x, height - y)),
  // cleared to `clear` first. On pop the drawn pixels are copied back into the texture's
  // surface, so any backend (and the texture's later uses) sees them. Targets nest.
  virtual void pushRenderTarget(Texture& target, Color4B clear) = 0;
  virtual void popRenderTarget() = 0;
};

}  // namespace engine
