// The welfare screen "game_reward", a pop-up over the town (the town's welfare button opens it
// with {btnID: 102}), and its four tab views, each a pop-up of its own opened by view name over
// the same root while the screen is open (rules in game/welfare/welfare_rules.h):
//   101 "game_reward.reward_daily"        the seven-day login gift
//   102 "game_reward.reward_main"         the level rewards
//   103 "game_reward.reward_online"       the online-time reward
//   104 "game_reward.reward_free_action"  the free energy
//
// The screen: on creation the shared lists (`mission_lists`, shared with the missions screen)
// are emptied, which also clears their fetched flags, and the home name becomes
// "game_main_scene". The view selects the first tab on its bar (a `btnID` that is no tag as a
// number selects none and opens no tab) and queues its tag; a tag message closes the open tab
// view and opens the tag's. "refreshRedPoint" redraws the tab badges of "reward"/"101".."104";
// "check_guide" runs the screen's tutorial rule (step 1205 on the close button after 1204).
// Close (99999), in order: the five shared globals to none, the open tab view closed,
// "dataChanged" to the town's top bar, "close" to the tutorial pointer, "game_reward_close" to
// the town, the screen closed.
//
// The tabs ask the server when they open (the level tab once per visit: its rows stay in
// `main_mission_data`, and the flag is set only when they are stored, so a failed index
// request is tried again next time); a failed first request shows the request layer's error pop
// and no tab view. Claims show the reward tips, rebuild from the reply and send "refreshRedPoint"
// to "game_reward"; a failed claim changes nothing. The login gift's claim goes with the small
// loading pop and its error pop, one at a time; the free energy's claim goes one at a time
// while its window is open (the tip "已经领取过奖励或未在领取时间内，请稍后领取" otherwise), a
// one-shot control timer asks again when the window ends, and its sign shows in colour while
// the window is open and grey while not.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/welfare/welfare_rules.h"

namespace host {
class LayoutNode;
class EventListView;
}  // namespace host

namespace engine {
class Layer;
}

namespace game {
class VQTabBar;
namespace guide {
class GuideStage;
}
}  // namespace game

namespace game::ui::game_reward {

using json = nlohmann::json;

inline constexpr std::string_view kViewName = "game_reward";
inline constexpr std::string_view kDailyTab = "game_reward.reward_daily";
inline constexpr std::string_view kLevelTab = "game_reward.reward_main";
inline constexpr std::string_view kOnlineTab = "game_reward.reward_online";
inline constexpr std::string_view kEnergyTab = "game_reward.reward_free_action";
inline constexpr int kCloseTag = 99999;
inline constexpr int kClaimEnergyTag = 1003;
inline constexpr std::string_view kEnergyTip = "已经领取过奖励或未在领取时间内，请稍后领取";

class reward_model : public dataBase {
 public:
  RC_CLASS_NAME(reward_model);
  void onCreate() override;
  std::optional<int> m_curBtnID;
};

class reward_control : public controlBase {
 public:
  RC_CLASS_NAME(reward_control);
  void onCreate() override;
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  std::string m_cur_view;  // the open tab view, "" none
};

class reward_view : public popBase {
 public:
  RC_CLASS_NAME(reward_view);
  void onCreate() override;
  void refreshRedPoints();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<VQTabBar> m_tabs;
  std::shared_ptr<guide::GuideStage> m_stage;
};

// ---- What the three list tabs share ----

// A list tab's view: layout "ccb/ui_reward_pop.ccbi" (z-order 10), the banner sheet, the list
// in `reward_list` with one row layout "ccb/ui_reward_item.ccbi" per entry.
class RewardListView : public popBase {
 public:
  void onCreate() override;
  // The rows shown and how one looks (by the tab).
  virtual size_t rowCount() const = 0;
  virtual void fillRow(host::LayoutNode& item, size_t index) = 0;
  // The rewards (RewardTuple list) a row shows.
  virtual json rowRewards(size_t index) const = 0;
  // Rebuilds the list in `reward_list`, replacing the old one.
  void rebuildList();
  // The banner frame, centred in `bannerNode`, stretched horizontally by 435/404.
  void setBanner(const std::string& frame);
  std::shared_ptr<engine::Layer> getChuanqiCardLayer() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EventListView> m_list;
  // The row layouts by index as last built.
  std::vector<std::shared_ptr<host::LayoutNode>> m_items;

