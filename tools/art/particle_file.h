// The default particle effect ("particle_fly_up.plist", the one createParticleSystemQuad falls
// back on) written as the particle editor writes its files: an XML property list of the
// emitter (gravity mode: sparks rising from a short line, yellow fading to a clear orange,
// blended additively) with its texture, a soft round dot, embedded as the editor embeds it
// (textureImageData: the PNG gzip-compressed, in base64). Real effects replace it under the
// same name.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/art/gen_common.h"

namespace artgen {

inline std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// The bytes in a gzip wrapper; empty when zlib fails.
inline std::vector<unsigned char> gzipped(const std::vector<unsigned char>& bytes) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::vector<unsigned char> out(deflateBound(&z, uLong(bytes.size())) + 32);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = uInt(bytes.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::vector<unsigned char>{};
}

// A white dot of `side` pixels whose alpha falls off from the centre, as PNG bytes.
inline std::vector<unsigned char> dotPng(int side) {
  SDL_Surface* s = newSurface(side, side);
  if (!s) return {};
  auto* px = static_cast<uint32_t*>(s->pixels);
  const float c = (side - 1) / 2.f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x - c, y - c) / (side / 2.f);
      const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
      px[y * (s->pitch / 4) + x] = uint32_t(a * 255 + 0.5f) << 24 | 0xffffffu;
    }
  std::vector<unsigned char> buffer(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
  const bool ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
  const Sint64 size = rw ? SDL_RWtell(rw) : 0;
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (!ok || size <= 0) return {};
  buffer.resize(size_t(size));
  return buffer;
}

// Writes <outDir>/particle_fly_up.plist; false (after saying why) when it cannot.
inline bool writeDefaultParticle(const std::string& outDir) {
  const std::vector<unsigned char> texture = gzipped(dotPng(16));
  if (texture.empty()) {
    std::fprintf(stderr, "rc_art_gen: cannot make the particle texture\n");
    return false;
  }
  struct Entry {
    const char* key;
    double value;
    bool whole = false;  // written as <integer>
  };
  // 30 particles of 1.5 s: 20 emitted a second.
  const Entry numbers[] = {
      {"angle", 90}, {"angleVariance", 15}, {"blendFuncDestination", 1, true}, {"blendFuncSource", 770, true},
      {"duration", -1}, {"emitterType", 0, true},
      {"finishColorAlpha", 0}, {"finishColorBlue", 0}, {"finishColorGreen", 0.47}, {"finishColorRed", 1},
      {"finishColorVarianceAlpha", 0}, {"finishColorVarianceBlue", 0}, {"finishColorVarianceGreen", 0},
      {"finishColorVarianceRed", 0}, {"finishParticleSize", 2}, {"finishParticleSizeVariance", 0},
      {"gravityx", 0}, {"gravityy", 20}, {"maxParticles", 30, true}, {"maxRadius", 0}, {"maxRadiusVariance", 0},
      {"minRadius", 0}, {"particleLifespan", 1.5}, {"particleLifespanVariance", 0.5},
      {"radialAccelVariance", 0}, {"radialAcceleration", 0}, {"rotatePerSecond", 0},
      {"rotatePerSecondVariance", 0}, {"rotationEnd", 0}, {"rotationEndVariance", 0}, {"rotationStart", 0},
      {"rotationStartVariance", 0}, {"sourcePositionVariancex", 30}, {"sourcePositionVariancey", 0},
      {"sourcePositionx", 0}, {"sourcePositiony", 0}, {"speed", 60}, {"speedVariance", 20},
      {"startColorAlpha", 1}, {"startColorBlue", 0.47}, {"startColorGreen", 0.9}, {"startColorRed", 1},
      {"startColorVarianceAlpha", 0}, {"startColorVarianceBlue", 0}, {"startColorVarianceGreen", 0},
      {"startColorVarianceRed", 0}, {"startParticleSize", 14}, {"startParticleSizeVariance", 4},
      {"tangentialAccelVariance", 0}, {"tangentialAcceleration", 0},
  };
  const std::string path = outDir + "/particle_fly_up.plist";
  ensureParent(path);
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
  for (const Entry& e : numbers) {
    char text[32];
    std::snprintf(text, sizeof text, e.whole ? "%.0f" : "%g", e.value);
    const char* kind = e.whole ? "integer" : "real";
    out << "\t<key>" << e.key << "</key>\n\t<" << kind << ">" << text << "</" << kind << ">\n";
  }
  out << "\t<key>textureFileName</key>\n\t<string>particle_fly_up_dot.png</string>\n"
      << "\t<key>textureImageData</key>\n\t<string>" << base64(texture) << "</string>\n"
      << "</dict>\n</plist>\n";
  if (!out) std::fprintf(stderr, "rc_art_gen: cannot write %s\n", path.c_str());
  return bool(out);
}

}  // namespace artgen
