// The daily sign-in pop "daily_sign": two tracks on two tabs, "每日签到" (101, the loop of config
// `daily_award_loop`) and "豪华签到" (102, config `month_award_coin`, open after a recharge),
// each a grid of day cells in rows of six (rules in game/sign_in/sign_in_rules.h).
//
// The model requests `daily_award_all_reward` (the pop opens only on its success) and builds both
// lists before the view exists, writing the "daily_sign" red dots "101" and "102" the lists
// decide. A tap on the current cell claims it (the daily track with the reply's token, the luxury
// track only when `coin_status` is not 0, else the recharge tips pop "daily_sign.recharge_tips");
// any other cell opens its first award's description. A claim goes with the small loading pop
// and the error pop, one claim at a time: a second tap while one waits sends nothing, and a
// refused claim leaves the cell current. On success the reward tips float, the record takes the
// reply, both lists are rebuilt and the track's red dot is cleared.
//
// Touches: the pop's own full-screen layer is off; a layer at priority 10 swallows every touch
// that begins outside `node_rewards`, and the cell buttons listen at 11, so a cell scrolled out
// of the visible area cannot be tapped. Close (99999) sends "getTipsInfo" to the town first.
#pragma once
#include <memory>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/shop/request_guard.h"
#include "game/sign_in/sign_in_rules.h"

namespace engine {
class Layer;
}
namespace host {
class LayoutNode;
}
namespace game {
class VQTabBar;
}

namespace game::ui::daily_sign {

inline constexpr const char* kRechargeTips = "daily_sign.recharge_tips";
inline constexpr int kFilterPriority = 10;
inline constexpr int kCellPriority = 11;
inline constexpr int kRootPriority = 12;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(dailySignModel);
  void onCreate() override;
  void onEnter() override;
  // Builds both lists from the record and writes their red dots.
  void rebuild();
  const sign_in::TrackList& current() const { return m_tab == sign_in::kLuxuryTab ? m_luxury : m_daily; }

  json m_record = json::object();
  int m_tab = sign_in::kDailyTab;
  sign_in::TrackList m_daily;
  sign_in::TrackList m_luxury;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(dailySignControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  shop::InFlight m_claims;

 private:
  void tap(int position);
  void claimDaily();
  void claimLuxury();
};

class View : public popBase {
 public:
  RC_CLASS_NAME(dailySignView);
  void onCreate() override;
  // Red dots, title and the grid of the current tab, scrolled to the top.
  void redraw();
  // The cell layouts of the grid in list order.
  std::vector<std::shared_ptr<host::LayoutNode>> m_cells;
  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabs;
  std::shared_ptr<engine::Layer> m_filter;

 private:
  std::shared_ptr<host::LayoutNode> makeCell(const sign_in::SignInEntry& entry, int position);
};

ScreenFactory screenFactory();

}  // namespace game::ui::daily_sign
