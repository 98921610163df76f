// The two info panels of the combiner screen share one design: the story panel
// "game_heti_scene.heti_scene.heti_scene_hecheng" (a combiner not owned: name in white, story,
// the skills of quality 3) and the attribute panel "game_heti_scene.heti_scene.heti_scene_jinjie"
// (an owned one: name in its quality colour, attack, critical rate and armour penetration of
// its `attrs`, the skills of its quality). Both are sub-views opened with {torvane_id}.
//
// A refresh plays "movein" and rebuilds the rows. "update_skill_info" {torvane_id} takes the
// id, plays "moveOut" and refreshes when it ends; the attribute panel also refreshes at once on
// "update_bub" and "update_combiner".
//
// A skill row's transparent button carries the row's skill id. The story panel answers its
// "skill_detail_btnclick" with the skill choice, the attribute panel the layout's button 50
// (with the first skill): the current skill is the touched one, the next the skill at the same
// index of the next quality's list. Not owned with a next skill: the side-by-side pop (the
// attribute panel the single pop, open type 0); owned with a next skill: the side-by-side pop,
// open type 1; owned at the top: the single pop, open type 2; nothing otherwise. A skill
// without a `skill_detail` row opens nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"

namespace game::ui::game_heti_scene_heti_scene {

inline constexpr const char* kSkillRowLayout = "ccb/hetitorvane/ui_heit_skill_detail_node";
inline constexpr int kTagSkillChoice = 50;

class PanelModel : public dataBase {
 public:
  RC_CLASS_NAME(heti_panel_model);
  void onCreate() override { getData(); }
  void onEnter() override { m_heti_id = combiners::paramText(m_params, "torvane_id"); }
  std::string m_heti_id;
};

class PanelView : public combiners::SubView {
 public:
  RC_CLASS_NAME(heti_panel_view);
  explicit PanelView(bool attributes) : attributes_(attributes) {}
  void onCreate() override;
  void refresh();
  // "moveOut", then a refresh when it ends.
  void moveOutAndRefresh();
  // The skill ids of the rows shown, top first.
  const std::vector<std::string>& skillRows() const { return rows_; }

 private:
  PanelModel* model() const;
  bool attributes_;
  std::vector<std::string> rows_;
};

// What a skill touch opens: the view name and its parameters; an empty name for nothing.
struct SkillChoice {
  std::string view;
  nlohmann::json params;
};
SkillChoice chooseSkillPop(AppContext& ctx, const std::string& combinerId, std::size_t index, const std::string& current,
                           bool attributePanel);

class PanelControl : public controlBase {
 public:
  RC_CLASS_NAME(heti_panel_control);
  explicit PanelControl(bool attributes) : attributes_(attributes) {}
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  bool attributes_;
};

}  // namespace game::ui::game_heti_scene_heti_scene
