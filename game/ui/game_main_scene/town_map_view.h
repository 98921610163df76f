// The town's map: the body of the town's view (`gameMainSceneView`) under its interface layer.
// It draws the tile map "test_zhucheng_resource/main_city.tmx" with the buildings, their halos,
// plates and quest markers, the player's avatar and the other players of "user_npc_info"; it
// takes taps on the map (priority 20, always claimed, behind every button of the layout), walks
// the avatar along the paths of the model's grid with the camera following, and raises a
// building's event (or the story quest's arrival) when the avatar reaches its entrance.
//
// Rules (the cell meanings, the path query, the tap and facing rules are in game/town/
// town_walk.h): a tap within 10 of the last tap point is ignored until the walk it started
// reaches its fourth move or its last move; a touch that moves more than 10 is a drag and starts
// nothing; a touch within squared distance 500 of another player shows that player's panel. A
// walk takes 0.15 s per cell; avatar and camera run side by side and a new walk stops both.
// The avatar's cell is kept in the player state (`setHeroPos`, from 1) when a walk to a tapped
// cell or a building begins; without one it stands at (26, 18).
//
// Other players start on a random walking point of `player_run`, wait 1 to 10 s, walk, wait
// 300 s at the end and walk on; one sent to point "n1" (the exit) hides for good. Every draw
// comes from the town's one generator, which the screen factory seeds (tests inject a seed).
//
// Failures: no map file leaves the interface layer alone on the screen (logged); no path to a
// tapped cell or building moves nothing, but a walk with an arrival call (the tutorial's) runs
// that call at once, and so does a walk that ends off the building's cells, so a walk that holds
// the screen locked always ends; a failed friend request shows nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/town/town_walk.h"
#include "game/ui/game_main_scene/game_main_scene.h"

namespace engine {
class Layer;
}
namespace host {
class LayoutNode;
class SortNode;
class TMXTiledMap;
class TMXLayer;
}  // namespace host

namespace game::guide {
class GuideStage;
}

namespace game::ui::game_main_scene {

class TownGuideStage;

inline constexpr std::string_view kTownMapFile = "test_zhucheng_resource/main_city.tmx";
inline constexpr std::string_view kMarkerImage = "test_zhucheng_resource/tanhao.png";
inline constexpr std::string_view kHaloImage = "test_zhucheng_resource/guanghuan.png";
inline constexpr std::string_view kFriendRequestSent = "好友申请已发送";
inline constexpr std::string_view kFeatureClosed = "该功能尚未开启!!!";
inline constexpr int kMapTouchPriority = 20;
inline constexpr float kPanelSlide = 480;
inline constexpr float kPanelSlideSeconds = 0.2f;
inline constexpr float kWalkerRest = 300;  // seconds another player stands at the end of a walk

// What the story quest tells the map; the control's quest code fills it in (empty: no quest).
struct TownQuestHooks {
  std::function<std::pair<int, int>()> getTaskNPC;  // (building, status)
  std::function<void()> arrivedNPC;
  std::function<void()> cancelTaskAction;
};

class MapView : public View {
 public:
  RC_CLASS_NAME(gameMainSceneView);

  explicit MapView(uint32_t seed = std::random_device{}()) : m_random(seed) {}

  void onCreate() override;
  void onEnter() override;
  void destroy() override;

  void gotoBuilding(int building) override { gotoBuilding(building, false, nullptr); }
  // Walks to building k's entrance; `marked` puts the exclamation marker over it for the walk;
  // `onArrive` replaces the arrival decision (and runs at once without a path).
  void gotoBuilding(int building, bool marked, std::function<void()> onArrive);
  void refreshNPCStatus(int building, int status) override;
  void checkGuide() override;

  // Plays a walk along a path (cells from 1); nothing without one.
  void searchWay(const GridPath& path, bool marked, std::function<void()> onArrive);
  // Places the map layer at (x, y), clamped so the map covers the window.
  void resetMapPosition(float x, float y);
  // The map's touch handler (the layer's callback; tests call it too).
  bool onMapTouch(engine::TouchEvent event, float x, float y);

  // ---- geometry ----
  float tileSide() const { return m_side; }
  int eventAt(int column, int row) const;
  town::Cell avatarCell() const;
  // Drawing point of a config point or stored cell; centre of a path cell (from 1).
  engine::Vec2 drawingPoint(float x, float y) const;
  engine::Vec2 cellCentre(int x, int y) const;

  // ---- state the tests read ----
  struct Walker {
    std::shared_ptr<host::SortNode> anim;
    json summary;
    int point = 0;         // the walking point it goes to (1: the exit)
    int direction = town::kNoDirection;
    bool gone = false;
    int walks = 0;         // walks begun
  };
  std::shared_ptr<host::TMXTiledMap> m_map;
  std::shared_ptr<engine::Layer> m_mapLayer;
  std::shared_ptr<engine::Node> m_actors;
  std::shared_ptr<host::SortNode> m_avatar;
  std::shared_ptr<engine::Node> m_avatarName;
  std::vector<Walker> m_walkers;
  std::shared_ptr<host::LayoutNode> m_panel;
  engine::Vec2 m_panelShown;
  std::optional<size_t> m_selected;
  int m_lastDirection = town::kNoDirection;
  int m_walkStep = 0;
  town::TapGate m_tapGate;
  TownQuestHooks m_quest;
  std::mt19937 m_random;
  // Whether the guided walk's full-screen touch lock is up.
  bool touchLocked() const { return m_touchLock != nullptr; }
  const std::shared_ptr<engine::Layer>& touchLock() const { return m_touchLock; }

 protected:
  // The building nodes by number (animated ones carry markers).
  std::vector<std::pair<int, std::shared_ptr<host::SortNode>>> m_animatedBuildings;
  std::vector<std::pair<int, engine::NodePtr>> m_markers;
  std::shared_ptr<engine::Layer> m_touchLock;

 private:
  friend class TownGuideStage;
  void buildMap();
  void buildBuildings();
  void buildWalkers();
  void loadPanel();
  std::shared_ptr<host::SortNode> makeFigure(const json& headIcon, const std::string& name, bool own);
  void stopWalk();
  void walkStep(const GridPath& path, bool marked, std::function<void()> onArrive);
  void turnTo(engine::Vec2 next);
  void playFacing(int direction);
  void arrive(int building);
  engine::Vec2 cameraFor(engine::Vec2 mapPoint) const;
  // Other players.
  int randomIn(int lo, int hi);
  int walkingPoints() const;
  std::optional<engine::Vec2> walkingPoint(int k) const;
  void walkerWalk(size_t index, int point);
  void walkerStep(size_t index, const std::shared_ptr<GridPath>& path, int step);
  void selectWalker(size_t index);
  void panelPressed(int tag);
  // The tutorial's guided walk (town_guide.cpp).
  void runGuidedWalk(int building, std::function<void()> arrival);
  // What the tutorial chain's town rules act on (town_guide.cpp), made at the first check.
  std::shared_ptr<guide::GuideStage> m_guideStage;

  std::shared_ptr<host::TMXLayer> m_events;
  float m_side = 0;
  int m_columns = 0;
  int m_rows = 0;
  bool m_touchMoved = false;
  bool m_touchOnPlayer = false;
  engine::Vec2 m_touchStart;
  engine::Vec2 m_mapAtTouch;
};

}  // namespace game::ui::game_main_scene
