// `game_version_config`: the client version every request reports, and the version values the
// client carries without reading them.
#pragma once
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace game {

// The client logic's version, sent as "luaver" with every request.
inline constexpr std::string_view CLIENT_VERSION = "1.0.7";
// The files-update version; not read.
inline constexpr std::string_view WMB_FILES_UPDATE_VERION = "b0.1.9.95";
// The version tag of the whole config set the client was built with; not read.
inline constexpr std::string_view ALL_CINFIG_VERSION = "6f1d0c4a9b2e4d7f8a3c5e1b0d9f2a47";

// The master-server addresses of the server list (settings "server_list_url_net" and
// "server_list_url_cn", default the local realm's master server); not read by the game.
std::string SERVER_LIST_URL_NET(const engine::Settings& settings);
std::string SERVER_LIST_URL_CN(const engine::Settings& settings);

}  // namespace game
