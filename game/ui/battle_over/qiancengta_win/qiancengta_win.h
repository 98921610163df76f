// "battle_over.qiancengta_win" {the tower's end reply data}: the tower win. The model keeps the
// reply's show_attrs and show_buff in the cached "qiancengta" record (before anything is built;
// skipped with a log line when the record is not cached). The view shows the stage buff's
// attributes (towerBuffLines: the fixed order atk, hp, mdef, pdef, at most two; a spare line
// stays empty), runs "aniShow", plays the victory animation and sound, and once "aniShow" has
// finished lays out the merged rewards as cards that flip over and opens the combiner piece pop
// when member pieces went from none to some. 500 sends "qiancengta_back" to the battle screen.
#pragma once
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/battle_over/battle_common.h"

namespace game::ui::battle_over_qiancengta_win {

inline constexpr const char* kLayout = "ccb/ui_qiancengta_over_win.ccbi";
inline constexpr int kBackTag = 500;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(qiancengta_win_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  TablePtr m_buffs;  // fight_forever_buff
};

class View : public battle_over::ResultPop {
 public:
  RC_CLASS_NAME(qiancengta_win_view);
  void onCreate() override;
  void onEnter() override;
  void showRewards();
  std::vector<battle_over::RewardCard> m_cards;
  bool m_rewardsShown = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(qiancengta_win_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over_qiancengta_win
