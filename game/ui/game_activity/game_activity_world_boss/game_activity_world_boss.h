// The world boss screen "game_activity.game_activity_world_boss", a full screen without
// parameters: the boss's health bar, the activity's time left, the player's damage, the
// damage ranking, and the revive countdown after a fight (rules in game/activity/world_boss.h).
//
// Opened anew, the model drops the cache entry "game_activity_world_boss_last_data" and asks
// `activity_world_boss` (full loading pop; the screen opens only on success). Every reply it
// takes in (the first, each silent refresh, each rebuild from the kept reply) is written to
// that entry, and the value the entry held just before is kept as the previous reply.
//
// Silent refresh: a one-shot control timer of 9 to 13 s (8 s plus 1 to 5 s from the control's
// generator, which tests seed) sends `activity_world_boss` without loading or error pop; its
// reply (or failure) arms the timer again, so at most one refresh is pending; a reply after the
// screen closed is dropped. The screen redraws after every successful refresh (bar, countdowns,
// own damage, ranking, result check).
//
// Buttons: 99999 back (the timer stops, back without reload), 11 the revive pop, 12 the
// formation, 13 the fight (battle type 4 with the boss id; without a boss the tip "活动尚未开启!").
// While the boss is dead every redraw asks for the result pop, which opens only when none is
// open under its name, so redraws never pile them up.
#pragma once
#include <memory>
#include <random>
#include <string>

#include "game/activity/world_boss.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class ExtProgressTime;
class CountdownLabel;
class TableView;
}

namespace game::ui::game_activity_game_activity_world_boss {

inline constexpr int kTagClose = 99999;
inline constexpr int kTagRevive = 11;
inline constexpr int kTagFormation = 12;
inline constexpr int kTagFight = 13;
inline constexpr std::string_view kRevivePop = "game_activity/game_activity_world_boss/world_boss_alive";
inline constexpr std::string_view kResultPop = "game_activity/game_activity_world_boss/world_boss_result";
inline constexpr float kRankRowHeight = 30;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldBossModel);
  void onCreate() override;
  void onEnter() override;
  // A refresh's reply: kept, cached, the state taken again under the boss id held.
  void takeReply(TablePtr reply);

  TablePtr m_previous;
  std::string m_bossId;
  activity::WorldBossState m_state;
  double m_cdExpire = 1;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldBossControl);
  Control();
  void onEnter() override;
  void destroy() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }

  // Arms the one-shot refresh timer unless a refresh is pending already.
  void armRefresh();
  void stopRefresh();
  bool refreshPending() const { return m_timer != 0 || m_requesting; }

  std::mt19937 m_rng;
  int m_timer = 0;           // the armed timer's id, 0 when none
  double m_lastInterval = 0;  // the interval last armed, in seconds
  bool m_requesting = false;

 private:
  void refresh();
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(worldBossView);
  void onCreate() override;
  void onEnter() override;
  void redraw();

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::ExtProgressTime> m_bar;
  std::shared_ptr<host::CountdownLabel> m_activeTime;
  std::shared_ptr<host::CountdownLabel> m_aliveTime;
  std::shared_ptr<host::TableView> m_ranking;
  engine::NodePtr m_boss;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_world_boss
