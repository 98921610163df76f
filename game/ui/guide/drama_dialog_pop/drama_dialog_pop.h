// "guide/drama_dialog_pop": plays one story dialogue of config "drama" line by line, each with
// its speaker's portrait and name, and at its end hands back to its opener or leads into the
// quest pops.
//
// Parameters: data "dramaId" (text), "guideInfo" {guideId, guideTeam} (only from the tutorial
// controller), "isShowMask" with node "tempNode" (a mask with an opening over that node in
// place of the black backdrop); callback "endCallFunc" (the opener's continuation).
//
// A line is [text, speaker name, portrait id, side]: portrait "-1" is the player's own figure
// at 1.5x with the player's name (whatever name the line carries); any other id is the sprite
// "card/<id>.png" (ids that are not plain names count as missing). Side 0 puts the portrait in
// the first place and the text panel at its layout position; any other side the second place
// and the panel at (40, 20). A line without a portrait leaves the panel where it was.
//
// Every touch (layer at GLOBAL_TOUCH_PRIORITY - 99) advances; button tag 1 jumps to the end.
// The end, by the row's "mission_board": 0 or absent runs the continuation; 1 and 3 open the
// quest start pop with it; any other value reports the tutorial step that opened the dialogue
// and opens the completion pop with the reply (the continuation runs when that pop is
// dismissed; a failed report shows the request layer's pop and nothing more); without a
// tutorial step, as 0. A dramaId without a row runs the continuation and closes at once.
#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::guide_drama_dialog_pop {

// The dialogue's z-order among the full screen's children: its touches go ahead of every pop
// but the alert's, so it is drawn above them (the loading pops at 10, the tutorial's pointer),
// beneath the alert (game/ui/global_pop).
inline constexpr int kDrawOrder = 16;
inline constexpr int kTagToEnd = 1;
inline constexpr int kTagNothing = 2;
inline constexpr float kOwnPortraitScale = 1.5f;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(drama_dialog_pop_model);
  void onCreate() override { getData(); }
  void onEnter() override;

  std::string m_dramaId;
  nlohmann::json m_row;  // null: no such drama
};

class View : public popBase {
 public:
  RC_CLASS_NAME(drama_dialog_pop_view);
  void onCreate() override;
  void onEnter() override;
  // Shows the next line, or reports "over" after the last.
  void advance();
  // Sets the counter to the end and advances.
  void toEnd();

  std::shared_ptr<host::LayoutNode> m_layout;
  nlohmann::json m_lines = nlohmann::json::array();
  size_t m_counter = 0;
  engine::Vec2 m_panelPos;
  bool m_over = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(drama_dialog_pop_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void finish();
  bool m_finished = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::guide_drama_dialog_pop
