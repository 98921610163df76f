// The Tazzarin hub "game_activity.game_activity_tazzarin", a full screen of four slots, one per
// combiner activity (rules in game/activity/activity_gallery.h). Opened from town building 5
// with the list of the combiner activities' ids as its parameter table, it keeps that list
// under "heti_activity_data"; rebuilt without parameters (the difficulty screen goes back with
// reload) it reads the list back from there.
//
// A slot opens when the player owns the activity's combiner: its lock panel hides and its red
// dot follows "active_show"; a locked slot is grey and names the combiner. The slots are shown
// again at each tap, so a combiner gained meanwhile opens its slot. Tap k: an open slot below
// the activity's level gives "当前等级不足!", else the difficulty screen {key}; a locked or empty
// slot gives "功能暂未开放!". Back (99999) clears every "active_show" dot and goes back with reload.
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

namespace game::ui::game_activity_game_activity_tazzarin {

class Model : public dataBase {
 public:
  RC_CLASS_NAME(tazzarinModel);
  void onCreate() override;
  // The kept list, sorted by numeric id (the kept list itself is reordered).
  std::vector<std::string> slotIds();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(tazzarinControl);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(tazzarinView);
  void onCreate() override;
  // Shows the slots; the open flag of each slot in order.
  std::vector<bool> showSlots();

  std::shared_ptr<host::LayoutNode> m_layout;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_activity_game_activity_tazzarin
