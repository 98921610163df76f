// The config download's bookkeeping, apart from the screen: which tables to download, and
// storing one downloaded table with its version.
//
// Files (`ConfigFile`): each table is the JSON text of its member of an "all_config" reply in
// "config/<name>.config" of the writable folder; the version file
// "config/game_config_version.config" holds {name: version} for the copies on disk. Names
// become file names only when they match [A-Za-z0-9_]+ (a name from the server could otherwise
// reach outside the config folder); other names are left out and logged. Every file is
// replaced atomically, and a table's version is recorded only once its file is on the disk:
// each table's content is synced as it is written, and the folder once for the tables
// recorded together (one disk wait per table, not two).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class FileUtils;
class UserDefault;
}  // namespace engine

namespace game {
class ConfigStore;
}

namespace game::ui::game_resource_download {

using json = nlohmann::json;

inline constexpr std::string_view kVersionFile = "config/game_config_version.config";

// [A-Za-z0-9_]+
bool isSafeConfigName(std::string_view name);
// "config/<name>.config"
std::string configPath(std::string_view name);

// The version text of a map entry ("" when absent or not a text or number).
std::string versionOf(const json& map, std::string_view name);

// The old version map: the version file found over the search path (a shipped copy serves
// until the first download writes the writable one); empty when it is missing or no object.
json readVersionFile(const engine::FileUtils& files);

// The download list: every safe name of `newMap`, in its order, whose new version differs from
// the old one (the old map's entry, else `prefVersion(name)`), or whose table file
// `fileFound(name)` does not find.
std::vector<std::string> changedTables(const json& oldMap, const json& newMap,
                                       const std::function<std::string(const std::string&)>& prefVersion,
                                       const std::function<bool(const std::string&)>& fileFound);

// Where one table goes.
struct TableStore {
  engine::FileUtils& files;
  engine::UserDefault& prefs;
  ConfigStore& config;
};

// Records the tables written (in order; each file's content synced before its rename, as the
// download's TableWriter writes them): syncs the config folder once, so every one of them is on
// the disk under its name; then for each sets oldMap[name] to the new map's
// version (removing the entry when the new map has none) and stores that version (or
// "unknown") in the preference under the name; then rewrites the version file. False when the
// folder could not be synced (nothing is recorded) or the version file not written. The
// preferences are not written out here (the caller flushes them once for many tables).
bool recordTables(TableStore& store, json& oldMap, const json& newMap, const std::vector<std::string>& names);

}  // namespace game::ui::game_resource_download
