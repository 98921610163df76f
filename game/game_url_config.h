// `game_url_config`, kept in the context as `game_url`: the request keys of the game, the
// servers they go to, and getUrlForKey, which turns a key into the full GET URL: the server's
// base address, the key's path, and the query every request carries (CommonQueryParams).
//
// Four key tables, looked up in this order; the first that holds a key decides its server:
//   game_url             the game (logic) server of the chosen realm: every feature
//   login_url_config     the master server: accounts, server list, config download, payment
//   dataosha_url_config  the battle-royale server (no screen requests its keys)
//   world_war_config     the nation-war server
// Paths begin with "/" and are appended to the base address directly.
//
// The base addresses are settings (res/settings.json; environment and flags override them):
//   logic_url          LOGIC_URL's default (replaced at login by the chosen server's domain)
//   master_url         MASTER_URL
//   world_war_url      WORLD_WAR_URL
//   nation_war_dev_url the development address getNationWarForKey builds on
// Defaults: the local realm's ports (realm/main.cpp). Any base may be https.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Settings;
}

namespace game {

inline constexpr std::string_view kDefaultMasterUrl = "http://127.0.0.1:18080";
inline constexpr std::string_view kDefaultLogicUrl = "http://127.0.0.1:18081";
inline constexpr std::string_view kDefaultWorldWarUrl = "http://127.0.0.1:18082";

// One row of a key table.
struct UrlRow {
  std::string_view key;
  std::string_view path;
};

enum class UrlServer { game, master, battle_royale, nation_war };

// The tables, in lookup order of their server.
std::span<const UrlRow> gameUrlTable();      // `game_url`
std::span<const UrlRow> loginUrlTable();     // `login_url_config`
std::span<const UrlRow> dataoshaUrlTable();  // `dataosha_url_config`
std::span<const UrlRow> worldWarTable();     // `world_war_config`

// What the device tells about itself, through the host layer by default: the platform channel
// record as JSON text (`getPlatformChannel` of util_system) and the total memory
// (`getTotalMemory`; an empty function means the host does not offer it, and the "device_mem"
// pair is left out).
struct DeviceInfo {
  std::function<std::string()> platformChannel;
  std::function<std::int64_t()> totalMemory;

  static DeviceInfo host();
};

class GameUrl {
 public:
  GameUrl(const engine::Settings& settings, DeviceInfo device = DeviceInfo::host());

  // The full URL of a key: base address, path, "&" and CommonQueryParams; nothing when no
  // table holds the key (or for a battle-royale key while dataosha_url is not set).
  std::optional<std::string> getUrlForKey(std::string_view key);
  // A URL on the nation-war development address built from a game-server key, with only
  // "&user_token=" and the token appended; nothing (logged "urliserror:::" and the key) for a
  // key the game-server table lacks.
  std::optional<std::string> getNationWarForKey(std::string_view key) const;

  // The ten (or nine) pairs every request carries after its path, joined by "&", in the
  // fixed order user_token, luaver, pt, appver, device, pt_chl, os, osver, device_mark,
  // device_mem. Every value is percent-encoded (a value holding "&" or "=" could otherwise
  // add or change parameters). Decodes the device record on first use.
  std::string CommonQueryParams();

  // The server and path of a key, by the lookup order above; nothing when no table holds it.
  static std::optional<std::pair<UrlServer, std::string_view>> route(std::string_view key);

  // The device record (decoded at the first URL built, then kept for the run).
  const nlohmann::json& deviceRecord();

  // Globals of the module. The login screen sets LOGIC_URL and USER_TOKEN.
  std::string LOGIC_URL;
  std::string MASTER_URL;
  std::string WORLD_WAR_URL;
  std::optional<std::string> dataosha_url;  // set only by setSelectServerGameUrl
  std::string NATION_WAR_DEV_URL;           // the base of getNationWarForKey
  std::string USER_TOKEN;                   // "" until login
  std::string platform_id = "ios";          // sent as "pt" whatever the device
  std::string mark_user_login_mk = "1";     // not read
  std::optional<nlohmann::json> BASEINFO_DIC;

 private:
  DeviceInfo device_;
};

class AppContext;
// The full URL of request `key` through the context's URL table: nothing for a key no table
// holds, or while the context has no table yet.
std::optional<std::string> urlForKey(const AppContext& ctx, std::string_view key);

}  // namespace game
