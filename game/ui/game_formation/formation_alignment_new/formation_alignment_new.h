// The line-up tab "game_formation.formation_alignment_new" (`formation_alignment_new_model`,
// `_control`, `_view`): the nine line-up positions with their cards' figures, the total combat
// value and its changes, the leader panel and the battle-master list.
//
// Touches on the positions: a touch that never goes more than 80 points from where it began
// is a tap on the position it began on (the card picker on an open empty position, the member
// summary after a save on a filled one); a longer one drags the card of its start position,
// and dropping it on another position swaps the two (with their equipment rows) unless the
// swap check refuses. A swap is only stored: the line-up goes out with the next save.
//
// After a card was placed or removed through the picker the tab redraws and announces the
// chains that opened since its last check. The combat value last shown lives in the
// application context for the whole run, so a change made elsewhere shows as a change at the
// next refresh; its change display rolls over 2 s of plain time.
//
// Tutorial: the tab runs its step-chain rules (team 1) when it enters, after each pick (at once,
// or when the chain trigger pop ends), after the member summary closed ("pop_msg_summary") and
// when the leader success pop ends; "position_<n>" names the node of position n.
#pragma once
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/formation/formation_guide.h"
#include "game/shared/game_util_chains.h"

namespace host {
class LayoutNode;
class SortNode;
class TableView;
}  // namespace host

namespace game::ui::game_formation_formation_alignment_new {

inline constexpr const char* kViewName = "game_formation.formation_alignment_new";
inline constexpr int kTagClose = 99999;
inline constexpr int kTagLeader1 = 201;
inline constexpr int kTagLeader2 = 202;
// The change display's duration (plain seconds, not scaled by the animation rhythm).
inline constexpr float kCombatRollSeconds = 2;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(formation_alignment_new_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  TablePtr m_teamData;
  OpenedChainMap opened_chain_tab_before;
  OpenedChainMap opened_chain_tab_after;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(formation_alignment_new_view);
  void onCreate() override;
  void onEnter() override;

  // The full refresh: positions, combat value, leader panel, battle-master list, change display.
  void refreshUi();
  // The tutorial check: the chain's rule of this view for the step team 1 has reached.
  void checkGuide();
  // The ids the battle-master list shows.
  std::vector<std::string> getBattleMasterId() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TableView> m_masterList;
  std::vector<std::string> m_masterIds;

 private:
  std::shared_ptr<game::formation::FormationGuide> m_guide;
  bool onTouch(int event, engine::Vec2 world);
  void tapPosition(int n);
  void updateLeaderUi();
  void updateMasterList();
  void showCombatChange(double from, double to);
  Model* model() const;

  std::optional<int> touched_;
  engine::Vec2 start_;
  bool dragging_ = false;
  engine::NodePtr dragFigure_;  // the holder of the dragged figure
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(formation_alignment_new_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  View* view() const;
  Model* model() const;
  void afterPick();
  // A callback that runs the view's tutorial check, while this screen lives.
  ScreenCallback guideCheckLater();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_formation_formation_alignment_new
