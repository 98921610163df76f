// The battle camera: a glide of the fight layers' anchor and scale toward a target, stepped by
// the battle control's camera timer (which runs on while the fight is paused).
//
// A camera starts from the anchor and scale of the moment it is made. Until it has a target
// anchor (an aim, `setPosition`) it does nothing and counts no time; from the first aim on each
// step adds the elapsed time and applies anchor and scale interpolated linearly by
// t = time run / duration, then has the host flush its camera focal. From the end of the glide
// on every step applies the target anchor and scale, so the camera keeps following new aims. A
// new aim during the glide changes only the target: the glide goes on with the same start and t.
//
// Kinds: 1 near (1.5, 0.2 s, aimed), 2 near at once (2, 0 s, aimed), 3 far (0.5, 0.2 s, aimed at
// the window's centre, takes no aims), 4 far at once (0.5, 0 s, the window's centre, takes aims).
// `cameraMaker` gives nothing for another kind, with the log line "the camera type is not fond".
#pragma once
#include <memory>
#include <optional>

#include "engine/core/math.h"

namespace game::battle {

// What a camera moves: the battle control, passing anchor and scale on to the view's layers.
class CameraHost {
 public:
  virtual ~CameraHost() = default;
  virtual engine::Vec2 getCameraAnchor() const = 0;
  virtual void setCameraAnchor(engine::Vec2 anchor) = 0;
  virtual float getScale() const = 0;
  virtual void setScale(float scale) = 0;
  virtual void flushCameraFocal() = 0;
  virtual engine::Size windowSize() const = 0;
};

class BattleCamera {
 public:
  BattleCamera(CameraHost& host, int kind);
  int kind() const { return kind_; }
  // False for kind 3, which keeps its target at the window's centre.
  bool takesAim() const { return kind_ != 3; }
  void setPosition(engine::Vec2 point);
  void option(double elapsed);

  engine::Vec2 m_srcPt;
  float m_srcScale = 0;
  double m_delay = 0;
  std::optional<engine::Vec2> m_pt;
  float m_scale = 0;
  double m_curDelay = 0;
  engine::Vec2 m_curPt;
  float m_curScale = 0;

 private:
  CameraHost& host_;
  int kind_;
};

std::unique_ptr<BattleCamera> cameraMaker(CameraHost& host, int kind);

}  // namespace game::battle
