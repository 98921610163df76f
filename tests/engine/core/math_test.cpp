#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace engine {
namespace {

TEST(AffineTransform, ConcatAppliesChildThenParentAndInvertsBack) {
  AffineTransform child{2, 0, 0, 2, 10, 0};   // scale 2, then move 10 right
  AffineTransform parent{1, 0, 0, 1, 0, 5};   // move 5 up
  auto world = AffineTransform::concat(child, parent);
  EXPECT_EQ(world.apply({1, 1}), Vec2(12, 7));
  EXPECT_EQ(world.inverted().apply({12, 7}), Vec2(1, 1));
}

TEST(AffineTransform, ApplyRectGivesAxisAlignedBounds) {
  // 90 degrees: (x, y) -> (-y, x)
  AffineTransform rot{0, 1, -1, 0, 0, 0};
  EXPECT_EQ(rot.applyRect({0, 0, 4, 2}), Rect(-2, 0, 2, 4));
}

}  // namespace
}  // namespace engine
