/*
 * Both steppers add the step first and bound the result afterwards: from 3, a step of 10 with a
 * limit of 8 gives 8, and a step of -10 gives 1.
 */
#include "game/shop/count_stepper.h"

namespace game::shop {

double stepShopCount(double count, double step, bool limited, double remaining) {
  count += step;
  if (step < 0) return count <= 0 ? 1 : count;
  if (limited && count >= remaining) return remaining > 0 ? remaining : 1;
  return count;
}

double stepCount(double count, double step, double maximum) {
  count += step;
  if (step > 0 && count >= maximum) return maximum;
  if (step < 0 && count <= 0) return 1;
  return count;
}

}  // namespace game::shop
