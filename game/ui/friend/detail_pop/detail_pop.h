// The player cards: the friend card "friend.detail_pop", the stranger card "friend.vip_pop" and
// the removal confirmation "friend.delete_comfirm". Each reads one `PlayerSummary` (params
// {data, tag} from the friends pages, or the bare chat record from the chat rows) and reports
// to the page its `tag` names.
//
// Friend card ("ccb/friend/ui_friend_detail_11.ccbi"): level, name, combat, portrait, online
// state (the layout's own when the record has none) and VIP level ("0" for a record without
// one); blocks touches below. 3 private chat, 4 opens the confirmation with the same params,
// 99999 closes; "deleteFriendOver" {uid} goes on to "friend.friend_list" and the card closes.
// Stranger card ("ccb/friend/ui_friend_detail_2.ccbi", closes on a touch outside): 3 private
// chat, 4 `friend_apply_friend` {target_id} (nothing without a uid), whose success sends
// "applyFriendSuccess" {uid} to "friend.friend_commend" when opened from it and closes; 1, 2, 5,
// 6 the tip "该功能尚未开启!!!". Private chat switches an open chat pop ("privateChat") or opens
// one on the player, then the card closes.
// Confirmation ("ccb/friend/delete_comfirm_pop.ccbi", "你确定要和%s" in "describe_label"): 12
// `friend_remove_friend` {target_id} (nothing without a uid); on success "deleteFriendOver" to
// the friend card and, with the uid, to "friend.vitality_receive" or "friend.friend_list" as the
// tag says; 11 cancels: "deleteFriendOver" without data to the friend card; both close.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::friend_detail_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(detail_pop_model);
  void onCreate() override { getData(); }
  // The card's params as given.
  json params() const;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(detail_pop_view);
  void onCreate() override;
  void onEnter() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(detail_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_detail_pop

namespace game::ui::friend_vip_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(vip_pop_model);
  void onCreate() override { getData(); }
  void applyFriend(const json& uid);
};

class View : public popBase {
 public:
  RC_CLASS_NAME(vip_pop_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(vip_pop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_vip_pop

namespace game::ui::friend_delete_comfirm {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(delete_comfirm_model);
  void onCreate() override { getData(); }
  void deleteOneFriend(const json& uid);
};

class View : public popBase {
 public:
  RC_CLASS_NAME(delete_comfirm_view);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(delete_comfirm_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::friend_delete_comfirm
