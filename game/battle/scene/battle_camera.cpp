/*
 * Moves the host's anchor and scale from the values read in the constructor to a target chosen by
 * kind or set through setPosition. Each option call works out the current pair and hands it to the
 * host.
 */
#include "game/battle/scene/battle_camera.h"

#include "engine/platform/log.h"

namespace game::battle {

BattleCamera::BattleCamera(CameraHost& host, int kind) : host_(host), kind_(kind) {
  m_srcPt = host.getCameraAnchor();
  m_srcScale = host.getScale();
  m_curPt = m_srcPt;
  m_curScale = m_srcScale;
  const engine::Size win = host.windowSize();
  switch (kind) {
    case 1: m_scale = 1.5f; m_delay = 0.2; break;
    case 2: m_scale = 2.0f; m_delay = 0; break;
    case 3: m_scale = 0.5f; m_delay = 0.2; m_pt = engine::Vec2(win.width / 2, win.height / 2); break;
    default: m_scale = 0.5f; m_delay = 0; m_pt = engine::Vec2(win.width / 2, win.height / 2); break;
  }
}

void BattleCamera::setPosition(engine::Vec2 point) {
  if (takesAim()) m_pt = point;
}

void BattleCamera::option(double elapsed) {
  if (!m_pt) return;
  m_curDelay += elapsed;
  // With a duration of 0 the time run is not below it, so the division is not reached. Kind 1,
  // started at scale 1, has after 0.05 s t = 0.25 and scale 1.125.
  if (m_curDelay < m_delay) {
    const double t = m_curDelay / m_delay;
    m_curScale = static_cast<float>(m_srcScale + (m_scale - m_srcScale) * t);
    m_curPt = engine::Vec2(static_cast<float>(m_srcPt.x + (m_pt->x - m_srcPt.x) * t),
                           static_cast<float>(m_srcPt.y + (m_pt->y - m_srcPt.y) * t));
  } else {
    // Pinned to the duration, so the time does not grow while later aims are followed.
    m_curDelay = m_delay;
    m_curScale = m_scale;
    m_curPt = *m_pt;
  }
  host_.setCameraAnchor(m_curPt);
  host_.setScale(m_curScale);
  host_.flushCameraFocal();
}

std::unique_ptr<BattleCamera> cameraMaker(CameraHost& host, int kind) {
  if (kind < 1 || kind > 4) {
    engine::logFmt("the camera type is not fond {}", kind);
    return nullptr;
  }
  return std::make_unique<BattleCamera>(host, kind);
}

}  // namespace game::battle
