/*
 * Runs timed actions on nodes and calls back when they end. The performWith helpers differ in the
 * timed action they build; scaled sets its duration, and runThenCall joins it to the guarded
 * callback. schedule builds its own endless loop and leaves its interval unscaled. The rest logs
 * processor time between named marks and the numbers of a rectangle.
 */
#include "game/shared/extern.h"

#include "engine/core/actions.h"
#include "game/shared/trackback.h"
#include "host/base/public_config.h"

namespace game {

namespace {

// The factor is read when the action is created, so a later change does not affect actions already
// running. With a factor of 0.5, 2 seconds become 1.
float scaled(float seconds) {
  return static_cast<float>(seconds * host::public_config::action_rythm());
}

engine::ActionPtr runThenCall(engine::Node& node, engine::FiniteTimeActionPtr timed,
                              ActionCallback callback, const char* where) {
  // The callback is the second step of the sequence, so it runs only once the timed step has
  // finished. The text in where is the label handed to guarded.
  auto seq = engine::Sequence::create(
      {std::move(timed), engine::CallFunc::create(guarded(where, std::move(callback)))});
  return node.runAction(seq);
}

}  // namespace

engine::ActionPtr performWithDelay(engine::Node& node, ActionCallback callback, float seconds) {
  return runThenCall(node, engine::DelayTime::create(scaled(seconds)), std::move(callback),
                     "performWithDelay");
}

engine::ActionPtr performOtherWithDelay(engine::Node& node, ActionCallback callback,
                                        float seconds) {
  return runThenCall(node, engine::DelayTime::create(scaled(seconds)), std::move(callback),
                     "performOtherWithDelay");
}

engine::ActionPtr performWithMove(engine::Node& node, ActionCallback callback, float seconds,
                                  engine::Vec2 position) {
  return runThenCall(node, engine::MoveTo::create(scaled(seconds), position), std::move(callback),
                     "performWithMove");
}

engine::ActionPtr performWithJump(engine::Node& node, ActionCallback callback, float seconds,
                                  engine::Vec2 position, float height) {
  return runThenCall(node, engine::JumpTo::create(scaled(seconds), position, height, 1),
                     std::move(callback), "performWithJump");
}

engine::ActionPtr performWithScale(engine::Node& node, ActionCallback callback, float seconds,
                                   float scaleX, float scaleY) {
  return runThenCall(node, engine::ScaleTo::create(scaled(seconds), scaleX, scaleY),
                     std::move(callback), "performWithScale");
}

engine::ActionPtr performWithFade(engine::Node& node, ActionCallback callback, float seconds,
                                  int kind) {
  if (kind == 0) {
    return runThenCall(node, engine::FadeIn::create(scaled(seconds)), std::move(callback),
                       "performWithFade");
  }
  if (kind == 1) {
    return runThenCall(node, engine::FadeOut::create(scaled(seconds)), std::move(callback),
                       "performWithFade");
  }
  // Passes the plain seconds because performWithDelay scales them itself. Scaling here too would
  // apply the factor twice: at 0.5, 2 seconds would shrink to 0.5 instead of 1.
  return performWithDelay(node, std::move(callback), seconds);
}

engine::ActionPtr schedule(engine::Node& node, ActionCallback callback, float interval) {
  // The wait comes before the call, so the first callback happens after one interval and not at
  // once.
  auto seq = engine::Sequence::create(
      {engine::DelayTime::create(interval),
       engine::CallFunc::create(guarded("schedule", std::move(callback)))});
  return node.runAction(engine::RepeatForever::create(seq));
}

double getActionPerformTime(double seconds) {
  // Uses a different factor from scaled and only computes a number; no action is run.
  return seconds * host::public_config::anim_durition();
}

void TimeRecordTab::timeLog(std::string_view name, bool start) {
  if (name.empty()) return;
  if (start) {
    cclog(fmt::format("-------- {} is locked --------- ", name));
    // Starting a name that is already marked overwrites its mark, so the time counts from the
    // latest start.
    marks_.insert_or_assign(std::string(name), std::clock());
    return;
  }
  std::clock_t from = 0;
  if (auto it = marks_.find(name); it != marks_.end()) {
    from = it->second;
    marks_.erase(it);
  }
  // The fraction is dropped, so 1.9 seconds are logged as 1.
  auto secs = static_cast<long long>((std::clock() - from) / CLOCKS_PER_SEC);
  cclog(fmt::format("######## {} ######### eclipse time is {}", name, secs));
}

void rectLog(const engine::Rect& rect) {
  // numberText gives the same number form as valueText, while print_rect writes fixed decimals.
  cclog(fmt::format(" rect origin (x, y) is ({}, {}) (width, height) ({}, {})",
                    numberText(rect.origin.x), numberText(rect.origin.y),
                    numberText(rect.size.width), numberText(rect.size.height)));
}

}  // namespace game
