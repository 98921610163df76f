// The equipment preview "unit_description.equip_description" (`equip_description_model`,
// `_control`, `_view`): one equipment kind, an equip row {equipId}, as a level-1 piece,
// whether or not the player owns one. It uses the owned-equipment detail layout
// "ccb/equip/ui_equip_info_scene.ccbi" with the step-up and level-up groups hidden, and sends
// no request and nothing to its opener.
//
// Drawn once on entering: up to four rows of the positive attributes of
// `getEquipAttrsByCidAndLv`(id, 1) by index ascending (below 6 floored, else "%.1f%%"),
// "Lv.1", "+step" when not 0, the name in the quality colour, the type frame
// "zhuangbeileixing_<sort>.png", the picture, and the suit strip: the suit's parts with their
// quality frames, names and step-0 pictures, slots past the parts masked; no member is marked
// owned or worn. Buttons: 99999 closes (the only way out); 1004 opens the suit preview
// {equip_cid = id} when the kind has a suit, else tips "当前装备没有套装属性".
//
// An id without an equip row draws nothing and its suit button tips.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::unit_description_equip_description {

inline constexpr int kTagBack = 99999;
inline constexpr int kTagSuit = 1004;
inline constexpr float kRowPitch = 50;
inline constexpr float kRowTop = 25 + 40;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_description_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_equipId;
  TablePtr m_equip, m_equipInfo, m_equipSuit;
  // Whether the kind belongs to a suit; set when the suit strip is drawn.
  bool suit_btn_tag = true;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_description_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void drawAttributes(const json& row);
  void drawHeader(const json& row, const json& info);
  void drawSuit(const json& row);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_description_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::unit_description_equip_description
