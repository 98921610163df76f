/*
 * Samples cubic Bezier curves by putting x and y separately through one polynomial. The
 * ComputeBezier functions differ in how they cut the list: the first four points only, separate
 * groups of four, or groups of four sharing an end point. A segment leaves out its t = 0 sample,
 * so a shared joint is not doubled.
 */
#include "game/shared/BezierCurve3.h"

#include <cmath>

namespace game::BezierCurve3 {

namespace {

double cubic(double p0, double p1, double p2, double p3, double t) {
  // Power form: a t^3 + b t^2 + c t + p0.
  const double c = 3 * (p1 - p0);
  const double b = 3 * (p2 - p1) - c;
  const double a = p3 - p0 - c - b;
  const double t2 = t * t;
  return a * t2 * t + b * t2 + c * t + p0;
}

// Appends the samples of the segment p[0]..p[3].
void sampleSegment(const BezierPoint* p, double n, BezierPoints& out) {
  if (!(n - 1 >= 1)) return;  // also rules out NaN
  const double step = 1 / (n - 1);
  const double last = n - 1;
  // n = 5 gives t = 0.25, 0.5, 0.75 and 1; n = 2.5 gives a step of 1 / 1.5 and the single sample t
  // = 0.667.
  for (double i = 1; i <= last; ++i) {
    const double t = i * step;
    out.push_back({cubic(p[0].x, p[1].x, p[2].x, p[3].x, t), cubic(p[0].y, p[1].y, p[2].y, p[3].y, t)});
  }
}

// Samples of the groups of four starting every `stride` points.
BezierPoints sampleGroups(const BezierPoints& points, double n, size_t stride) {
  BezierPoints out;
  // Seven points give groups at 0 and 3 for stride 3, but only the one at 0 for stride 4. The sum
  // s + 4 avoids size() - 4, which would wrap for three points.
  for (size_t s = 0; s + 4 <= points.size(); s += stride) sampleSegment(&points[s], n, out);
  return out;
}

}  // namespace

BezierPoint PointOnCubicBezier(const BezierPoints& p, double t) {
  if (p.size() < 4) return {};
  return {cubic(p[0].x, p[1].x, p[2].x, p[3].x, t), cubic(p[0].y, p[1].y, p[2].y, p[3].y, t)};
}

BezierPoints ComputeBezierByOneGroup(const BezierPoints& points, double n) {
  BezierPoints out;
  if (points.size() < 4) return out;
  sampleSegment(points.data(), n, out);
  return out;
}

BezierPoints ComputeBezierBy4PointGroup(const BezierPoints& points, double n) {
  if (points.size() < 4) return points;
  return sampleGroups(points, n, 4);
}

BezierPoints ComputeBezierByTogetherPoint(const BezierPoints& points, double n) {
  if (points.size() < 3) return points;
  return sampleGroups(points, n, 3);
}

double LengthSq(const BezierPoint& v) { return v.x * v.x + v.y * v.y; }
double Length(const BezierPoint& v) { return std::sqrt(LengthSq(v)); }

}  // namespace game::BezierCurve3
