// The faction screen "create_camp" (`create_camp_model`, `create_camp_control`,
// `create_camp_view`): the player picks the Lumeni (1) or the Skarrow (2) and goes on to the
// character screen "create_camp.create_character" with {role, server, account}. It takes
// {server, account} from whoever opens it by name (no screen of the game does).
//
// Layout "ccb/ui_creat_camp" over "ccbResources/public_res.plist",
// "ccbResources/public_res2.plist" and "ccbResources/creat_character.plist"; its callbacks
// "choseLumeni" and "choseKruskad" are the messages of the same names.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::create_camp {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(create_camp_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(create_camp_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(create_camp_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

// Binds the two faction callbacks of a layout to messages of the view.
void bindFactionChoice(viewBase& view, host::LayoutNode& layout);
// Opens the character screen `next` for the role with the opener's server and account.
void openCharacter(controlBase& control, const char* next, int role);

}  // namespace game::ui::create_camp
