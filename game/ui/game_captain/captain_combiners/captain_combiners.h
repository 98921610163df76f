// The older combiner choice pop "game_captain/captain_combiners" (`game_captain_combiners_model`,
// `_control`, `_view`), opened from the older captain exchange scene with no parameters: every
// combiner of the `combiner` table on a page of its own (its idle figure, grey until owned), its
// skill, its pieces (held or missing) and large parts, a synthesis of a combiner whose pieces are
// all held, and the order to fight for an owned one. It reports nothing to its opener.
//
// Tags: 1 and 3 close; 2 asks `combiner.synthesis_combiner` {combiner_id} when every shown piece
// is held, else shows "材料不足无法合成!" and sends nothing; 4 asks `combiner.set_combiner`
// {combiner_id}. The pages, the piece row, the buttons and the skill follow
// game/old_screens/combiner_choice.h; the held count, the records and the figures are the live
// combiner screens' (game/combiners). A refused request changes nothing here.
//
// After a synthesis the pop redraws into the owned page and plays the combiner's assembly (the
// live synthesis animation) under a layer that takes every touch; at its end the layer goes and
// the "combiner_go" guide is checked. Without the animation those end steps run at once, so the
// pop never stays locked. A tap on an owned combiner's page replays the assembly.
//
// Guides (`__guidecfg`, game/guide/guide_registry.h): "combiner_merge" points at the synthesise
// button, checked on opening; "combiner_go" points at the to-fight button, checked when an
// assembly ends. A guide shows only while its button is shown (a redraw that hides the button
// closes its pointer), and a press of that button records it and closes the pointer (the pointer
// itself runs no callback).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/old_screens/combiner_choice.h"

namespace host {
class LayoutNode;
class qxAnimNode;
}  // namespace host

namespace game {
class Gallery;
}

namespace game::ui::game_captain_captain_combiners {

inline constexpr const char* kViewName = "game_captain/captain_combiners";
inline constexpr const char* kLayout = "ccb/ui_captain_combiners.ccbi";
inline constexpr const char* kMissingPiecesTip = "材料不足无法合成!";
inline constexpr const char* kFieldedTip = "上阵成功";
inline constexpr const char* kGuideMerge = "combiner_merge";
inline constexpr const char* kGuideGo = "combiner_go";
inline constexpr int kBackgroundTag = 1000;
inline constexpr int kBlockerTag = 20;

class game_captain_combiners_model : public dataBase {
 public:
  RC_CLASS_NAME(game_captain_combiners_model);
  void onCreate() override;
  // The combiner ids, read again at every use.
  std::vector<std::string> getAllCombinersId() const;
  // The `combiner` row of an id, or null.
  const nlohmann::json* getCombinersDataById(const std::string& id) const;
  // The player's summed count of a `num_id` entry.
  double getItemCount(const nlohmann::json& entry) const;
  void combiners_synthesis(const std::string& id);
  void combiners_set_alignment(const std::string& id);

  std::string m_selCombinersId;
  int m_selIndex = 1;

 private:
  // Sends request `key` for combiner `id` (nothing without a URL or an id); a reply with data
  // sends `answer` to the control while it lives.
  void sendCombinerRequest(std::string_view key, const std::string& id, const char* answer);
};

class game_captain_combiners_view : public popBase {
 public:
  RC_CLASS_NAME(game_captain_combiners_view);
  void onCreate() override;
  void onEnter() override;
  void onDestroy() override;
  // Buttons, skill, piece slots, parts and gallery of the selection, in that order.
  void refresh();
  // The assembly of a combiner under the touch blocker; its end steps at once without one.
  void playCombinersSuccessAnim(const std::string& id);
  // Opens the pointer of a guide that is due, while its button shows.
  void showGuide(const std::string& name);
  // A press of tag 2 or 4 records the guide pointing at that button.
  void buttonPressed(int tag);

  bool blocked() const;
  const std::string& guideShown() const { return m_guideShown; }
  const std::shared_ptr<Gallery>& gallery() const { return m_gallery; }

  std::shared_ptr<host::LayoutNode> m_layout;
  int m_show_type = 1;

 private:
  game_captain_combiners_model* model() const;
  void fillSelection();
  void fillButtons();
  void fillSkill();
  void fillPieces();
  void fillParts();
  void buildGallery();
  void endSuccessAnim();
  void pieceTouchEnded(engine::Vec2 at);

  std::shared_ptr<Gallery> m_gallery;
  std::shared_ptr<host::qxAnimNode> m_successAnim;
  std::string m_guideShown;
};

class game_captain_combiners_control : public controlBase {
 public:
  RC_CLASS_NAME(game_captain_combiners_control);
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_captain_captain_combiners
