// The nation-war map "worldwar": a full scene of 16 tiles with the cities of `dynasty_castle`
// (pictures, names, flags, fight marks, fire), the player's avatar, the other players' markers,
// the top bar with the player's data and the buttons that lead to the other nation-war screens.
// Opened with no parameters by the campaign hub's banner 2 and the level-up pop's go-to 107.
//
// Model: asks `whole_map` (full loading pop) and builds the map state (map_state.h) from it; a
// reply without the player's own record is a failed opening: the screen before stays (back from
// the stack, the model goes back onto it). A model restored with its data builds the state from
// the reply it was opened with.
//
// View: the layout "ccb/ui_worldwar_content.ccbi" over the map layer (anchored bottom-left, at
// the scale the camera shows, map_camera.h). The layer's all-finger handler (priority -100) pans
// with the first finger while the map may be panned, pinches with two, and turns a one-finger
// touch that ends within 5 points of its start into a tap at a layer point: the city within 40
// layer units opens the city pop "worldwar/worldpop", or during an assault or retreat selection
// is chosen as the target. The avatar walks the march's legs as action sequences on the layout's
// `m_root_layer` (the moves on the avatar's node); other players' markers walk every point of the
// road from their city to their target, 4 s in all.
//
// Control: the button tags (1 back, 2 mini-map, 3 and 6 not open, 4 the world chat, 5 the
// line-up, 7 the arena, 8 the city battle of the march's city, 10 and 11 zoom, 15 centre, 20 the
// feast), the pops' messages ("heroCanGo", "closePop", "notRemove", "AnimationsEnd",
// "refreshPos", "pressGoCity", "goBackCity", "closetimer", "opentimer", "startOnTime",
// "msg_watch", "callback_to_goback"), the march (march.h) and the two request loops: the 4 s
// refresh and the 1 s confirmation poll, each a 1 s scheduler entry on the view's root, each with
// at most one request in flight and none sent while an alert is open. Both stop on back, on the
// arena, on "closetimer" and "msg_watch" (the refresh), and whenever the map goes; a reply that
// arrives after that does nothing.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/touch.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/like_oo/oo_viewBase.h"
#include "game/like_oo/screen_registry.h"
#include "game/ui/worldwar/map_camera.h"
#include "game/ui/worldwar/map_state.h"
#include "game/ui/worldwar/march.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

namespace host {
class LayoutNode;
}

namespace game::ui::worldwar {

class WorldWarBuilding;

inline constexpr const char* kViewName = "worldwar";
inline constexpr const char* kLayout = "ccb/ui_worldwar_content.ccbi";
inline constexpr const char* kCityPop = "worldwar/worldpop";
inline constexpr const char* kMiniMap = "worldwar/smallworldmap";
inline constexpr const char* kCityBattlePop = "worldwar/worldstage";
inline constexpr const char* kFeastPop = "worldwar/worldfeast";
inline constexpr const char* kLineUpPop = "game_formation.formation_alignment_new";
inline constexpr const char* kChatPop = "pops.game_chat_pop";
inline constexpr int kTiles = 16;
inline constexpr int kTilesAcross = 4;
inline constexpr int kTouchPriority = -100;
inline constexpr int kAvatarZ = 10;

// The tile file of tile i (1 to 16): "world_war/world_map/guozhan<r><c>.png", row r 0 to 3 from
// the bottom, column c 1 to 4.
std::string tileFile(int i);

class Model : public dataBase {
 public:
  RC_CLASS_NAME(worldwar_model);
  void onCreate() override;
  // Who the client is on the nation server: its uid and its token.
  OwnIdentity identity() const;
  // Builds the state from a `whole_map` data part; false for a failed opening.
  bool openState(const json& data);

  MapState state;
};

class View : public sceneBase, public MarchStage {
 public:
  RC_CLASS_NAME(worldwar_view);
  void onCreate() override;
  void onEnter() override;
  // Takes the map's touch handler out of the dispatcher and stops the walks.
  void destroy() override;

