// The quality advance pop "game_heti_scene/heti_pops/ebrakon_advance" (`ebrakon_advance_model`,
// `_control`, `_view`) {combiner_id}: the name before and after in the two qualities' colours,
// the attributes that grow (the record's `attrs` against `getCombinerNatureData` at quality + 1),
// the skills that change, the cost, and the idle figure.
//
// 1001 advances: money short opens the money quick buy with the full cost (openType as the
// screens name it, "game_heti_scene.heti_pops.ebrakon_advance", which nothing answers); else
// "combiner.quality_up". On a reply the pop is busy until the animation ends: the figure plays
// "jinjie", "anim_heti_texiao" plays once, the change list's markers play "impact1"; the first
// of those ends (once per advance) replaces the name marker, whose "impact1" end posts
// "advance_ani_end": the pop redraws (closing itself at the top quality) and tells the member
// bar and the attribute panel "update_combiner". Closing also tells the screen ("parent"). A
// combiner at its top quality closes the pop at once. When an effect cannot be built, the step
// it would have started goes on at once.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/combiners/combiner_rules.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::game_heti_scene_heti_pops_ebrakon_advance {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_heti_combiner_advance_pop";
inline constexpr const char* kQuickBuyOpenType = "game_heti_scene.heti_pops.ebrakon_advance";
inline constexpr int kTagAdvance = 1001;
inline constexpr int kTagClose = 99999;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(ebrakon_advance_model);
  void onCreate() override { getData(); }
  void onEnter() override { m_combiner_id = combiners::paramText(m_params, "combiner_id"); }
  double quality() const;
  int code() const;
  std::string m_combiner_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(ebrakon_advance_view);
  void onCreate() override;
  // The display; false at the top quality (the pop then closes).
  bool display();
  void playAdvance();
  const std::vector<combiners::AttrChange>& attrRows() const { return m_attrs; }
  const std::vector<combiners::SkillChange>& skillRows() const { return m_skills; }
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void buildChanges(bool advancing);
  void nameMarker(bool advancing);
  void markerStep();
  std::vector<combiners::AttrChange> m_attrs;
  std::vector<combiners::SkillChange> m_skills;
  bool m_markerDone = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(ebrakon_advance_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  bool busy() const { return m_cur_advanceing; }

 private:
  bool m_cur_advanceing = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_pops_ebrakon_advance
