// The equipment detail pop "equip_new.equip_info_scene" (`equip_info_scene_model`, `_control`,
// `_view`): one owned piece of sort 1 to 4 {equipId, openType, index, pos, isMoZu} with its
// name in its quality colour, step, level, sort icon, picture, up to four attribute rows and
// the suit block. Only equipId and openType are read; index, pos and isMoZu travel on to the
// step-up and enhancement pops unread.
//
// The report target is copied when the model enters, so the table handed on to the step-up
// (1002) and enhancement (1003) pops, which gets openType "equip_new.equip_info_scene", does not
// change where this pop reports. Opening either hides this pop (it stays open and registered);
// their "showUI" shows it again and redraws the three blocks from the player state, so a level
// or kind changed there shows here. The close button (99999) closes and sends "showUI" to the
// opener; the suit button (1004) opens the suit pop for a piece of a suit, else shows the tip
// "当前装备没有套装属性".
//
// Attribute rows: positive attributes in ascending index, at most four, 50 points apart from
// H - 65, values rounded down for indices 1 to 5 and "%.1f%%" from 6; empty rows fill to four.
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

namespace game::ui::equip_new_equip_info_scene {

inline constexpr const char* kViewName = "equip_new.equip_info_scene";
inline constexpr const char* kSuitPop = "equip_new.equip_info_scene.equip_suit_pop";
inline constexpr const char* kRowLayout = "ccb/equip/ui_equip_info_item";
inline constexpr int kTagClose = 99999;
inline constexpr int kTagStepUp = 1002;
inline constexpr int kTagEnhance = 1003;
inline constexpr int kTagSuit = 1004;
inline constexpr float kRowPitch = 50;
inline constexpr float kRowMargin = 40;
inline constexpr float kRowX = 10;
inline constexpr float kSuitPictureScale = 0.18f;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_info_scene_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string equipId;
  std::string m_openType;
  TablePtr equipConfig, equipInfo, equipSuit;
  bool suit_btn_tag = true;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_info_scene_view);
  void onCreate() override;
  void onEnter() override;
  void showPopView() override;
  void displayEquipProperty();
  void displayEquipOtherData();
  void displayEquipSuitData();

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_info_scene_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void openChild(const char* view);
};

ScreenFactory screenFactory();

}  // namespace game::ui::equip_new_equip_info_scene
