// The recommendations page "friend.friend_commend" of the friends screen (tab 103): players the
// server recommends, a search by uid that shows the players found in their place, a fresh set
// of recommendations, and friend requests from a row or from the stranger's card.
// `friend_recommend` (full loading at opening, small on refresh) gives {recommend_friends:
// [{user}]}.
//
// Layout "ccb/friend/ui_friend_recommend.ccbi": the search box in "text_node" (at most 20
// characters, placeholder "请输入要查找的玩家的uid..." at size 14; typing does nothing until a
// button is pressed), search (tag 11), refresh (tag 12) and the list in "table_node" (rows of
// "ccb/friend/ui_invite_item.ccbi": level, name, combat, portrait and online state;
// "present_btn" sends the request). Search sends `friend_search` {target_id = the typed text,
// raw: the request layer encodes it}, whose `user` list becomes the page's list, the box
// keeping its text; an empty box shows "请输入正确的信息!" and sends nothing. Refresh replaces the
// data, empties a box holding text and reloads from the top. A request (`friend_apply_friend`,
// or "applyFriendSuccess" {uid} from the stranger card) drops every entry of that player and
// empties a box holding text. Reloads after a search or a request keep the offset with more
// than 3 entries, never leaving space above the first row. A row opens the stranger card (tag
// "friend_commend"). A failed request changes nothing here.
#pragma once
#include <memory>
#include <string>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EditBox;
class LayoutNode;
class TableView;
}  // namespace host

namespace game::ui::friend_friend_commend {

inline constexpr int kSearch = 11;
inline constexpr int kRefresh = 12;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(friend_commend_model);
  void onCreate() override;
  void searchFriend(const std::string& text);
  void refreshRecommendFriend();
  void applyFriend(const json& uid);
  // The list shown (created empty when the data has none).
  json& recommendFriends();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(friend_commend_view);
  void onCreate() override;
  // A new empty search box in "text_node", replacing the one there.
  void createTextBox();
  // The box's text ("" without a box).
  std::string searchText() const;
  // Reloads the rows; `keepOffset` restores the place by the page's rule.
  void refreshListView(bool keepOffset);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
  std::shared_ptr<host::EditBox> m_box;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(friend_commend_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_friend_commend
