/*
 * Reads config tables by name on first request and keeps them in maps that later requests search
 * before going to the loader. Nodes and decoded tables come from the same load step but are cached
 * apart, so one name can be read once for each form. A failed read is not remembered, and the next
 * request tries the files again.
 */
#include "game/game_config.h"

#include "game/shared/debug.h"
#include "host/base/config_loader.h"

namespace game {

// The loader holds `files` by reference, so the file utilities must outlive this store.
ConfigStore::ConfigStore(const engine::FileUtils& files)
    : ConfigStore([&files](const std::string& path, bool flag) {
        return host::getConfigByName(files, path, flag);
      }) {}

ConfigStore::ConfigStore(Loader loader) : loader_(std::move(loader)) {}

// The plain form first, then the ".configtea" form.
host::util_json ConfigStore::load(std::string_view name) {
  std::string path = fmt::format("config/{}.config", name);
  host::util_json node = loader_(path, false);
  if (node) return node;
  // Turns "config/item.config" into "config/item.configtea"; the flag true goes with this form.
  path += "tea";
  return loader_(path, true);
}

host::util_json ConfigStore::getConfig(std::string_view name) {
  if (!name.empty()) {
    if (auto it = nodes_.find(name); it != nodes_.end()) return it->second;
    if (host::util_json node = load(name)) {
      nodes_.emplace(std::string(name), node);
      return node;
    }
  }
  cclog(fmt::format("configFileName ===is nill == {}", name.empty() ? "nil" : name));
  return {};
}

TablePtr ConfigStore::getConfigTable(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = tables_.find(name); it != tables_.end()) return it->second;
  host::util_json node = load(name);
  // A discarded value is JSON that did not parse; it is treated like a missing file.
  if (!node || node.value().is_discarded()) return nullptr;
  auto table = std::make_shared<json>(node.takeValue());  // the node is not kept: no copy
  tables_.emplace(std::string(name), table);
  return table;
}

TablePtr ConfigStore::getTableConfig(std::string_view name) {
  if (auto it = kept_.find(name); it != kept_.end()) {
    cclog(fmt::format("return exist cnofig  {}", name));
    return it->second;
  }
  cclog(fmt::format("tableconfig config file {}", name));
  TablePtr table;
  if (host::util_json node = getConfig(name)) {
    deleteConfigData(name);  // dropped from the node cache first, so the tree moves, not copies
    table = std::make_shared<json>(node.takeValue());
    kept_.emplace(std::string(name), table);
  }
  // Also drops a table cached by getConfigTable, whose next call reads a new object, separate from
  // the kept one.
  deleteConfigData(name);
  return table;
}

void ConfigStore::deleteConfigData(std::string_view name) {
  if (auto it = nodes_.find(name); it != nodes_.end()) nodes_.erase(it);
  if (auto it = tables_.find(name); it != tables_.end()) tables_.erase(it);
}

// kept_ is left alone, so tables from getTableConfig survive this.
void ConfigStore::deleteConfigData() {
  nodes_.clear();
  tables_.clear();
}

}  // namespace game
