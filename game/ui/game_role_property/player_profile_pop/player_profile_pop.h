// The player profile "game_role_property/player_profile_pop", opened from the property bar's
// figure: a full screen with the player's name, id, level, resources (in the toolkit's short
// form), arena points, combat value and full figure. Its close button (tag 1) and any other
// touch go back; tag 103 opens the ranking screen "game_rank".
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_role_property_player_profile_pop {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(player_profile_pop_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(player_profile_pop_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(player_profile_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_role_property_player_profile_pop
