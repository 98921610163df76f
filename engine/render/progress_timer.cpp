/*
 * Turns a percentage into a triangle mesh over the unit square of a sprite's image and draws it
 * with the sprite's frame, tint and blending. Setters mark the shape dirty, and shape() or draw()
 * rebuilds it on next use, so several changes cost one rebuild. The sprite is held without being
 * added as a child; vertices are placed by the timer's own transform.
 */
#include "engine/render/progress_timer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// Clockwise angle from "up" of the direction d, in [0, 2 pi).
float clockAngle(Vec2 d) {
  // Passing x before y measures from up, clockwise: right gives pi/2, while left gives -pi/2,
  // wrapped to 3 pi/2.
  float a = std::atan2(d.x, d.y);
  return a < 0 ? a + kTwoPi : a;
}

// Where the ray from m (inside the unit square) along d leaves the square.
Vec2 rayExit(Vec2 m, Vec2 d) {
  // The nearest side ahead gives the smallest t. Near-zero components are skipped to avoid
  // dividing by them; with no direction at all, the result is m.
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
  if (t > 1e29f) t = 0;
  return {std::clamp(m.x + d.x * t, 0.f, 1.f), std::clamp(m.y + d.y * t, 0.f, 1.f)};
}
}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

ProgressTimerPtr ProgressTimer::create(SpritePtr sprite) {
  auto p = std::make_shared<ProgressTimer>();
  p->setSprite(std::move(sprite));
  return p;
}

void ProgressTimer::setSprite(SpritePtr sprite) {
  sprite_ = std::move(sprite);
  setContentSize(sprite_ ? sprite_->getContentSize() : Size{});
  dirty_ = true;
}

void ProgressTimer::setType(Type type) {
  if (type_ != type) dirty_ = true;
  type_ = type;
}

void ProgressTimer::setPercentage(float percentage) {
  float p = std::clamp(percentage, 0.f, 100.f);
  if (p != percentage_) dirty_ = true;
  percentage_ = p;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
  midpoint_ = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
  dirty_ = true;
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
  rate_ = rate;
  dirty_ = true;
}

const std::vector<Vec2>& ProgressTimer::shape() {
  if (dirty_) rebuild();
  return shape_;
}

void ProgressTimer::rebuild() {
  dirty_ = false;
  shape_.clear();
  indices_.clear();
  // Zero percent leaves the shape empty even for a bar whose rate is 0 on both axes; draw() then
  // stops early.
  if (percentage_ <= 0) return;
  float alpha = percentage_ / 100.f;
  if (type_ == Type::Bar) {
    // Along an axis with rate r the shown extent is (1 - r) + alpha * r, centred on the
    // midpoint and pushed back inside 0..1.
    Vec2 half{((1 - rate_.x) + alpha * rate_.x) / 2, ((1 - rate_.y) + alpha * rate_.y) / 2};
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // Shifting both ends keeps the length: midpoint 0 and rate 1 at 40 percent give -0.2..0.2,
    // which becomes 0..0.4.
    if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
    if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
    if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
    if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
    shape_ = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    indices_ = {0, 1, 2, 2, 1, 3};
    return;
  }
  // Radial: the centre, the start at twelve o'clock, every corner passed, the end.
  const Vec2 m = midpoint_;
  const float sweep = alpha * kTwoPi;
  shape_.push_back(m);
  shape_.push_back({m.x, 1});
  struct Corner { Vec2 p; float a; };
  Corner corners[4] = {{{1, 1}, 0}, {{1, 0}, 0}, {{0, 0}, 0}, {{0, 1}, 0}};
  for (Corner& c : corners) c.a = clockAngle(c.p - m);
  // The clockwise order of the corners can start elsewhere when the midpoint moves: with x = 0 the
  // top-left corner has angle 0 and comes first.
  std::sort(std::begin(corners), std::end(corners),
            [](const Corner& a, const Corner& b) { return a.a < b.a; });
  // At 50 percent around the centre the sweep is pi, so (1,1) at pi/4 and (1,0) at 3 pi/4 are
  // added and the end is (0.5,0). A corner at angle 0 coincides with the start or the midpoint,
  // both already in the list.
  for (const Corner& c : corners)
    if (c.a > 0 && c.a < sweep) shape_.push_back(c.p);
  if (alpha >= 1)
    shape_.push_back({m.x, 1});
  else
    shape_.push_back(rayExit(m, {std::sin(sweep), std::cos(sweep)}));
  for (int i = 1; i + 1 < int(shape_.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
}

void ProgressTimer::draw(Renderer& renderer, const DrawState& state) {
  if (!sprite_ || !sprite_->getTexture()) return;
  if (dirty_) rebuild();
  if (shape_.empty()) return;
  const SpriteFrame& f = *sprite_->displayFrame();
  Rect q = sprite_->quadRect();
  Color3B sc = sprite_->getColor();
  Color4B c{uint8_t(state.color.r * sc.r / 255), uint8_t(state.color.g * sc.g / 255),
            uint8_t(state.color.b * sc.b / 255),
            uint8_t(state.opacity * sprite_->getOpacity() / 255)};
  if (c.a == 0) return;
  verts_.resize(shape_.size());
  for (size_t i = 0; i < shape_.size(); ++i) {
    Vec2 s = shape_[i];
    // The same unit coordinates place the vertex and pick its texel, so the image is cropped, not
    // squeezed.
    Vec2 local{q.minX() + s.x * q.size.width, q.minY() + s.y * q.size.height};
    verts_[i] = {state.transform.apply(local), f.uvAt(s.x, s.y), c};
  }
  renderer.drawTriangles(f.texture.get(), verts_.data(), int(verts_.size()), indices_.data(),
                         int(indices_.size()), sprite_->getBlendFunc(), state.grey || sprite_->isGrey());
}

}  // namespace engine
