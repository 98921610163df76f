// "game_mission_scene.online_mission": the online-time rewards panel of the missions folder (a
// pop-up no screen of the game opens yet).
//
// Every opening fetches "reward_once_index" and keeps, in the shared `online_mission_data`, the
// first row above "9000" (as text) not yet taken (mission_lists.h). The list is a grid of three
// rows and one column at touch priority -2; its cell names the mission by the `story` of its
// `main_mission` row ("任务名称" without one), shows the row's rewards and, in `timeNode`, a
// countdown of the seconds still to play. A row whose time is played shows its claim button
// (`node_get`, `btn_get` tagged with the mission id); otherwise the claim and go nodes stay hidden
// until the countdown ends and then the claim button shows. "get" claims the row
// ("reward_once_award" {award_id}): the rewards float as tips and the list is rebuilt from the
// reply; a failed claim changes nothing. "go" does nothing.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/missions/mission_lists.h"

namespace host {
class LayoutNode;
class TableView;
class TableViewCell;
}  // namespace host

namespace game::ui::game_mission_scene_online_mission {

using json = nlohmann::json;

inline constexpr std::string_view kViewName = "game_mission_scene.online_mission";
inline constexpr std::string_view kNoName = "任务名称";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(onlineMissionModel);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(onlineMissionView);
  void onCreate() override;
  // Rebuilds the list from `online_mission_data`.
  void redraw();
  // Fills one cell of the list with the row at `index`.
  void fillCell(host::TableViewCell& cell, int index);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(onlineMissionControl);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  // The shared list (made empty when missing).
  missions::MissionList& rows() const;

 private:
  void fetch();
  void claim(const std::string& id);
  void rebuild(const json& data);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_mission_scene_online_mission
