// The small skin-up pop "game_captain_new.captain_skinup_pop" {leader_id}: one captain's next
// skin step, read once on opening: fragments (hidden for a row without materials), cost or the
// top-stage label, the unlocked portrait, the idle figure, and the four increments of the id-20
// bonus between this stage and the next ("+0" at stage 10, where no next row need exist). Its
// confirm runs the skin-up's checks without the activation check; a success closes the pop and
// sends "stepup_confirm_playAnim" to the skin-up screen.
#pragma once
#include <memory>
#include <string>

#include "game/ui/game_captain_new/captain_skinup/captain_skinup.h"

namespace game::ui::game_captain_new_captain_skinup_pop {

inline constexpr int kFigureTag = 10;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_skinup_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  game_captain_new_captain_skinup::SkinState state;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_skinup_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_skinup_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_skinup_pop
