// The step-up pop "equip_new.equip_step_up" (`equip_step_up_model`, `_control`, `_view`): one
// piece {equipId, openType, index, pos} turned into the next kind of its line (the
// equip_step_up row's `end_equip_id`) for one material piece and money; it keeps its id and
// level. The pop shows both kinds' names, steps and attributes at the piece's level, the price
// and the material slot; a piece without a row is at the top step ("(MAX)" rows, price 0, the
// step-up button inactive, the material button's tip "该装备已达到最高级!").
//
// The material slot fills itself with the first candidate (`getEquipStepUpMaterial`: same sort
// and quality, step 0, worn nowhere) at 0.25 on every redraw; the picker
// "equip.equip_step_up_pop" (button 15) puts its pick in at 0.4 ("EquipStepUpMaterialPop").
// The step-up button (1040) runs the checks of game/equipment's decideStepUp: the top-step tip,
// the request, the no-material tip, the level tip, the money quick buy.
//
// A request turns `step_up_btn` and `cailiao_btn` off. On success the reward tips show and
// "jinjieka" plays in `anim_node`; its "impact" end starts "anim_gacha_jinjie" over the picture,
// whose "impact1" end redraws and turns both buttons on. An effect that cannot be built runs
// its end at once. A failed request (its alert dismissed) turns both buttons on again.
// The back button (99999) closes and sends "showUI" to the opener.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}
namespace game::ui::equip_new_equip_attri_view {
class equip_attri_view;
}

namespace game::ui::equip_new_equip_step_up {

inline constexpr const char* kViewName = "equip_new.equip_step_up";
inline constexpr const char* kPicker = "equip.equip_step_up_pop";
inline constexpr int kTagBack = 99999;
inline constexpr int kTagStepUp = 1040;
inline constexpr int kTagMaterial = 15;
inline constexpr int kFirstEffectTag = 11;
inline constexpr int kSecondEffectTag = 12;
inline constexpr float kAutoScale = 0.25f;
inline constexpr float kPickScale = 0.4f;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_step_up_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // Sends the step-up; nothing when either id is missing. Success: "startAnim_stepUp" with the
  // reply's data; failure: "stepUpFailed".
  void stepupEquip(const std::string& master, const std::string& material);
  // The equip_step_up row of a kind, null when it has none.
  const json& stepUpRow(const std::string& cid) const;

  std::string equipId;
  std::string m_openType;
  TablePtr equipConfig, equipInfo, equipStepUp;
  bool material_btn_tag = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_step_up_view);
  View();
  ~View() override;
  void onCreate() override;
  void onEnter() override;
  void redraw();
  void displayEquipProperty();
  void displayEquipOtherData();
  void displayEquipBtn();
  void handsAddEquip(const std::string& id);
  void startAnimation();
  void startAnimation1();
  // step_up_btn and cailiao_btn on or off.
  void setButtons(bool on);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::unique_ptr<equip_new_equip_attri_view::equip_attri_view> m_attr;
  std::optional<std::string> temp;  // the material in the slot

 private:
  Model* model() const;
  void showMaterial(const std::string& id, float scale);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_step_up_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void pressStepUp();
  void pressMaterial();
};

ScreenFactory screenFactory();

}  // namespace game::ui::equip_new_equip_step_up
