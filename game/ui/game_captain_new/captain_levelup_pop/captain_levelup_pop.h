// The small level-up pop "game_captain_new.captain_levelup_pop": the level-up screen's feeding
// panel alone (slots, counts, the two levels, the bar) over the same model, with its own
// layout; no animation, captain panel or tabs. 99999 closes it; 102 closes it first and then
// runs the level-up's confirm (so "请选择升级材料" shows after it has gone); a success sends
// "levelup_confirm_playAnim" to the level-up screen.
#pragma once
#include "game/ui/game_captain_new/captain_levelup/captain_levelup.h"

namespace game::ui::game_captain_new_captain_levelup_pop {

using Model = game_captain_new_captain_levelup::Model;

class View : public popBase, public game_captain_new_captain_levelup::FeedPanel {
 public:
  RC_CLASS_NAME(captain_levelup_pop_view);
  void onCreate() override;
  void onDestroy() override { cancelFeedTimer(); }
  void refresh() { refreshFeeding(); }
  std::shared_ptr<host::LayoutNode> m_layout;

 protected:
  viewBase& panelView() override { return *this; }
  Model* panelModel() const override;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_levelup_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_levelup_pop
