// The friends screen "friend.friend_scene" {screenShoot}: a full scene over a picture of the
// town (in "screen_layer"), with four tabs (VQTabBar in "friend_btn_node": 101 "好友列表",
// 102 "燃料领取", 103 "推荐好友", 104 "消息列表") whose pages are pop-ups on the scene, one at a
// time: "friend.friend_list", "friend.vitality_receive", "friend.friend_commend",
// "friend.news_list". A tab closes the open page by its view name and opens its own, which
// fetches afresh; the pages keep their touch layers off so the tabs and back stay usable.
// Tabs 102 and 104 carry the red point while `friend`/`action` and `friend`/`apply` are due
// (at {40, 20} from the tab's centre), recomputed on "action_or_apply_over". 99999: back.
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

namespace game::ui::friend_friend_scene {

inline constexpr const char* kFirstPage = "friend.friend_list";

// The page of a tab, or null.
const char* pageOf(int tag);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(friend_model);
  // No data of its own: the control is built at once.
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(friend_view);
  void onCreate() override;
  void onEnter() override;
  void refreshRedPoints();
  void selectTab(int tag);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabBar;
  engine::NodePtr m_snapshot;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(friend_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;

  std::string m_openPage;
  int m_tag = 101;
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_friend_scene
