/*
 * Turns the exception in flight into text and prints it with the native call stack. The catch
 * handler in runGuarded calls currentExceptionMessage first, while the exception is still being
 * handled, and hands the text to gTrackback, which writes line by line through logLine.
 */
#include "game/shared/trackback.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "game/shared/debug.h"

namespace game {

namespace {

std::string demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                            std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

std::string currentExceptionMessage() {
  try {
    // Rethrowing lets the catch clauses sort the exception by type; with none being handled, this
    // ends the program through std::terminate.
    throw;
  } catch (const std::exception& e) {
    return fmt::format("{}: {}", demangle(typeid(e).name()), e.what());
  } catch (...) {
    const std::type_info* t = abi::__cxa_current_exception_type();
    return t ? demangle(t->name()) : std::string("unknown error");
  }
}

void gTrackback(std::string_view message, std::string_view where) {
  static constexpr std::string_view dashes = "----------------------------------------";
  logLine(dashes);
  logLine(fmt::format("ERROR: {}\n", message));
  logLine("stack traceback:");
  logLine(fmt::format("\t[callback] {}", where));
  void* frames[32];
  int n = backtrace(frames, 32);
  // The names and the pointer array share one allocation, so a single free releases both.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
  // Frame 0 is this function; the rest lead from the engine into the boundary.
  for (int i = 1; i < n && symbols; ++i) logLine(fmt::format("\t{}", symbols.get()[i]));
  logLine(dashes);
}

}  // namespace game
