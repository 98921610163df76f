// The member advance pop "game_heti_scene/heti_pops/bub_advance" (`bub_advance_model`,
// `_control`, `_view`) {combiner_id, bub_id}: one member's current and next level (names in
// the levels' quality colours with their "+n" ranks), the attribute gain of the first `nature`
// pair, the cost, and the `adcanced` materials with the amounts owned.
//
// 1001 advances: money short (code -1) opens the money quick buy with the full cost; any other
// code sends "combiner.leaguer_step_up" (the server refuses -2 and -3 with its message). On a
// reply the pop is busy: each material cell plays "xiaodijinjie" "impact" then "impact1"; the
// first cell to finish "impact" starts the step effect "impact2" and redraws the new level;
// the end of "impact2" sends "update_bub" to the member bar and the attribute panel and
// "update_combiner_list" to the screen, and the pop is free again. A level with no materials
// starts the step effect at once, so the pop never stays busy. 301 and 302 move to the
// previous and next member of the combiner, wrapping 1 and 5. A member at its top level closes
// the pop (code 0), which sends the same three messages.
#pragma once
#include <memory>
#include <string>

#include "game/combiners/combiner_rules.h"
#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EventListView;
}

namespace game::ui::game_heti_scene_heti_pops_bub_advance {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_heit_bub_advance_pop";
inline constexpr const char* kCellLayout = "ccb/hetitorvane/ui_heti_bub_node2";
inline constexpr int kTagAdvance = 1001;
inline constexpr int kTagPrevious = 301;
inline constexpr int kTagNext = 302;
inline constexpr int kTagClose = 99999;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(bub_advance_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  double level() const;
  std::string m_combiner_id, m_bub_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(bub_advance_view);
  void onCreate() override;
  // The display; false when the member is at its top level (the pop then closes).
  bool display();
  // The material list, in advance mode with its effects.
  void buildMaterials(bool advancing);
  void playStepEffect();
  std::shared_ptr<host::LayoutNode> m_layout;
  const std::shared_ptr<host::EventListView>& materials() const { return m_list; }

 private:
  Model* model() const;
  std::shared_ptr<host::EventListView> m_list;
  json m_shown;  // the material tuples shown
  bool m_stepStarted = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(bub_advance_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  bool busy() const { return m_cur_advanceing; }

 private:
  void tellOthers();
  bool m_cur_advanceing = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_pops_bub_advance
