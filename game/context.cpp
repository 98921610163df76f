#include "game/context.h"

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"

#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/chat/chat_model.h"
#include "game/game_data.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/game_data_util.h"
#include "game/shared/game_util.h"
#include "game/shared/network.h"
#include "game/shared/request_layer.h"
#include "game/shared/table_view_helper.h"
#include "host/base/ndk_helper.h"

namespace game {

EngineServices EngineServices::shared(engine::Director& director) {
  return EngineServices{
      director,
      engine::FileUtils::shared(),
      engine::UserDefault::shared(),
      engine::Settings::shared(),
      engine::AudioEngine::shared(),
      engine::TextureCache::shared(),
      engine::SpriteFrameCache::shared(),
      host::NDKHelper::shared(),
  };
}

AppContext::AppContext(EngineServices services)
    : engine(services),
      native_helper(&services.bridge),
      util(services.files),
      res_util(services.textures, services.frames),
      config(services.files),
      string_config(StringConfig::table()),
      test_setting(TestSetting::fromSettings(services.settings)),
      events(services.director.getScheduler()),
      audio(AudioPort::over(services.audio)),
      game_sound(*audio, services.prefs, services.files),
      framework(*this),
      game(*this) {
  registerBuiltInScreens(framework.registry);
  // The interface toolkit and the grid-list builder.
  game_util = std::make_shared<GameUtil>(*this);
  table_view_helper = std::make_shared<TableViewHelper>(*this);
  // The red dots, the player state and the post-login download live for the whole run.
  installPlayerState(*this);
  // The attribute and combat rules over that state.
  game_data_util = std::make_shared<GameDataUtil>(*this);
  // The URL tables and the request layer (over the shared HTTP client).
  installNetwork(*this);
  chat_model = std::make_shared<chat::ChatModel>(*this);
}

// The screens go first, while every service they may call on their way out (the red dots,
// the quest machine) still lives: the front-layer pop-ups, then the current full screen with
// its pop-ups, then the back stack.
AppContext::~AppContext() {
  auto ghosts = std::move(framework.static_ghostChildren);
  for (auto& [name, c] : ghosts) {
    if (c) c->destroy();
  }
  if (auto root = std::move(framework.static_rootControl)) root->destroy();
  framework.static_pageList.cleanAll();
}

}  // namespace game
