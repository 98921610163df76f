// The older single-mail pop "pops/message_pop": given one mail ({messages} = the mail record),
// it shows the sender as its title ("系统消息" for the system), the text, and the gifts spread
// evenly across `m_reward_node` (the gift area only with gifts). Its one button (tag 1, "领取"
// with gifts, "确定" without) reads the mail with `notify_read`, without a loading pop and with
// failures silent, one read in flight; on success the reward tips float, "receive" with the
// reply's `messages` goes to the view that opened it (`openType`), and the pop closes. Tag 999
// closes it.
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/request_guard.h"

namespace game::ui::pops_message_pop {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(messagePopModel);
  void onCreate() override;
  nlohmann::json mail() const;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(messagePopControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  shop::InFlight m_reads;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(messagePopView);
  void onCreate() override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_message_pop
