// The combiner screen "game_heti_scene" (`game_heti_scene_model`, `_control`, `_view`): every
// listed combiner in a list, the selected one's name, and four sub-views opened on the screen's
// root for it: the synthesis bar and the story panel while it is not owned (the story panel
// only for a presented combiner), the attribute panel and the member bar once it is owned.
//
// Opened from the town's menu with no parameters (the first listed combiner is selected) or
// from the member piece pop with {aim_combiner_id}, which is selected whether or not the list
// holds it. A refresh reloads the list (the red dots are computed once per reload), sets the
// name image, closes the four sub-views and reopens the ones that fit, then posts
// "update_skill_info", which the control passes on to the story panel a tick later. A tap on a
// cell other than the highlighted one selects it and refreshes. "update_combiner_list" reloads
// the list alone, its scroll offset kept.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/combiners/combiner_rules.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EventListView;
class LayoutNode;
}  // namespace host

namespace game::ui::game_heti_scene {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_hetitorvane";
inline constexpr const char* kCellLayout = "ccb/hetitorvane/ui_hetitorvane_cell";
inline constexpr int kTagBack = 99999;
inline constexpr float kCellHeight = 110;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(game_heti_scene_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::vector<std::string> combiners_id_table;
  std::string m_selCombinersId;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(game_heti_scene_view);
  void onCreate() override;
  void onEnter() override;
  // The whole screen: list, name, sub-views, then "update_skill_info".
  void refresh();
  // The list's cells again, the offset kept.
  void reloadList();
  int force() const { return m_force; }
  const std::shared_ptr<host::EventListView>& list() const { return list_view; }
  const combiners::CombinerMarks& marks() const { return m_marks; }
  // A tap on the cell at a 1-based position.
  void selectPosition(int position);

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void fillCell(engine::Node& cell, int position);
  int m_force = 1;
  std::shared_ptr<host::EventListView> list_view;
  combiners::CombinerMarks m_marks;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(game_heti_scene_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene
