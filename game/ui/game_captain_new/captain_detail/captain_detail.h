// The captain detail pop "game_captain_new.captain_detail" (`captain_detail_model`, `_control`,
// `_view`): the captains of the leader card in a list (activated first, then the one in fight,
// then index descending), and the selected one with its picture, name plate, floored
// attributes, fragments, buttons and five skill slots.
//
// The selection is kept by captain index: a refresh after an activation or a set-to-fight
// finds the same captain at its new place. The activate button confirms the price and then
// checks fragments before money ("碎片不足！", "Quorath币不足！"); a success refreshes and
// plays the activation ("kaishi1", then the activated idle "impact"). The fight button sets the
// captain in fight ("出战！！"). Tabs 103 and 104 close the pop and open the step-up and skin-up
// screens; 11 opens the captain's second attributes; the skill layers open the skill pops.
//
// A failed request changes nothing (the request layer shows its error). Touch layers and
// callbacks hold the view weakly; a reply that comes after the pop closed reaches nothing.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/leader/leader_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_captain_new_captain_detail {

inline constexpr const char* kViewName = "game_captain_new.captain_detail";
inline constexpr const char* kLayout = "ccb/ui_captain_detail_pop.ccbi";
inline constexpr int kTagSecondProperty = 11, kTagFight = 12, kTagActive = 13;
inline constexpr int kAnimTag = 10, kActivationTag = 20, kPatchIconTag = 10;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(captain_detail_model);
  void onCreate() override { getData(); }
  void onEnter() override;
  std::vector<std::string> getLeaderIdTable();
  json getCaptainCidByLeaderId(const std::string& n);
  bool isActiveState(const json& id);
  bool isInFightState(const json& id);

  int m_selIndex = 1;
  std::string m_selLeaderId;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(captain_detail_view);
  void onCreate() override;

  void refresh();
  void playActivation();
  // The captain index selected and its config id.
  std::string selectedLeader() const;
  void tapCell(int position);
  // Touch ends of the skill layers (also driven by tests): the end point in world space.
  void skillTouchEnded(int layer, engine::Vec2 at);

  std::shared_ptr<host::LayoutNode> m_layout;

 private:
  Model* model() const;
  void updateCaptainProperty(const std::string& n, const leader::CaptainRows& rows);
  void updatePatch(const std::string& n, bool active);
  void updateButtons(const leader::CaptainRows& rows);
  void updateSkills(const leader::CaptainRows& rows);
  void installSkillLayer(const char* name, int layer);
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(captain_detail_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void confirmActivation();
  void send(const char* key, const std::string& leaderId, bool activation);
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_new_captain_detail
