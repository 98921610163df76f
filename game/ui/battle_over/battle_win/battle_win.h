// "battle_over.battle_win" {data}: the win screen of a stage or activity battle. On entering it
// loads the reward sheets, walks the experience bar through the levels gained (ExpChain), lays
// out the merged rewards as cards that flip over (each opens its description pop when touched),
// opens the level-up pop "jididengji" when a level was gained and the combiner piece pop
// "pops/hetisuipian_pop" when member pieces went from none to some, hands a completed quest
// (`_mission_award`) to the quest module, plays the victory sound and animation and checks the
// tutorial.
//
// `m_status` counts the pops it opened that have not reported back ("levelup_pop_close",
// "hetisuipian_pop_close"); a pop that could not be opened is not counted, so the tutorial never
// waits for a pop that is not there. The tutorial's steps for this screen (and its back button:
// the town at some steps, else the pointer closed and "goback" to the battle screen) are the
// chain's rules of this view name (game/guide/guide_chain.cpp).
//
// Messages: 500 (the back button), "levelup_pop_close", "hetisuipian_pop_close", and "go_back"
// (the chain's back rule) which sends "goback" to "parent".
#pragma once
#include <optional>
#include <vector>

#include "game/battle/results/battle_results.h"
#include "game/guide/guide_chain.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"

namespace host {
class ExtProgressTime;
}

namespace game::ui::battle_over_battle_win {

using json = nlohmann::json;

inline constexpr int kBackTag = 500;
inline constexpr const char* kLayout = "ccb/ui_battle_over_win.ccbi";
inline constexpr const char* kLevelUpPop = "jididengji";
inline constexpr const char* kPiecePop = "pops/hetisuipian_pop";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(battle_win_model);
  void onCreate() override { getData(); }
};

class View : public battle_over::ResultPop, public guide::GuideStage {
 public:
  RC_CLASS_NAME(battle_win_view);
  void onCreate() override;
  void onEnter() override;

  // Lowers m_status by one (never below 0).
  void unlockStatus();
  // The tutorial's rule for this screen when no pop is waiting.
  void checkGuide();
  // The back button's rule.
  void backPressed();
  void showUserLevelChange(const json& rewardExpPlayer);
  void showRewardInfo(const json& first, const json& second);

  engine::NodePtr guideTarget(std::string_view target) override;
  void guideOther(const guide::GuideAction& action) override;

  int m_status = 0;
  std::shared_ptr<host::ExtProgressTime> m_lv_progress;
  std::optional<battle::results::ExpChain> m_chain;
  std::vector<battle_over::RewardCard> m_cards;
  // The levels shown on the bar, in order (the label's history).
  std::vector<int> m_levelsShown;

 private:
  void showLevelRow(const battle::results::LevelShow& row);
  // Opens a pop and counts it when it is open.
  void openCounted(const char* view, ScreenParamsPtr params);
  std::shared_ptr<guide::GuideStage> stage();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(battle_win_control);
  void onHandle(const MsgKey& msg, const json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_battle_win
