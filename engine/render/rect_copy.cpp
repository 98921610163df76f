#include "engine/render/rect_copy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RC_BLEND_FILL_AVX2 1
#endif

namespace engine {

namespace {

inline bool sameColour(const SDL_Color& a, const SDL_Color& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

#if RC_BLEND_FILL_AVX2
// d * inva / 255 + plus in each 16-bit lane (d <= 255).
__attribute__((target("avx2"))) inline __m256i blendLanes(__m256i d, __m256i mul, __m256i one,
                                                          __m256i plus) {
  d = _mm256_mullo_epi16(d, mul);
  d = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(d, one), _mm256_srli_epi16(d, 8)), 8);
  return _mm256_add_epi16(d, plus);
}

// Eight pixels at a time of blendFill's row loop; returns the pixels left.
__attribute__((target("avx2"))) int blendRowAvx2(uint8_t*& p, int n, unsigned inva,
                                                 const unsigned add[4]) {
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
  const __m256i mul = _mm256_set1_epi16(short(inva));
  const __m256i plus =
      _mm256_set_epi16(short(add[3]), short(add[2]), short(add[1]), short(add[0]), short(add[3]),
                       short(add[2]), short(add[1]), short(add[0]), short(add[3]), short(add[2]),
                       short(add[1]), short(add[0]), short(add[3]), short(add[2]), short(add[1]),
                       short(add[0]));
  for (; n >= 8; n -= 8, p += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // unpack and pack work within each 128-bit half, so the pixels come back in place.
    __m256i lo = blendLanes(_mm256_unpacklo_epi8(v, zero), mul, one, plus);
    __m256i hi = blendLanes(_mm256_unpackhi_epi8(v, zero), mul, one, plus);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_packus_epi16(lo, hi));
  }
  return n;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

// Follows SDL_SW_RenderGeometryRaw (SDL 2.26, src/render/SDL_render.c) step by step, with its
// comparisons in the same order and its float and int arithmetic in the same types, so that
// every quad gets the decision and the rectangles SDL would give it.
RectCopy rectCopyOf(const SDL_Vertex* v, const int prev[3], const int cur[3], bool textured,
                    int texW, int texH) {
  RectCopy out;
  const int k0 = cur[0], k1 = cur[1], k2 = cur[2];
  // The two triangles share exactly two vertices.
  int shared = 0;
  for (int j = 0; j < 3; ++j)
    if (prev[j] == k0 || prev[j] == k1 || prev[j] == k2) ++shared;
  if (shared != 2) return out;

  // A: the top-left corner, B: the bottom-right one, both of the current triangle; C its
  // third corner, C2 the previous triangle's corner that is neither A nor B.
  float x0 = v[k0].position.x, y0 = v[k0].position.y;
  float x1 = v[k1].position.x, y1 = v[k1].position.y;
  float x2 = v[k2].position.x, y2 = v[k2].position.y;
  int a, b, c, c2;
  if (x0 <= x1 && y0 <= y1)
    a = (x0 <= x2 && y0 <= y2) ? k0 : k2;
  else
    a = (x1 <= x2 && y1 <= y2) ? k1 : k2;
  if (x0 >= x1 && y0 >= y1)
    b = (x0 >= x2 && y0 >= y2) ? k0 : k2;
  else
    b = (x1 >= x2 && y1 >= y2) ? k1 : k2;
  if (k0 != a && k0 != b)
    c = k0;
  else if (k1 != a && k1 != b)
    c = k1;
  else
    c = k2;
  if (prev[0] != a && prev[0] != b)
    c2 = prev[0];
  else if (prev[1] != a && prev[1] != b)
    c2 = prev[1];
  else
    c2 = prev[2];

  // A, B and C, then A, B and C2, are right angles on the axes.
  x0 = v[a].position.x, y0 = v[a].position.y;
  x1 = v[b].position.x, y1 = v[b].position.y;
  x2 = v[c].position.x, y2 = v[c].position.y;
  if (!((x0 == x2 && y1 == y2) || (y0 == y2 && x1 == x2))) return out;
  x2 = v[c2].position.x, y2 = v[c2].position.y;
  if (!((x0 == x2 && y1 == y2) || (y0 == y2 && x1 == x2))) return out;

  // One colour at the four corners.
  if (!sameColour(v[a].color, v[b].color) || !sameColour(v[a].color, v[c].color) ||
      !sameColour(v[a].color, v[c2].color))
    return out;

  SDL_Rect s{};
  if (textured) {
    s.x = int(v[a].tex_coord.x * float(texW));
    s.y = int(v[a].tex_coord.y * float(texH));
    s.w = int(v[b].tex_coord.x * float(texW) - float(s.x));
    s.h = int(v[b].tex_coord.y * float(texH) - float(s.y));
  }
  out.dst.x = v[a].position.x;
  out.dst.y = v[a].position.y;
  out.dst.w = v[b].position.x - out.dst.x;
  out.dst.h = v[b].position.y - out.dst.y;
  out.color = v[k0].color;

  if (textured && s.w != 0 && s.h != 0) {
    out.kind = RectCopy::Kind::Copy;
    int flip = SDL_FLIP_NONE;
    if (s.w < 0) {
      flip |= SDL_FLIP_HORIZONTAL;
      s.w = -s.w;
      s.x -= s.w;
    }
    if (s.h < 0) {
      flip |= SDL_FLIP_VERTICAL;
      s.h = -s.h;
      s.y -= s.h;
    }
    out.flip = SDL_RendererFlip(flip);
    out.src = s;
  } else if (out.dst.w != 0.0f && out.dst.h != 0.0f) {
    out.kind = RectCopy::Kind::Fill;
  } else {
    out.kind = RectCopy::Kind::Nothing;
  }
  return out;
}

void blendFill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip,
               SDL_Color colour) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&rect, &clip, &r)) return;
  const unsigned a = colour.a, inva = 255 - a;
  // Bytes of a pixel in memory: blue, green, red, alpha.
  const unsigned add[4] = {colour.b * a / 255, colour.g * a / 255, colour.r * a / 255, a};
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint8_t* p = static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch +
                 ptrdiff_t(r.x) * 4;
    int n = r.w;
#if RC_BLEND_FILL_AVX2
    if (kHasAvx2) n = blendRowAvx2(p, n, inva, add);
#endif
#if defined(__SSE2__)
    // x / 255 for x <= 255 * 255 is (x + 1 + (x >> 8)) >> 8, exactly, in 16 bits.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i mul = _mm_set1_epi16(short(inva));
    const __m128i plus = _mm_set_epi16(short(add[3]), short(add[2]), short(add[1]), short(add[0]),
                                       short(add[3]), short(add[2]), short(add[1]), short(add[0]));
    auto blend = [&](__m128i d) {
      d = _mm_mullo_epi16(d, mul);
      d = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(d, one), _mm_srli_epi16(d, 8)), 8);
      return _mm_add_epi16(d, plus);
    };
    for (; n >= 4; n -= 4, p += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i lo = blend(_mm_unpacklo_epi8(v, zero)), hi = blend(_mm_unpackhi_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; n > 0; --n, p += 4)
      for (int c = 0; c < 4; ++c) p[c] = uint8_t(inva * p[c] / 255 + add[c]);
  }
}

}  // namespace engine
