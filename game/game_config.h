// Config table access: the one road to the named config tables ("config/<name>.config", one JSON
// object whose keys are row ids as text).
//
// Three caches, all by name:
//  - nodes: the host JSON node of a table, for the readers that walk nodes (`getConfig`);
//  - tables: the decoded table (`getConfigTable`), shared by every caller: a change one caller
//    makes is seen by every later reader until the name is released;
//  - kept tables: the copy `getTableConfig` keeps for the whole run (never released).
// Callers get the cached object itself (a util_json handle or a shared_ptr<json>), never a copy;
// dropping a name from a cache does not invalidate what a caller still holds.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/game_config_field.h"
#include "host/base/util_json.h"

namespace engine {
class FileUtils;
}

namespace game {

using json = nlohmann::json;
using TablePtr = std::shared_ptr<json>;

class ConfigStore {
 public:
  // Reads a config file by relative path: flag false the plain ".config" form, true the
  // ".configtea" form; a null handle when the file is missing or unreadable.
  using Loader = std::function<host::util_json(const std::string& path, bool flag)>;

  // Reads through the host layer's getConfigByName over these file utilities.
  explicit ConfigStore(const engine::FileUtils& files);
  explicit ConfigStore(Loader loader);

  // The node of the table, or a null handle (logging "configFileName ===is nill == <name>").
  // An empty name gives nothing.
  host::util_json getConfig(std::string_view name);
  // The decoded table, or nullptr. The node read for it is not cached.
  TablePtr getConfigTable(std::string_view name);
  // The decoded table from the kept-table cache, read through getConfig the first time (the
  // node is then dropped from the node cache again).
  TablePtr getTableConfig(std::string_view name);
  // Drops the name from the node and table caches (never from the kept tables).
  void deleteConfigData(std::string_view name);
  // Empties the node and table caches.
  void deleteConfigData();

 private:
  host::util_json load(std::string_view name);

  Loader loader_;
  std::map<std::string, host::util_json, std::less<>> nodes_;  // game_config_data
  std::map<std::string, TablePtr, std::less<>> tables_;
  std::map<std::string, TablePtr, std::less<>> kept_;
};

}  // namespace game
