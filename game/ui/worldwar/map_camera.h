// How the nation-war map layer sits on the screen, free of the screen: the zoom level, the pinch
// factor, the layer's position kept so that the map always covers the screen, the centring on a
// point, panning, pinching, and what a touch means (a tap or a drag, which city it hits).
//
// Units: the layer draws at map units / 4 (layer units); the screen is in design units. The
// layer shows the zoom level (`zoom`, 2 at first, 1 to 3 in steps of 0.5), times the pinch
// factor while a pinch is in force. The factor starts at 1, is held between 1 and 2 and keeps
// its value from one pinch to the next; a zoom step shows the zoom level alone again until the
// next pinch move. Every placement (the clamp, the centring) and the tap's conversion use the
// scale the layer shows, so a pinched map is clamped and hit-tested as it is drawn.
//
// The clamp keeps visible width − map width × scale ≤ x ≤ 0 (and the same for y); a map smaller
// than the screen at that scale is kept at the origin.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/ui/worldwar/worldWarData.h"

namespace game::ui::worldwar {

class MapCamera {
 public:
  static constexpr double kFirstZoom = 2;
  static constexpr double kZoomStep = 0.5;
  static constexpr double kMinZoom = 1;
  static constexpr double kMaxZoom = 3;
  static constexpr double kMinFactor = 1;
  static constexpr double kMaxFactor = 2;
  static constexpr float kTapSlop = 5;        // a touch ending this far or farther is a drag
  static constexpr float kCityHitRange = 40;  // layer units, in both axes

  MapCamera(engine::Size visible, engine::Size map) : visible_(visible), map_(map) {}

  double zoom() const { return zoom_; }
  double factor() const { return factor_; }
  // The scale the layer shows.
  double scale() const { return pinched_ ? zoom_ * factor_ : zoom_; }
  engine::Vec2 position() const { return position_; }
  engine::Size mapSize() const { return map_; }

  // The position clamped so the map covers the screen at the scale shown.
  engine::Vec2 clamp(engine::Vec2 p) const;
  // Places the layer (clamped).
  void place(engine::Vec2 p) { position_ = clamp(p); }
  // Centres on a point in map units (clamped).
  void centreOn(MapPoint mapUnits);
  // Moves the layer by a finger's movement (clamped).
  void pan(engine::Vec2 delta) { place(position_ + delta); }
  // A zoom step (+1 in, -1 out), held between 1 and 3; the layer then shows the zoom level
  // alone. The caller centres afterwards.
  void zoomStep(int direction);

  // A second finger landed: the squared distance between the two fingers.
  void pinchBegin(double squaredDistance) { pinchBase_ = squaredDistance; }
  // A move with two fingers: the factor follows the ratio of the squared distances (held in
  // [1, 2]) and the layer shows zoom × factor; the layer point under `focus` (a screen point)
  // stays under it, clamped.
  void pinchMove(double squaredDistance, engine::Vec2 focus);

  // The layer point under a screen point.
  engine::Vec2 layerPointAt(engine::Vec2 screen) const;
  // The screen point of a layer point.
  engine::Vec2 screenPointOf(engine::Vec2 layer) const;
  // A one-finger touch from `start` to `end` is a tap when it moved less than 5 in both axes.
  static bool isTap(engine::Vec2 start, engine::Vec2 end);

 private:
  engine::Size visible_;
  engine::Size map_;
  double zoom_ = kFirstZoom;
  double factor_ = 1;
  bool pinched_ = false;
  double pinchBase_ = 0;
  engine::Vec2 position_;
};

// The city whose layer position lies less than 40 layer units from the point in both axes (the
// nearest when several do), or nothing.
std::optional<int> cityAt(const WorldWarData& graph, engine::Vec2 layerPoint);

}  // namespace game::ui::worldwar
