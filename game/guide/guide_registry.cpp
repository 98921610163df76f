/*
 * Keeps the shown guides as one JSON object in the device's local data; both calls build the key
 * first and stop on an empty one, and nothing is cached here between calls.
 */
#include "game/guide/guide_registry.h"

#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"

namespace game {

std::string GuideRegistry::storeKey() const {
  if (!ctx_.game_url || ctx_.game_url->USER_TOKEN.empty()) return "";
  return "guidecfg_" + ctx_.game_url->USER_TOKEN;
}

bool GuideRegistry::needGuide(std::string_view name) const {
  const std::string key = storeKey();
  if (name.empty() || key.empty() || !ctx_.game_data) return false;
  const json shown = ctx_.game_data->getUserLocalDataByKey(key);
  return !(shown.is_object() && shown.contains(std::string(name)));
}

void GuideRegistry::completedGuide(std::string_view name) {
  const std::string key = storeKey();
  if (name.empty() || key.empty() || !ctx_.game_data) return;
  json shown = ctx_.game_data->getUserLocalDataByKey(key);
  // An absent or malformed entry becomes an empty object, because indexing by name throws on JSON
  // that is neither an object nor null.
  if (!shown.is_object()) shown = json::object();
  if (shown.contains(std::string(name))) return;
  shown[std::string(name)] = true;
  ctx_.game_data->setUserLocalDataByKey(key, shown);
}

}  // namespace game
