// The forced replacement pop "pops/equip_force_replace_pop" (`equip_force_replace_model`,
// `_control`, `_view`): confirms moving a piece {equipid, pos, index, card_id} that another
// position wears onto position `pos`. It names the wearer it finds itself (`equipInEquipPos` of
// slot `index`): the card's character name, or "" when that position holds no card.
//
// Cancel (tag 2) closes and sends nothing. Replace (tag 3) sends "equip_put_on" {equip_id,
// pos - 1, force 1}; on success "replaceOver" {equip_id, pos} goes to the formation's slot
// picker and the pop closes; a failure (the request layer's alert) leaves it open to try again
// or cancel. The reply's state update carries the new equip_pos rows.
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

namespace game::ui::pops_equip_force_replace_pop {

inline constexpr const char* kViewName = "pops/equip_force_replace_pop";
inline constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";
inline constexpr int kTagCancel = 2;
inline constexpr int kTagReplace = 3;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(equip_force_replace_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  // Sends the forced put-on; nothing without an id or a position. Success: "equip_on_over".
  void forceReplaceEquip(const std::string& equipId, int pos, int force);

  json params = json::object();
  std::string equipid;
  int pos = 0;
  int index = 0;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(equip_force_replace_view);
  void onCreate() override;
  void onEnter() override;

  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(equip_force_replace_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_equip_force_replace_pop
