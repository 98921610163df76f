// The early soldier module node (`soldier_modules_node` of the module ui/soldier/combin/
// modules_node; the workshop's module slots are a different class of the same name): the
// one-module layout "ccb/soldier/ui_soldier_module_pos_node1.ccbi" with a row of eight pips lit
// below a fixed degree of 4 (pips 1 to 3 show their tag-2 sprite). No screen builds it. Its
// buttons go to a `btnPressed` hook when a subclass takes them, else their tag is queued on
// the control as a message without data.
#pragma once
#include <array>
#include <memory>

#include "game/old_screens/tab_node.h"

namespace game::ui::soldier_combin::early {

inline constexpr int kPips = 8;
inline constexpr int kDegree = 4;
inline constexpr int kLitTag = 2;

class soldier_modules_node : public TabNode {
 public:
  explicit soldier_modules_node(std::weak_ptr<controlBase> control) : TabNode(std::move(control), 0) {}

  int m_degree = kDegree;
  std::array<engine::NodePtr, kPips> m_items{};

 protected:
  TabNodeLayout layout() const override;
  void onCreate(const engine::NodePtr& parent) override;
  void onUpdateContent(const json& data, std::string_view kind) override;

 private:
  void redraw();
};

}  // namespace game::ui::soldier_combin::early
