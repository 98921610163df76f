#include "host/ui/particle_system.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/render/resource_path.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace host {
namespace {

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

}  // namespace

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
    c.additive = it->get<bool>();
  }
  // maxParticles is read as a double and checked before it becomes an int: the JSON reader's
  // own conversion of 1e10 to int is undefined.
  double maxParticles = c.maxParticles;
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
  if (!(maxParticles >= 1 && maxParticles <= kParticleMaxParticles) ||
      maxParticles != std::floor(maxParticles))
    return fail("maxParticles must be a whole number from 1 to kParticleMaxParticles (10000)");
  c.maxParticles = static_cast<int>(maxParticles);
  if (c.life <= 0 && c.lifeVar <= 0) return fail("life must be above 0");
  return c;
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
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  std::string error;
  auto config = ParticleConfig::fromJson(doc, &error);
  if (!config) {
    engine::logFmt("ParticleSystem: bad particle file {}: {}", file,
                   doc.is_discarded() ? "not JSON" : error);
    return nullptr;
  }
  return createWithConfig(*config, seed);
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                                 uint32_t seed) {
  auto ps = std::make_shared<ParticleSystem>(config, seed);
  ps->scheduleUpdate();
  return ps;
}

ParticleSystem::ParticleSystem(const ParticleConfig& config, uint32_t seed)
    : config_(config), engine_(seed) {
  // A config built in code is held to the same bound as a file's.
  config_.maxParticles = std::clamp(config_.maxParticles, 1, kParticleMaxParticles);
  particles_.reserve(static_cast<size_t>(config_.maxParticles));
  float life = config_.life > 0 ? config_.life : config_.lifeVar;
  rate_ = config_.emissionRate > 0 ? config_.emissionRate : config_.maxParticles / life;
  if (!config_.texture.empty()) {
    frame_ = engine::SpriteFrameCache::shared().spriteFrameByName(config_.texture);
    if (!frame_) {
      if (auto tex = engine::TextureCache::shared().addImage(config_.texture))
        frame_ = engine::SpriteFrame::create(tex);
    }
  }
  if (config_.additive) setBlendFunc(engine::BlendFunc::additive());
}

void ParticleSystem::setSeed(uint32_t seed) {
  engine_.seed(seed);
  uniform_ = nullptr;
}

void ParticleSystem::setRandom(std::function<float()> uniform01) { uniform_ = std::move(uniform01); }

float ParticleSystem::random11() {
  float u = uniform_ ? uniform_() : std::uniform_real_distribution<float>(0.f, 1.f)(engine_);
  return u * 2 - 1;
}

void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = config_.duration;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::emit() {
  const ParticleConfig& c = config_;
  Particle p;
  p.timeToLive = std::max(0.001f, c.life + c.lifeVar * random11());
  p.pos = {c.posVar.x * random11(), c.posVar.y * random11()};
  float angle = (c.angle + c.angleVar * random11()) * std::numbers::pi_v<float> / 180.f;
  float speed = c.speed + c.speedVar * random11();
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  for (int i = 0; i < 4; ++i) {
    float start = clampByte(c.startColor[i] + c.startColorVar[i] * random11());
    float end = clampByte(c.endColor[i] + c.endColorVar[i] * random11());
    p.color[i] = start;
    p.deltaColor[i] = (end - start) / p.timeToLive;
  }
  p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
  if (c.endSize < 0) {
    p.deltaSize = 0;
  } else {
    float end = std::max(0.f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (end - p.size) / p.timeToLive;
  }
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (active_) {
    emitCounter_ += dt * rate_;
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
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += config_.gravity * dt;
    p.pos += p.velocity * dt;
    for (int k = 0; k < 4; ++k) p.color[k] = clampByte(p.color[k] + p.deltaColor[k] * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    ++i;
  }

  if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

void ParticleSystem::draw(engine::Renderer& renderer, const engine::DrawState& state) {
  if (particles_.empty()) return;
  size_t n = particles_.size();
  vertices_.resize(n * 4);
  if (indices_.size() < n * 6) {
    size_t old = indices_.size() / 6;
    indices_.resize(n * 6);
    for (size_t q = old; q < n; ++q) {
      int b = static_cast<int>(q * 4);
      int* ix = &indices_[q * 6];
      ix[0] = b; ix[1] = b + 1; ix[2] = b + 2; ix[3] = b + 2; ix[4] = b + 1; ix[5] = b + 3;
    }
  }
  engine::Vec2 uv00{0, 1}, uv10{1, 1}, uv01{0, 0}, uv11{1, 0};
  if (frame_) {
    uv00 = frame_->uvAt(0, 0);
    uv10 = frame_->uvAt(1, 0);
    uv01 = frame_->uvAt(0, 1);
    uv11 = frame_->uvAt(1, 1);
  }
  const auto& t = state.transform;
  float cr = state.color.r / 255.f, cg = state.color.g / 255.f, cb = state.color.b / 255.f;
  float ca = state.opacity / 255.f;
  for (size_t q = 0; q < n; ++q) {
    const Particle& p = particles_[q];
    float h = p.size / 2;
    engine::Color4B col{static_cast<uint8_t>(p.color[0] * cr), static_cast<uint8_t>(p.color[1] * cg),
                        static_cast<uint8_t>(p.color[2] * cb), static_cast<uint8_t>(p.color[3] * ca)};
    engine::Vertex* v = &vertices_[q * 4];
    v[0] = {t.apply({p.pos.x - h, p.pos.y - h}), uv00, col};
    v[1] = {t.apply({p.pos.x + h, p.pos.y - h}), uv10, col};
    v[2] = {t.apply({p.pos.x - h, p.pos.y + h}), uv01, col};
    v[3] = {t.apply({p.pos.x + h, p.pos.y + h}), uv11, col};
  }
  renderer.drawTriangles(frame_ ? frame_->texture.get() : nullptr, vertices_.data(),
                         static_cast<int>(n * 4), indices_.data(), static_cast<int>(n * 6),
                         getBlendFunc(), state.grey);
}

}  // namespace host
