// Which triangles SDL's software renderer draws as rectangle copies, and with which rectangles.
//
// SDL 2.26's software renderer never fills two triangles that make an unrotated rectangle of
// one colour: inside SDL_RenderGeometry it walks the triangles in order, pairs each one with
// the one before it, and when the pair shares exactly two vertices, its corners line up on the
// axes and all four corners have one colour, it draws the pair as one SDL_RenderCopyF (an
// SDL_RenderCopyExF when the texture coordinates run backwards, a mirrored copy), or as an
// SDL_RenderFillRectF when there is no texture (or the source rectangle is empty). Every other
// triangle is drawn on its own by the triangle filler. The sprites, labels, colour layers and
// nine-slice cells of the engine (corners bottom-left, bottom-right, top-left, top-right;
// triangles 0 1 2 and 2 1 3) are such pairs whenever they are not rotated.
//
// The offscreen backend finds those pairs itself with the same rule (walkRectCopies) and issues
// the same copies directly, which spares the geometry path's per-vertex work for most of what
// a frame draws; the pictures are the same pixel for pixel, because SDL receives the same
// commands in the same order. The rule is SDL's as it stands, with its oddities kept on
// purpose (they decide the pixels SDL draws for these quads): only the texture coordinates of the top-left and
// bottom-right corners are read, so a quad whose positions are on the axes but whose texture
// coordinates are turned is copied as if they were not; a source rectangle that truncates to
// zero pixels becomes a flat fill in the vertex colour; fills always use the blending mode.
//
// Positions are output pixels (y down); texture coordinates 0..1 of a texture of texW x texH.
//
// blendFill draws a fill straight into a 32-bit ARGB surface with the arithmetic of SDL's
// blended fill (SDL_BlendFillRect_ARGB8888), eight or four pixels at a time (AVX2, SSE2): the
// screen of the offscreen backend takes its fills this way, a large translucent layer being
// most of a frame's cost through SDL's per-pixel loop.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace engine {

struct RectCopy {
  enum class Kind : uint8_t {
    Triangles,  // not a rectangle: each triangle goes to the filler
    Copy,       // SDL_RenderCopyF (flip none) or SDL_RenderCopyExF of src onto dst
    Fill,       // SDL_RenderFillRectF of dst in `color`, blending
    Nothing,    // a rectangle of no area: SDL draws nothing for it
  };
  Kind kind = Kind::Triangles;
  SDL_Rect src{};     // texture pixels, width and height made positive by the flip
  SDL_FRect dst{};    // output pixels
  SDL_Color color{};  // the copy's colour and alpha modulation, or the fill's colour
  SDL_RendererFlip flip = SDL_FLIP_NONE;
};

// Blends `colour` (straight alpha) over `rect` of `surface` (SDL_PIXELFORMAT_ARGB8888, not
// RLE) clipped to `clip`, as SDL's blended fill does: the colour premultiplied by its alpha
// a, then each channel d of a pixel, alpha included, becomes d * (255 - a) / 255 plus it.
void blendFill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip,
               SDL_Color colour);

// What SDL makes of triangle `cur` following triangle `prev` (vertex indices into `v`).
// `textured` is false for flat-colour triangles (texW and texH unused then).
RectCopy rectCopyOf(const SDL_Vertex* v, const int prev[3], const int cur[3], bool textured,
                    int texW, int texH);

// Walks the triangles of one draw call (indexCount / 3 of them) as SDL does: calls
// triangle(k) with the three indices of each triangle left to the filler and quad(copy) for
// each pair drawn as a rectangle, in SDL's order. Pairs never span two calls: triangles of
// different calls share no vertices, so restarting the walk at each call is SDL's walk.
template <class Triangle, class Quad>
void walkRectCopies(const SDL_Vertex* v, const int* indices, int indexCount, bool textured,
                    int texW, int texH, Triangle&& triangle, Quad&& quad) {
  const int* prev = nullptr;
  for (int i = 0; i + 3 <= indexCount; i += 3) {
    const int* cur = indices + i;
    if (!prev) {
      prev = cur;
      continue;
    }
    RectCopy c = rectCopyOf(v, prev, cur, textured, texW, texH);
    if (c.kind == RectCopy::Kind::Triangles) {
      triangle(prev);
      prev = cur;
    } else {
      quad(c);
      prev = nullptr;
    }
  }
  if (prev) triangle(prev);
}

}  // namespace engine
