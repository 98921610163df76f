// The mini-map "worldwar/smallworldmap", opened by the nation-war map with {table =
// {mapInfoTable (the city table: per city `country`, `x`, `y` in state positions), x, y (the
// avatar's state position), country, nation_wei_count, nation_shu_count, nation_wu_count}}.
//
// Its model asks `get_citynum_data` (full loading pop; a failure opens nothing) for the supplies
// `reward` and the server's `have_citynum`. The pop draws, on a layer the size of the whole map
// at 0.288 (measured from the 16 map tiles, which it holds fully transparent; the picture shown
// is the layout's `m_nation_map`, scaled to the layer's box), one dot per city at its state
// position x 0.288 in its owner's colour with a pulse (no owner: the grey dot, no pulse), and
// the selection frame at the avatar's place. The own nation's icon and emblem show alone with
// "x<count>"; the supplies row and "<own count>/<have_citynum>" below.
//
// Dragging: a touch counts only while its point is inside the layer; the frame moves to the
// point (clamped inside the layer) and the map is told "refreshPos" {x, y} x 250/9 (map units)
// at the start and at every move of a claimed touch. Tag 1 sends "small_map_close" and closes;
// tag 2 claims the supplies silently (no loading pop, a failure changes nothing): floating tips
// of the reply's `data.reward`, the new `have_citynum`, the row redrawn, "refreshUI" to the map.
#pragma once
#include <memory>

#include "engine/core/layer.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"

namespace host {
class LayoutNode;
}

namespace game::ui::worldwar_smallworldmap {

inline constexpr const char* kViewName = "worldwar/smallworldmap";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(smallworldmap_model);
  void onCreate() override;
  void onEnter() override;
  json m_table = json::object();
  json m_reward = json::array();
  json m_haveCitynum = 0;
  int m_ownCount = 1;
  bool m_claiming = false;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(smallworldmap_view);
  void onCreate() override;
  void onDestroy() override;
  // The supplies row and the count label.
  void drawSupplies();
  // A touch event on the mini-map layer at a design point; true when it counts.
  bool dragAt(engine::Vec2 point);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_mapLayer;
  engine::NodePtr m_frame;
  engine::NodePtr m_dots;

 private:
  void drawDots();
  void drawOwnNation();
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(smallworldmap_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_smallworldmap
