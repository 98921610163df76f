// The formation screen `game_formation` (`game_formation_model`, `game_formation_control`,
// `game_formation_view`): the full scene framing the line-up with a tab bar of two tabs, 101
// the line-up tab ("game_formation.formation_alignment_new") and 102 the assistants tab
// ("game_formation.formation_assistant"). One tab is open at a time; leaving the line-up tab
// for the assistants sends the line-up's save, leaving the assistants tab sends theirs, and
// the other tab opens at once without waiting for the reply. It reads no parameters. A tab's
// back button saves its list and then sends "callback_to_goback", on which the screen goes
// back to the previous one.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
}

namespace game::ui::game_formation {

inline constexpr int kTabLineUp = 101;
inline constexpr int kTabAssistants = 102;
inline constexpr const char* kLineUpTab = "game_formation.formation_alignment_new";
inline constexpr const char* kAssistantsTab = "game_formation.formation_assistant";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_formation_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(game_formation_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_formation_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  std::string m_cur_view;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation
