// The friend list page "friend.friend_list" of the friends screen: `friend_friends` (full
// loading) gives {friends: [{user, has_send_gift}], friend_len, friend_top}, kept by the model
// and patched in place.
//
// Layout "ccb/friend/ui_friend_list.ccbi": "friend_count_label" ("%d/%d" of friend_len and
// friend_top), the give-all button "yijianzengsong_btn" (tag 1; enabled only when a gift is due
// to some friend at opening) and the list in "table_node" (rows 140 high of
// "ccb/friend/ui_present_item.ccbi", touch priority 2): level, name, combat, portrait, the
// online state ("在线"/"离线" with its frame; neither when absent), and the gift button, off once
// the friend was given one. A row's gift sends `friend_send_gift` {target_id}, give-all
// `friend_send_gift_toall` (both small loading; "已赠送完毕!" when no gift is due); a success
// marks the entries and reloads keeping the offset. A row tap opens "friend.detail_pop"
// {data: user, tag: "friend_list"}. "deleteFriendOver" {uid} drops that friend (uids as text),
// shows the count of entries left and moves the offset by one row.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::friend_friend_list {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(friend_list_model);
  void onCreate() override;
  json& friends();
  void sendGift(const json& uid, int row);
  void sendGiftToall();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(friend_list_view);
  void onCreate() override;
  bool getHasSendTag();
  void refreshFriendsCount(long long count);
  // Reloads the rows; `moved` adds one row's height to the offset it had.
  void refreshListView(bool moved = false);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(friend_list_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  void getDeleteFriendAfterData(const json& uid);
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_friend_list
