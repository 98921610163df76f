// The application context: all game state hangs off one object, so a reload (qxReloadGame)
// starts over with a fresh context in the same process and every test starts from a fresh one.
//
// It holds the services the game's modules kept as globals (`game`, `game_sound`, `util`,
// `string_config`, `EventDispatcher`, the config caches of `game_config`, the framework state
// of like_oo, `test_setting`, ...) and references to the engine and host services it runs on.
// Services that later parts of the game add are declared here and filled in by them; until
// then they are null.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/battle/battle_globals.h"
#include "game/game.h"
#include "game/game_config.h"
#include "game/game_sound.h"
#include "game/guide/guide_registry.h"
#include "game/like_oo/framework.h"
#include "game/missions/mission_lists.h"
#include "game/services.h"
#include "game/shared/event_dispatcher.h"
#include "game/shared/extern.h"
#include "game/shared/native_helper.h"
#include "game/shared/res_util.h"
#include "game/shared/time_util.h"
#include "game/shared/util.h"
#include "game/string_config.h"
#include "game/test_setting.h"

namespace engine {
class Director;
class FileUtils;
class UserDefault;
class Settings;
class AudioEngine;
class TextureCache;
class SpriteFrameCache;
}  // namespace engine

namespace host {
class NDKHelper;
}

namespace game {

class RequestLayer;
// Declared for the parts of the game that bring them; null until then.
class GameUrl;         // `game_url`: server endpoints and URL building
class GameData;        // `game_data`: the player state store
class GameMarkData;    // `game_mark_data`: the red-dot marks
class GameDataDownload; // `game_data_download`: the post-login download
class GameUtil;        // `game_util`: the shared interface toolkit
class GameDataUtil;    // `game_data_util`: attribute and combat rules
class TableViewHelper; // `TableViewHelper`: paged table views
class RandomNames;     // random player names (game/account/random_name.h)
namespace chat {
class ChatModel;       // `chat_model`: the chat connection (game/chat/chat_model.h)
}

// The engine and host services a context runs on.
struct EngineServices {
  engine::Director& director;
  engine::FileUtils& files;
  engine::UserDefault& prefs;
  engine::Settings& settings;
  engine::AudioEngine& audio;
  engine::TextureCache& textures;
  engine::SpriteFrameCache& frames;
  host::NDKHelper& bridge;

  // The process-wide instances.
  static EngineServices shared(engine::Director& director);
};

class AppContext {
 public:
  explicit AppContext(EngineServices services);
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  EngineServices engine;
  // `shared/native_helper`: the one road to the bridge.
  NativeHelper native_helper;

  // Logging aids and runtime helpers.
  TimeRecordTab timeRecord;  // `TimeRecordTab` of timeLog
  util::Files util;          // the file helpers of `util`
  TimeUtil time_util;        // `shared/TimeUtil`
  ResUtil res_util;          // `shared/Res_util`

  ConfigStore config;                 // the config caches of `game_config`
  const StringConfig& string_config;  // `string_config`
  TestSetting test_setting;           // `test_setting`
  EventDispatcher events;             // `EventDispatcher`

  std::unique_ptr<AudioPort> audio;  // the platform audio behind game_sound
  GameSound game_sound;              // `game_sound`

  Framework framework;  // like_oo's global state and the screen registry

  // `shared/network`, m_netWork of every model.
  std::shared_ptr<RequestLayer> network;
  std::shared_ptr<GameUrl> game_url;
  std::shared_ptr<GameMarkData> game_mark_data;
  std::shared_ptr<GameData> game_data;
  std::shared_ptr<GameDataDownload> game_data_download;
  // Makes a fresh player state (set by the player-state module; enterMainScene uses it).
  std::function<std::shared_ptr<GameData>()> makeGameData;
  std::shared_ptr<GameUtil> game_util;
  std::shared_ptr<GameDataUtil> game_data_util;
  std::shared_ptr<TableViewHelper> table_view_helper;
  // The total combat value the line-up tab showed last, kept for the whole run (0 until its
  // first refresh).
  double formation_combat_value = 0;

  // The services of the town and tutorial, loaded last at start-up.
  GameButtonOpen game_button_open{*this};
  GameGuideController game_guide_controller{*this};
  TaskManager task_manager{*this};
  // `__guidecfg`: the one-time guides shown to the account.
  GuideRegistry guidecfg{*this};

  // The mission lists and fetched flags the missions and welfare screens share.
  missions::MissionLists mission_lists;

  // The settings every battle shares for the whole run.
  battle::BattleGlobals battle_globals;

  // The application object `game`, and `device_platform` (a copy of game.platform).
  Game game;
  std::string device_platform;

  // The account screens: the run's random-name generator (made on first use) and
  // `QuorathIsShow`, set once "new_camp" has played the story pop in this run.
  std::shared_ptr<RandomNames> random_names;
  bool QuorathIsShow = false;

  // `chat_model`: the chat connection, started and ended by the chat pop.
  std::shared_ptr<chat::ChatModel> chat_model;
};

}  // namespace game
