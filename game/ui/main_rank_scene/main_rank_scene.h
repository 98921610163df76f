// The leaderboards "main_rank_scene", a pop-up over the town opened without parameters: a left
// list of the eight board titles and a right list of the chosen board's rows, with likes.
//
// State (dropped when the pop-up closes): the rows of every board by sort key, the chosen
// board, likes left, and the lists' offsets remembered at the last board tap and the last like.
// Decisions are game/arena/arena_rules.h's (Boards, the likes).
//
// Messages: "choose_item" {board index} (sent for board 1 when the pop-up opens and by a tap on
// a left row) asks `top_rank` {page 0, sort} while the board holds fewer than 20 rows (the
// reply replaces its rows, marks the board, rebuilds both lists and sets likes left to
// 10 − `like_times`), else rebuilds both lists from the rows held; the left list returns to the
// offset remembered at the tap (not on the first build), the right one starts at its top. A pull
// past the end of the right list asks the next page while the board may load more (one page at
// a time per board; the reply is appended to the board and page it named, the first new rows
// shown at the bottom). "zan" {id, sort, index} always sends `open_like` {rank_key, sort}; a
// success with likes left spends one, marks the row, rebuilds the right list at the offset
// remembered at the tap and floats the reward; with none left nothing changes. "info" {id}
// asks `user_info` and opens "main_rank_scene/main_rank_info" {data}. "closeClick" closes.
// Every request has the small loading pop; a failure changes nothing.
//
// Layout "ccb/ui_main_rank.ccbi": "left_listview" (rows 80 high), "right_listview" (rows 100
// high), "zan_count"; "onMainBtnClick" closes. Sheets "pvp/pvp.plist" and
// "head_icon/head_icon.plist".
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/math.h"
#include "game/arena/arena_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::main_rank_scene {

inline constexpr const char* kViewName = "main_rank_scene";
inline constexpr float kLeftRowHeight = 80;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(main_rank_model);
  void onCreate() override { getData(); }

  game::arena::Boards m_boards;
  int m_chosen = 1;
  int m_likesLeft = 0;
  bool m_builtOnce = false;
  engine::Vec2 m_leftOffset;
  engine::Vec2 m_rightOffset;
  std::set<std::string> m_pendingPages;  // "sort:page" of the pages on the way
};

class View : public popBase {
 public:
  RC_CLASS_NAME(main_rank_view);
  void onCreate() override;
  void onEnter() override;

  void rebuildLeft(bool restoreOffset);
  void rebuildRight();
  void rightAppended(int added);
  void rightAt(engine::Vec2 offset);
  void showLikes(int left);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_left;
  std::shared_ptr<host::TableView> m_right;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(main_rank_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  View* view() const { return dynamic_cast<View*>(m_view.get()); }
  // The pull past the end of the right list.
  void requestNextPage();

 private:
  void choose(int index);
  void like(const json& data);
  void info(const json& data);
};

ScreenFactory screenFactory();

}  // namespace game::ui::main_rank_scene
