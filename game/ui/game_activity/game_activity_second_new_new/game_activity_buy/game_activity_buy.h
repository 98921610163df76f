// The buy pop of an extra attempt, "game_activity/game_activity_second_new_new/game_activity_buy",
// over the difficulty screen, opened with {chapterId, need_money}. `cost_label` shows the price;
// tag 4 closes; tag 5 sends `active_buy` {chapter} with the small loading pop, one at a time (a
// second tap while it waits sends nothing, so a double tap buys one attempt). On success the
// reply's entry of the chapter replaces the shared record's (the "activity_data" table itself),
// "buy_success" goes to the screen below and the pop closes; a failure leaves both as they were.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/request_guard.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_activity_game_activity_second_new_new_game_activity_buy {

inline constexpr int kTagClose = 4;
inline constexpr int kTagConfirm = 5;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(activityBuyModel);
  void onCreate() override { getData(); }
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(activityBuyControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  shop::InFlight m_inFlight;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(activityBuyView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_second_new_new_game_activity_buy
