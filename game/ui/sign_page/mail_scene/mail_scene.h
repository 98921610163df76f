// The mail screen "sign_page/mail_scene": a full scene that carries, one at a time, the list pop
// "sign_page/mail_scene/mail_pop1" and the mail pop "sign_page/mail_scene/mail_pop2" (rules in
// game/mail/mail_rules.h). The model requests `notify_messages`; the scene opens only on its
// success and then opens the list pop with the reply. The two pops replace each other (the open
// one closes, then the other opens), each given the mail list data as its parameters.
//
// The mail pop reads its mail with `notify_read` {message_id}: one read in flight (a second tap
// while it waits sends nothing), with the small loading pop and the error pops. On success the
// reward tips float, the "email" red dot is cleared, and the list pop opens with the reply, so the
// list is always the server's. Even tags go back to the list without a request. The close button
// of the scene (touch priority -100, above the pops) or of either pop opens the town.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
class EventListView;
}

namespace game::ui::sign_page_mail_scene {

inline constexpr const char* kListPop = "sign_page/mail_scene/mail_pop1";
inline constexpr const char* kMailPop = "sign_page/mail_scene/mail_pop2";
inline constexpr int kCloseBtnPriority = -100;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(mailSceneModel);
  void onCreate() override;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(mailSceneControl);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(mailSceneView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

ScreenFactory screenFactory();

}  // namespace game::ui::sign_page_mail_scene

namespace game::ui::sign_page_mail_scene_mail_pop1 {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(mailListModel);
  void onCreate() override;
  // The list data the pop was given.
  nlohmann::json listData() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(mailListControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(mailListView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EventListView> m_list;
};

ScreenFactory screenFactory();

}  // namespace game::ui::sign_page_mail_scene_mail_pop1

namespace game::ui::sign_page_mail_scene_mail_pop2 {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(mailPopModel);
  void onCreate() override;
  int position() const;
  nlohmann::json listData() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(mailPopControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  shop::InFlight m_reads;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(mailPopView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

ScreenFactory screenFactory();

}  // namespace game::ui::sign_page_mail_scene_mail_pop2
