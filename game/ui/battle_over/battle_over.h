// "battle_over": the result routing the battle screen opens with its end reply,
// {data = the reply's "data", battle_type, and for an activity chapter and tag}. It shows
// nothing of its own: the model merges the reply into the cached screen data of the campaign,
// the activities and the tower (before anything is built); the view releases the animation data
// no node uses any more; the control opens the result screen of the battle kind and the server's
// verdict (game/battle/results: routeResult). A kind without a result screen (the scripted first
// battle, unknown kinds) opens nothing and the empty pop stays, absorbing touches, until the
// battle scene goes.
//
// The result screens it opens are pop-ups on the battle scene too: their messages to "parent"
// reach the battle screen ("goback", "combat_again", "qiancengta_back", "pvp_result_back").
#pragma once
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace game::ui::battle_over {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(battleOverModel);
  void onCreate() override { getData(); }
  void onEnter() override;

  // The reply data, the activity's tag and the battle kind (-1 when absent).
  nlohmann::json m_reply = nlohmann::json::object();
  nlohmann::json m_tag;
  int m_battleType = -1;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(battle_over_control);
  void onEnter() override;
  // (won, the reply data).
  std::pair<bool, const nlohmann::json&> getBattleResult() const;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(battleOverView);
  void onCreate() override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::battle_over
