// The earlier form of the curve sampler, kept beside the tab bar; no screen uses it (the tower
// map and the test page use game/shared/BezierCurve3.h). Its samplers take the parameter step
// instead of deriving it from the count.
#pragma once
#include "game/shared/BezierCurve3.h"

namespace game::widget::BezierCurve3 {

using game::BezierCurve3::Length;
using game::BezierCurve3::LengthSq;
using game::BezierCurve3::PointOnCubicBezier;

// n samples of the segment made by the first four points, at t = i x step for i = 1 to n (the
// whole part of n); fewer than four points give none.
BezierPoints ComputeBezierByOneGroup(const BezierPoints& points, double n = 2, double step = 0.1);

// Two samples per group (at one and two steps): the disjoint groups 1-4, 5-8, ...; fewer than
// four points give the points themselves.
BezierPoints ComputeBezierBy4PointGroup(const BezierPoints& points, double step = 0.1);

// Two samples per group of the chain 1-4, 4-7, ...; fewer than three points give the points
// themselves.
BezierPoints ComputeBezierByTogetherPoint(const BezierPoints& points, double step = 0.1);

}  // namespace game::widget::BezierCurve3
