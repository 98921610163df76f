// "pops.task_pop_menu": the quest tracker, a small panel the town and the campaign maps keep on
// screen while a quest or a tutorial task is current. It shows a title and a description
// (RichTextMarkup) and up to two rewards; a tap on its button (tag 100) sends "task_click" with
// the last action list it was given ({kind, chapter_id, stage_id}, null when none ever was) to
// the screen. Touches outside its button reach the screen below; a touch on it reaches nothing
// beneath it.
//
// Parameters: data "location" (optional): the panel's height as a fraction of the pop's.
// Messages: "update_task" {title, des, cfg}: cfg is the row behind it (a `mission` row or a
// tutorial row), of which the tracker reads "board_action" (kept until another one comes),
// "reward_story" (the reward caption) and "reward_show", else "mission_reward" (an empty or
// missing list leaves the rewards and caption shown before); "close".
//
// The panel is drawn from the first "update_task" on; before it, it shows nothing and takes no
// touch.
//
// Drawing order: the tracker is part of the screen under the pop-ups. Opened while pop-ups that
// take their whole root's touches are open (the player's info over the town, say), it goes
// beneath them; pop-ups opened after it are drawn over it as usual.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class RichLabelTTF;
}  // namespace host

namespace game::ui::pops_task_pop_menu {

inline constexpr int kTagTask = 100;
// The screens' and pop-ups' own touch priority: among those, whichever opened last answers
// first, so a layer opened over the tracker (a menu's list, a pop-up) keeps its touches.
inline constexpr int kButtonTouchPriority = 1;
inline constexpr float kRewardSpacing = 110;
inline constexpr float kRewardScale = 0.7f;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(task_pop_menu_model);
  void onCreate() override { getData(); }
};

class View : public popBase {
 public:
  RC_CLASS_NAME(task_pop_menu_view);
  void onCreate() override;
  // Goes beneath the pop-ups open before it that cover the screen (their root takes touches).
  void onEnter() override;
  void update(const nlohmann::json& data);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::RichLabelTTF> m_title;
  std::shared_ptr<host::RichLabelTTF> m_des;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(task_pop_menu_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

  // The last action list given by an update; null until one is.
  nlohmann::json m_boardAction;
};

ScreenFactory screenFactory();

}  // namespace game::ui::pops_task_pop_menu
