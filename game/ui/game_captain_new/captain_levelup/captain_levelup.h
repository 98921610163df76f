// The captain level-up pop "game_captain_new.captain_levelup" (`captain_levelup_model`,
// `_control`, `_view`): the leader-mode level raised with the experience items 7 to 10, beside
// the captain in fight (name plate, attributes as computed, picture of its row).
//
// A press on a slot feeds one item into a preview, a hold feeds at a growing pace with the hero
// level-up's feeder (game/heroes/level_up_rules.h, tick for tick the same); the preview never
// passes the player's level ("不能大于玩家等级，无法添加！"), an empty slot answers "道具缺失！".
// The bar fills level by level, each fill chained on the bar's handler. Confirm sends the fed
// counts (`cards_strengthen`, item_count "n7_n8_n9_n10", no loading pop); nothing fed answers
// "请选择升级材料". A success re-reads the counts and plays "impact1" before the refresh.
//
// Owned counts are the sums of the item's stacks, so every stack can be fed. The feed timer
// belongs to the view: a new press or the view's end cancels it, so no tick reaches a closed
// pop. A confirm while its request is pending is ignored, so the items are never sent twice.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "game/heroes/level_up_rules.h"
#include "game/leader/leader_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
}  // namespace host

namespace game::ui::game_captain_new_captain_levelup {

inline constexpr const char* kViewName = "game_captain_new.captain_levelup";
inline constexpr const char* kLayout = "ccb/ui_captain_levelup_pop.ccbi";
inline constexpr int kTagConfirm = 1102;
inline constexpr int kAnimTag = 10, kBarTag = 11, kLabelTag = 10;

// The model of both feeding screens: the four owned counts, the level, the experience and the
// card; read when the screen opens and after a success.
class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_levelup_model);
  void onCreate() override { getData(); }
  void onEnter() override { initData(); }
  void initData();
  json getCaptainCidByLeaderId(const std::string& n);

  std::array<double, 4> materials{};  // material_1 .. material_4
  double leader_level = 0;
  double leader_exp = 0;
  std::string leader_card_id;
};

// The feeding panel shared by the screen and the small pop.
class FeedPanel {
 public:
  virtual ~FeedPanel();
  // The shown counts in slot order (sent with confirm).
  const std::array<double, 4>& shownCounts() const { return m_hold.shownCounts(); }
  double previewLevel() const { return m_previewLevel; }
  double previewExp() const { return m_previewExp; }
  const std::vector<heroes::BarFill>& fills() const { return m_fills; }
  bool feeding() const { return m_feedTimer != 0; }
  // Touches of the slot area (also driven by tests): began at a world point, moved, ended.
  bool touchBegan(engine::Vec2 at);
  void touchMoved(engine::Vec2 at);
  void touchEnded();
  void feedTick();

 protected:
  virtual viewBase& panelView() = 0;
  virtual Model* panelModel() const = 0;
  // Steps 2 to 6 of a refresh.
  void refreshFeeding();
  void installFeedTouch();
  void cancelFeedTimer();
  double playerLevel() const;
  double requirement(double level) const;
  void gainStep(int slot, double count);
  void startFill(std::size_t index);
  void showBar(double max, double value, bool animated);

  std::shared_ptr<host::LayoutNode> m_panel;
  heroes::FeedHold m_hold;
  std::array<double, 4> m_cost{};
  double m_previewLevel = 0;
  double m_previewExp = 0;
  int m_levelBase = 0;
  int m_flashes = 0;
  bool m_flashFlag = false;
  engine::Vec2 m_pressAt;
  engine::TimerId m_feedTimer = 0;
  engine::Scheduler* m_scheduler = nullptr;
  std::vector<heroes::BarFill> m_fills;
  std::shared_ptr<host::ExtProgressTime> m_bar;
};

class View : public popBase, public FeedPanel {
 public:
  RC_CLASS_NAME(captain_levelup_view);
  void onCreate() override;
  void onDestroy() override { cancelFeedTimer(); }

  void refresh();
  void playSuccess();
  void successEnded();

  std::shared_ptr<host::LayoutNode> m_layout;

 protected:
  viewBase& panelView() override { return *this; }
  Model* panelModel() const override;

 private:
  void updateCaptain();
};

// The confirm both feeding screens share: ignores a confirm while one is pending.
struct ConfirmGate {
  bool pending = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_levelup_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  bool pending() const { return m_gate->pending; }

 private:
  std::shared_ptr<ConfirmGate> m_gate = std::make_shared<ConfirmGate>();
};

// Sends the fed counts for `control` (shown = the not-yet-fed counts); `done` runs on success.
// False when nothing was fed (the tip shows) or a request is pending.
// The callback does not need the control: the small pop closes before its reply comes.
bool sendLevelUp(controlBase& control, Model& model, const std::shared_ptr<ConfirmGate>& gate, const json& shown,
                 std::function<void()> done);

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_levelup
