// The portrait pop "game_setting/player_icon" (`player_icon_model`, `player_icon_control`,
// `player_icon_view`): a compact grid of every portrait of config `role_head_icon`, whatever its
// state, from which the player picks one and sends it with "user_set_head". No screen opens it
// (the full gallery with activation is "game_role_select"); it reports the pick to the player
// info pop.
//
// Modal. Layout "ccb/ui_player_headicon_select" ("onMainBtnClick"; the list holder
// `m_node_itemsbg`). The model keeps the table and the selected id (the player's `head_icon` at
// the start); the view keeps the picked id (none until a tap).
//
// The grid (built when the control enters, replacing what the holder held): a vertical list of
// three rows and four columns per page, touch priority -1, one cell per row of the table in the
// numeric order of its ids; a cell shows "card/card_<icon>.png" at 0.35 and sends its row's id,
// so ids with gaps show and send the right portraits. The selected cell carries the frame
// "public_9_32X32.png" at scale 3 behind its portrait; a tap that ends on a cell moves the frame
// there, makes its id the selected and the picked one and queues "select" {num}, which the
// control takes no action on.
//
// Tags: 1 closes; 2 sends "user_set_head" {icon_id = selected id} without a loading pop or an
// error notice, and when it succeeds sends "icon_changed" {player_icon_id = picked id, absent
// when none was picked} to "game_setting/player_info" and closes; a refusal or failure leaves
// the pop open and reports nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::game_setting_player_icon {

// The ids of a portrait table in numeric order (non-numeric ids after them, in key order).
std::vector<std::string> portraitIds(const nlohmann::json* table);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(player_icon_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  TablePtr m_headIcons;
  std::vector<std::string> m_ids;  // the grid's order
  std::string m_selected;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(player_icon_view);
  void onCreate() override;
  // Builds the grid into `m_node_itemsbg`.
  void buildGrid();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_grid;
  std::string m_picked;  // "" until a tap

 private:
  Model& model() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(player_icon_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  View& view() const { return static_cast<View&>(*m_view); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_setting_player_icon