 protected:
  // The reward strip of a row: icons at x = width x (0.25 x (i - 1 + shift) + 0.1).
  void fillStrip(host::LayoutNode& item, const json& rewards, float shift);
};

// ---- 101 login gift ----
class reward_daily_model : public dataBase {
 public:
  RC_CLASS_NAME(reward_daily_model);
  void onCreate() override;
  // Claims the gift at this 1-based position of `dailyData`.
  void getDailyReward(int position);
  // Builds the rows from a reply's days and status.
  void buildRows(const json& data);

  double m_days = 0;
  double m_status = 1;
  std::vector<welfare::GiftDay> dailyData;
  bool m_claiming = false;
};
class reward_daily_control : public controlBase {
 public:
  RC_CLASS_NAME(reward_daily_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};
class reward_daily_view : public RewardListView {
 public:
  RC_CLASS_NAME(reward_daily_view);
  void onCreate() override;
  size_t rowCount() const override;
  void fillRow(host::LayoutNode& item, size_t index) override;
  json rowRewards(size_t index) const override;
  void refresh();
};

// ---- 102 level rewards ----
class reward_main_model : public dataBase {
 public:
  RC_CLASS_NAME(reward_main_model);
  void onCreate() override;
  void getOnceReward(const std::string& id);
};
class reward_main_control : public controlBase {
 public:
  RC_CLASS_NAME(reward_main_control);
  void onCreate() override;
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
};
class reward_main_view : public RewardListView {
 public:
  RC_CLASS_NAME(reward_main_view);
  void onCreate() override;
  size_t rowCount() const override;
  void fillRow(host::LayoutNode& item, size_t index) override;
  json rowRewards(size_t index) const override;
  // The list, the banner, then (unless told not to) the tutorial check.
  void refresh(bool guide = true);
  void checkGuide();

  std::shared_ptr<host::LayoutNode> guideNode;
  std::shared_ptr<guide::GuideStage> m_stage;
};

// ---- 103 online rewards ----
class reward_online_model : public dataBase {
 public:
  RC_CLASS_NAME(reward_online_model);
  void onCreate() override;
  void getOnceReward(const std::string& id);
};
class reward_online_control : public controlBase {
 public:
  RC_CLASS_NAME(reward_online_control);
  void onCreate() override;
  void onHandle(const MsgKey& msg, const json& data) override;
};
class reward_online_view : public RewardListView {
 public:
  RC_CLASS_NAME(reward_online_view);
  void onCreate() override;
  size_t rowCount() const override;
  void fillRow(host::LayoutNode& item, size_t index) override;
  json rowRewards(size_t index) const override;
};

// ---- 104 free energy ----
class reward_free_action_model : public dataBase {
 public:
  RC_CLASS_NAME(reward_free_action_model);
  void onCreate() override;
  // Reads a reply's gift (1 and 0 without one).
  void readGift(const json& data);
  // The repeated request when the window ends: no overlay, no failure notice.
  void refreshNetData();
  void getGiftAward();

  std::string m_gift_id = "1";
  double m_gift_time = 0;
  bool m_claiming = false;
};
class reward_free_action_control : public controlBase {
 public:
  RC_CLASS_NAME(reward_free_action_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  void checkCountDown();
  void countDown(double seconds);
  std::optional<int> m_timer;
};
class reward_free_action_view : public popBase {
 public:
  RC_CLASS_NAME(reward_free_action_view);
  void onCreate() override;
  void refreshUI();
  std::shared_ptr<host::LayoutNode> m_layout;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_reward

namespace game::ui::game_reward_reward_daily {
ScreenFactory screenFactory();
}
namespace game::ui::game_reward_reward_main {
ScreenFactory screenFactory();
}
namespace game::ui::game_reward_reward_online {
ScreenFactory screenFactory();
}
namespace game::ui::game_reward_reward_free_action {
ScreenFactory screenFactory();
}
