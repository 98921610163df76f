#include "host/ui/picture/picture_header.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace host::picture {
namespace {

uint32_t big16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t big32(const uint8_t* p) { return big16(p) << 16 | big16(p + 2); }
uint32_t little16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t little32(const uint8_t* p) { return little16(p + 2) << 16 | little16(p); }

std::optional<Header> fail(std::string* why, const char* reason) {
  *why = reason;
  return std::nullopt;
}

std::optional<Header> png(std::span<const uint8_t> b, std::string* why) {
  if (b.size() < 24 || std::string_view(reinterpret_cast<const char*>(b.data() + 12), 4) != "IHDR")
    return fail(why, "is a PNG picture without its IHDR header");
  return Header{Kind::Png, big32(b.data() + 16), big32(b.data() + 20)};
}

// The first directory's numbers libtiff allocates by: ImageWidth (256) and ImageLength (257),
// one value each; BitsPerSample (258, a value a sample), SamplesPerPixel (277), TileWidth and
// TileLength (322, 323). Each is of an integer type (BYTE, SHORT, LONG); of a tag given twice,
// or of its several values, the largest counts, so that no choice libtiff makes between them
// passes a number larger than the one checked.
std::optional<Header> tiff(std::span<const uint8_t> b, std::string* why) {
  const bool little = b[0] == 'I';
  const auto u16 = [&](size_t at) { return little ? little16(b.data() + at) : big16(b.data() + at); };
  const auto u32 = [&](size_t at) { return little ? little32(b.data() + at) : big32(b.data() + at); };
  const size_t directory = u32(4);
  if (directory > b.size() || b.size() - directory < 2) return fail(why, "is a TIFF picture cut short");
  const size_t entries = u16(directory);
  if ((b.size() - directory - 2) / 12 < entries) return fail(why, "is a TIFF picture cut short");
  constexpr uint32_t kTags[] = {256, 257, 258, 277, 322, 323};
  std::optional<uint32_t> largest[std::size(kTags)];
  for (size_t i = 0; i < entries; ++i) {
    const size_t at = directory + 2 + 12 * i;
    const uint32_t* tag = std::find(std::begin(kTags), std::end(kTags), u16(at));
    if (tag == std::end(kTags)) continue;
    const uint32_t type = u16(at + 2), count = u32(at + 4);
    const size_t width = type == 1 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0;
    if (width == 0) return fail(why, "is a TIFF picture with a size or sample number that is no whole number");
    if (count == 0 || (*tag != 258 && count != 1))
      return fail(why, "is a TIFF picture with a size or sample number that is no single number");
    // The values stand in the entry when they fit in its 4 bytes, else where it points.
    size_t first = at + 8;
    if (width * count > 4) {
      first = u32(at + 8);
      if (first > b.size() || (b.size() - first) / width < count) return fail(why, "is a TIFF picture cut short");
    }
    std::optional<uint32_t>& value = largest[tag - kTags];
    for (size_t k = 0; k < count; ++k) {
      const size_t p = first + k * width;
      value = std::max(value.value_or(0), width == 1 ? b[p] : width == 2 ? u16(p) : u32(p));
    }
  }
  if (!largest[0] || !largest[1]) return fail(why, "is a TIFF picture that does not state its size");
  if (largest[2].value_or(1) > kTiffMaxBitsPerSample || largest[3].value_or(1) > kTiffMaxSamplesPerPixel)
    return fail(why, "is a TIFF picture of more samples or bits than its decoder reads");
  if (largest[4].value_or(0) > kTiffMaxTileSide || largest[5].value_or(0) > kTiffMaxTileSide)
    return fail(why, "is a TIFF picture of tiles larger than its decoder reads");
  return Header{Kind::Tiff, *largest[0], *largest[1]};
}

// The markers before the frame header, walked as libjpeg walks them: bytes other than 0xFF
// between markers, fill bytes and stuffed zeros skipped, a segment's length read from it.
std::optional<Header> jpeg(std::span<const uint8_t> b, std::string* why) {
  size_t at = 2;
  for (;;) {
    while (at < b.size() && b[at] != 0xFF) ++at;
    while (at < b.size() && b[at] == 0xFF) ++at;
    if (at >= b.size()) return fail(why, "is a JPEG picture without a frame header");
    const uint8_t marker = b[at++];
    if (marker == 0 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no segment
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
      return fail(why, "is a JPEG picture without a frame header");
    if (b.size() - at < 2) return fail(why, "is a JPEG picture cut short");
    const size_t length = big16(b.data() + at);
    if (length < 2) return fail(why, "is a JPEG picture with a segment shorter than its length");
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (b.size() - at < 7) return fail(why, "is a JPEG picture cut short");
      return Header{Kind::Jpeg, big16(b.data() + at + 5), big16(b.data() + at + 3)};
    }
    at += length;
  }
}

// The info header as SDL reads it: the core header's 16-bit sides, or a header of 40 bytes or
// more with signed 32-bit ones (a negative height: rows from the top).
std::optional<Header> bmp(std::span<const uint8_t> b, std::string* why) {
  if (b.size() < 26) return fail(why, "is a BMP picture cut short");
  const uint32_t infoSize = little32(b.data() + 14);
  if (infoSize == 12) return Header{Kind::Bmp, little16(b.data() + 18), little16(b.data() + 20)};
  if (infoSize < 40) return fail(why, "is a BMP picture of an unknown header");
  const auto width = static_cast<int32_t>(little32(b.data() + 18));
  const auto height = static_cast<int32_t>(little32(b.data() + 22));
  if (width <= 0 || height == 0 || height == INT32_MIN) return fail(why, "is a BMP picture of no size");
  return Header{Kind::Bmp, uint32_t(width), uint32_t(height < 0 ? -height : height)};
}

}  // namespace

std::optional<Header> readHeader(std::span<const uint8_t> b, std::string* why) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto starts = [&](std::initializer_list<uint8_t> magic) {
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
  };
  if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin())) return png(b, why);
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) {
    if (b.size() < 8) return fail(why, "is a TIFF picture cut short");
    return tiff(b, why);
  }
  if (starts({0xFF, 0xD8})) return jpeg(b, why);
  if (starts({'B', 'M'})) return bmp(b, why);
  return fail(why, "is no picture of a kind read here (PNG, TIFF, JPEG or BMP)");
}

SDL_Surface* decode(std::span<const uint8_t> bytes, Kind kind) {
  if (bytes.size() > size_t(INT_MAX)) return nullptr;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!in) return nullptr;
  SDL_Surface* surface = nullptr;
  switch (kind) {
    case Kind::Png: surface = IMG_LoadPNG_RW(in); break;
    case Kind::Tiff: surface = IMG_LoadTIF_RW(in); break;
    case Kind::Jpeg: surface = IMG_LoadJPG_RW(in); break;
    case Kind::Bmp: surface = IMG_LoadBMP_RW(in); break;
  }
  SDL_RWclose(in);
  return surface;
}

}  // namespace host::picture
