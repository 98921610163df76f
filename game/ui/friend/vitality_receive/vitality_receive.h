// The fuel-gift page "friend.vitality_receive" of the friends screen (tab 102): the fuel gifts
// other players sent, accepted one at a time or all at once within a limit. `friend_messages`
// (full loading) gives {messages, accept_action_point, accept_action_point_top}; the page shows
// the messages of sort "action_point" only, and every `friend_read_message` reply replaces the
// data whole.
//
// Layout "ccb/friend/ui_friend_vitality.ccbi": "receive_count_label" ("%d/%d" of the accepted
// gifts and the limit), accept-all "yijianlingqu_btn" (tag 11; enabled, its label
// "yijianlingqu_label" normal, only when gifts wait at opening) and the list in "table_node"
// (rows of "ccb/friend/ui_vitality_item.ccbi": the sender's level, name, combat, portrait and
// online state; "present_btn" accepts that gift). One gift is sent as {message_id} below the
// limit, else "领取次数已达到上限!"; accept-all as {accept_all_point = 1} with gifts waiting
// below the limit, "领取完毕！" at the limit, nothing otherwise (small loading). A success
// clears `friend`/`action`, tells the scene ("action_or_apply_over"), then shows "领取成功!",
// the new count and the list one row further down. A row opens the friend card when the gift's
// `is_friend` is true, the stranger card when false, nothing when absent (tag
// "vitality_receive"); "deleteFriendOver" {uid} from the removal drops every message of that
// sender. A failed request changes nothing here (the request layer shows its error).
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

namespace game::ui::friend_vitality_receive {

inline constexpr int kAcceptAll = 11;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(vitality_reveive_model);
  void onCreate() override;
  // "all_point" (every gift) or "single_point" (the gift of message `id`).
  void acceptPoint(std::string_view kind, const json& id = nullptr);
  const json& data() const;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(vitality_reveive_view);
  void onCreate() override;
  // The gifts of the page data, computed afresh.
  json getActionPointData() const;
  void refrehPlayerPoint();
  // Reloads the rows and moves the offset down by one row.
  void refreshListView();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_list;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(vitality_reveive_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
  void refreshVitalityDeleteAfterData(const json& uid);
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_vitality_receive
