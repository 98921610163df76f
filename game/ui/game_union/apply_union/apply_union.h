// The guild list "game_union.apply_union", the first page of the guild screen: a pop-up on it
// that takes no touches itself. Opening asks `guild_all` {page 0} with the full loading pop (a
// failure builds nothing; the tabs stay usable); its `guild_list` and `seed` start the pager
// (game/guild/guild_rules.h). A pull past the end while the rows are a multiple of 9 asks the
// next page {seed, page} silently, one at a time; its rows are appended and the list shows the
// old last rows at the bottom with the new ones below.
//
// Layout "ccb/union/apply_union.ccbi": the search box in "content_node" (20 characters,
// placeholder "请输入公会名称/ID..." at 14), button 1 (through "onMainFuncClick") searches:
// an empty box shows "请输入正确的信息", else `guild_one` {ass_id} silently; its one `guild`
// becomes the list, shown from the top. The list in "list_node": rows the list's width by 115
// of "ccb/union/apply_union_item.ccbi" ("union_name", "cur_count", " /" and the limit in
// "max_count", the portrait at 0.3 in "icon_node"); the row's "present_btn" (callback
// "cellFuncClick") carries 700 + the row's number from 1 and posts "cellBtnClick" with it: a
// full guild shows "公会人数已达上限，不能申请加入!", a row without id sends nothing, any other
// sends `guild_one` {guild_id} silently and on success opens the guild main screen
// "game_union.main_union" with that row.
#pragma once
#include <memory>

#include "game/guild/guild_rules.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EditBox;
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::game_union_apply_union {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(apply_union_model);
  void onCreate() override;
  void onEnter() override;
  game::guild::GuildPager m_pager;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(apply_union_view);
  void onCreate() override;
  // Reloads the rows and shows the last `received` of them below the rows that were there.
  void received(int rows);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
  std::shared_ptr<host::EditBox> m_box;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(apply_union_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  // The pull past the end: asks the next page unless one is on the way.
  void requestNextPage();
  void search();
  // The join of row `number` (from 1).
  void join(int number);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_union_apply_union
