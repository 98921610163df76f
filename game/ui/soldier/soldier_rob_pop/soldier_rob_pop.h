// The rob-target pop "soldier.soldier_rob_pop": the targets that can be robbed of a missing
// module (`commander_search` {item_id}, full loading pop; a failed search leaves it unopened),
// each with portrait, name, combat ("0" when the target has none) and the chance image of its
// rob rate (`pve_rate` for computer targets, uids starting with "robot", else `pvp_rate`, of
// the recipe `soldier_id`), in a 3 x 2 grid. Params {item_id, soldier_id, curIndex}.
//
// A fight button with fuel (`cmdr_energy`, missing counts as 0) below 2 opens the quick buy of
// fuel (buy_type 3); otherwise it opens "battle" {item_id, target_uid, pre 1, is_win 0,
// battle_type 6, curIndex}; the uid goes raw, the request layer encodes it. 502 searches again
// (small loading pop; a failure keeps the grid), 503 opens the formation, 99999 closes. The pop
// swallows every touch while it is open.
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

namespace game::ui::soldier_soldier_rob_pop {

using json = nlohmann::json;

inline constexpr const char* kViewName = "soldier.soldier_rob_pop";
inline constexpr const char* kLayout = "ccb/soldier/ui_soldier_rob_pop";
inline constexpr const char* kCellLayout = "ccb/soldier/ui_soldier_rob_player_item";
inline constexpr int kRefreshTag = 502;
inline constexpr int kFormationTag = 503;

struct RobRate {
  int level = 1;  // 1 low, 2 middle, 3 high
  std::string_view text, image;
};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_soldier_rob_model);
  void onCreate() override;
  void onEnter() override;

  void refreshPlayersData();
  const std::vector<json>& getShowData() const { return m_playersData; }
  json getRobPlayerDataByIndex(int index) const;
  RobRate getRobRate(const json& uid) const;
  void resfreshData();

  std::string m_item_id;
  std::string m_soldier_id;
  json curIndex;
  std::vector<json> m_playersData;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(game_soldier_rob_view);
  void onCreate() override;
  void buildGrid();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_grid;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_soldier_rob_control);
  void onHandle(const MsgKey& msg, const json& data) override;

 private:
  void fight(int index);
};

ScreenFactory screenFactory();

}  // namespace game::ui::soldier_soldier_rob_pop