  // The top bar from the player state.
  void setPlayerInfo();
  // Tiles, cities, names, avatar, building nodes.
  void createWorldMap();
  void createBuilding();
  // The icons from the city table.
  void RefreshIcon();
  // Centres on a city / a point in map units; places the layer as the camera has it.
  void gotoBuildingById(int city);
  void centreOn(MapPoint mapUnits);
  void resetMapPosition();
  // Zoom steps (tags 10, 11), then centred on the avatar's city.
  void zoomStep(int direction);

  // Markers: new ones made, moved ones walking, gone ones removed.
  void refreshNpc(const NpcChanges& changes);
  // The selection marks around the avatar's city for "assault" or "goBack".
  void canSelectCity(int city, const std::string& selection);
  bool canClickCity(int city) const;
  // Ends a selection when the march's city is idle again.
  void refreshAssaultIcon();
  void showReturnButton(bool shown);
  // Stops every walk: the action sequences on the walk node, the avatar's and markers' moves.
  void stopWalks();

  // The touch handler's parts.
  void onMapTouch(engine::TouchEvent event, const engine::Touch& changed, const std::vector<engine::Touch>& all);
  void clickBuilding(engine::Vec2 screenStart);

  // MarchStage.
  void drawRouteMarks(const std::vector<MapPoint>& points) override;
  void walkLeg(const Leg& leg, double stepTime, bool inStep) override;
  void stopWalk() override;
  void clearRouteMarks() override;
  void placeAvatarAtLastPoint() override;
  void startPoll() override;
  void stopPoll() override;
  void tip(const std::string& text) override;
  double nowMs() override;
  long long wallSeconds() override;

  MapState* state() const;
  engine::NodePtr walkNode() const;

  std::shared_ptr<host::LayoutNode> m_layout;
  std::shared_ptr<engine::Layer> m_mapLayer;
  std::optional<MapCamera> m_camera;
  std::map<int, std::shared_ptr<WorldWarBuilding>> m_buildings;
  engine::NodePtr m_avatar;
  MapPoint m_avatarLast;  // map units: the point the avatar last walked to
  std::unordered_map<std::string, engine::NodePtr> m_markers;
  std::deque<std::pair<MapPoint, engine::NodePtr>> m_routeMarks;
  std::vector<engine::NodePtr> m_selectionMarks;
  engine::TouchHandlerId m_touchId = 0;
  // The touch in progress: the first finger's start, and whether more fingers joined.
  std::optional<engine::Vec2> m_touchStart;
  int m_firstFinger = -1;
  bool m_multiFinger = false;
};

class Control : public controlBase {
 public:
  RC_CLASS_NAME(worldwar_control);
  void onEnter() override;
  void onHandle(const MsgKey& msg, const json& data) override;
  void destroy() override;

  Model& model() const;
  View* view() const;

  // The refresh timer (`onTimeRefresh`) and the confirmation poll.
  void onTimeRefresh();
  void onDestory();
  void startPollTimer();
  void stopPollTimer();
  // Applies a refresh reply.
  void applyRefresh(const json& data);
  // A tap on a city, from the view.
  void cityTapped(int city);
  // The march to the tapped city ("heroCanGo").
  void heroCanGo();
  // The assault or retreat check, then the request (`judgeCondition`, `requestPort`).
  void judgeCondition(int city);
  // Tag 8: the city battle of the march's city.
  void openCityBattle();
  void leave();
  bool alertOpen() const;

  std::shared_ptr<MapLoops> m_loops;
  std::unique_ptr<March> m_march;
  engine::TimerId m_refreshTimer = 0;
  engine::TimerId m_pollTimer = 0;
  // Screen flags.
  bool endflag = true;
  bool cantouch = true;
  bool popVisible = true;
  bool assaultStatus = false;
  bool goBackStatus = false;
  std::string selectStatus;
  std::vector<int> canAssaultCity;
  std::optional<int> tappedCity;
  bool m_goInFlight = false;  // a march request waits for its answer
};

ScreenFactory screenFactory();

}  // namespace game::ui::worldwar
