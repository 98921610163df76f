/*
 * Builds action trees for a node and hands them to runAction, so the functions return at once and
 * the motion plays out later. The shared pieces are the scale there and back, the delayed slide
 * with its two thin wrappers, and the step that calls a callback with the node. Optional steps are
 * collected in a vector first, so an absent callback or delay adds no step to the sequence.
 * Callbacks go through `guarded` with a label naming the function they came from. No state is kept
 * here between calls: starting an effect twice runs two actions side by side on the node.
 */
#include "game/game_comm_ani.h"

#include <algorithm>
#include <vector>

#include "engine/core/actions.h"
#include "game/shared/trackback.h"

namespace game::game_comm_ani {

namespace {

using namespace engine;

// Ease-out at a rate, its progress held within 0..1 first: a sequence can start the action
// after a delay with a progress a hair below 0, which a fractional power turns into NaN.
class ClampedEaseOut : public EaseOut {
 public:
  using EaseOut::EaseOut;

 protected:
  // Only the progress is clamped; the curve itself stays that of EaseOut, and the values 0 and 1
  // pass through unchanged.
  float ease(float t) const override { return EaseOut::ease(std::clamp(t, 0.0f, 1.0f)); }
};

FiniteTimeActionPtr callNode(const char* where, NodeCallback fn) {
  return CallFuncN::create(guarded(where, std::move(fn)));
}

// Scale by s and back; a factor of 0 cannot be undone by a factor, so it goes back to the
// scale the node has now.
FiniteTimeActionPtr scaleAndBack(Node* node, float t, float s) {
  // For s = 2 the way back multiplies by 0.5. The absolute scale for s = 0 is read while the
  // action is built, not when the way back starts, and the node must not be null here.
  ActionIntervalPtr back = s != 0 ? ActionIntervalPtr(ScaleBy::create(t, 1 / s))
                                  : ActionIntervalPtr(ScaleTo::create(t, node->getScaleX(), node->getScaleY()));
  return Sequence::create({EaseSineIn::create(ScaleBy::create(t, s)), EaseSineOut::create(back)});
}

// `change` should last t like the move, since a Spawn ends with its longest member and the
// callback waits for that end.
void slide(Node* node, ActionIntervalPtr change, Vec2 p, float t, std::optional<float> delay,
           NodeCallback callback, const char* where) {
  // The one null check for both public slides, which pass the node on untested.
  if (!node) return;
  std::vector<FiniteTimeActionPtr> steps;
  if (delay && *delay > 0) steps.push_back(DelayTime::create(*delay));
  // t is both the duration and the easing rate, so a different duration also changes the shape of
  // the curve.
  steps.push_back(std::make_shared<ClampedEaseOut>(Spawn::create({std::move(change), MoveTo::create(t, p)}), t));
  if (callback) steps.push_back(callNode(where, std::move(callback)));
  node->runAction(Sequence::create(std::move(steps)));
}

}  // namespace

void doflashAction(Node* node, float t, uint8_t opacity) {
  if (!node) return;
  // The way back aims at a fixed 255, not at the opacity the node had: a node that started at 128
  // is fully opaque after the first round.
  node->runAction(RepeatForever::create(Sequence::create(
      {EaseSineInOut::create(FadeTo::create(t, opacity)), EaseSineInOut::create(FadeTo::create(t, 255))})));
}

void doFlashAndScaleAction(Node* node, float t, float s) {
  if (!node) return;
  auto fade = Sequence::create({EaseSineIn::create(FadeTo::create(t, 0)), EaseSineOut::create(FadeTo::create(t, 255))});
  // Scale and fade both take 2t, so neither waits for the other at the end of a round.
  node->runAction(RepeatForever::create(Spawn::create({scaleAndBack(node, t, s), fade})));
}

void doCameraAction(Node* front, Node* back, float t, std::function<void()> callback) {
  if (!front || !back) return;
  const float h = t / 2;
  // The back turns from 0 to 90 degrees and is hidden when edge-on; the closing delay stretches
  // its sequence to the full t.
  back->runAction(Sequence::create({OrbitCamera::create(h, 1, 0, 0, 90, 0, 0), Hide::create(), DelayTime::create(h)}));
  // The front starts at 270 and turns 90 more to 360, facing the viewer. It is not hidden here, so
  // it stays visible during the first half unless the caller hid it. With t = 0.6 it begins to
  // turn at 0.3.
  std::vector<FiniteTimeActionPtr> steps{DelayTime::create(h), Show::create(),
                                         OrbitCamera::create(h, 1, 0, 270, 90, 0, 0)};
  if (callback) steps.push_back(CallFunc::create(guarded("doCameraAction", std::move(callback))));
  front->runAction(Sequence::create(std::move(steps)));
}

void doScaleAction(Node* node, float t, float s) {
  if (!node) return;
  node->runAction(scaleAndBack(node, t, s));
}

void doScaleAndMoveAction(Node* node, float s, Vec2 p, float t, std::optional<float> delay, NodeCallback callback) {
  slide(node, ScaleTo::create(t, s), p, t, delay, std::move(callback), "doScaleAndMoveAction");
}

void doFadeMoveAndCallFunAction(Node* node, uint8_t opacity, Vec2 p, float t, std::optional<float> delay,
                                NodeCallback callback) {
  slide(node, FadeTo::create(t, opacity), p, t, delay, std::move(callback), "doFadeMoveAndCallFunAction");
}

void doSameFunTimes(Node* node, NodeCallback f, float interval, int times, NodeCallback end) {
  if (!node) return;
  // The captures by reference are fine because `round` is called only before this function
  // returns; `f` is copied into the action.
  auto round = [&] {
    // The wait comes first: interval 0.5 and times 3 call f at 0.5, 1.0 and 1.5, and then `end`.
    std::vector<FiniteTimeActionPtr> steps{DelayTime::create(interval)};
    if (f) steps.push_back(callNode("doSameFunTimes", f));
    return Sequence::create(std::move(steps));
  };
  // Endless rounds never reach an end, so `end` is dropped here.
  if (times < 0) {
    node->runAction(RepeatForever::create(round()));
    return;
  }
  std::vector<FiniteTimeActionPtr> steps;
  // times is above 0 here, so the cast cannot wrap; with times 0 only `end` runs.
  if (times > 0) steps.push_back(Repeat::create(round(), static_cast<unsigned>(times)));
  if (end) steps.push_back(callNode("doSameFunTimes end", std::move(end)));
  if (!steps.empty()) node->runAction(Sequence::create(std::move(steps)));
}

void alternatelyFlash(Node* a, Node* b, float t) {
  if (!a || !b) return;
  // b begins with a wait of 2t and would otherwise show through the first turn of a.
  b->setOpacity(0);
  // Both loops last 4t and must stay equally long to keep taking turns: at t = 0.8, a has 0 to 1.6
  // and b has 1.6 to 3.2.
  a->runAction(RepeatForever::create(
      Sequence::create({FadeIn::create(t), FadeOut::create(t), DelayTime::create(2 * t)})));
  b->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(2 * t), FadeIn::create(t), FadeOut::create(t)})));
}

void upAndDown(Node* node, float t) {
  if (!node) return;
  // The moves are relative, so a node stopped in mid-bob stays up to 20 above its starting place.
  node->runAction(RepeatForever::create(Sequence::create({MoveBy::create(t, {0, 20}), MoveBy::create(t, {0, -20})})));
}

void doMoveAndRotate(Node* node, Vec2 position, bool flyingIn, NodeCallback callback) {
  if (!node) return;
  constexpr float kFlight = 0.3f;
  // Both parts last kFlight, and a full turn leaves the node looking as it did before.
  std::vector<FiniteTimeActionPtr> steps{
      Spawn::create({MoveTo::create(kFlight, position), RotateBy::create(kFlight, flyingIn ? 360.f : -360.f)})};
  if (callback) steps.push_back(callNode("doMoveAndRotate", std::move(callback)));
  node->runAction(Sequence::create(std::move(steps)));
}

}  // namespace game::game_comm_ani
