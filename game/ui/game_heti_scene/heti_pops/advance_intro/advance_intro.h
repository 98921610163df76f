// The quality table pop "game_heti_scene/heti_pops/advance_intro" (`advance_intro_model`,
// `_control`, `_view`) {combiner_id}: one block per quality 3 to 12 with a `combiner_advanced`
// row for the combiner, whether owned or not: the name in the colours of q and q + 1 (white
// above the table's ten colours) and the row's `des`. Read-only; 99999 closes it.
#pragma once
#include <string>
#include <vector>

#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::game_heti_scene_heti_pops_advance_intro {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_hetitorvane_advance_info_pop";
inline constexpr const char* kBlockLayout = "ccb/hetitorvane/ui_heti_advance_intro_node";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(advance_intro_model);
  void onCreate() override { getData(); }
  void onEnter() override { m_combiner_id = combiners::paramText(m_params, "combiner_id"); }
  std::string m_combiner_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(advance_intro_view);
  void onCreate() override;
  // The qualities listed, in order.
  const std::vector<int>& steps() const { return m_steps; }
  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  std::vector<int> m_steps;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(advance_intro_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_pops_advance_intro
