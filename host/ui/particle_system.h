// A particle system: textured quads emitted from the node's origin, each with a life, a colour,
// a size and a spin that move from a start to an end value over its life. Particles move one
// of two ways (the particle editor's emitter types): gravity mode, a speed along an angle under
// gravity and a radial and a tangential acceleration (from and around the emitter); or radius
// mode, circling the emitter at a radius that moves from a start to an end value, turning so
// many degrees a second. It runs for a duration or forever, with the file's blend function.
//
// A particle file (under the names the game asks for, such as "particle_fly_up.plist") is one
// of two forms, told apart by its first character:
//  - the particle editor's XML property list ('<'), read through engine/render/plist: the keys
//    emitterType (0 gravity, 1 radius), maxParticles, duration (-1 forever), angle,
//    particleLifespan, speed, gravityx/gravityy, radialAcceleration, tangentialAcceleration,
//    maxRadius (start radius), minRadius (end radius), rotatePerSecond, rotationStart and
//    rotationEnd (spin, degrees clockwise), startParticleSize and finishParticleSize (-1: keep
//    the start size), the start and finish colours as components 0 to 1 (startColorRed,
//    ..., finishColorAlpha), sourcePositionVariancex/y, each with its "...Variance" (colours
//    "startColorVarianceRed" and so on; radial and tangential "...AccelVariance";
//    "minRadiusVariance"), blendFuncSource and blendFuncDestination (GL blend factors),
//    textureFileName (beside the file, else a frame or image by name) and textureImageData
//    (the picture itself: base64 of a PNG, TIFF, JPEG or BMP picture, plain or gzip- or
//    zlib-compressed, taken when the named file does not load; one that cannot be read
//    refuses the file only where the named picture is not there). maxParticles is read as its
//    whole part (the editor's slider writes 600.0106811523438). Particles are emitted at
//    emissionRate a second where the file states it, else at maxParticles / particleLifespan
//    (a lifespan of 0, the editor's burst: all of them at once). Other keys are not read.
//  - our own JSON:
//   {
//     "texture": "particle_dot.png",   frame name (frame cache) or image file; absent: flat quads
//     "maxParticles": 60,
//     "duration": -1,                  seconds; -1 = forever
//     "emissionRate": 30,              particles per second (default maxParticles / life)
//     "life": 1.2, "lifeVar": 0.3,     seconds
//     "angle": 90, "angleVar": 20,     degrees, counter-clockwise from +x (90 = up)
//     "speed": 80, "speedVar": 20,     points per second
//     "gravity": [0, -40],             points per second squared
//     "posVar": [20, 0],               emission area around the origin (+/-)
//     "startColor": [255, 255, 255, 255], "startColorVar": [0, 0, 0, 0],
//     "endColor": [255, 255, 255, 0],     "endColorVar": [0, 0, 0, 0],
//     "startSize": 16, "startSizeVar": 4,
//     "endSize": 4, "endSizeVar": 0,    endSize -1 = keep the start size
//     "additive": true
//   }
// Every "...Var" spreads its value uniformly by +/- that amount. Randomness comes from the
// system's own generator, seeded (setSeed) or replaced (setRandom) so runs repeat exactly.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/node.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame.h"

