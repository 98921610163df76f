// The preference store: string and boolean entries by key, kept in memory and written by
// flush() as one JSON object file in the writable folder, replaced atomically. A restart (or
// another process) reads back exactly what was last flushed; unflushed changes are lost.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/file_utils.h"

namespace engine {

class UserDefault {
 public:
  // The process-wide store: "UserDefault.json" in FileUtils::shared()'s writable folder.
  static UserDefault& shared();
  static void resetShared();

  // A store kept in the file `path`; its current content is read now (an unreadable or
  // corrupt file gives an empty store and a log line).
  explicit UserDefault(std::string path);

  // The stored value, or `fallback` when the key is absent or holds the other kind of value.
  std::string getStringForKey(std::string_view key, std::string_view fallback = {}) const;
  bool getBoolForKey(std::string_view key, bool fallback = false) const;

  void setStringForKey(std::string_view key, std::string_view value);
  void setBoolForKey(std::string_view key, bool value);

  // Writes the store when it changed since the last flush; false when the write failed (the
  // file then keeps what the last successful flush wrote, and a later flush tries again).
  // Unsynced: replaced atomically without waiting for the disk, for entries a power loss may
  // take back because they are made again (first-run defaults).
  bool flush(Durability durability = Durability::Synced);

  const std::string& path() const { return path_; }

 private:
  void put(std::string_view key, nlohmann::json value);

  std::string path_;
  nlohmann::json values_ = nlohmann::json::object();
  bool dirty_ = false;
};

}  // namespace engine
