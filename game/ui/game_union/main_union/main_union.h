// The guild main screen "game_union.main_union", a full scene opened by a successful join with
// the joined guild's row as parameters (it replaces the guild screen, which waits on the back
// stack and is rebuilt with a fresh first page on the way back).
//
// Layout "ccb/union/main_union.ccbi": `name` in "union_name", `player_count` in "cur_count",
// "/" and `player_max` in "max_count", the guild `id` in "address_count", the portrait at 0.3
// in "renwu_node"; "union_describ" keeps the layout's text. The member list in "list_node":
// always 5 rows, the list's width by 82, of "ccb/union/main_union_item.ccbi", as the layout has
// them. Buttons through "onMainBtnClick": 99999 back; 1 to 5 nothing; 6 closes the management
// pop "game_union.main_union.main_manage_union" when it is open (by its "close_manage_union");
// 7 opens it when it is closed.
//
// A tap on member row r closes the management pop first when it is open, then puts the leave
// panel ("ccb/union/leave_union_item.ccbi", child tag 33 of the row's "btn_node"; its
// "present_btn" carries 600 + r) on that row alone. The panel's button posts "out", which
// sends `guild_quit` silently; its reply is not read and the screen stays.
//
// "game_union.main_union.main_manage_union" (layout "ccb/union/main_manage_union.ccbi", no
// touches of its own): its buttons do nothing; "close_manage_union" closes it.
// "game_union.main_union.leave_union": a full screen showing "ccb/union/leave_union_item.ccbi"
// in its middle, over a backdrop with the title `kLeaveTitle` ("leave_title") and the question
// `kLeaveQuestion` ("leave_question"); nothing opens it, and its button 4 does nothing.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::game_union_main_union {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(main_union_model);
  void onCreate() override { getData(); }
  // The joined guild's row (the parameters).
  json guild() const;
  bool manage_union_open = false;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(main_union_view);
  void onCreate() override;
  // Puts the leave panel on member row `number` (from 1) and takes it off every other row.
  void showLeavePanel(int number);
  // The member row of `number` (from 1), when it is built.
  std::shared_ptr<host::LayoutNode> memberRow(int number) const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(main_union_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  void closeManage();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_union_main_union

namespace game::ui::game_union_main_union_main_manage_union {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(main_manage_union_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(main_manage_union_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(main_manage_union_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_union_main_union_main_manage_union

namespace game::ui::game_union_main_union_leave_union {

inline constexpr engine::Color4B kLeaveBackdrop{40, 30, 50, 255};
inline constexpr std::string_view kLeaveTitle = "退出公会";
inline constexpr std::string_view kLeaveQuestion = "确定要退出当前公会吗？";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(leave_union_model);
  void onCreate() override { getData(); }
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(leave_union_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(leave_union_control);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_union_main_union_leave_union
