// The player info pop "game_setting/player_info" (`player_info_model`, `player_info_control`,
// `player_info_view`): the player's own status card over the town, opened by its top bar.
//
// Modal (its full-screen layer takes every touch). Layout "ccb/ui_player_info" with
// "onMainBtnClick" (the pressed tag is the message). When the view enters it fills, from
// `user_status`: `player_name`, `player_id` ("ID: " + uid), `player_lv`, `player_reputation`
// (honor_point), `player_vip` ("VIP " + vip), `battle_point` (the server's combat),
// `own_gold` and `own_diamond` (money and coin in their short form), `AP` and `fuel`, and the
// counts of items 3 and 4 (`player_energy_cout`, `player_metal_cout`). Then the action-point
// countdowns (`count_down1` next point, `count_down2` until full) and the fuel countdowns
// (`count_down3`, `count_down4`) start (regen_countdown.h), and when the control enters the
// portrait is drawn in `icon_node`: "card/card_<icon>.png" at half scale, `icon` from the
// model's `role_head_icon` row of the chosen id, or of the player's `head_icon`.
//
// Messages: 999 sends "main_scene_replace_icon" {icon_id = the chosen id, absent when none was
// chosen} to "game_main_scene/user_info_node" and closes; 2 opens "game_setting/setting"; 3
// "sign_page/announcement"; 4 "game_activity/fuli_activity_pop/game_fuli_subui_activation";
// "icon_changed" {player_icon_id} (from the portrait pop) chooses the id and redraws the
// portrait. No requests.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game {
class RegenCountdown;
}

namespace game::ui::game_setting_player_info {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(player_info_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  TablePtr m_headIcons;  // config role_head_icon
};

class View : public popBase {
 public:
  RC_CLASS_NAME(player_info_view);
  void onCreate() override;
  void onEnter() override;
  // Replaces the portrait in `icon_node` by the one of the id (the player's `head_icon` when
  // null).
  void drawPortrait(const nlohmann::json& id);

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(player_info_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  // Starts both resources' countdowns (the view's enter calls it after filling the labels).
  void startCountdowns();

  nlohmann::json m_chosenIcon;  // null until "icon_changed"
  std::shared_ptr<RegenCountdown> m_actionPoints;
  std::shared_ptr<RegenCountdown> m_fuel;

 private:
  View& view() const { return static_cast<View&>(*m_view); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_setting_player_info
