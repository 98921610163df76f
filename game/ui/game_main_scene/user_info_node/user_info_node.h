// The town's top bar "game_main_scene/user_info_node": portrait, name, level, experience and
// action-point bars, money, coin and the team's combat value, across the top of the window. A
// pop-up of the town, opened when the town's view enters and closed with it; it lets every
// touch outside its own button through to the town.
//
// Refresh ("dataChanged", sent by the screens that close over the town): money, coin, combat
// value, level and name are read again; the two bars keep the values of the opening. The
// combat value is remembered for the whole run (`m_shownCombat` of the combat rules): the first
// opening shows the total as it is; a later opening shows the remembered value and rolls it to
// the new total on the next tick (`CustomWidgt(2, old, new)` with the "anim_ui_zhandouli"
// flash); an unchanged total does not move. The amounts go through the toolkit's short form
// ("万", "亿"); money goes into the label `user_coin` and coin into `user_money`.
//
// Messages: "dataChanged"; "main_scene_replace_icon" {icon_id} redraws the portrait (the
// player's own without an id). Button tag 1 opens the player info pop "game_setting/
// player_info".
#pragma once
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class ExtProgressTime;
class LayoutNode;
}  // namespace host

namespace game::ui::game_main_scene_user_info_node {

using json = nlohmann::json;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(user_info_node_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(user_info_node_view);

  void onCreate() override;
  void onEnter() override;

  // Money, coin, combat value (rolled when it changed), level and name from the player state.
  void refresh();
  // The portrait of that id, or of the player's head_icon for null.
  void showPortrait(const json& id);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ExtProgressTime> m_expBar;
  std::shared_ptr<host::ExtProgressTime> m_energyBar;

 private:
  void showStatus();
  std::int64_t totalCombat() const;
  void setCombatLabel(std::int64_t value);
  void buildBars();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(user_info_node_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_main_scene_user_info_node
