// The bag "game_pack_scene" {openType 1, 2 or 3}: a full scene with a tab bar and one tab panel
// at a time.
//
// The tab rows come from game/shop/bag_rules.h (1: 101 cards, 104 card fragments; 2: 102
// equipment, 106 modules, 105 equipment fragments; 3: 103 items). The view builds the tab
// bar in "title_node" and selects the first row; the control opens the first row's panel, a
// pop opened by its view name without parameters. Choosing another tab closes the current
// panel by name and opens the chosen one. "item_use" and "item_sell" sent to the bag are
// passed on, with their data, to the current panel. The back button (99999) clears the whole
// "pack" red-dot group and goes back.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/bag_rules.h"

namespace host {
class LayoutNode;
}

namespace game {
class VQTabBar;
}

namespace game::ui::game_pack_scene {

inline constexpr int kTagBack = 99999;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(pack_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  double m_openType = 0;
  std::vector<shop::BagTab> m_tagControlTable;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(pack_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(pack_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  std::optional<std::string> m_cur_view;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_pack_scene
