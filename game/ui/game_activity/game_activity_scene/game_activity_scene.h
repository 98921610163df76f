// The activity gallery "game_activity.game_activity_scene", a full screen without parameters
// and without a request: one card per kind of activity, four to a page (rules in
// game/activity/activity_gallery.h). A card below its level is grey with its lock and
// "%d级开启" and no red dot; above it the dot follows "active_show". A tap passes the level
// gate ("当前等级不足!") and leads on: combiner activities to town building 5, the world boss to
// its screen, "1001" and "1002" to buildings 7 and 6, other kinds to the town. Blank cells
// ignore taps. Back (99999) clears every "active_show" dot and goes back without reload.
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
}

namespace game {
class Gallery;
}

namespace game::ui::game_activity_game_activity_scene {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(activitySceneModel);
  void onCreate() override { getData(); }
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(activitySceneControl);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(activitySceneView);
  void onCreate() override;
  // The card cell of a 0-based index (filled with its activity, or blank).
  std::shared_ptr<host::LayoutNode> fillCard(int index);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<Gallery> m_gallery;
  std::vector<std::string> m_cards;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_scene
