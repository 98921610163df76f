// The earlier list difficulty screen "game_activity/game_activity_second_new" {key}: the first
// chapter of the activity, its difficulties as selectable cells ("huodong_difficulty_%d_s.png"
// on the selected one, "_n.png" on the others) and one challenge button (tag 12). It reads the
// shared "activity_data" record only: attempts left are the chapter entry's times - cur_times
// (the config `times` without an entry), the challenge is greyed and disabled at none left, and
// the selected difficulty is the entry's remembered `tag` (1 without one). The right panel
// (attempts, energy, the boss animation 400 px wide except for kinds 3 and 4) and up to four
// rewards follow the selected cell, from the opening on. Challenge opens "battle" type 2;
// back (99999) goes back with reload.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
class EventListView;
}

namespace game::ui::game_activity_game_activity_second_new {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(earlierListModel);
  void onCreate() override;
  void onEnter() override;

  std::string m_key;
  std::string m_chapter;
  std::vector<std::string> m_details;  // difficulty ids in order
  double m_left = 0;
  int m_selected = 1;  // position from 1
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(earlierListControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(earlierListView);
  void onCreate() override;
  void select(int position);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::EventListView> m_list;

 private:
  void showPanel();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_second_new
