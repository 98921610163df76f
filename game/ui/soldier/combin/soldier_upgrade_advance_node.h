// The advance panel of the soldier upgrade scene (`soldier_upgrade_advance_node`): the soldier
// now and after its next step (cells 1 and 2, the looping arrow "anim_heti_jinjie"), or alone at
// its top step (cell 3 and the note); the cost; the material (the scene's chosen one, else the
// first candidate); the advance button 501, enabled when a target exists and the money covers
// `need_money` (equal is enough), and the material choice 601. Its buttons go to the scene's
// control as "upgrade_advance_btnclick", a module cell's as "module_btnclick".
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/old_screens/tab_node.h"

namespace host {
class LayoutNode;
}

namespace game::ui::soldier_combin {

class soldier_upgrade_advance_node : public TabNode {
 public:
  soldier_upgrade_advance_node(std::weak_ptr<controlBase> control, std::string equipId)
      : TabNode(std::move(control), 0), m_equipId(std::move(equipId)) {}

  std::string m_equipId;
  std::array<std::shared_ptr<host::LayoutNode>, 3> m_cells{};

 protected:
  TabNodeLayout layout() const override;
  void onCreate(const engine::NodePtr& parent) override;
  void onUpdateContent(const json& data, std::string_view kind) override;
  bool btnPressed(int tag) override;

 private:
  void fillCell(size_t k, const json& equipRow);
  void showMaterial(const std::string& id);
};

}  // namespace game::ui::soldier_combin
