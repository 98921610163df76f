// `dataCatch`: a named data cache of the screen framework, shared by every user of one
// application context (the framework keeps one). No screen of the game uses it.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class dataCatch {
 public:
  using json = nlohmann::json;

  // Stores a value under the name (replacing any).
  void createCatch(const std::string& name, json value);
  // A copy of the stored value; nothing (null), with the log "get <name> is nil", when absent.
  json get(std::string_view name) const;
  // Merges a new value into the stored one: false (with a log line) for an absent name; plain
  // values are replaced when different; tables are merged key by key, nested tables the same
  // way, a key holding another type replaced. Gives whether anything changed.
  bool save(std::string_view name, const json& value);
  void release(std::string_view name);
  void releaseAll() { values_.clear(); }

 private:
  std::map<std::string, json, std::less<>> values_;
};

}  // namespace game
