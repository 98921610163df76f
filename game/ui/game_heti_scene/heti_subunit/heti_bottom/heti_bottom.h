// The synthesis bar "game_heti_scene.heti_subunit.heti_bottom" (`heti_bottom_model`,
// `_control`, `_view`) {torvane_id}: the lower part of the combiner screen while the selected
// combiner is not owned. It shows the combiner's black silhouette, its five member pieces with
// the amounts owned and needed, the cost, and the synthesize button (201), enabled exactly when
// `isCombinerCanCombineById` succeeds.
//
// 201 sends "combiner.synthesis_combiner"; its success stores "first_combiner_tips" and posts
// "heti_start": the tutorial pointer closes, the bar's touch layer goes on, the combiner screen
// gets "synthesis_start" (its story panel closes), and the synthesis animation plays. Its end
// ("heti_end") turns the touch layer off and sends "synthesis_success" to the screen, which
// refreshes into the owned view. When the synthesis animation cannot be built, "heti_end"
// follows at once, so the bar never stays locked. A refused request changes nothing.
//
// The cost shows `need_money`, or 0 without one, as the check counts it. A tap on a piece
// opens its sources pop. One tick after entering, the tutorial check runs the drama of step
// 1702 for a player between the steps 1627 and 1705, then points step 1704 at the button and
// stores step 1705.
#pragma once
#include <memory>
#include <string>

#include "game/combiners/combiner_screen_support.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class EventListView;
}

namespace game::ui::game_heti_scene_heti_subunit_heti_bottom {

inline constexpr const char* kLayout = "ccb/hetitorvane/ui_heti_hecheng_bottom";
inline constexpr const char* kPieceLayout = "ccb/hetitorvane/ui_hetitorvane_bub_node";
inline constexpr int kTagSynthesize = 201;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(heti_bottom_model);
  void onCreate() override { getData(); }
  void onEnter() override { m_heti_id = combiners::paramText(m_params, "torvane_id"); }
  std::string m_heti_id;
};

class View : public combiners::SubView {
 public:
  RC_CLASS_NAME(heti_bottom_view);
  void onCreate() override;
  // The synthesis animation (or "heti_end" at once when it cannot be built).
  void startSynthesis();
  void endSynthesis();
  const std::shared_ptr<host::EventListView>& pieces() const { return m_pieces; }
  // The cost shown.
  std::string cost() const;

 private:
  Model* model() const;
  std::shared_ptr<host::EventListView> m_pieces;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(heti_bottom_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;

 private:
  void checkGuide();
};

ScreenFactory screenFactory();

}  // namespace game::ui::game_heti_scene_heti_subunit_heti_bottom
