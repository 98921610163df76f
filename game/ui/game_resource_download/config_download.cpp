#include "game/ui/game_resource_download/config_download.h"

#include <algorithm>

#include "engine/platform/disk_sync.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "engine/platform/preferences.h"
#include "game/game_config.h"
#include "game/shared/debug.h"

namespace game::ui::game_resource_download {

bool isSafeConfigName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string configPath(std::string_view name) {
  std::string path = "config/";
  path.append(name);
  path += ".config";
  return path;
}

std::string versionOf(const json& map, std::string_view name) {
  const json* entry = engine::loose::find(map, name);
  if (!entry) return {};
  return engine::loose::idText(*entry).value_or("");
}

json readVersionFile(const engine::FileUtils& files) {
  std::optional<std::string> text = files.readText(kVersionFile);
  if (!text) return json::object();
  std::optional<json> map = engine::jsonDecode(*text);
  if (!map || !map->is_object()) return json::object();
  return std::move(*map);
}

std::vector<std::string> changedTables(const json& oldMap, const json& newMap,
                                       const std::function<std::string(const std::string&)>& prefVersion,
                                       const std::function<bool(const std::string&)>& fileFound) {
  std::vector<std::string> list;
  if (!newMap.is_object()) return list;
  for (const auto& [name, version] : newMap.items()) {
    if (!isSafeConfigName(name)) {
      cclog("config name refused", name);
      continue;
    }
    const std::string wanted = engine::loose::idText(version).value_or("");
    const std::string had = engine::loose::find(oldMap, name) ? versionOf(oldMap, name) : prefVersion(name);
    if (wanted != had || !fileFound(name)) list.push_back(name);
  }
  return list;
}

bool recordTables(TableStore& store, json& oldMap, const json& newMap, const std::vector<std::string>& names) {
  if (names.empty()) return true;
  // One folder sync for every table of the batch: their files' contents are synced already,
  // and from here on their names are too, so the versions below name tables on the disk.
  if (!engine::syncWritableFolder(store.files, "config")) {
    cclog("config folder sync failed; versions not recorded", names.size());
    return false;
  }
  for (const std::string& name : names) {
    const json* version = engine::loose::find(newMap, name);
    std::string recorded = "unknown";
    if (version && !version->is_null()) {
      oldMap[name] = *version;
      recorded = engine::loose::idText(*version).value_or("unknown");
    } else if (oldMap.is_object()) {
      oldMap.erase(name);
    }
    store.prefs.setStringForKey(name, recorded);
  }
  // Kept in memory here; the screen writes the preferences out when the tables are done or a
  // table failed. The version file below is the record a broken-off run relies on. It is not
  // waited for on the disk: the tables it names already are, and a version file lost to a power
  // cut (unreadable, or older) only makes the next run download those tables again.
  if (!store.files.writeText(kVersionFile, oldMap.dump(), engine::Durability::Unsynced)) {
    cclog("config version file write failed", names.back());
    return false;
  }
  return true;
}

}  // namespace game::ui::game_resource_download
