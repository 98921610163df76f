/*
 * Holds one stdio handle at a time and lets go of it in one place, close(), which reopening and
 * destruction also go through. A write goes to the temporary name, and a short one sets failed_.
 * close() renames the temporary over the target only when the writes, flush, sync and fclose all
 * succeeded, and removes it otherwise.
 */
#include "host/base/util_file.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace host {

namespace {
// Temporary names beside the target: unique per process and per open.
std::string tempNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return fmt::format("{}.tmp-{}-{}", path, static_cast<long>(::getpid()), counter++);
}
}  // namespace

util_file::~util_file() { close(); }

int util_file::open(std::string_view path, int mode) {
  // Runs before the arguments are checked, so even a call that returns 0 has closed or committed
  // the previous file.
  close();
  if (path.empty()) return 0;
  path_.assign(path);
  if (mode == kModeRead) {
    struct stat st {};
    // fopen would also "open" a folder for reading.
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      file_ = std::fopen(path_.c_str(), "rb");
  } else if (mode == kModeWrite) {
    tempPath_ = tempNameFor(path_);
    file_ = std::fopen(tempPath_.c_str(), "wb");
  } else {
    return 0;
  }
  if (file_ == nullptr) {
    path_.clear();
    tempPath_.clear();
    return 0;
  }
  mode_ = mode;
  failed_ = false;
  return 1;
}

std::size_t util_file::write(std::string_view text, std::size_t length) {
  if (file_ == nullptr || mode_ != kModeWrite) return 0;
  if (length > text.size()) length = text.size();
  std::size_t n = std::fwrite(text.data(), 1, length, file_);
  if (n != length) failed_ = true;
  return n;
}

bool util_file::close() {
  if (file_ == nullptr) return true;
  bool ok = true;
  if (mode_ == kModeWrite) {
    ok = !failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    // fclose stands left of && so that it runs even after a failed flush; swapped, the handle
    // would leak.
    ok = (std::fclose(file_) == 0) && ok;
    if (ok) ok = std::rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (!ok) std::remove(tempPath_.c_str());
  } else {
    std::fclose(file_);
  }
  file_ = nullptr;
  mode_ = 0;
  failed_ = false;
  path_.clear();
  tempPath_.clear();
  return ok;
}

}  // namespace host
