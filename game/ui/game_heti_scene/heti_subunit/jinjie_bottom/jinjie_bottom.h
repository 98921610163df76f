// The member bar "game_heti_scene.heti_subunit.jinjie_bottom" (`jinjie_bottom_model`,
// `_control`, `_view`) {torvane_id}: the lower part of the combiner screen while the selected
// combiner is owned. It shows the idle figure, the name in the quality colour, the five members
// (icon, name in the member's quality colour, "+n" of the level's rank within its quality, the
// "new" badge when the member can advance now) and the buttons: the main button, 302 the battle
// order, 303 the quality table.
//
// The main button follows the quality advance check: code 1 lit with its hint ("吞  噬" 300
// from quality 6, else "进  阶" 301), code 0 by quality 4 (engulf from 4, else advance), -2
// touchable without hint, -1 and -3 grey; for -2, -1 and -3 the label and tag stay as they
// were (the layout's at first). A slot opens the member advance pop while the member has a
// next level, else shows "已经进阶到最高阶". "update_bub" and "update_combiner" refresh in place.
// On entering, a player at a step from 1705 below 1711 sees the drama of step 1706 and the
// pointer of step 1707 on the battle order button.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::game_heti_scene_heti_subunit_jinjie_bottom {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_heti_jinjie_bottom";
inline constexpr const char* kSlotLayout = "ccb/hetitorvane/ui_heti_bub_node1";
inline constexpr int kTagEngulf = 300;
inline constexpr int kTagAdvance = 301;
inline constexpr int kTagBattleOrder = 302;
inline constexpr int kTagQualityTable = 303;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(jinjie_bottom_model);
  void onCreate() override { getData(); }
  void onEnter() override { m_heti_id = combiners::paramText(m_params, "torvane_id"); }
  std::string m_heti_id;
};

class View : public combiners::SubView {
 public:
  RC_CLASS_NAME(jinjie_bottom_view);
  void onCreate() override;
  void refresh();
  // A slot touched (1 to 5).
  void slotTouched(int slot);
  const std::shared_ptr<host::LayoutNode>& slot(int i) const { return m_slots.at(static_cast<std::size_t>(i - 1)); }

 private:
  Model* model() const;
  void checkGuide();
  std::array<std::shared_ptr<host::LayoutNode>, 5> m_slots;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(jinjie_bottom_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_subunit_jinjie_bottom
