// The reborn screen's earlier control, the screen "ronglian.reborn.control_backup": the live
// reborn model and view ("ronglian.reborn") driven by a second control. It stands in for
// "ronglian.reborn", so the material picker's "material_select_callback" and the preview's
// "success_reborn" reach it while no live reborn screen is open.
//
// Messages: "addMaterial" opens the picker; "material_select_callback" {materialId, sort} takes
// the material and redraws; "success_reborn" empties the slot at once and redraws; "btn_reborn"
// runs the checks (the live reborn's facts and order: no material "请添加材料", a card in the
// team "请先下阵后再重生", a worn piece or module "已装备，请先卸下再重生", level 1 of a step-0 kind
// "1级0阶不能重生，请重新选择或退出", not affordable (the view's flag: cost at most the coin)
// "钻石不足！！！") and on passing opens "ronglian.reborn_preview_pop" {materialId, sort}.
#pragma once
#include <string>

#include "game/smelting/smelting_rules.h"
#include "game/ui/ronglian/reborn_screens.h"

namespace game::ui::ronglian_reborn_control_backup {

inline constexpr const char* kLiveName = "ronglian.reborn";

// The tip of a refusal, in this control's words.
std::string refusalText(smelting::RebornRefusal refusal);

class ControlBackup : public controlBase {
 public:
  RC_CLASS_NAME(reborn_control);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::ronglian_reborn_control_backup
