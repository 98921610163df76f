// The small step-up pop "game_captain_new.captain_stepup_pop": the leader's step badges, the
// cost, a one-line skill note from the captains' step_up rows (the last captain that changes
// it decides the text, the last without an upgrade the visibility) and the material slots,
// whose candidates need not be at step 0. Its step-up button closes it first and then sends
// `card_step_up` ("进阶材料不足！" after it has gone when there is no material); a success sends
// "stepup_confirm_playAnim" to the step-up screen. A pick in a picker opened here goes to the
// step-up screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/ui/game_captain_new/captain_stepup/captain_stepup.h"

namespace game::ui::game_captain_new_captain_stepup_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_stepup_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  json m_leader_info = json::object();
  std::vector<std::string> materialIdTable;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_stepup_pop_view);
  void onCreate() override;
  void materialTouchEnded(engine::Vec2 at);
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  void refresh(Model& m);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_stepup_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_stepup_pop
