// The count steppers of the buy-count pop and of the bag's count pops.
#pragma once

namespace game::shop {

// The general shop's buy-count pop: after a negative step a count of 0 or less becomes 1;
// after a positive step an unlimited row keeps any count, a limited one stops at the remaining
// stock (1 when nothing remains).
double stepShopCount(double count, double step, bool limited, double remaining);

// The bag's count pops (sale, use, synthesis): a step up stops at the maximum, a step down at
// 1.
double stepCount(double count, double step, double maximum);

}  // namespace game::shop
