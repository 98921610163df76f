/*
 * Reads particle settings from JSON or an XML property list into a ParticleConfig, then simulates
 * and draws the particles it describes. Both readers refuse bad input with a reason, and the
 * constructor bounds the particle count again for configs made in code. Each update emits first,
 * then steps and removes particles; draw builds one quad per living particle and submits them in a
 * single call. Randomness comes from one source, so the order of the draws in emit decides what a
 * seed produces.
 */
#include "host/ui/particle_system.h"

#include <SDL_image.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/loose.h"
#include "engine/render/plist/plist_reader.h"
#include "engine/render/resource_path.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "host/ui/compression/compressed_bytes.h"
#include "host/ui/picture/picture_header.h"

namespace host {
namespace {

// An absent key succeeds and leaves `out` as it was, so the config's default stands; only a value
// of the wrong shape fails. The colour and number readers follow the same rule.
bool readVec2(const nlohmann::json& j, const char* key, engine::Vec2& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return false;
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

bool readColor(const nlohmann::json& j, const char* key, std::array<float, 4>& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array() || it->size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (!(*it)[i].is_number()) return false;
    // A bad later channel leaves the earlier ones written; fromJson then discards the whole
    // config.
    out[i] = (*it)[i].get<float>();
  }
  return true;
}

template <typename T>
bool readNumber(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<T>();
  return true;
}

// A colour channel in [0, 255]; nan (an infinite start plus an infinite spread) reads as 0.
float clampByte(float v) { return v > 0 ? (v > 255 ? 255 : v) : 0; }

// A number of a property list as a float: past the float range, the largest float of its sign
// (nan stays nan, which the steps above read as 0 where it matters).
float toFloat(double v) {
  // Converting a double outside the float range is undefined in C++, so the bound is applied
  // before the cast. Both comparisons are false for nan, which therefore passes through.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(v > kMax ? kMax : v < -kMax ? -kMax : v);
}

// A GL blend factor the renderer knows, by its number; nothing for any other number.
std::optional<uint32_t> blendFactor(double v) {
  namespace b = engine::blend;
  // The comparison is made in double, so 770.5, a negative number or nan matches nothing, and no
  // unchecked conversion to an integer takes place.
  for (uint32_t f : {b::ZERO, b::ONE, b::SRC_COLOR, b::ONE_MINUS_SRC_COLOR, b::SRC_ALPHA,
                     b::ONE_MINUS_SRC_ALPHA, b::DST_ALPHA, b::ONE_MINUS_DST_ALPHA, b::DST_COLOR,
                     b::ONE_MINUS_DST_COLOR})
    if (v == f) return f;
  return std::nullopt;
}

// A zlib stream starts with a byte whose low four bits are 8 (deflate), and its first two bytes,
// read as a big-endian number, divide by 31: 0x78 0x9C is 30876 = 31 * 996.
bool looksZlib(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 2 && (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
}

// The kind of an embedded picture, from a header stating at most kParticleMaxTextureSide
// pixels a side (read before the picture is decoded); nothing, with the reason, otherwise.
std::optional<picture::Kind> particlePictureHeader(std::span<const uint8_t> bytes, std::string* why) {
  // `why` must point to a string, since the size refusal below writes through it.
  const std::optional<picture::Header> header = picture::readHeader(bytes, why);
  if (!header) return std::nullopt;
  const uint32_t width = header->width, height = header->height;
  if (width < 1 || height < 1 || width > uint32_t(kParticleMaxTextureSide) || height > uint32_t(kParticleMaxTextureSide)) {
    *why = "is a picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, past " + std::to_string(kParticleMaxTextureSide) + " a side";
    return std::nullopt;
  }
  return header->kind;
}

// The picture of a textureImageData value: base64 of the picture, plain or compressed (gzip,
// as the particle editor writes it, or zlib), within kParticleMaxTextureBytes, of a kind whose
// header states a size of at most kParticleMaxTextureSide pixels a side. Nothing, with the
// reason, otherwise.
std::optional<std::vector<uint8_t>> embeddedPicture(const char* text, std::string* why) {
  auto bytes = decodeBase64(text);
  if (!bytes) {
    *why = "is not base64";
    return std::nullopt;
  }
  // Compressed data has its limit handed to the inflater, so the bound applies to the unpacked
  // size; plain data is measured directly in the branch below.
  if (looksGzip(*bytes) || looksZlib(*bytes)) {
    std::string inflateWhy;
    bytes = inflateBounded(*bytes, Deflated::Either, kParticleMaxTextureBytes, &inflateWhy);
    if (!bytes) {
      *why = "(compressed) " + inflateWhy;
      return std::nullopt;
    }
  } else if (bytes->size() > kParticleMaxTextureBytes) {
    *why = "is larger than " + std::to_string(kParticleMaxTextureBytes) + " bytes";
    return std::nullopt;
  }
  // Checked on the unpacked bytes, so a compressed picture meets the same side limit as a plain
  // one.
  if (!particlePictureHeader(*bytes, why)) return std::nullopt;
  return bytes;
}

}  // namespace

// Starts from a default ParticleConfig and overwrites the fields the object has. The first problem
// found ends the reading, and `error` may be null.
std::optional<ParticleConfig> ParticleConfig::fromJson(const nlohmann::json& j, std::string* error) {
  auto fail = [&](const char* what) -> std::optional<ParticleConfig> {
    if (error) *error = what;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("a particle file is a JSON object");
  ParticleConfig c;
  if (auto it = j.find("texture"); it != j.end()) {
    if (!it->is_string()) return fail("texture is a name");
    c.texture = it->get<std::string>();
  }
  if (auto it = j.find("additive"); it != j.end()) {
    if (!it->is_boolean()) return fail("additive is true or false");
    if (it->get<bool>()) c.blend = engine::BlendFunc::additive();
  }
  // maxParticles is read as a double and checked before it becomes an int: the JSON reader's
  // own conversion of 1e10 to int is undefined.
  double maxParticles = c.maxParticles;
  // The chain stops at the first field of the wrong type, which is why the message below cannot
  // name it.
  bool ok = readNumber(j, "maxParticles", maxParticles) && readNumber(j, "duration", c.duration) &&
            readNumber(j, "emissionRate", c.emissionRate) && readNumber(j, "life", c.life) &&
            readNumber(j, "lifeVar", c.lifeVar) && readNumber(j, "angle", c.angle) &&
            readNumber(j, "angleVar", c.angleVar) && readNumber(j, "speed", c.speed) &&
            readNumber(j, "speedVar", c.speedVar) && readNumber(j, "startSize", c.startSize) &&
            readNumber(j, "startSizeVar", c.startSizeVar) && readNumber(j, "endSize", c.endSize) &&
            readNumber(j, "endSizeVar", c.endSizeVar) && readVec2(j, "gravity", c.gravity) &&
            readVec2(j, "posVar", c.posVar) && readColor(j, "startColor", c.startColor) &&
            readColor(j, "startColorVar", c.startColorVar) && readColor(j, "endColor", c.endColor) &&
            readColor(j, "endColorVar", c.endColorVar);
  if (!ok) return fail("a field has the wrong type");
  // Written as a negated range so that nan is refused as well. A fraction such as 10.5 is refused
  // here, whereas the property-list reader accepts one.
  if (!(maxParticles >= 1 && maxParticles <= kParticleMaxParticles) ||
      maxParticles != std::floor(maxParticles))
    return fail("maxParticles must be a whole number from 1 to kParticleMaxParticles (10000)");
  c.maxParticles = engine::loose::wholeInt(maxParticles);
  // A life of 0 with a variance above 0 is accepted; emit then raises the lives that come out at
  // or below zero to a small minimum.
  if (c.life <= 0 && c.lifeVar <= 0) return fail("life must be above 0");
  return c;
}

// `baseDir` is the directory in which the named texture is looked for first; when it is empty that
// step is skipped. The embedded picture's cache key is not set here but by fromText, which knows
// the file.
std::optional<ParticleConfig> ParticleConfig::fromPlist(std::string_view xml, const std::string& baseDir,
                                                        std::string* error) {
  auto fail = [&](std::string what) -> std::optional<ParticleConfig> {
    if (error) *error = std::move(what);
    return std::nullopt;
  };
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
    return fail(std::string("not a property list: ") + (doc.ErrorStr() ? doc.ErrorStr() : "bad XML"));
  const tinyxml2::XMLElement* root = engine::plist::rootDict(doc);
  if (!root) return fail("not a property list: no <plist><dict>");
  // `number` stays in double so that the emitter type and blend factors can be compared exactly,
  // while `real` narrows to float within range for the config's fields.
  auto value = [&](const char* key) { return engine::plist::dictValue(root, key); };
  auto number = [&](const char* key, double fallback = 0) { return engine::plist::numberOf(value(key), fallback); };
  auto real = [&](const char* key, float fallback = 0) { return toFloat(number(key, fallback)); };

  ParticleConfig c;
  // The editor's slider writes counts such as 600.0106811523438: the whole part is the count.
  c.maxParticles = engine::loose::wholeInt(number("maxParticles", -1), -1, 1, kParticleMaxParticles);
  if (c.maxParticles < 1) return fail("maxParticles must be a number from 1 to kParticleMaxParticles (10000)");
  const double emitterType = number("emitterType", 0);
  // Anything between the two modes, such as 0.5, is refused and not rounded.
  if (emitterType != 0 && emitterType != 1) return fail("emitterType is 0 (gravity) or 1 (radius)");
  c.emitter = emitterType == 1 ? ParticleEmitter::Radius : ParticleEmitter::Gravity;
  // The editor's keys of one number each, with the value an absent key reads as.
  struct Key {
    const char* name;
    float ParticleConfig::*field;
    float fallback = 0;
  };
  // Two fallbacks matter: a duration of -1 never ends the emission, because update ends it only
  // for durations of 0 or more, and a finish size of -1 keeps each particle at its start size. The
  // remaining keys read as 0 when absent.
  static constexpr Key kKeys[] = {
      {"duration", &ParticleConfig::duration, -1},
      {"emissionRate", &ParticleConfig::emissionRate},
      {"particleLifespan", &ParticleConfig::life},
      {"particleLifespanVariance", &ParticleConfig::lifeVar},
      {"angle", &ParticleConfig::angle},
      {"angleVariance", &ParticleConfig::angleVar},
      {"startParticleSize", &ParticleConfig::startSize},
      {"startParticleSizeVariance", &ParticleConfig::startSizeVar},
      {"finishParticleSize", &ParticleConfig::endSize, -1},
      {"finishParticleSizeVariance", &ParticleConfig::endSizeVar},
      {"rotationStart", &ParticleConfig::startSpin},
      {"rotationStartVariance", &ParticleConfig::startSpinVar},
      {"rotationEnd", &ParticleConfig::endSpin},
      {"rotationEndVariance", &ParticleConfig::endSpinVar},
      // Gravity mode.
      {"speed", &ParticleConfig::speed},
      {"speedVariance", &ParticleConfig::speedVar},
      {"radialAcceleration", &ParticleConfig::radialAccel},
      {"radialAccelVariance", &ParticleConfig::radialAccelVar},
      {"tangentialAcceleration", &ParticleConfig::tangentialAccel},
      {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVar},
      // Radius mode.
      {"maxRadius", &ParticleConfig::startRadius},
      {"maxRadiusVariance", &ParticleConfig::startRadiusVar},
      {"minRadius", &ParticleConfig::endRadius},
      {"minRadiusVariance", &ParticleConfig::endRadiusVar},
      {"rotatePerSecond", &ParticleConfig::rotatePerSecond},
      {"rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVar},
  };
  // Each entry writes through its pointer to member, so a new one-number key needs just a row in
  // the table.
  for (const Key& k : kKeys) c.*k.field = real(k.name, k.fallback);
  if (c.life <= 0 && c.lifeVar <= 0) return fail("particleLifespan must be above 0");
  c.posVar = {real("sourcePositionVariancex"), real("sourcePositionVariancey")};
  c.gravity = {real("gravityx"), real("gravityy")};
  // Colour components 0 to 1, kept as 0 to 255.
  static constexpr const char* kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
  // A component of 0.5 becomes 127.5. Absent start and finish channels read as 1, giving opaque
  // white, and absent variances as 0. A huge component may overflow to infinity in the product,
  // which clampByte brings back into range at emission.
  for (int i = 0; i < 4; ++i) {
    const std::string channel = kChannels[i];
    c.startColor[i] = 255 * real(("startColor" + channel).c_str(), 1);
    c.startColorVar[i] = 255 * real(("startColorVariance" + channel).c_str());
    c.endColor[i] = 255 * real(("finishColor" + channel).c_str(), 1);
    c.endColorVar[i] = 255 * real(("finishColorVariance" + channel).c_str());
  }

  // Absent factors give ordinary alpha blending.
  auto source = blendFactor(number("blendFuncSource", engine::blend::SRC_ALPHA));
  auto destination = blendFactor(number("blendFuncDestination", engine::blend::ONE_MINUS_SRC_ALPHA));
  if (!source || !destination) return fail("blendFuncSource and blendFuncDestination are GL blend factors");
  c.blend = {*source, *destination};

  bool named = false;  // the named picture is there, beside the file or among the resources
  if (const char* name = engine::plist::textOf(value("textureFileName")); name && *name) {
    const std::string beside = baseDir.empty() ? std::string(name) : baseDir + "/" + name;
    // An absolute name is not joined to the directory, and a directory of that name does not count
    // as a file.
    const bool besideFile = !baseDir.empty() && name[0] != '/' && std::filesystem::is_regular_file(beside);
    // When nothing stands beside the file the bare name is kept, so that loadTexture can still
    // look it up as a sprite frame or a resource.
    c.texture = besideFile ? beside : name;
    named = besideFile || !engine::resolveResourcePath(name).empty();
  }
  // A bad embedded picture is fatal only when the named one was not found; otherwise it is logged
  // and the config is still returned.
  if (const char* data = engine::plist::textOf(value("textureImageData")); data && *data) {
    std::string why;
    auto picture = embeddedPicture(data, &why);
    if (picture) {
      c.textureImage = std::make_shared<const std::vector<uint8_t>>(std::move(*picture));
    } else if (!named) {
      return fail("textureImageData " + why);
    } else {
      // The embedded picture only stands in for the named one, which is there.
      engine::logFmt("ParticleConfig: textureImageData {}; the named {} is used", why, c.texture);
    }
  }
  return c;
}

// Chooses the format from the first character that is not white space: "<" or a byte-order mark
// means a property list, and the rest is parsed as JSON. Blank text goes to the JSON parser too
// and is refused there.
std::optional<ParticleConfig> ParticleConfig::fromText(std::string_view text, const std::string& file,
                                                       std::string* error) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // A byte-order mark may stand before a property list's "<?xml".
  const bool plistForm = first != std::string_view::npos &&
                         (text[first] == '<' || text.substr(first, 3) == "\xEF\xBB\xBF");
  if (plistForm) {
    // A path without a slash gives an empty directory, so no lookup beside the file takes place.
    const size_t slash = file.find_last_of('/');
    auto config = fromPlist(text, slash == std::string::npos ? std::string() : file.substr(0, slash), error);
    // The key is derived from the file's path, so systems made from the same file can share one
    // decoded texture through the texture cache.
    if (config && config->textureImage) config->textureImageKey = file + "#textureImageData";
    return config;
  }
  // The false argument turns parser exceptions off; bad text comes back as a discarded value.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "neither a property list nor JSON";
    return std::nullopt;
  }
  return fromJson(doc, error);
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file, uint32_t seed) {
  std::string path = engine::resolveResourcePath(file);
  if (path.empty()) {
    engine::logFmt("ParticleSystem: file not found: {}", file);
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string error;
  // The resolved path is passed, not the requested name, so that textures are looked for beside
  // the file actually opened. A file that cannot be read yields empty text and fails here like a
  // malformed one.
  auto config = ParticleConfig::fromText(ss.str(), path, &error);
  if (!config) {
    engine::logFmt("ParticleSystem: bad particle file {}: {}", file, error);
    return nullptr;
  }
  return createWithConfig(*config, seed);
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                                 uint32_t seed) {
  auto ps = std::make_shared<ParticleSystem>(config, seed);
  // Scheduling happens here and not in the constructor, so a system constructed directly gets no
  // updates until it is scheduled.
  ps->scheduleUpdate();
  return ps;
}

ParticleSystem::ParticleSystem(const ParticleConfig& config, uint32_t seed)
    : config_(config), engine_(seed) {
  // A config built in code is held to the same bound as a file's.
  config_.maxParticles = std::clamp(config_.maxParticles, 1, kParticleMaxParticles);
  // update stops emitting at this count, so adding a particle does not reallocate the vector.
  particles_.reserve(static_cast<size_t>(config_.maxParticles));
  // Particles a second: the stated rate, else maxParticles over their life; a life of 0 (the
  // editor's burst, its particles living by the variance) emits them all at once. The rate is
  // finite, so that no frame of 0 s makes the emission count nan.
  constexpr float kAtOnce = std::numeric_limits<float>::max();
  // With no stated rate, 200 particles living 2 s give 100 a second.
  rate_ = config_.emissionRate > 0 ? config_.emissionRate
          : config_.life > 0       ? config_.maxParticles / config_.life
                                   : kAtOnce;
  // A tiny life can make the division infinite (10000 / 1e-36 is past the float range), as can an
  // infinite stated rate. Infinity times a 0 s frame would be nan, whereas the largest float times
  // 0 is 0.
  rate_ = std::min(rate_, kAtOnce);
  loadTexture();
  setBlendFunc(config_.blend);
}

// Tries a cached sprite frame of the configured name, then an image file, then the embedded
// picture. If none gives a texture, frame_ stays null and draw submits untextured quads.
void ParticleSystem::loadTexture() {
  engine::TextureCache& textures = engine::TextureCache::shared();
  if (!config_.texture.empty()) {
    frame_ = engine::SpriteFrameCache::shared().spriteFrameByName(config_.texture);
    // The named file is looked for quietly where the picture is also embedded.
    if (!frame_ && (!config_.textureImage || !engine::resolveResourcePath(config_.texture).empty())) {
      if (auto tex = textures.addImage(config_.texture)) frame_ = engine::SpriteFrame::create(tex);
    }
  }
  // The embedded picture is reached only when the name gave no frame.
  if (frame_ || !config_.textureImage) return;
  engine::TexturePtr tex = textures.textureForKey(config_.textureImageKey);
  if (!tex) {
    // A config built in code is held to the bounds of a file's picture too.
    const std::vector<uint8_t>& bytes = *config_.textureImage;
    std::string why;
    // The header is checked before decoding, so an oversized picture is refused without its pixels
    // being allocated.
    const std::optional<picture::Kind> kind = particlePictureHeader(bytes, &why);
    SDL_Surface* surface = kind ? picture::decode(bytes, *kind) : nullptr;
    if (!surface) {
      engine::logFmt("ParticleSystem: the embedded texture does not decode: {}", kind ? IMG_GetError() : why);
      return;
    }
    tex = std::make_shared<engine::Texture>(surface, config_.textureImageKey);
    // A texture without a key is not put in the cache, where pictures of different configs would
    // otherwise meet under the same empty name.
    if (!config_.textureImageKey.empty()) textures.addTexture(config_.textureImageKey, tex);
  }
  frame_ = engine::SpriteFrame::create(tex);
}

// Also drops a source set by setRandom, so the seeded generator is used again.
void ParticleSystem::setSeed(uint32_t seed) {
  engine_.seed(seed);
  uniform_ = nullptr;
}

void ParticleSystem::setRandom(std::function<float()> uniform01) { uniform_ = std::move(uniform01); }

// Maps a number in 0..1 onto -1..1 (0.25 becomes -0.5), which is what lets every variance spread
// to both sides of its base value.
float ParticleSystem::random11() {
  float u = uniform_ ? uniform_() : std::uniform_real_distribution<float>(0.f, 1.f)(engine_);
  return u * 2 - 1;
}

// Ends emission only: living particles go on being stepped and drawn until their time runs out.
void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = config_.duration;
  emitCounter_ = 0;
}

// Starts over at once, dropping the living particles as well. The random source is not rewound, so
// a second run differs from the first unless setSeed is called.
void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

// Each random11 call advances the shared source, so adding, removing or reordering calls changes
// the effect a given seed shows. Rates of change are worked out here from the start and end
// values, which leaves update with plain additions.
void ParticleSystem::emit() {
  const ParticleConfig& c = config_;
  Particle p;
  // The lower bound keeps the divisions by timeToLive below finite and positive.
  p.timeToLive = std::max(0.001f, c.life + c.lifeVar * random11());
  p.pos = {c.posVar.x * random11(), c.posVar.y * random11()};
  const float angle = (c.angle + c.angleVar * random11()) * std::numbers::pi_v<float> / 180.f;
  const float speed = c.speed + c.speedVar * random11();
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  for (int i = 0; i < 4; ++i) {
    // Both ends are clamped before the rate is taken, so the channel heads for a value it can
    // reach. From 255 to 0 over 2 s the rate is -127.5 a second.
    float start = clampByte(c.startColor[i] + c.startColorVar[i] * random11());
    float end = clampByte(c.endColor[i] + c.endColorVar[i] * random11());
    p.color[i] = start;
    p.deltaColor[i] = (end - start) / p.timeToLive;
  }
  p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
  // A negative end size means the particle keeps its start size; no random number is drawn in that
  // case.
  if (c.endSize < 0) {
    p.deltaSize = 0;
  } else {
    float end = std::max(0.f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (end - p.size) / p.timeToLive;
  }
  p.rotation = c.startSpin + c.startSpinVar * random11();
  const float endSpin = c.endSpin + c.endSpinVar * random11();
  p.deltaRotation = (endSpin - p.rotation) / p.timeToLive;
  if (c.emitter == ParticleEmitter::Gravity) {
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
  } else {
    // Radius mode: the particle starts on its circle at the emission angle.
    p.radius = c.startRadius + c.startRadiusVar * random11();
    const float endRadius = c.endRadius + c.endRadiusVar * random11();
    // The test is on the configured radius, not the varied one: exactly -1 keeps the start radius.
    // The random number above is drawn either way.
    p.deltaRadius = c.endRadius == -1 ? 0 : (endRadius - p.radius) / p.timeToLive;
    p.angle = angle;
    p.turnPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * std::numbers::pi_v<float> / 180.f;
    // Replaces the position drawn from posVar, which therefore has no effect in this mode. The
    // minus signs put angle 0 to the left of the emitter, at (-radius, 0).
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  particles_.push_back(p);
}

// Emission precedes stepping, so new particles are already moved and aged by this frame's dt. The
// frame that reaches the duration still emits; with a duration of 0, emission is confined to the
// first frame.
void ParticleSystem::update(float dt) {
  if (active_) {
    emitCounter_ += dt * rate_;
    // The fraction carries over: 100 a second over 0.016 s gives 1.6, so one particle now and 0.6
    // kept. At the all-at-once rate, subtracting 1 does not change so large a float, and the
    // particle limit is what ends the loop.
    while (emitCounter_ >= 1 && particles_.size() < static_cast<size_t>(config_.maxParticles)) {
      emit();
      emitCounter_ -= 1;
    }
    // A full system does not bank emissions for later.
    if (particles_.size() >= static_cast<size_t>(config_.maxParticles) && emitCounter_ > 1) emitCounter_ = 1;
    elapsed_ += dt;
    if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
  }

  // Step every particle; dead ones are swapped out (order is not kept).
  const bool gravityMode = config_.emitter == ParticleEmitter::Gravity;
  // The index advances only past a living particle, because a removal puts the last particle, not
  // yet stepped, into this slot.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (gravityMode) {
      // Radial: away from the emitter; tangential: a quarter turn counter-clockwise from it.
      engine::Vec2 radial;
      const float distance = std::hypot(p.pos.x, p.pos.y);
      // At the emitter itself there is no direction to normalise; radial stays zero and only
      // gravity accelerates the particle.
      if (distance > 0) radial = {p.pos.x / distance, p.pos.y / distance};
      const engine::Vec2 tangential{-radial.y, radial.x};
      const engine::Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
      // Velocity changes first and the position then uses the new velocity; swapping the two lines
      // would alter every path slightly.
      p.velocity += accel * dt;
      p.pos += p.velocity * dt;
    } else {
      p.angle += p.turnPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    // Clamping each step stops the last, partial frame of a life from carrying a channel outside
    // 0..255, which draw relies on when it casts to bytes.
    for (int k = 0; k < 4; ++k) p.color[k] = clampByte(p.color[k] + p.deltaColor[k] * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }

  // Must stay the last statement: leaving the parent may release the last reference to this
  // object, so no member may be touched afterwards.
  if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

// Builds four vertices and six indices per particle. The vertex order is bottom left, bottom
// right, top left, top right, and the indices form two triangles from it.
void ParticleSystem::draw(engine::Renderer& renderer, const engine::DrawState& state) {
  if (particles_.empty()) return;
  size_t n = particles_.size();
  vertices_.resize(n * 4);
  // The index pattern depends only on the quad's number, so the list grows and is never rebuilt.
  // Quad 2 uses vertices 8 to 11 through the indices 8, 9, 10, 10, 9, 11.
  if (indices_.size() < n * 6) {
    size_t old = indices_.size() / 6;
    indices_.resize(n * 6);
    for (size_t q = old; q < n; ++q) {
      int b = static_cast<int>(q * 4);
      int* ix = &indices_[q * 6];
      ix[0] = b; ix[1] = b + 1; ix[2] = b + 2; ix[3] = b + 2; ix[4] = b + 1; ix[5] = b + 3;
    }
  }
  // Without a frame the corners span the whole 0..1 range, with v running downwards: the bottom
  // corners have v = 1.
  engine::Vec2 uv00{0, 1}, uv10{1, 1}, uv01{0, 0}, uv11{1, 0};
  if (frame_) {
    uv00 = frame_->uvAt(0, 0);
    uv10 = frame_->uvAt(1, 0);
    uv01 = frame_->uvAt(0, 1);
    uv11 = frame_->uvAt(1, 1);
  }
  const auto& t = state.transform;
  // The node's own colour and opacity scale every particle's, so tinting or fading the node
  // affects the whole effect.
  float cr = state.color.r / 255.f, cg = state.color.g / 255.f, cb = state.color.b / 255.f;
  float ca = state.opacity / 255.f;
  for (size_t q = 0; q < n; ++q) {
    const Particle& p = particles_[q];
    float h = p.size / 2;
    engine::Color4B col{static_cast<uint8_t>(p.color[0] * cr), static_cast<uint8_t>(p.color[1] * cg),
                        static_cast<uint8_t>(p.color[2] * cb), static_cast<uint8_t>(p.color[3] * ca)};
    engine::Vertex* v = &vertices_[q * 4];
    // Unrotated particles skip the sine and cosine.
    if (p.rotation == 0) {
      v[0] = {t.apply({p.pos.x - h, p.pos.y - h}), uv00, col};
      v[1] = {t.apply({p.pos.x + h, p.pos.y - h}), uv10, col};
      v[2] = {t.apply({p.pos.x - h, p.pos.y + h}), uv01, col};
      v[3] = {t.apply({p.pos.x + h, p.pos.y + h}), uv11, col};
      continue;
    }
    // Spun clockwise by its rotation about its centre.
    const float r = -p.rotation * std::numbers::pi_v<float> / 180.f;
    // The half size is folded into both factors, so `corner` takes just the signs of a corner. For
    // size 10 turned by 90, cs is 0 and sn is -5, and the top right corner (1, 1) lands at (5,
    // -5), a quarter turn clockwise.
    const float cs = std::cos(r) * h, sn = std::sin(r) * h;
    auto corner = [&](float dx, float dy) {
      return t.apply({p.pos.x + dx * cs - dy * sn, p.pos.y + dx * sn + dy * cs});
    };
    v[0] = {corner(-1, -1), uv00, col};
    v[1] = {corner(1, -1), uv10, col};
    v[2] = {corner(-1, 1), uv01, col};
    v[3] = {corner(1, 1), uv11, col};
  }
  // The index count comes from the living particles, since indices_ may still hold quads from a
  // fuller frame.
  renderer.drawTriangles(frame_ ? frame_->texture.get() : nullptr, vertices_.data(),
                         static_cast<int>(n * 4), indices_.data(), static_cast<int>(n * 6),
                         getBlendFunc(), state.grey);
}

}  // namespace host
