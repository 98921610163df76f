// The game's handler for uncaught errors, and the wrapper that puts it at every callback
// boundary (touch, scheduler, reply, action, native callbacks).
//
// An exception that escapes a callback the game registered is caught where the engine calls
// into the game: the handler prints a line of 40 dashes, the error line ("ERROR: " and the
// message), the trace, and the dashed line again; the failed callback is abandoned and the run
// goes on.
//
// The trace: C++ keeps no record of where an exception was thrown, so it lists the callback
// boundary that caught it and the native call stack at that boundary (the frames that led the
// engine into the game's callback).
#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace game {

// Prints the dashed block for an error caught at the boundary `where`.
void gTrackback(std::string_view message, std::string_view where);

// The message of the exception being handled (call inside a catch block).
std::string currentExceptionMessage();

// Runs fn(args...) and catches whatever it throws, printing the dashed block. Gives fn's
// result, or a value-initialised result when it threw.
template <class F, class... A>
auto runGuarded(std::string_view where, F&& fn, A&&... args) {
  using R = std::invoke_result_t<F, A...>;
  try {
    return std::forward<F>(fn)(std::forward<A>(args)...);
  } catch (...) {
    gTrackback(currentExceptionMessage(), where);
    if constexpr (!std::is_void_v<R>) return R{};
  }
}

// A callable that runs fn guarded (see runGuarded); use it for every callback the game hands
// to the engine or the host layer.
template <class F>
auto guarded(std::string where, F fn) {
  return [where = std::move(where), fn = std::move(fn)](auto&&... args) mutable {
    return runGuarded(where, fn, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace game
