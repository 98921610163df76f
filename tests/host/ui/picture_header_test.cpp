// The kind and size of a picture read from its header, and its decoding by that kind's loader.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/ui/picture/picture_header.h"
#include "tests/host/ui/packed_bytes_support.h"

namespace host {
namespace {

using picture::Kind;

// The span only points into the string, so the string must outlive it. The tests therefore pass
// named strings or members of a case table.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Gives the low n bytes of v, highest first, as PNG, JPEG and big-endian TIFF store numbers:
// be(258, 2) is 01 02.
std::string be(uint32_t v, int n) {
  std::string out;
  for (int i = n - 1; i >= 0; --i) out += char(v >> (8 * i));
  return out;
}
// The same with the lowest byte first, for BMP and little-endian TIFF: le(258, 2) is 02 01, and
// uint32_t(-4) in four bytes is FC FF FF FF.
std::string le(uint32_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += char(v >> (8 * i));
  return out;
}

// The pixel at (x, y) as 0xAARRGGBB.
uint32_t argbAt(SDL_Surface* s, int x, int y) {
  // Converting first makes the result independent of the format a loader picks for its surface.
  // The copy belongs to this function, which frees it after reading the pixel.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  // The pitch counts bytes, so it is divided by 4 to step in pixels. With a pitch of 12, the pixel
  // (1, 1) is at index 12 / 4 + 1 = 4.
  const uint32_t v = static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
  SDL_FreeSurface(argb);
  return v;
}

// 3 x 2 pixels: red, green, blue over white, half-transparent black, clear.
const std::string kPixels = std::string("\xff\0\0\xff\0\xff\0\xff\0\0\xff\xff", 12) +
                            std::string("\xff\xff\xff\xff\0\0\0\x80\0\0\0\0", 12);

TEST(PictureHeader, KindsAndSizesFromTheirHeaders) {
  // Signature, chunk length, chunk name and two sides make 24 bytes. Nothing follows them, so the
  // size has to be found without the rest of the chunk.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IHDR" + be(16, 4) + be(8, 4);
  // A JPEG segment's length counts its own two bytes, which is why 16 goes with 14 bytes of
  // filler.
  const std::string jfif = be(0xFFE0, 2) + be(16, 2) + std::string(14, 'j');
  // SOF0: length 17, precision 8, height 258, width 772, three components.
  const std::string frame = be(0xFFC0, 2) + be(17, 2) + "\x08" + be(258, 2) + be(772, 2) + std::string(10, '\3');
  std::string tiffTwice = test::tiffOf(8, 6, kPixels);
  // Entries of 12 bytes start after the 8-byte header and the 2-byte count, so entry 2 is at byte
  // 34. An entry is tag, type, count and value; a replacement of exactly 12 bytes leaves all later
  // offsets valid.
  tiffTwice.replace(10 + 12 * 2, 12, le(256, 2) + le(4, 2) + le(1, 4) + le(5000, 4));  // BitsPerSample -> a second width
  std::string tiffTiled = test::tiffOf(8, 6, kPixels);
  // Type 3 is a 16-bit SHORT kept in a 4-byte field. In little-endian order its value comes first
  // there, so le(256, 4) reads as 256.
  tiffTiled.replace(10 + 12 * 10, 12, le(322, 2) + le(3, 2) + le(1, 4) + le(256, 4));  // ExtraSamples -> TileWidth
  struct Case {
    const char* label;
    std::string bytes;
    Kind kind;
    uint32_t width, height;
  };
  // The big-endian TIFF has no pixel data, so only the directory can give its size. In the first
  // JPEG, substr(1) drops the frame's own FF because the junk already ends in two. The BMPs have a
  // 14-byte file header, then a header size that decides the width of the sides: 16 bits after 12,
  // 32 bits after 40. A height of -4 means rows from the top and is reported as 4.
  const Case cases[] = {
      {"PNG", png, Kind::Png, 16, 8},
      {"TIFF, little-endian, SHORT sides", test::tiffOf(8, 6, std::string(8 * 6 * 4, '\0')), Kind::Tiff, 8, 6},
      {"TIFF, big-endian, LONG sides", test::tiffOf(300, 2, "", true, 4), Kind::Tiff, 300, 2},
      {"TIFF, a width given twice: the larger", tiffTwice, Kind::Tiff, 5000, 6},
      {"TIFF in tiles of 256 pixels", tiffTiled, Kind::Tiff, 8, 6},
      {"JPEG, bytes and fill between its markers", be(0xFFD8, 2) + jfif + "junk\xff\xff" + frame.substr(1), Kind::Jpeg, 772, 258},
      {"JPEG, a stuffed zero and a restart marker before the frame", be(0xFFD8, 2) + std::string("\xff\0\xff\xd3", 4) + frame,
       Kind::Jpeg, 772, 258},
      {"BMP, core header", "BM" + std::string(12, '\0') + le(12, 4) + le(5, 2) + le(7, 2) + le(1, 2) + le(24, 2),
       Kind::Bmp, 5, 7},
      {"BMP, rows from the top", "BM" + std::string(12, '\0') + le(40, 4) + le(9, 4) + le(uint32_t(-4), 4), Kind::Bmp, 9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string why;
    const std::optional<picture::Header> h = picture::readHeader(bytesOf(c.bytes), &why);
    // ASSERT ends the test here, because the lines below dereference h.
    ASSERT_TRUE(h) << why;
    EXPECT_EQ(h->kind, c.kind);
    EXPECT_EQ(h->width, c.width);
    EXPECT_EQ(h->height, c.height);
  }
}

TEST(PictureHeader, WhatStatesNoSizeIsRefusedWithItsReason) {
  std::string tiff = test::tiffOf(8, 6, kPixels);
  // Works on a copy, so each case differs from the valid TIFF in one entry only.
  auto withEntry = [&](int index, const std::string& entry) {
    std::string t = tiff;
    t.replace(10 + 12 * index, 12, entry);
    return t;
  };
  // A 2 x 2 frame header up to its width, nine bytes long. Placed after a scan or a bad segment,
  // it checks that the reader stops there and does not go on to find this size.
  const std::string sof = be(0xFFC0, 2) + be(17, 2) + "\x08" + be(2, 2) + be(2, 2);
  struct Case {
    const char* label;
    std::string bytes;
    const char* reason;
  };
  // Cutting the TIFF at 40 bytes leaves two and a half entries. Four 16-bit values need 8 bytes
  // and do not fit the 4-byte field, so there 4000 is an offset, not a value. Seven bytes of the
  // frame header keep the height but lose the width.
  const Case cases[] = {
      {"no bytes", "", "no picture of a kind read here"},
      {"a GIF", std::string("GIF89a\x10\0\x10\0", 10), "no picture of a kind read here"},
      {"a BigTIFF", std::string("II+\0\x08\0\0\0\0\0\0\0\0\0\0\0", 16), "no picture of a kind read here"},
      {"a PNG without IHDR", std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IDAT" + be(1, 4) + be(1, 4), "IHDR"},
      {"a TIFF header alone", tiff.substr(0, 6), "cut short"},
      {"a TIFF directory past the end", tiff.substr(0, 4) + le(4000, 4), "cut short"},
      {"a TIFF directory cut in its entries", tiff.substr(0, 40), "cut short"},
      {"a TIFF without its height", withEntry(1, le(258, 2) + le(3, 2) + le(1, 4) + le(8, 4)), "does not state its size"},
      {"a TIFF width as a fraction", withEntry(0, le(256, 2) + le(5, 2) + le(1, 4) + le(8, 4)), "no whole number"},
      {"a TIFF width of two values", withEntry(0, le(256, 2) + le(3, 2) + le(2, 4) + le(8, 4)), "no single number"},
      {"a TIFF of 5 samples a pixel", withEntry(6, le(277, 2) + le(3, 2) + le(1, 4) + le(5, 4)), "more samples or bits"},
      {"a TIFF of 32 bits a sample", withEntry(2, le(258, 2) + le(3, 2) + le(1, 4) + le(32, 4)), "more samples or bits"},
      {"a TIFF of 4096-pixel tiles", withEntry(10, le(323, 2) + le(4, 2) + le(1, 4) + le(4096, 4)), "tiles larger"},
      {"a TIFF whose bits a sample lie past its end", withEntry(2, le(258, 2) + le(3, 2) + le(4, 4) + le(4000, 4)),
       "cut short"},
      {"a JPEG scan before its frame", be(0xFFD8, 2) + be(0xFFDA, 2) + be(8, 2) + sof, "without a frame header"},
      {"a JPEG segment of length 1", be(0xFFD8, 2) + be(0xFFE1, 2) + be(1, 2) + sof, "shorter than its length"},
      {"a JPEG cut in its frame header", be(0xFFD8, 2) + sof.substr(0, 7), "cut short"},
      {"a JPEG without frame", be(0xFFD8, 2) + be(0xFFE0, 2) + be(4, 2) + "ab", "without a frame header"},
      {"a BMP of an unknown header", "BM" + std::string(12, '\0') + le(20, 4) + std::string(8, '\1'), "unknown header"},
      {"a BMP of width 0", "BM" + std::string(12, '\0') + le(40, 4) + le(0, 4) + le(4, 4), "no size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh string for each case, so a reason left by the case before cannot satisfy the search.
    std::string why;
    EXPECT_FALSE(picture::readHeader(bytesOf(c.bytes), &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

// Both byte orders of TIFF decode to their pixels; the bytes go to the loader of the kind named,
// never to one guessed from them.
TEST(PictureHeader, DecodesByTheLoaderOfItsKind) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::string tiff = test::tiffOf(3, 2, kPixels, bigEndian, bigEndian ? 4 : 3);
    SDL_Surface* s = picture::decode(bytesOf(tiff), Kind::Tiff);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, 3);
    EXPECT_EQ(s->h, 2);
    EXPECT_EQ(argbAt(s, 0, 0), 0xffff0000u);
    EXPECT_EQ(argbAt(s, 1, 0), 0xff00ff00u);
    EXPECT_EQ(argbAt(s, 2, 0), 0xff0000ffu);
    EXPECT_EQ(argbAt(s, 0, 1), 0xffffffffu);
    // Only alpha is compared from here on; the colour bits of the two see-through pixels are left
    // open.
    EXPECT_EQ(argbAt(s, 1, 1) >> 24, 0x80u);
    EXPECT_EQ(argbAt(s, 2, 1) >> 24, 0u);
    SDL_FreeSurface(s);
    // The same bytes that just decoded as TIFF must fail under another kind, which shows that the
    // kind alone picks the loader.
    EXPECT_EQ(picture::decode(bytesOf(tiff), Kind::Png), nullptr);
    EXPECT_EQ(picture::decode(bytesOf(tiff), Kind::Jpeg), nullptr);
  }
}

}  // namespace
}  // namespace host
