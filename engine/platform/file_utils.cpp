/*
 * Finds, reads and atomically replaces files. A lookup turns a name into a full path by trying the
 * writable folder and then the resource folders, remembering hits in cache_; the readers pass that
 * path to readWhole. All writes go through writeAtomically, whose two flags decide whether the
 * file and its folder are fsync'd. Whatever changes the search folders or writes a file through
 * FileUtils must also drop the affected cache entries, or lookups would keep giving the earlier
 * path.
 */
#include "engine/platform/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/platform/disk_sync.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/shared_instance.h"
#include "rc_paths.h"

namespace engine {
namespace {

// Search folders are joined to names by plain appending, so each needs its slash: "res" becomes
// "res/". An empty string stays empty, meaning no folder, and does not turn into the root "/".
std::string asFolder(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// write() may take only part of the data, so the loop goes on from where it stopped: if 4096 of
// 10000 bytes are taken, the next call offers the remaining 5904. A call interrupted by a signal
// is repeated.
bool writeAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::atomic<std::uint64_t> gDiskSyncs{0};

int countedSync(int fd) {
  // Counts attempts, failed ones included. Relaxed order is enough because the counter guards no
  // other data.
  gDiskSyncs.fetch_add(1, std::memory_order_relaxed);
  return ::fsync(fd);
}

void syncFolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  // "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives the current folder.
  syncFolder(slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash));
}

template <typename Container>
std::optional<Container> readWhole(const std::string& path) {
  if (path.empty()) return std::nullopt;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Opening a folder read-only succeeds on POSIX systems, so the type is checked on the descriptor
  // itself.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  Container out;
  std::size_t size = static_cast<std::size_t>(st.st_size);
  out.resize(size);
  std::size_t got = 0;
  while (true) {
    // There must be room left at each read: a read of zero bytes returns 0, which would look like
    // the end of the file. A 10-byte file fills the buffer, which grows to 4106; the next read
    // gives 0 and the buffer is cut back to 10.
    if (got == out.size()) out.resize(out.size() + 4096);  // the file grew since fstat
    ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return out;
}

std::unique_ptr<FileUtils> makeShared() {
  return std::make_unique<FileUtils>(Settings::shared().getString("writable_dir"),
                                     std::vector<std::string>{RC_RES_DIR, RC_GEN_RES_DIR});
}

}  // namespace

bool syncFolder(const std::string& dir) {
  // O_DIRECTORY makes the open fail for anything but a folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = countedSync(fd) == 0;
  ::close(fd);
  return ok;
}

std::uint64_t diskSyncCount() { return gDiskSyncs.load(std::memory_order_relaxed); }

namespace {

// The atomic write: `syncContent` fsyncs the file before the rename, `syncDir` its folder after.
bool writeAtomically(const std::string& path, std::string_view data, bool createParents, bool syncContent,
                     bool syncDir) {
  if (createParents) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
      logFmt("files: cannot create {}: {}", parent.string(), ec.message());
      return false;
    }
  }
  // The temporary file sits beside its target, because rename() is atomic only within one file
  // system.
  const std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logFmt("files: cannot write {}: {}", temp, std::strerror(errno));
    return false;
  }
  // The sync must come before the rename; otherwise a power loss could leave the new name on
  // content that never reached the disk.
  bool ok = writeAll(fd, data) && (!syncContent || countedSync(fd) == 0);
  // Saved at once, because close() and unlink() below may overwrite errno before it is logged.
  int err = errno;
  // Some file systems report a write error only at close, so a failure here also prevents the
  // rename. An earlier error keeps its own code.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    logFmt("files: writing {} failed: {}", path, std::strerror(err));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is a change to the folder, so the folder is synced after it.
  if (syncDir) syncFolderOf(path);
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view data, bool createParents,
                         Durability durability) {
  const bool synced = durability == Durability::Synced;
  return writeAtomically(path, data, createParents, synced, synced);
}

bool writeFileContentSynced(const std::string& path, std::string_view data, bool createParents) {
  return writeAtomically(path, data, createParents, true, false);
}

bool writeTextContentSynced(FileUtils& files, std::string_view path, std::string_view text) {
  const std::string& writable = files.getWritablePath();
  const std::string target = files.writablePathFor(path);
  // Missing folders are created only under the writable folder; an absolute path elsewhere needs
  // an existing parent.
  const bool inWritable = !writable.empty() && target.compare(0, writable.size(), writable) == 0;
  if (!writeFileContentSynced(target, text, inWritable)) return false;
  // Drops the whole cache, where writeText() forgets just the written name.
  files.purgeCachedEntries();
  return true;
}

