/*
 * Runs two independent countdown labels for one resource and raises a local value each time a
 * point comes back. The start either shows placeholders for a full resource or launches both
 * labels, and the next-point label then restarts itself from its own end handler until the maximum
 * is reached. The object must already be owned by a shared pointer when it is started, since the
 * labels' callbacks take weak references to it.
 */
#include "game/ui/game_setting/player_info/regen_countdown.h"

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "host/ui/countdown_label.h"

namespace game {

namespace {
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr int kStyle = 1;

double number(const nlohmann::json& status, const char* key) {
  return engine::loose::toNumber(engine::loose::field(status, key)).value_or(0);
}
}  // namespace

RegenInputs RegenInputs::read(const nlohmann::json& status, const char* current, const char* maximum,
                              const char* rate, const char* left) {
  RegenInputs in;
  in.current = number(status, current);
  in.maximum = number(status, maximum);
  in.rate = number(status, rate);
  in.left = number(status, left);
  if (in.left <= 0) in.left = in.rate;
  return in;
}

// The next point needs only the remaining seconds, the others a full period each. With 7 of 10,
// 300 seconds per point and 120 left, points arrive at 120, 420 and 720, and (10 - 7 - 1) x 300 +
// 120 = 720.
double RegenInputs::untilFull() const {
  if (full()) return 0;
  return (maximum - current - 1) * rate + left;
}

RegenCountdown::RegenCountdown(AppContext& ctx, RegenInputs inputs, engine::NodePtr nextHolder,
                               engine::NodePtr fullHolder, ShowValue show)
    : ctx_(ctx), inputs_(inputs), next_(std::move(nextHolder)), full_(std::move(fullHolder)), show_(std::move(show)) {}

engine::NodePtr RegenCountdown::placeholder() {
  auto label = engine::LabelTTF::create("--:--:--", "customTTF/FZZongYi-M05S", 16);
  label->setColor(kGreen);
  return label;
}

// A null label still clears the holder, leaving it empty.
void RegenCountdown::put(const engine::NodePtr& holder, engine::NodePtr label) {
  if (!holder) return;
  holder->removeAllChildren();
  if (label) holder->addChild(std::move(label));
}

void RegenCountdown::start() {
  if (inputs_.full()) {
    put(next_, placeholder());
    put(full_, placeholder());
    return;
  }
  countNext(inputs_.left);
  if (!ctx_.game_util) return;
  std::weak_ptr<RegenCountdown> weak = weak_from_this();
  auto label = ctx_.game_util->createCountdownLabel(
      inputs_.untilFull(), guarded("until-full countdown", [weak](host::CountdownLabel&) {
        if (auto self = weak.lock()) self->fullEnded();
      }),
      0, kStyle);
  if (label) {
    label->setColor(kGreen);
    label->setScale(1);
  }
  put(full_, label);
}

void RegenCountdown::countNext(double seconds) {
  if (!ctx_.game_util) return;
  std::weak_ptr<RegenCountdown> weak = weak_from_this();
  auto label = ctx_.game_util->createCountdownLabel(
      seconds, guarded("next-point countdown", [weak](host::CountdownLabel&) {
        if (auto self = weak.lock()) self->nextEnded();
      }),
      0, kStyle);
  if (label) {
    label->setColor(kGreen);
    label->setScale(1);
  }
  put(next_, label);
}

void RegenCountdown::nextEnded() {
  // Decided before the value grows. With a maximum of 10, a value of 8 becomes 9 and counts again;
  // 9 becomes 10 and stops.
  const bool more = inputs_.current < inputs_.maximum - 1;
  inputs_.current += 1;
  if (show_) show_(inputs_.current);
  if (more) {
    countNext(inputs_.rate);
    return;
  }
  put(next_, placeholder());
  put(full_, placeholder());
}

void RegenCountdown::fullEnded() {
  // If this runs before the last point is added, the value is still one short and nothing happens
  // here; nextEnded then sets both placeholders.
  if (inputs_.current >= inputs_.maximum) put(full_, placeholder());
}

}  // namespace game
