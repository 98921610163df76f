// The developer screen "test_zhucheng": the town's tile map with one walking character. A tap
// on a walkable tile (event id 1) stops the character where it is and walks it there along the
// town's grid, 0.15 s a tile, running in one of eight directions, while the map scrolls to keep
// it in the middle of the screen (held inside the map's borders); NPC images of `main_city` and
// `city_npc` stand on the map. The rules are game/town/prototype_map.h over the live town's
// walk rules (town_walk.h). It fetches nothing and sends no request; the layout's button 99999
// goes back through the back stack.
//
// Order: the view builds the map layer (z -1 under the layout), the character (section
// "daiji1", every ended section replayed) at (900, 600) on a layer of the map's size at z 100,
// and on entering installs the map touch (priority 2, swallowed), centres the map on the
// character and places the NPCs beneath it. The control then sends itself "initGrid", so the
// grid exists one tick after entering; until then taps find no path.
//
// Touch: a touch that begins within 10 points of the last tap point is ignored (the last tap
// point moves to it either way); a move more than 10 points along x or y cancels it; dragging
// does not scroll. A walk releases the gate at its fourth step call or on its last tile, so the
// same tap counts again. A tap on a blocked tile leaves a walk under way running. Event ids
// that would name buildings are not targets here: only id 1 is walkable, so no walk ends on one.
//
// Failures: no map file leaves the layout alone (logged); a character animation that cannot be
// built leaves the map without a walker (taps then walk nothing); an NPC whose image is missing
// or not a plain file name is left out.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/town/prototype_map.h"
#include "game/town/town_walk.h"

namespace engine {
class Layer;
}
namespace host {
class LayoutNode;
class SortNode;
class TMXTiledMap;
class TMXLayer;
}  // namespace host

namespace game::ui::test_zhucheng {

inline constexpr const char* kViewName = "test_zhucheng";
inline constexpr int kBackTag = 99999;
inline constexpr int kCharacterLayerZ = 100;

class Model : public dataBase {
 public:
  RC_CLASS_NAME(test_zhucheng_model);
  void onCreate() override { getData(); }

  // Lists every tile of the layer whose event id is not walkable and builds the grid of
  // mapW x mapH cells; the second form reads the ids through `eventAt(column, row)`.
  void initGrid(const host::TMXLayer* layer);
  void initGrid(const std::function<int(int, int)>& eventAt);
  // The path between two tiles (from 0), the hero's first; nothing before the grid or without one.
  std::optional<GridPath> findWay(town::Cell from, town::Cell to);
  bool canWalk(int id) const { return town::prototype::canWalk(id); }
  // The NPCs of the config table `main_city`.
  std::vector<town::prototype::NpcEntry> getNPCResource() const;

  int mapW = 0;
  int mapH = 0;
  std::vector<std::pair<int, int>> blockTable;
  town::TownWays m_ways;
};

class View : public sceneBase {
 public:
  RC_CLASS_NAME(test_zhucheng_view);
  void onCreate() override;
  void onEnter() override;
  void destroy() override;

  void createMainMap();
  const host::TMXLayer* getEventLayer() const;
  void resetMapPosition(float x, float y);
  void searchWay(const GridPath& path);
  // Turns the character toward a point of the map; gives the direction it faces there.
  int characterMove(float x, float y);
  void playAnime(int direction);
  void addNPCResourceByPos();
  // The map's touch handler (the layer's callback; tests call it too).
  bool onMapTouch(engine::TouchEvent event, float x, float y);

  int eventAt(town::Cell tile) const;
  town::Cell heroTile() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<host::TMXTiledMap> m_map;
  std::shared_ptr<engine::Layer> m_mapLayer;
  std::shared_ptr<engine::Layer> m_characterLayer;
  std::shared_ptr<host::SortNode> m_character;
  std::vector<engine::NodePtr> m_npcs;
  town::prototype::MapGeometry m_geometry;
  town::TapGate m_tapGate;
  int m_direction = town::kNoDirection;
  int m_walkStep = 0;
  int m_walks = 0;  // walks begun

 private:
  void walkStep(const GridPath& path);
  void stopWalk();

  std::shared_ptr<host::TMXLayer> m_events;
  bool m_touchIgnored = false;
  bool m_touchCancelled = false;
  engine::Vec2 m_touchStart;
  engine::Vec2 m_mapAtTouch;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(test_zhucheng_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const nlohmann::json& data) override;
};

ScreenFactory screenFactory();

}  // namespace game::ui::test_zhucheng
