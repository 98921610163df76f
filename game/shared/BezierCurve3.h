// Cubic Bezier sampling (`BezierCurve3`): points along curves made of four control points each,
// for the dotted routes of the tower map and the curve test page. Plain functions; they compute
// points only.
#pragma once
#include <vector>

namespace game {

// A point in the caller's node space.
struct BezierPoint {
  double x = 0;
  double y = 0;
  bool operator==(const BezierPoint&) const = default;
};
using BezierPoints = std::vector<BezierPoint>;

namespace BezierCurve3 {

// The point at parameter t (0..1) of the segment p[0]..p[3] (the first four points; fewer give
// the origin).
BezierPoint PointOnCubicBezier(const BezierPoints& p, double t);

// Samples of the segment made by the first four points at t = i / (n - 1) for i = 1, 2, ...
// while i <= n - 1: t = 0 is never a sample, t = 1 is the last one for a whole n, and a
// fractional n gives the whole part of n - 1 samples. Fewer than four points, or n < 2 (or not
// a number), give none.
BezierPoints ComputeBezierByOneGroup(const BezierPoints& points, double n = 2);

// The samples of the disjoint groups 1-4, 5-8, ... concatenated; points left over after the
// last full group give nothing. Fewer than four points give the points themselves.
BezierPoints ComputeBezierBy4PointGroup(const BezierPoints& points, double n = 2);

// The samples of a chain of segments sharing their end points (1-4, 4-7, 7-10, ...). Fewer
// than three points give the points themselves; three give none.
BezierPoints ComputeBezierByTogetherPoint(const BezierPoints& points, double n = 2);

// The squared length and the length of a point taken as a vector.
double LengthSq(const BezierPoint& v);
double Length(const BezierPoint& v);

}  // namespace BezierCurve3
}  // namespace game
