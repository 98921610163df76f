/*
 * Keeps a time left and shows it from a repeating timer. setTime is the way in: it drops the
 * running timer and starts another if there is time to count; each firing then goes through tick,
 * which subtracts the time that really passed and ends the count at zero.
 */
#include "host/ui/countdown_label.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/platform/loose.h"

namespace host {

std::shared_ptr<CountdownLabel> CountdownLabel::create(double seconds, float step, int style,
                                                       const std::string& fontName, float fontSize) {
  auto l = std::make_shared<CountdownLabel>();
  l->setFontName(fontName);
  l->setFontSize(fontSize);
  l->step_ = step > 0 ? step : 1;
  l->style_ = style == 2 ? 2 : 1;
  l->setTime(seconds);
  return l;
}

// The tiny amount taken off before rounding up keeps floating-point residue from adding a second:
// 5.0000001 shows 5, while 4.2 also shows 5.
std::string CountdownLabel::format(double seconds, int style) {
  // Whole seconds left, rounded up so that the last second shows 1 until it is over.
  long long s = seconds > 0 ? engine::loose::wholeNumber(std::ceil(seconds - 1e-6)) : 0;
  long long h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
  if (style == 2 && h == 0) return fmt::format("{:02}:{:02}", m, sec);
  return fmt::format("{:02}:{:02}:{:02}", h, m, sec);
}

void CountdownLabel::setTime(double seconds) {
  remaining_ = seconds > 0 ? seconds : 0;
  counting_ = remaining_ > 0;
  if (timer_) {
    unschedule(timer_);
    timer_ = 0;
  }
  if (counting_) {
    // The timer callback holds the label weakly, so a pending timer does not keep it alive.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    timer_ = schedule(
        [this, weak](float elapsed) {
          if (auto self = weak.lock()) tick(elapsed);
        },
        step_);
  }
  show();
}

void CountdownLabel::show() {
  std::string text = format(remaining_, style_);
  if (text != getString()) setString(text);
}

void CountdownLabel::tick(float elapsed) {
  if (!counting_) return;
  remaining_ -= elapsed;
  if (remaining_ > 1e-6) {
    show();
    return;
  }
  // All state is settled before the handler runs, so a setTime made inside it starts a count that
  // nothing here cancels.
  remaining_ = 0;
  counting_ = false;
  unschedule(timer_);
  timer_ = 0;
  show();
  if (handler_) {
    auto fn = handler_;  // the handler may restart the label or replace itself
    fn(*this);
  }
}

}  // namespace host
