// The developer screen "test": a row of three tabs, (100, "first"), (200, "second") and
// (300, "third"), in the layout's `content_node` (z 1000, at x 0 and half the node's height).
// Nothing is selected at first; a press on another tab selects it, and the tabs have no
// content. The layout's button 999 goes back through the back stack (nothing when the stack is
// empty). The screen fetches nothing and sends no request.
#pragma once
#include <memory>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/widget/vq_tab_bar_controller.h"

namespace host {
class LayoutNode;
}

namespace game::ui::test {

inline constexpr const char* kViewName = "test";
inline constexpr int kBackTag = 999;
inline constexpr int kTabBarZ = 1000;

// The tabs in bar order.
const std::vector<VQTabBarController::Tab>& demoTabs();

class Model : public dataBase {
 public:
  RC_CLASS_NAME(test_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(test_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBarController> tagContrNode;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(test_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::test
