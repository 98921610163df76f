// A progress timer: shows part of a sprite's image by a percentage (0..100).
// - Bar: a rectangle of the image grows from the midpoint (0..1 of the image) along the axes
//   whose bar change rate is 1; an axis with rate 0 is always shown whole. Midpoint (0, y) with
//   rate (1, 0) fills from left to right.
// - Radial: a clockwise sweep around the midpoint starting at twelve o'clock.
// The sprite's colour and opacity multiply with the timer's own.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace engine {

class ProgressTimer;
using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  static ProgressTimerPtr create(SpritePtr sprite);
  ProgressTimer();

  void setSprite(SpritePtr sprite);
  const SpritePtr& getSprite() const { return sprite_; }
  void setType(Type type);
  Type getType() const { return type_; }
  // Clamped to 0..100.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return rate_; }

  void draw(Renderer& renderer, const DrawState& state) override;

  // The shape in 0..1 of the sprite's image (x right, y up): for a bar the four corners
  // (bottom-left, bottom-right, top-left, top-right), for a radial timer the fan's centre
  // followed by its rim points in clockwise order. Empty at 0 percent.
  const std::vector<Vec2>& shape();

 private:
  void rebuild();

  SpritePtr sprite_;
  Type type_ = Type::Radial;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  bool dirty_ = true;
  std::vector<Vec2> shape_;
  std::vector<Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace engine
