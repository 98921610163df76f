// The battle order pop "game_heti_scene/heti_pops/battle_sequence" (`battle_sequence_model`,
// `_control`, `_view`), no parameters: every visible combiner in a horizontal list (its two
// skills, icon grey when not owned, the selection mark when fielded), four numbered skill
// places, and the line-up edited on a copy of `combiner_in_use` (combiners::BattleOrder).
//
// A tap on an owned combiner adds it (at most two: "技能已经满了~~~"); its skill icons fly from
// the cell to the next places, easing out by sine. A tap on a fielded one takes it out: each of
// its skills leaves the last place holding it and the later icons move one place left. A tap on
// a combiner not owned: "您还没有解锁这个技能". 503 empties the line-up, 502 sends
// "combiner.set_combiner" with the ids in adding order ("" for none); the tutorial check runs on
// the reply, success or not, and a reply with data closes the pop after "update_bub" to the
// member bar. A place tap opens the skill pop for the skill there; an empty place opens
// nothing. 99999 closes with "update_bub", dropping the edits. Opening clears the cached
// "first_combiner_tips". Tutorial: 1707 runs the drama of 1708 and points 1709 at `guide_node`,
// 1709 points 1710 at the confirm button, 1710 stores 1711 and opens the town.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/combiners/combiner_rules.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EventListView;
}

namespace game::ui::game_heti_scene_heti_pops_battle_sequence {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_hetitorvane_battlelist_pop";
inline constexpr const char* kPlaceLayout = "ccb/hetitorvane/ui_hetitorvane_skilllist_item";
inline constexpr const char* kCellLayout = "ccb/hetitorvane/ui_hetitorvane_skilllist_item1";
inline constexpr int kTagConfirm = 502;
inline constexpr int kTagReset = 503;
inline constexpr int kTagClose = 99999;
inline constexpr float kPlaceShares[4] = {0.135f, 0.385f, 0.635f, 0.885f};

class Model : public dataBase {
 public:
  RC_CLASS_NAME(battle_sequence_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::optional<combiners::BattleOrder> order;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(battle_sequence_view);
  void onCreate() override;
  void cellTapped(int index);
  void reset();
  void reloadList();
  // The icon at a 1-based place, or nothing.
  engine::NodePtr placeIcon(int place) const;
  std::shared_ptr<host::LayoutNode> m_layout;
  const std::shared_ptr<host::EventListView>& list() const { return m_list; }

 private:
  Model* model() const;
  engine::Vec2 placePoint(int place) const;
  engine::NodePtr makeIcon(const std::string& skill, float scale) const;
  void leave(const engine::NodePtr& icon, int place);
  std::shared_ptr<host::EventListView> m_list;
  std::vector<engine::NodePtr> m_icons;  // by place, in skill order
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(battle_sequence_control);
  void onEnter() override { checkGuide(); }
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  void checkGuide();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_pops_battle_sequence
