// Small helpers shared by tests: a temporary folder, a capture of the engine log, and a loop
// that drives a polled service until a condition holds.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rc_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(std::string_view name) const;

 private:
  std::string path_;
};

// Collects the engine's log lines while it lives (then standard error again).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines that contain `part`.
  int count(std::string_view part) const;

 private:
  std::vector<std::string> lines_;
};

// Calls `step` (e.g. a client's poll or tick) until `done` holds or `timeout` passes, with a
// short sleep between rounds; true when `done` held.
bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace rc_test
