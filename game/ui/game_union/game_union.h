// The guild screen "game_union", a full scene opened by the town's "guild" entry without
// parameters. Layout "ccb/union/game_union.ccbi": its buttons post their tags through
// "onMainFuncClick" (99999 goes back); a tab bar in "init_btn_node" (101 "公 会", 102
// "创建公会"; at (20, 70), above its siblings) whose pages are pop-ups on the scene, one at a
// time: tab 101 the guild list "game_union.apply_union" (a fresh first page each time), tab 102
// the founding pop "game_union.create_union". A tab closes the open page by its view name and
// opens its own; tab 101 is open at opening. The pages take no touches of their own, so the
// tabs and back stay usable.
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
namespace game {
class VQTabBar;
}

namespace game::ui::game_union {

inline constexpr int kListTab = 101;
inline constexpr int kFoundTab = 102;

// The page of a tab, or null.
const char* pageOf(int tag);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(main_union_scene_model);
  // No data of its own: the control is built at once.
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(main_union_scene_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(main_union_scene_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  // The open page's view name.
  std::string m_openPage;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_union
