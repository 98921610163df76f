#include "engine/platform/log.h"

#include <cstdio>

namespace engine {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void logLine(std::string_view line) {
  if (const LogSink& s = sink()) {
    s(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace engine
