// `refine_degree_node`: the refine degree gauge of the soldier pops, ten pips showing a
// soldier's refine level against its cap (see game/soldier/soldier_rules.h for which pip is lit,
// empty or grey), with a flashing preview of a target level that lasts until the next drawing.
//
// The gauge is a plain object held by its view; `createNode` loads its layout into a parent
// (nothing without one) and `destroy` removes it. Its layout's buttons post their tags to the
// control it was made with, held weakly.
#pragma once
#include <array>
#include <memory>
#include <optional>

#include "engine/core/node.h"

namespace host {
class LayoutNode;
}

namespace game {
class AppContext;
class controlBase;
}  // namespace game

namespace game::ui::soldier_combin {

inline constexpr const char* kGaugeLayout = "ccb/soldier/ui_soldier_refining_deg_node";
inline constexpr const char* kPipFrame = "dravvik_icon_jingliandu.png";
inline constexpr const char* kPipPreviewFrame = "dravvik_icon_jingliandu_2.png";

class refine_degree_node {
 public:
  refine_degree_node(AppContext& ctx, std::weak_ptr<controlBase> control);

  void createNode(const engine::NodePtr& parent, std::optional<int> level = std::nullopt, std::optional<int> cap = std::nullopt);
  void setMaxValue(int cap);
  void setValue(int level);
  void updateContent();
  void refreshContent() { updateContent(); }
  void showWillDegree(int target);
  bool isCreated() const { return m_ccb_node != nullptr; }
  void destroy();

  int cur_value = 0;
  int max_value = 0;
  struct Pip {
    engine::NodePtr cnode, bottom, top;
  };
  std::array<Pip, 10> node_items{};
  std::shared_ptr<host::LayoutNode> m_ccb_node;

 private:
  AppContext& ctx_;
  std::weak_ptr<controlBase> m_control;
};

}  // namespace game::ui::soldier_combin
