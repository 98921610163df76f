// Ready-made timed actions for plain nodes (`game_comm_ani`): a breathing fade, a throb, a card
// flip, a bounce, slides with a callback, repeated calls, two nodes taking turns, a bob, and the
// fly-in of the ten-draw reveal. Plain functions taking the node first; a missing node does
// nothing. Each runs its action on the node, beside whatever the node already runs; for-ever
// actions last until the node's actions are stopped or the node is removed.
#pragma once
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace game::game_comm_ani {

using NodeCallback = std::function<void(engine::Node*)>;

// For ever: fade to `opacity` in t, then back to 255 in t, sine eased.
void doflashAction(engine::Node* node, float t = 0.3f, uint8_t opacity = 0);
// For ever, together: scale by s and back, and fade to 0 and back, t each way.
void doFlashAndScaleAction(engine::Node* node, float t, float s);
// A card flip over t: the back turns edge-on and hides in the first half, the front turns in
// from edge-on in the second, then the callback. Nothing unless both nodes are given.
void doCameraAction(engine::Node* front, engine::Node* back, float t, std::function<void()> callback = {});
// Once: scale by s in t, then back in t.
void doScaleAction(engine::Node* node, float t, float s);
// After the delay (when above 0), scale to s and move to p together in t (eased out at rate t),
// then the callback with the node.
void doScaleAndMoveAction(engine::Node* node, float s, engine::Vec2 p, float t = 0.15f,
                          std::optional<float> delay = std::nullopt, NodeCallback callback = {});
// The same with a fade to `opacity` in place of the scale.
void doFadeMoveAndCallFunAction(engine::Node* node, uint8_t opacity, engine::Vec2 p, float t = 0.15f,
                                std::optional<float> delay = std::nullopt, NodeCallback callback = {});
// times >= 0: `times` rounds of (wait interval, call f), then `end`; times < 0: rounds for ever.
void doSameFunTimes(engine::Node* node, NodeCallback f, float interval, int times, NodeCallback end = {});
// a and b take turns: each fades in and out over t while the other is transparent.
void alternatelyFlash(engine::Node* a, engine::Node* b, float t = 0.8f);
// For ever: up 20 in t, down 20 in t.
void upAndDown(engine::Node* node, float t = 0.2f);
// Moves the node to the position while turning it a full turn (clockwise when flying in), then
// the callback with the node.
void doMoveAndRotate(engine::Node* node, engine::Vec2 position, bool flyingIn, NodeCallback callback = {});

}  // namespace game::game_comm_ani
