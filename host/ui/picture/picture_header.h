// The kind and pixel size of a picture held in memory, read from its header before anything
// decodes it, and its decoding through SDL_image's loader of that kind alone.
//
// A decoder allocates the picture's whole surface from the size its header states, so a few
// bytes can ask for gigabytes: a reader of pictures from outside (a particle file's embedded
// texture) checks the size here first. The kinds read are the ones whose size stands in a
// header SDL_image reads the same way: PNG (IHDR), TIFF (the first directory's ImageWidth and
// ImageLength, either byte order; not BigTIFF), JPEG (the frame header before the first scan,
// as libjpeg finds it: bytes between markers skipped) and BMP (the info header, a negative
// height meaning top-down rows). Any other kind is none. A TIFF's decoder also allocates a
// strip or tile by its samples and tile sides, so those are held to the bounds below (far
// above what picture tools write for a texture).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct SDL_Surface;

namespace host::picture {

enum class Kind { Png, Tiff, Jpeg, Bmp };

inline constexpr uint32_t kTiffMaxSamplesPerPixel = 4;
inline constexpr uint32_t kTiffMaxBitsPerSample = 16;
inline constexpr uint32_t kTiffMaxTileSide = 2048;

struct Header {
  Kind kind;
  uint32_t width, height;
};

// The kind and size of `bytes`; nothing, with the reason in `why`, when they are no picture of
// a kind above or its header is cut short or unreadable.
std::optional<Header> readHeader(std::span<const uint8_t> bytes, std::string* why);

// The picture decoded by SDL_image's loader of `kind` (never by a guess of the kind from the
// bytes, which could pick a loader whose size was not checked); null, with SDL_image's error,
// when it does not decode.
SDL_Surface* decode(std::span<const uint8_t> bytes, Kind kind);

}  // namespace host::picture
