// The soldier step-up pop "soldier.step_up": the soldier's name and step now and after, the
// money it costs, the attributes before and after (at the record's level), and one material
// slot filled at once with the first usable piece (`getEquipStepUpMaterial`: same type, step 0,
// same quality, not worn); a press on the slot opens the picker "equip.equip_step_up_pop"
// {data, flag true}, which answers "EquipStepUpMaterialPop" {mat}.
//
// Params {equip_id, openType, index (not read)}. 1040 sends `equip_step_up` {master, material}
// (small loading pop; the callback hears failures too) and the pop is busy until the success
// effect's first section ends ("show_step_anim_end": redraw, "new_upgrade" to the soldier
// detail pop) or the request fails ("show_step_false"). The pop checks only that a material is
// chosen ("请选择进阶材料"); level and money are the server's to refuse. An effect that cannot
// be built counts as ended, so the busy flag never stays set. 99999 closes and sends "showUI" to
// the opener. At the top step the button is disabled, the slot closed and after equals before.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::soldier_step_up {

using json = nlohmann::json;

inline constexpr const char* kViewName = "soldier.step_up";
inline constexpr const char* kLayout = "ccb/soldier/ui_soldier_advance_pop";
inline constexpr const char* kPicker = "equip.equip_step_up_pop";
inline constexpr const char* kDetailPop = "soldier.soldier_info_pop";
inline constexpr int kStepUpTag = 1040;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(soldier_step_up_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  // The soldier's config row and, when it has one, its next kind's row and step-up row.
  struct Kinds {
    const json* record = nullptr;
    const json* row = nullptr;
    const json* stepUp = nullptr;
    const json* next = nullptr;
  };
  Kinds kinds() const;
  std::vector<std::string> candidates() const;
  void advanceSoldier();

  std::string m_equipId;
  std::string m_openType;
  std::optional<std::string> m_cur_setup_material_id;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(soldier_step_up_view);
  void onCreate() override;
  void onEnter() override { refreshUI(); }
  void refreshUI();
  void refresStepMaterial();
  void startShowStepUpAnimation();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::LayoutNode> m_material;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(soldier_step_up_control);
  void onHandle(const MsgKey& msg, const json& data) override;

  bool m_isAdvance_ing = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::soldier_step_up