namespace host {

// The most particles one system keeps alive: "maxParticles" is a whole number from 1 to this
// (the game's files ask for at most 60; a property list's count is its whole part); any other
// value (0, 1e9, 1e10, a fraction in our JSON) refuses the file, as the system reserves room
// for that many particles up front.
inline constexpr int kParticleMaxParticles = 10000;
// The bounds of an embedded texture (textureImageData): the picture, once decoded from base64
// and inflated, holds at most this many bytes (the inflation stops there, so a small file
// cannot inflate to gigabytes; the editor's textures are a few kilobytes), and is at most this
// many pixels a side (checked in its header before it is decoded: host/ui/picture).
inline constexpr size_t kParticleMaxTextureBytes = size_t(1) << 22;
inline constexpr int kParticleMaxTextureSide = 2048;

enum class ParticleEmitter { Gravity, Radius };

struct ParticleConfig {
  std::string texture;  // a frame name, an image's resource name or its path
  // The embedded picture (the bytes of a picture of a kind host/ui/picture reads), used when
  // `texture` does not load; cached as a texture under `textureImageKey`.
  std::shared_ptr<const std::vector<uint8_t>> textureImage;
  std::string textureImageKey;
  int maxParticles = 50;
  float duration = -1;
  float emissionRate = 0;  // 0: maxParticles / life (a life of 0: all at once)
  float life = 1, lifeVar = 0;
  float angle = 90, angleVar = 0;
  float speed = 0, speedVar = 0;
  engine::Vec2 gravity;
  engine::Vec2 posVar;
  std::array<float, 4> startColor{255, 255, 255, 255}, startColorVar{};
  std::array<float, 4> endColor{255, 255, 255, 255}, endColorVar{};
  float startSize = 8, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;
  // Spin in degrees, clockwise: the start and end rotation of a particle.
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  ParticleEmitter emitter = ParticleEmitter::Gravity;
  // Gravity mode: accelerations away from the emitter and around it (counter-clockwise).
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  // Radius mode: the radius at birth and at death (-1: the start radius throughout), and the
  // turn in degrees a second (counter-clockwise).
  float startRadius = 0, startRadiusVar = 0;
  float endRadius = 0, endRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;
  engine::BlendFunc blend = engine::BlendFunc::normal();

  // Reads the JSON form (absent fields keep their defaults); nothing when it is not an object.
  static std::optional<ParticleConfig> fromJson(const nlohmann::json& doc, std::string* error = nullptr);
  // Reads the particle editor's property list; `baseDir` is the file's folder (textureFileName
  // is looked for there first). Nothing, with the reason, for a file that is no particle
  // property list or breaks a bound.
  static std::optional<ParticleConfig> fromPlist(std::string_view xml, const std::string& baseDir,
                                                 std::string* error = nullptr);
  // Either form, by the text's first character (a property list starts with '<'); the embedded
  // texture is keyed by `file`.
  static std::optional<ParticleConfig> fromText(std::string_view text, const std::string& file,
                                                std::string* error = nullptr);
};

class ParticleSystem : public engine::Node {
 public:
  static constexpr float kDurationInfinity = -1;

  // Loads a particle file by resource name; null (and a log line) when it is missing or bad.
  static std::shared_ptr<ParticleSystem> create(const std::string& file, uint32_t seed = 1);
  static std::shared_ptr<ParticleSystem> createWithConfig(const ParticleConfig& config,
                                                          uint32_t seed = 1);

  explicit ParticleSystem(const ParticleConfig& config, uint32_t seed = 1);

  // Randomness: a fresh seed, or a source of uniform numbers in [0, 1).
  void setSeed(uint32_t seed);
  void setRandom(std::function<float()> uniform01);

  // Once stopped (by the duration or stopSystem) and every particle has died, the system
  // removes itself from its parent when this is on (the default).
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  void stopSystem();   // stops emitting; living particles finish their lives
  void resetSystem();  // kills every particle and starts emitting again
  bool isActive() const { return active_; }
  size_t getParticleCount() const { return particles_.size(); }
  float getElapsed() const { return elapsed_; }
  const ParticleConfig& config() const { return config_; }

  struct Particle {
    engine::Vec2 pos;
    engine::Vec2 velocity;
    std::array<float, 4> color;
    std::array<float, 4> deltaColor;  // per second
    float size;
    float deltaSize;  // per second
    float rotation;   // degrees, clockwise
    float deltaRotation;  // per second
    float timeToLive;
    // Gravity mode.
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode: the angle (radians) and radius of the particle around the emitter.
    float angle = 0, turnPerSecond = 0;  // radians
    float radius = 0, deltaRadius = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void update(float dt) override;
  void draw(engine::Renderer& renderer, const engine::DrawState& state) override;

 private:
  float random11();  // uniform in [-1, 1)
  void emit();
  // The frame the config's texture names, else its embedded picture.
  void loadTexture();

  ParticleConfig config_;
  engine::SpriteFramePtr frame_;
  std::mt19937 engine_;
  std::function<float()> uniform_;
  std::vector<Particle> particles_;
  std::vector<engine::Vertex> vertices_;  // reused every frame
  std::vector<int> indices_;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  float rate_ = 0;
  bool active_ = true;
  bool autoRemove_ = true;
};

}  // namespace host
