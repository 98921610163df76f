// util_file: a file handle opened by mode. Read mode only opens (the game uses it to test that
// a file can be read); write mode writes text and replaces the file atomically when closed:
// the text goes to a temporary file beside the target, which is renamed over the target on
// close(), so a reader never sees a half-written file.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace host {

class util_file {
 public:
  static constexpr int kModeRead = 1;
  static constexpr int kModeWrite = 16;

  util_file() = default;
  ~util_file();  // closes (and so commits a file opened for writing)
  util_file(const util_file&) = delete;
  util_file& operator=(const util_file&) = delete;

  // Opens `path` (used as given) in kModeRead or kModeWrite, closing any file held before.
  // Returns 1 when opened, 0 when not (missing or unreadable file, folder that cannot take the
  // file, unknown mode).
  int open(std::string_view path, int mode);
  // Writes the first `length` bytes of `text` (at most its size); returns the bytes written,
  // 0 when no file is open for writing.
  std::size_t write(std::string_view text, std::size_t length);
  std::size_t write(std::string_view text) { return write(text, text.size()); }
  // Closes the file; for write mode, replaces the target by what was written. False when the
  // write mode's flush or rename failed (the target then stays as it was).
  bool close();

  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  int mode_ = 0;
  bool failed_ = false;
  std::string path_;
  std::string tempPath_;
};

}  // namespace host
