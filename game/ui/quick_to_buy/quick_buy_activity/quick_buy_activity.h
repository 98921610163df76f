// The quick-buy activity pop "quick_to_buy.quick_buy_activity": the diamond price of the next
// extra attempt of a daily activity chapter. No screen opens it.
//
// Parameters: active_chapterID (a key of config `active_chapter`), activity_bought (attempts
// bought so far), openType. The price is buy[activity_bought + 1] of the chapter; when the
// list has no such entry the first is shown and no purchase is left, and the buy (tag 102)
// shows "没有购买次数了". With a purchase left the buy sends no request (there is none for it):
// the pop stays open. Tags 99999 and 101 close.
#pragma once
#include <memory>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::quick_to_buy_quick_buy_activity {

inline constexpr int kTagClose = 99999;
inline constexpr int kTagCancel = 101;
inline constexpr int kTagBuy = 102;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(quickBuyActivityModel);
  void onCreate() override { getData(); }
  void onEnter() override;

  double m_price = 0;
  bool m_purchaseLeft = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(quickBuyActivityView);
  void onCreate() override;
  std::shared_ptr<host::LayoutNode> m_layout;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(quickBuyActivityControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::quick_to_buy_quick_buy_activity
