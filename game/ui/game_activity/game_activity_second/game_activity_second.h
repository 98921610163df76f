// The earlier oval difficulty screen "game_activity/game_activity_second" {key}: the first
// chapter's difficulties as rows of a host OvalScrollView (340 x 600 at (30, 20), rows 120
// apart from y 60, blank ends 1, 2, n + 3 and n + 4, row r showing difficulty r - 2 with its
// title frame and r - 2 stars) and one go button (tag 12). It reads the shared "activity_data"
// record only; the scroll opens on the entry's remembered `tag` (row 3 without one). While the
// scroll moves `light_node` hides; when it stops, a difficulty row becomes the selected row and
// the right panel (attempts, the activity's energy, the difficulty's combat, title and boss 300
// px wide) and up to five rewards show it, from the opening on. Go opens "battle" type 2 with
// the row as its tag; back (99999) goes back with reload.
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
class OvalScrollView;
}

namespace game::ui::game_activity_game_activity_second {

inline constexpr float kRowStep = 120;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(earlierOvalModel);
  void onCreate() override;
  void onEnter() override;

  std::string m_key;
  std::string m_chapter;
  std::vector<std::string> m_details;
  double m_left = 0;
  int m_row = 3;  // the selected row
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(earlierOvalControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(earlierOvalView);
  void onCreate() override;
  // The scroll stopped on a row: a difficulty row becomes the selected one.
  void stoppedOn(int row);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::OvalScrollView> m_scroll;

 private:
  void showPanel();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_second
