// The engine's console log. Every engine service writes its development messages here; the
// line goes to standard error unless a sink is set (tests set one to look at what was logged).
#pragma once
#include <functional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Replaces the destination of log lines; an empty sink restores standard error.
void setLogSink(LogSink sink);

// Writes one line (without its line end).
void logLine(std::string_view line);

template <typename... Args>
void logFmt(fmt::format_string<Args...> format, Args&&... args) {
  logLine(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
