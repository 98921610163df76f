// The step-up tab (202) of the older equipment scenes: tab node `equip_step_up`, index 3. It
// shows the piece before and after its next step (`equip_step_up` row of its kind) with the
// price, one material slot and the step-up button 1040.
//
// Every press lists the candidates anew (`getEquipStepUpMaterial`: same sort and quality, step
// 0, worn nowhere) and, with none chosen, takes the first. The checks run in the live order
// (game/equipment/older_screens_rules.h): the top step first, then all met (send), then no
// candidate, then the piece's own level against `need_level`, then the money; each refusal is a
// tip. At the top step the button is drawn grey but stays pressable. The slot (15) opens the
// material picker "equip.equip_step_up_pop" {data = the candidates, flag = false}; its answer
// reaches the scene (a stand-in for "equip_new.equip_step_up"), which updates this node with
// "selectEquip". Every update puts the first candidate in the slot (none: the empty frame), then
// the picked one for "selectEquip", and the step-up sends the piece in the slot.
//
// The earlier folder's variant (`folderVariant`) always shows and sends the first candidate (a
// pick changes neither), frames the slot from the quality table's `quality_bg` (empty:
// "icon_frame_equip_blue.png") with pictures at 0.4, shows the item panel `item_node` for a
// step of `material_type` 2 (the first `need_item` entry: its picture, "owned/needed" with the
// owned count summed over the item's stacks, greyed when short) and fills the gain rows
// `equip_property_node_1..6` (earlierRows) with "+" and previewEquipStepUpChange's gain rounded
// up.
#pragma once
#include <string>
#include <vector>

#include "game/ui/equip/equip.h"

namespace game::ui::equip::equip_step_up {

inline constexpr int kTagStepUp = 1040;
inline constexpr int kTagSlot = 15;
inline constexpr const char* kPicker = "equip.equip_step_up_pop";
inline constexpr const char* kEmptyFrame = "zhuangbei_bg_pinzhi_0.png";
inline constexpr const char* kVariantEmptyFrame = "icon_frame_equip_blue.png";

class Node : public equip_base_node {
 public:
  using equip_base_node::equip_base_node;
  std::string equipId;
  std::string temp;  // the chosen material

  // The candidates of the piece, listed anew.
  std::vector<std::string> candidates() const;

 protected:
  void onCreate(const engine::NodePtr& parent) override;
  void onUpdateContent(const json& data, std::string_view kind) override;
  bool btnPressed(int tag) override;

 private:
  void putMaterial(const std::string& id);
  void drawBlocks();
  void drawVariantParts();
};

}  // namespace game::ui::equip::equip_step_up
