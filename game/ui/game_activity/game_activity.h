// The earlier activity scene "game_activity": seven weekday tabs (tags 1 to 7) over a row of
// activity cards (rules in game/activity/earlier_activity.h). The model clears "activity_data",
// requests `active_index` without a chapter (the scene opens only on its success) and stores the
// reply's data under "activity_data"; the scene opens on today's tab (the weekday of
// `server_time`). The selected tab's button is disabled, the others enabled.
//
// The cards stand in a host MagicScrollView as wide as `srollView_layer` plus 370 per listed
// activity, card i at half the row's width + 520 (i - 1). A tap on a card plays the button
// sound; a weekday that is not open gives "活动未开启!!!"; else a combiner card opens the
// Tazzarin hub with the day's combiner activities, and any other card the list difficulty
// screen {key}, behind the level gate "当前等级不足!". Back (99999) goes back without reload.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/activity/earlier_activity.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class MagicScrollView;
}

namespace game::ui::game_activity {

inline constexpr float kCardStep = 520;
inline constexpr float kRowExtraPerCard = 370;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(earlierActivityModel);
  void onCreate() override;
  void onEnter() override;
  int m_today = 1;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(earlierActivityControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(earlierActivityView);
  void onCreate() override;
  // Shows weekday d (1 to 7): its tab selected, its cards in the row.
  void showDay(int d);
  void tapCard(int index);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::MagicScrollView> m_row;
  std::vector<std::shared_ptr<host::LayoutNode>> m_cards;
  std::vector<std::string> m_cardIds;
  activity::WeekdayActivities m_day;
  int m_selectedTab = 0;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity
