// `soldier_modules_node`: one recipe of the soldier workshop drawn around its picture (bobbing),
// one slot per module item with the owned count (grey at 0), and the synthesis animation.
//
// The workshop view builds a new node for the selected recipe on every redraw of its info and
// destroys the old one, which ends a running synthesis animation silently (no tip, no end
// message). Messages go to the workshop control, held weakly: "module_btnclick" {slot 1..n}
// when a slot is tapped, "combine_anim_end" when a synthesis animation ends.
//
// The synthesis plays the opening section of the module count alone (the animation node plays
// one section at a time, so starting "impact" after it would cut it), then its closing
// section; the closing section's end shows "获得<name>!" and posts "combine_anim_end". When the
// effect cannot be built, the count has no sections, or the node has no slots, the server has
// synthesised all the same, so the tip and "combine_anim_end" come at once.
#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game {
class AppContext;
class controlBase;
}  // namespace game

namespace game::ui::soldier_combin {

using json = nlohmann::json;

inline constexpr const char* kSlotLayout = "ccb/soldier/ui_soldier_item_node";
inline constexpr const char* kSynthesisAnim = "anim_ui_mozu";

class soldier_modules_node : public std::enable_shared_from_this<soldier_modules_node> {
 public:
  soldier_modules_node(AppContext& ctx, std::weak_ptr<controlBase> control);

  void createNode(const engine::NodePtr& parent, const std::string& recipeKey);
  void updateContent();
  void startShowLevelUpAnimation(const std::string& name, size_t partCount);
  const json* getSoldiersData(const std::string& recipeKey) const;
  bool isCreated() const { return m_ccb_node != nullptr; }
  void destroy();

  std::string m_soldier_id;
  json m_soldier_cfg = json::object();
  std::map<std::string, std::shared_ptr<host::LayoutNode>> m_modules;  // "item1".."itemN"
  std::shared_ptr<host::LayoutNode> m_ccb_node;
  std::shared_ptr<host::qxAnimNode> m_effect;
  std::string nameData;
  size_t length = 0;

 private:
  void finish();

  AppContext& ctx_;
  std::weak_ptr<controlBase> m_control;
};

}  // namespace game::ui::soldier_combin
