/*
 * Reads each server-list address from the settings on every call, with kDefaultMasterUrl as the
 * fallback when the setting is absent.
 */
#include "game/game_version_config.h"

#include "engine/platform/settings.h"
#include "game/game_url_config.h"

namespace game {

std::string SERVER_LIST_URL_NET(const engine::Settings& settings) {
  return settings.getString("server_list_url_net", kDefaultMasterUrl);
}

std::string SERVER_LIST_URL_CN(const engine::Settings& settings) {
  return settings.getString("server_list_url_cn", kDefaultMasterUrl);
}

}  // namespace game
