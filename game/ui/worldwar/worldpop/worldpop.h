// The city pop "worldwar/worldpop": a ring of actions around a city tapped on the nation-war
// map, opened by the map with {table = {id, x, y (the city on the screen), m_Scale, popVisible,
// starCity, attacker, defender}}. The ring is scaled to half the map's zoom and centred on the
// city; the watch group shows only for a city at war.
//
// Tag 1 sends "heroCanGo" to the map (which closes the pop and marches). Tag 4 sends "closePop",
// closes the pop and asks `city_info` {city} (small loading pop) through the map's own control,
// held weakly: the reply opens the city battle pop {id, data, starCity} over the map when both
// queues hold an entry, else the tip "该城不在战斗中！"; a reply after the map has gone does
// nothing, and a failure only shows the request layer's alert.
//
// Touches: the pop's layer takes them in place of the pop frame and swallows none. A touch that
// begins inside the ring's box sends "notRemove" to the map (it stops panning); one that begins
// outside sends "AnimationsEnd" {endflag = true}, closes the pop, and goes on to the map.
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

namespace game::ui::worldwar_worldpop {

inline constexpr const char* kViewName = "worldwar/worldpop";

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldpop_model);
  void onCreate() override { getData(); }
  // The map's table.
  json table() const;
};

class View : public popBase {
 public:
  RC_CLASS_NAME(worldpop_view);
  void onCreate() override;
  void onDestroy() override;
  // A touch began at a design point: inside the ring or not.
  void touchBegan(engine::Vec2 point);

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_touchLayer;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldpop_control);
  void onHandle(const MsgKey& msg, const json& data) override;
  Model& model() const { return static_cast<Model&>(*m_model); }

 private:
  void watchBattle();
  bool closing_ = false;
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar_worldpop
