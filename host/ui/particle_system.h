// A particle system: textured quads emitted from the node's origin, each with a life, a speed
// along an angle, gravity, and a colour and size that move from a start to an end value over
// its life. It runs for a duration or forever, and can blend additively.
//
// Particle files are our own JSON format (kept under the names the game asks for, such as
// "particle_fly_up.plist"):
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
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/node.h"
#include "engine/render/sprite_frame.h"

namespace host {

// The most particles one system keeps alive: "maxParticles" is a whole number from 1 to this
// (the game's files ask for at most 60); any other value (a fraction, 1e9, 1e10) refuses the
// file, as the system reserves room for that many particles up front.
inline constexpr int kParticleMaxParticles = 10000;

struct ParticleConfig {
  std::string texture;
  int maxParticles = 50;
  float duration = -1;
  float emissionRate = 0;  // 0: maxParticles / life
  float life = 1, lifeVar = 0;
  float angle = 90, angleVar = 0;
  float speed = 0, speedVar = 0;
  engine::Vec2 gravity;
  engine::Vec2 posVar;
  std::array<float, 4> startColor{255, 255, 255, 255}, startColorVar{};
  std::array<float, 4> endColor{255, 255, 255, 255}, endColorVar{};
  float startSize = 8, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;
  bool additive = false;

  // Reads the JSON form (absent fields keep their defaults); nothing when it is not an object.
  static std::optional<ParticleConfig> fromJson(const nlohmann::json& doc, std::string* error = nullptr);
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
    float timeToLive;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void update(float dt) override;
  void draw(engine::Renderer& renderer, const engine::DrawState& state) override;

 private:
  float random11();  // uniform in [-1, 1)
  void emit();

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
