// Files of the game: the writable folder (downloads, preferences, local data), full-path
// lookup over search paths (the writable folder first, then the shipped resources), whole-file
// reads, and atomic writes (a temporary file in the same folder, fsync, rename), so a crash
// during a write leaves either the old or the new content, never a torn file.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// How far a write must have reached the disk when it returns.
enum class Durability {
  // fsync'd, and its folder too: the new content survives a power loss.
  Synced,
  // Renamed into place without waiting for the disk: atomic against a crash of the process,
  // but after a power loss the file may hold its old content or none. Only for files whose
  // loss costs work again, never data (a record that is rebuilt when it cannot be read).
  Unsynced,
};

// Writes `data` to `path` through "<path>.tmp": written in full, fsync'd (when Synced), then
// renamed over `path` (and the folder fsync'd). On any failure the temporary file is removed,
// `path` keeps its old content and the result is false. With `createParents`, missing folders
// are made.
bool writeFileAtomically(const std::string& path, std::string_view data, bool createParents,
                         Durability durability = Durability::Synced);

// The whole content of the file at `path` (no search), or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

class FileUtils {
 public:
  // The process-wide instance: writable folder from the settings ("writable_dir"), shipped
  // resources RC_RES_DIR and RC_GEN_RES_DIR.
  static FileUtils& shared();
  static void resetShared();

  // `writableDir` is created on the first write into it.
  FileUtils(std::string writableDir, std::vector<std::string> resourceDirs);

  // The writable folder, ending in "/".
  const std::string& getWritablePath() const { return writable_; }
  void setWritablePath(std::string dir);

  // The folders searched after the writable folder, in order.
  const std::vector<std::string>& getResourcePaths() const { return resources_; }
  void setResourcePaths(std::vector<std::string> dirs);
  void addResourcePath(std::string dir, bool front = false);
  // Every folder searched, in order: the writable folder, then the resource folders.
  std::vector<std::string> getSearchPaths() const;

  // The full path of the first search folder holding `name` as a regular file, or "" when none
  // does. An absolute `name` is returned as it is when it exists. Found paths are cached until
  // purgeCachedEntries(); a miss is not cached, so a file written later is found.
  std::string fullPathForFilename(std::string_view name) const;
  void purgeCachedEntries();

  bool isFileExist(std::string_view name) const;

  // Whole file contents (name resolved as in fullPathForFilename); nothing when unreadable.
  std::optional<std::string> readText(std::string_view name) const;
  std::optional<std::vector<std::uint8_t>> getFileData(std::string_view name) const;

  // Atomically replaces the file at `path`: a relative path lies in the writable folder (and
  // its missing folders are created); an absolute one is used as it stands. The lookup cache
  // forgets the written name so the next lookup finds the new copy.
  bool writeText(std::string_view path, std::string_view text,
                 Durability durability = Durability::Synced);

  // Where writeText puts `path`.
  std::string writablePathFor(std::string_view path) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::string writable_;
  std::vector<std::string> resources_;
  mutable std::unordered_map<std::string, std::string, Hash, std::equal_to<>> cache_;
};

}  // namespace engine
