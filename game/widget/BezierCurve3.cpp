/*
 * Samples cubic Bezier curves from a flat list of control points. The public functions check the
 * point count and choose how groups of four advance through the list; the helpers evaluate each
 * group and append the samples to one output.
 */
#include "game/widget/BezierCurve3.h"

#include <cstddef>

#include <cstddef>

namespace game::widget::BezierCurve3 {

namespace {

void sampleSegment(const BezierPoints& points, size_t first, double n, double step, BezierPoints& out) {
  const BezierPoints group(points.begin() + first, points.begin() + first + 4);
  for (double i = 1; i <= n; ++i) out.push_back(PointOnCubicBezier(group, i * step));
}

BezierPoints sampleGroups(const BezierPoints& points, double step, size_t stride) {
  BezierPoints out;
  // Stride 4 keeps groups separate; stride 3 starts each group on the previous one's last point.
  // Trailing points that cannot fill a group are skipped.
  for (size_t s = 0; s + 4 <= points.size(); s += stride) sampleSegment(points, s, 2, step, out);
  return out;
}

}  // namespace

BezierPoints ComputeBezierByOneGroup(const BezierPoints& points, double n, double step) {
  BezierPoints out;
  if (points.size() < 4) return out;
  sampleSegment(points, 0, n, step, out);
  return out;
}

BezierPoints ComputeBezierBy4PointGroup(const BezierPoints& points, double step) {
  if (points.size() < 4) return points;
  return sampleGroups(points, step, 4);
}

BezierPoints ComputeBezierByTogetherPoint(const BezierPoints& points, double step) {
  if (points.size() < 3) return points;
  return sampleGroups(points, step, 3);
}

}  // namespace game::widget::BezierCurve3
