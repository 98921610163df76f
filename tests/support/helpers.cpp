/*
 * Test state is set up in a constructor and undone in the matching destructor, while pumpUntil
 * polls against a steady clock that wall-clock changes cannot move.
 */
#include "tests/support/helpers.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/platform/log.h"

namespace rc_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rc_test_XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern holds the real folder name only after this
  // call.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

LogCapture::LogCapture() {
  // The sink captures this object, so the destructor must replace it before lines_ is gone.
  engine::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { engine::setLogSink({}); }

int LogCapture::count(std::string_view part) const {
  int n = 0;
  for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
  return n;
}

bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    step();
    if (done()) return true;
    // Checked after step and done, so even a zero timeout gives one full round.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace rc_test