bool syncWritableFolder(const FileUtils& files, std::string_view folder) {
  // An empty folder name gives the writable folder itself. The loop strips trailing slashes but
  // keeps a lone "/".
  std::string dir = files.writablePathFor(folder);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return syncFolder(dir);
}

std::optional<std::string> readWholeFile(const std::string& path) {
  return readWhole<std::string>(path);
}

FileUtils& FileUtils::shared() { return SharedInstance<FileUtils>::get(&makeShared); }

void FileUtils::resetShared() { SharedInstance<FileUtils>::reset(&makeShared); }

FileUtils::FileUtils(std::string writableDir, std::vector<std::string> resourceDirs)
    : writable_(asFolder(std::move(writableDir))) {
  setResourcePaths(std::move(resourceDirs));
}

void FileUtils::setWritablePath(std::string dir) {
  writable_ = asFolder(std::move(dir));
  cache_.clear();
}

void FileUtils::setResourcePaths(std::vector<std::string> dirs) {
  resources_.clear();
  resources_.reserve(dirs.size());
  for (std::string& d : dirs) {
    // Empty names are skipped: as a prefix, "" would make lookups search the current folder.
    if (!d.empty()) resources_.push_back(asFolder(std::move(d)));
  }
  cache_.clear();
}

void FileUtils::addResourcePath(std::string dir, bool front) {
  if (dir.empty()) return;
  dir = asFolder(std::move(dir));
  resources_.insert(front ? resources_.begin() : resources_.end(), std::move(dir));
  // A folder added in front can hide files found earlier, so remembered paths no longer count.
  cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::vector<std::string> all;
  all.reserve(resources_.size() + 1);
  if (!writable_.empty()) all.push_back(writable_);
  all.insert(all.end(), resources_.begin(), resources_.end());
  return all;
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
  if (name.empty()) return {};
  if (name.front() == '/') {
    std::string path(name);
    return isRegularFile(path) ? path : std::string();
  }
  // A hit is returned without looking at the disk, so a file deleted or added by other means is
  // noticed only after purgeCachedEntries(). Absolute names never reach the cache.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  std::string candidate;
  auto probe = [&](const std::string& dir) {
    candidate.assign(dir).append(name);
    return isRegularFile(candidate);
  };
  // The writable folder goes first, so a downloaded copy hides the shipped file of the same name.
  // The search stops at the first hit, leaving its path in candidate.
  bool found = (!writable_.empty() && probe(writable_));
  for (std::size_t i = 0; !found && i < resources_.size(); ++i) found = probe(resources_[i]);
  if (!found) return {};
  cache_.emplace(std::string(name), candidate);
  return candidate;
}

void FileUtils::purgeCachedEntries() { cache_.clear(); }

bool FileUtils::isFileExist(std::string_view name) const {
  return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
  // A name that is not found resolves to "", which readWhole() answers with nothing.
  return readWhole<std::string>(fullPathForFilename(name));
}

std::optional<std::vector<std::uint8_t>> FileUtils::getFileData(std::string_view name) const {
  return readWhole<std::vector<std::uint8_t>>(fullPathForFilename(name));
}

std::string FileUtils::writablePathFor(std::string_view path) const {
  if (!path.empty() && path.front() == '/') return std::string(path);
  // With no writable folder set, the path stays relative to the current folder.
  return writable_ + std::string(path);
}

bool FileUtils::writeText(std::string_view path, std::string_view text, Durability durability) {
  std::string target = writablePathFor(path);
  const bool inWritable =
      !writable_.empty() && target.compare(0, writable_.size(), writable_) == 0;
  if (!writeFileAtomically(target, text, inWritable, durability)) return false;
  if (inWritable) {
    // Cache keys are names relative to a search folder, so the prefix is cut off: with "/data/"
    // writable, "/data/cfg/a.json" is forgotten as "cfg/a.json". Without this, a lookup that once
    // found the shipped copy would go on returning it.
    auto it = cache_.find(std::string_view(target).substr(writable_.size()));
    if (it != cache_.end()) cache_.erase(it);
  }
  return true;
}

}  // namespace engine
