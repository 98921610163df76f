/*
 * Keeps the map layer's scale and position and converts between screen and layer points. Moves,
 * centring and pinches all end in `place`, which clamps at the current scale, so the scale has to
 * be updated before the layer is placed.
 */
#include "game/ui/worldwar/map_camera.h"

#include <algorithm>
#include <cmath>

#include "game/ui/worldwar/map_state.h"

namespace game::ui::worldwar {

engine::Vec2 MapCamera::clamp(engine::Vec2 p) const {
  const double s = scale();
  const auto axis = [](double v, double visible, double extent) {
    // With 960 visible and a map of 800 at scale 2, `low` is -640, so 100 becomes 0 and -700
    // becomes -640. Capping `low` at 0 also keeps the bounds in the order `std::clamp` requires.
    const double low = std::min(0.0, visible - extent);
    return static_cast<float>(std::clamp(v, low, 0.0));
  };
  return {axis(p.x, visible_.width, map_.width * s), axis(p.y, visible_.height, map_.height * s)};
}

void MapCamera::centreOn(MapPoint mapUnits) {
  const double s = scale();
  const MapPoint layer = MapState::layerPosition(mapUnits);
  place({static_cast<float>(visible_.width / 2 - layer.x * s), static_cast<float>(visible_.height / 2 - layer.y * s)});
}

void MapCamera::zoomStep(int direction) {
  zoom_ = std::clamp(zoom_ + kZoomStep * direction, kMinZoom, kMaxZoom);
  pinched_ = false;
}

void MapCamera::pinchMove(double squaredDistance, engine::Vec2 focus) {
  // The negated comparisons catch NaN as well. Such a move only sets the base for the next one.
  if (!(pinchBase_ > 0) || !(squaredDistance > 0) || !std::isfinite(squaredDistance)) {
    pinchBase_ = squaredDistance;
    return;
  }
  // Must be read before `factor_` changes, as it depends on the scale still shown.
  const engine::Vec2 under = layerPointAt(focus);
  // Fingers going from 100 to 110 apart give 12100 / 10000, a factor of 1.21.
  factor_ = std::clamp(factor_ * (squaredDistance / pinchBase_), kMinFactor, kMaxFactor);
  pinchBase_ = squaredDistance;
  pinched_ = true;
  const double s = scale();
  place({static_cast<float>(focus.x - under.x * s), static_cast<float>(focus.y - under.y * s)});
}

engine::Vec2 MapCamera::layerPointAt(engine::Vec2 screen) const {
  const float s = static_cast<float>(scale());
  return (screen - position_) / s;
}

engine::Vec2 MapCamera::screenPointOf(engine::Vec2 layer) const {
  return layer * static_cast<float>(scale()) + position_;
}

bool MapCamera::isTap(engine::Vec2 start, engine::Vec2 end) {
  return std::fabs(end.x - start.x) < kTapSlop && std::fabs(end.y - start.y) < kTapSlop;
}

std::optional<int> cityAt(const WorldWarData& graph, engine::Vec2 layerPoint) {
  std::optional<int> best;
  double bestDistance = 0;
  for (int id = 1; id <= graph.cityCount(); ++id) {
    const MapPoint at = MapState::layerPosition(graph.position(id));
    const double dx = std::fabs(at.x - layerPoint.x);
    const double dy = std::fabs(at.y - layerPoint.y);
    // The hit area is a square: a point 39 off in both axes still hits. On equal distances the
    // lower id wins.
    if (dx >= MapCamera::kCityHitRange || dy >= MapCamera::kCityHitRange) continue;
    const double d = dx * dx + dy * dy;
    if (!best || d < bestDistance) {
      best = id;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace game::ui::worldwar
