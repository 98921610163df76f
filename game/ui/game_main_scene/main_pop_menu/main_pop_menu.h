// The town's menu bar "game_main_scene.main_pop_menu", a pop-up the town opens over itself.
// Each bar button (by tag) either sends one message straight to the town or opens a small list
// above itself whose entries send their messages to the town; which, and from which level, is
// config "homepage": the rows of a button share its "homepage_id", taken in row order (row ids
// compared as numbers) up to and including the first row whose "sub_id" is 0 or less. A button
// with exactly one row of "sub_id" 0 sends that row's "open_board" at once.
//
// Entries: "open_lv" below 0 never open ("未开启"), 0 always open, above 0 open from that level
// ("%d级开启" below it); a closed entry is greyed by a mask and takes no touch. An open entry of
// "open_lv" 0 carries a red point when the menu's red-point map holds its message. An entry
// lays a mask over itself while pressed; released inside it closes the list and sends its
// message, released outside the list slides away.
//
// A locked entry's caption is drawn over its grey mask. While a list is open the menu is drawn
// above the town's other pop-ups (the quest tracker stands where the longer lists rise).
//
// At most one list is open; pressing its button again closes it, another button closes it and
// opens its own. While a list is open "listen_layer" (priority 1, swallowing) catches a touch
// on the town outside it and slides the list away. The list rises 20 points in 0.15 s and
// slides down as much when it goes; a list still rising goes at once.
//
// "redpoint" (sent by the town after each main page) rebuilds the red-point map and sets the
// points of "btn_jidi" (combiner), "btn_pack" (new cards or pieces) and "btn_social" (mail or
// friends) from it, each lit or cleared by its flag.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/layer.h"
#include "engine/core/node.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::game_main_scene_main_pop_menu {

using json = nlohmann::json;

inline constexpr const char* kNeverOpen = "未开启";
inline constexpr const char* kOpensAt = "{}级开启";
inline constexpr float kRise = 20;
inline constexpr float kRiseTime = 0.15f;

// The entries of bar button `tag`: the rows of "homepage" in row order with that
// "homepage_id", up to and including the first one whose "sub_id" is 0 or less.
std::vector<json> entriesOf(const json& homepage, int tag);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(main_pop_menu_model);
  void onCreate() override { getData(); }

  // Message -> flag; null until the first "redpoint".
  json m_redPoints;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(main_pop_menu_view);

  void onCreate() override;

  // Builds the list of the button's entries above it; the player's level decides the locks.
  void openList(int tag, const std::vector<json>& entries, const json& redPoints, int level);
  // Takes the mask off the button and removes the list, at once or with its slide.
  void closeList(bool atOnce);
  // Lights or clears the three bar points.
  void showBarPoints(const json& redPoints);
  void setListening(bool on);

  std::shared_ptr<host::LayoutNode> m_layout;
  engine::NodePtr m_showPop;  // the open list
  engine::NodePtr m_hidePop;  // a list sliding away
  bool m_moving = false;      // the open list is still rising

 private:
  engine::NodePtr entryButton(const json& row, int index, const json& redPoints, int level);
  std::shared_ptr<engine::Layer> m_listen;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(main_pop_menu_control);

  void onHandle(const MsgKey& msg, const json& data) override;

  int cur_btntag = -1;

 private:
  void press(int tag);
  void showPop(int tag);
  void forget(bool atOnce);
  View* view() const { return static_cast<View*>(m_view.get()); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_main_scene_main_pop_menu
