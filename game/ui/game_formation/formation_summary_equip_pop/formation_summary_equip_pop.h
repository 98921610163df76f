// The slot action pop "game_formation.formation_summary_equip_pop" (`summary_equip_pop_model`,
// `_control`, `_view`): four buttons beside a filled slot {equipId, index, pos, isMoZu}:
// detail (101), level up or, for a soldier, refine (102), step up (103) and exchange (104).
// The first three open the equipment screens (slots 1..4) or the soldier screens (5 and 6),
// close the pop and hide the summary until that screen answers "showUI"; exchange hands the
// slot back to the summary ("replace_overview"), which opens the slot picker. A touch that
// begins outside the panel closes the pop and goes on to what lies below.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/formation/formation_guide.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_formation_formation_summary_equip_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(summary_equip_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_equip_id;
  int m_index = 0;
  int m_posIndex = 0;
  bool isMoZu = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(summary_equip_pop_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  // Tutorial: the step-chain rules (team 1) run when the pop enters; "btn_levelup" is its
  // level-up button.
  std::shared_ptr<game::formation::FormationGuide> m_guide;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(summary_equip_pop_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_summary_equip_pop
