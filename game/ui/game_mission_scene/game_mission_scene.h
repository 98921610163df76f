// The missions screen "game_mission_scene" (a pop-up over the town, opened by the town's
// missions button and, on the daily tab, by the level-up pop's go button) and its two tab
// contents "game_mission_scene.main_mission" (branch missions) and
// "game_mission_scene.daily_mission" (daily missions).
//
// The screen: parameters optional {btnID}: 101 (branch, the default) or 102 (daily) first. On
// opening it empties the shared lists (`mission_lists` of the context, shared with the welfare
// screen) and sets the home name to "game_main_scene". The tab bar has the daily tab only when
// the player's level reaches the smallest `open_data` of `daily_mission` (the daily tab still
// opens when asked for by btnID). Each tab button carries the red dot of "task"/101 or 102.
// Close (99999) clears the shared lists, sends "dataChanged" to the town's top bar and
// "getTipsInfo" to the town.
//
// A tab: fetches its list once per visit ("reward_once_index" or "reward_index", full loading
// pop) and shows the shared list after that; its fetched flag is set only when the request
// succeeds, so a failed fetch is tried again when the tab shows again. "get" claims a row
// ("reward_once_award" / "reward_daily_award" {award_id}, small loading pop): the rewards float
// as tips, the list is rebuilt from the reply, the tab's red dot follows and "refreshRedPoint"
// goes to the screen; a daily claim that raised the player's level opens "jididengji" with the
// levels before and after. A daily "go" opens the feature of the mission's kind (mission_lists.h)
// with the home name "game_mission_scene" and the shared lists cleared; a kind outside 0 to 9
// does nothing. A failed claim changes nothing.
#pragma once
#include <memory>
#include <optional>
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
class EventListView;
}  // namespace host

namespace game {
class VQTabBar;
}

namespace game::ui::game_mission_scene {

using json = nlohmann::json;

inline constexpr std::string_view kViewName = "game_mission_scene";
inline constexpr std::string_view kBranchTab = "game_mission_scene.main_mission";
inline constexpr std::string_view kDailyTab = "game_mission_scene.daily_mission";
inline constexpr int kCloseTag = 99999;
inline constexpr int kBranch = 101;
inline constexpr int kDaily = 102;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(gameMissionSceneModel);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(gameMissionSceneView);
  void onCreate() override;
  // The tab buttons' red dots from `TipsStatus` "task".
  void refreshRedPoints();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabs;
  bool m_dailyOpen = false;  // the level reaches the daily missions
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(gameMissionSceneControl);
  void onCreate() override;
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  int firstTab() const;
  std::string m_openTab;  // the tab content shown, "" none
};

// ---- the tab contents ----

class TabModel : public dataBase {
 public:
  RC_CLASS_NAME(gameMissionTabModel);
  void onCreate() override { getData(); }
};

class TabView : public popBase {
 public:
  RC_CLASS_NAME(gameMissionTabView);
  void onCreate() override;
  // Redraws the list from the shared list of the tab.
  void redraw();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EventListView> m_list;

 private:
  bool m_shownTop = false;
};

class TabControl : public controlBase {
 public:
  RC_CLASS_NAME(gameMissionTabControl);
  explicit TabControl(bool daily) : m_daily(daily) {}
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  // The tab's shared list (made empty when missing).
  missions::MissionList& rows() const;
  const bool m_daily;
  int m_startLevel = 1;  // daily: the level the level-up pop counts from

 private:
  void fetch();
  void claim(const std::string& id);
  void go(const std::string& id);
  void rebuild(const json& data, bool afterClaim);
  int playerLevel() const;
};

ScreenFactory screenFactory();
ScreenFactory tabFactory(bool daily);

}  // namespace game::ui::game_mission_scene

namespace game::ui::game_mission_scene_main_mission {
ScreenFactory screenFactory();
}
namespace game::ui::game_mission_scene_daily_mission {
ScreenFactory screenFactory();
}
