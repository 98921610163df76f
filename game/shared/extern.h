// The class facility's C++ form and the timed-action helpers every module uses.
//
// Classes. Game classes are C++ classes with single inheritance. A plain class (a screen's
// model, control or view, and every other class that is not an engine node) is made with
// newObject<T>(...), which logs "new ================== <class name>" for every instance, the
// name being T::kClassName (declare it with RC_CLASS_NAME). A class built on an engine node
// derives from the engine's node class: its instances are the node itself.
//
// Timed actions. performWithDelay and its sisters run a sequence on the node: the timed part,
// its duration scaled by `action_rythm` of the host's public_config (read at every call), then
// the callback. Each returns the sequence it ran; stopping the node's actions or removing the
// node cancels the callback. Callbacks run guarded (an exception is printed, not thrown on).
#pragma once
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/shared/debug.h"

// Declares the class name that newObject logs.
#define RC_CLASS_NAME(name) static constexpr std::string_view kClassName = #name

namespace game {

using json = nlohmann::json;

// Makes an instance of a plain class, logging "new ================== <T::kClassName>".
template <class T, class... A>
std::shared_ptr<T> newObject(A&&... args) {
  logLine(fmt::format("new ================== {}", T::kClassName));
  return std::make_shared<T>(std::forward<A>(args)...);
}

// A deep copy of a value. json values are trees, so the copy is the value's own copy; a shared
// table gives a new table of its own.
inline json clone(const json& value) { return value; }
inline std::shared_ptr<json> clone(const std::shared_ptr<json>& value) {
  return value ? std::make_shared<json>(*value) : nullptr;
}

using ActionCallback = std::function<void()>;

// Waits seconds x action_rythm, then calls.
engine::ActionPtr performWithDelay(engine::Node& node, ActionCallback callback, float seconds);
// The same; the paged galleries use this name.
engine::ActionPtr performOtherWithDelay(engine::Node& node, ActionCallback callback, float seconds);
// Moves the node to the position in seconds x action_rythm, then calls.
engine::ActionPtr performWithMove(engine::Node& node, ActionCallback callback, float seconds,
                                  engine::Vec2 position);
// One jump of that height to the position in seconds x action_rythm, then calls.
engine::ActionPtr performWithJump(engine::Node& node, ActionCallback callback, float seconds,
                                  engine::Vec2 position, float height);
// Scales to the two factors in seconds x action_rythm, then calls.
engine::ActionPtr performWithScale(engine::Node& node, ActionCallback callback, float seconds,
                                   float scaleX, float scaleY);
// Kind 0 fades in, kind 1 fades out, in seconds x action_rythm, then calls; any other kind is
// performWithDelay.
engine::ActionPtr performWithFade(engine::Node& node, ActionCallback callback, float seconds,
                                  int kind);
// Repeats for ever: wait interval seconds (not scaled), call. Returns the action.
engine::ActionPtr schedule(engine::Node& node, ActionCallback callback, float interval);
// seconds x anim_durition of the host's public_config.
double getActionPerformTime(double seconds);

// Start marks by name for timeLog (`TimeRecordTab`), one table per application context.
class TimeRecordTab {
 public:
  // With start: logs "-------- <name> is locked --------- " and stores the processor clock.
  // Without: logs the whole seconds of processor time since the mark (since the program began
  // when there is none) and forgets the name. Nothing for an empty name.
  void timeLog(std::string_view name, bool start);

 private:
  std::map<std::string, std::clock_t, std::less<>> marks_;
};

// Logs " rect origin (x, y) is (x, y) (width, height) (w, h)".
void rectLog(const engine::Rect& rect);

}  // namespace game
