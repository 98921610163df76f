// The arena "game_pvp_scene": the player's standing (rank, points, combat value, challenges
// left, fuel), the two reward countdowns with the rewards of the rank, and the opponents the
// server chose, each with a challenge button. A full scene, opened without parameters (the
// town's arena building, the missions' go kind 1).
//
// Model: asks `arena_index` (full loading pop) and keeps its data part, the arena data (the
// rules in game/arena/arena_rules.h). Back from the honour shop the screen is rebuilt from that
// data (its countdowns start again from its second counts); back from the arena result the
// framework asks again.
//
// View: "ccb/ui_pvp_board.ccbi"; its callbacks "closeClick", "rankClick", "buyClick" and
// "historyClick" go to the control as messages of the same name. The labels are filled once
// (fuel read when built), the portrait at 0.8, three countdowns: the points one (from
// `award_expire`, "pvp_time_node") sends "timeDown_request" at zero; the long one
// ("long_cold_time") restarts from 86400 and the short one ("short_cold_time") from 7200 with
// no request. The opponents are rows 580 x 148 of `createPVPListItem` in "pvp_table_node"; a
// row's button checks the challenges left ("当天挑战次数已经使用完") and sends "challenge"
// {cell_index}. The countdowns are the view's nodes: they stop with it, and their handlers hold
// the screen weakly, so a zero after it went sends nothing.
//
// Control: "challenge" opens the fuel quick buy {openType "game_pvp_scene", buy_type 3} when
// the player state's fuel is below 2, else `battle` as kind 3 against the opponent; the points
// countdown's request (no loading pop, failures unreported) takes `point` and `award_expire`
// only and restarts the points countdown; "closeClick" goes back with refetch, "rankClick"
// opens "game_pvp_scene.rank_scene", "buyClick" the honour shop, "historyClick" nothing.
// Music `background_home` loops while it shows.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
class CountdownLabel;
}  // namespace host

namespace game::ui::game_pvp_scene {

inline constexpr const char* kViewName = "game_pvp_scene";
inline constexpr const char* kLayout = "ccb/ui_pvp_board.ccbi";
inline constexpr float kRowWidth = 580;
inline constexpr float kRowHeight = 148;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_pvp_scene_model);
  void onCreate() override;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(game_pvp_scene_view);
  void onCreate() override;
  void onEnter() override;

  // Refills the labels and restarts every countdown from the arena data.
  void refreshUi();
  // The points label and a new points countdown from the arena data.
  void refreshPoints();
  void startLongCountdown(double seconds);
  void startShortCountdown(double seconds);
  // A row's challenge button (1-based row).
  void challengeTapped(int cellIndex);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
  std::shared_ptr<host::CountdownLabel> m_pointsCountdown, m_longCountdown, m_shortCountdown;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_pvp_scene_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  json& arenaData() const;

 private:
  void challenge(int cellIndex);
  void requestPoints();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_pvp_scene
