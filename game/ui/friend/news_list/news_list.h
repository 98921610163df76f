// The messages page "friend.news_list" of the friends screen (tab 104): the friend requests
// the player received, agreed to or refused one at a time or all at once. `friend_messages`
// (full loading) gives the message data; the page shows the messages of sort "add_friend" only,
// and every `friend_read_message` reply replaces the data whole.
//
// Layout "ccb/friend/ui_friend_news_list.ccbi": agree-all "all_agree_btn" (tag 111) and
// refuse-all "all_disagree_btn" (tag 112), enabled with their labels normal only when requests
// wait at opening, and the list in "table_node" (rows of "ccb/friend/ui_news_list_item.ccbi":
// the sender's level, name, combat, portrait and online state; "agree_btn" and
// "disagree_btn" answer that request). One request is sent as {agree_friend = 1 or 0,
// message_id}, all as {agree_friend, all_friend = 1}, only while requests wait (small loading).
// A success clears `friend`/`apply`, tells the scene ("action_or_apply_over") and shows the
// list one row further down; agreeing to one shows "您已成功添加%s为好友!" with the name of the
// request pressed. A row opens the stranger card (tag "news_list"). A failed request changes
// nothing here (the request layer shows its error).
#pragma once
#include <memory>
#include <string_view>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::friend_news_list {

inline constexpr int kAgreeAll = 111;
inline constexpr int kRefuseAll = 112;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(news_list_model);
  void onCreate() override;
  // "agree_all_friend" or "disagree_all_friend".
  void allFriend(std::string_view kind);
  // "agree_one_friend" or "disagree_one_friend" for the request `record`.
  void oneFriend(std::string_view kind, const json& record);
  const json& data() const;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(news_list_view);
  void onCreate() override;
  // The requests of the page data, computed afresh.
  json getNewsListData() const;
  // Reloads the rows and moves the offset down by one row.
  void refreshListView();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(news_list_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_news_list
