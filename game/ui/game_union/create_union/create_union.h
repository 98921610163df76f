// The founding page "game_union.create_union" of the guild screen: a pop-up on it that takes no
// touches itself and sends no request when it opens. Layout "ccb/union/create_union.ccbi": the
// name box in "content_node" (20 characters, placeholder "请输入公会名称..." at 10);
// "icon_node" and "cost_label" keep the layout's content. Buttons through "onMainFunc": 2
// opens the icon pop "game_union.create_union.replace_icon"; 3 founds the guild: an empty box
// shows "请输入正确的信息", else `guild_create` {icon, name} goes out silently, `icon` the
// state's cached "union_icon" or 1 (nothing caches it yet). The reply is not read and the page
// stays as it is.
//
// "game_union.create_union.replace_icon" (layout "ccb/union/replace_union_icon.ccbi", no
// touches of its own) offers no choice; its button 1 (through "onMainFunc") closes it.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EditBox;
class LayoutNode;
}  // namespace host

namespace game::ui::game_union_create_union {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(create_union_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(create_union_view);
  void onCreate() override;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EditBox> m_box;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(create_union_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_union_create_union

namespace game::ui::game_union_create_union_replace_icon {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(replace_icon_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(replace_icon_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(replace_icon_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_union_create_union_replace_icon
