// The town's map: tile map, buildings, avatar and other players, taps, walks and arrival (see
// town_map_view.h).
#include "game/ui/game_main_scene/town_map_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_comm_ani.h"
#include "game/game_data.h"
#include "game/game_display_tables.h"
#include "game/game_url_config.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "host/ui/tmx_tiled_map.h"

namespace game::ui::game_main_scene {

namespace {

constexpr std::string_view kArtFolder = "test_zhucheng_resource/";
constexpr std::string_view kPanelLayout = "ccb/ui_other_player_info2.ccbi";
constexpr int kFriendTag = 4;
// Walks, camera and panel slides are stopped by these tags, which leaves other actions on the same
// node running.
constexpr int kAvatarWalkTag = 7001;  // the avatar's walk sequence
constexpr int kCameraTag = 7002;      // the camera's
constexpr int kWalkerTag = 7003;      // another player's sequence
constexpr int kPanelSlideTag = 7004;
constexpr engine::Vec2 kHaloOffset{44, -40};
constexpr engine::Vec2 kMarkerOffset{30, 100};
constexpr float kMarkerScale = 0.7f;
constexpr float kPlateAbove = 70;
constexpr float kNameSize = 20;
constexpr engine::Color3B kOwnNameColor{0, 255, 0};

int number(const json& v, int fallback = 0) {
  return engine::loose::wholeInt(engine::loose::toNumber(v).value_or(fallback), fallback);
}

// Element i (from 0) of a config field, as a number.
std::optional<double> element(const json& row, const std::string& field, size_t i) {
  const json* entry = engine::loose::find(row, field);
  // A missing field, a field that is no array, a short array and a non-number all come back empty,
  // so callers have one test for "no such point".
  if (!entry || !entry->is_array() || entry->size() <= i) return std::nullopt;
  return engine::loose::toNumber((*entry)[i]);
}

}  // namespace

// ---- Building the map ----------------------------------------------------------------------

void MapView::onCreate() {
  // The base goes first: buildMap hangs the map on m_rootView at -1, beneath the children at 0 and
  // above.
  View::onCreate();
  buildMap();
}

// Order matters here: sizes and the event layer first, since every position and cell is worked out
// from them, then the avatar and the grid, then the other figures, and a pending walk last.
// Without a map file m_mapLayer stays null, which the touch, camera and walk methods test for.
void MapView::buildMap() {
  Model& m = static_cast<Model&>(*control()->m_model);
  m_map = host::TMXTiledMap::create(std::string(kTownMapFile));
  if (!m_map) {
    cclog("town: no map", std::string(kTownMapFile));
    return;
  }
  m_columns = static_cast<int>(m_map->getMapSize().width);
  m_rows = static_cast<int>(m_map->getMapSize().height);
  m.m_mapWidth = m_columns;
  m.m_mapHeight = m_rows;
  // The tile width serves both axes, so the geometry below holds for square tiles only.
  m_side = m_map->getTileSize().width;
  m_events = m_map->getLayer("event");
  // Hidden but still read: eventAt takes the building numbers and the blocked cells from its
  // tiles.
  if (m_events) m_events->setVisible(false);

  m_mapLayer = engine::Layer::create();
  m_mapLayer->setContentSize({m_columns * m_side, m_rows * m_side});
  m_mapLayer->addChild(m_map, 0);
  // Holds the avatar and the other players. It sits at the layer's origin, so a figure's position
  // is also its position on the map layer, as the camera and the player pick assume.
  m_actors = engine::Node::create();
  m_actors->setContentSize(m_mapLayer->getContentSize());

  // The avatar on its stored cell.
  std::pair<int, int> cell{town::kFallbackColumn, town::kFallbackRow};
  if (ctx().game_data) {
    // The stored cell counts from 1, as drawingPoint expects; the walks store it as the goal cell
    // plus 1 on each axis.
    if (auto stored = ctx().game_data->getHeroPos()) cell = *stored;
  }
  json head = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("head_icon") : json();
  json name = ctx().game_data ? ctx().game_data->getUserStatusDataByKey("show_name") : json();
  m_avatar = makeFigure(head, name.is_string() && !name.get<std::string>().empty() ? name.get<std::string>() : "Zyntrel", true);
  if (m_avatar) {
    m_avatar->setPosition(drawingPoint(float(cell.first), float(cell.second)));
    m_actors->addChild(m_avatar);
  }

  // The walk grid, once per model.
  m.m_blockedCells.clear();
  for (int x = 0; x < m_columns; ++x) {
    for (int y = 0; y < m_rows; ++y) {
      // Kept counting from 0, like eventAt and the cells handed to findWay.
      if (town::isBlocked(eventAt(x, y))) m.m_blockedCells.emplace_back(x, y);
    }
  }
  // Follows the map size and the blocked cells written to the model, and comes before gotoBuilding
  // below can ask for a way.
  m.initWay();

  buildWalkers();
  buildBuildings();
  // Drawn at 3, over the ground pictures (1) and the animated buildings (2), so figures always
  // pass in front of a building.
  m_mapLayer->addChild(m_actors, 3);
  m_rootView->addChild(m_mapLayer, -1);

  const engine::Size win = ctx().engine.director.winSize();
  if (m_avatar) {
    const engine::Vec2 p = m_avatar->getPosition();
    // Moves the layer so the avatar stands mid-window: at x 1000 in a window 640 wide the layer
    // goes to -680, unless the map's edge stops it.
    resetMapPosition(-p.x + win.width / 2, -p.y + win.height / 2);
  }
  // The layer belongs to the view and holds this handler, so a strong pointer here would keep both
  // alive for good.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_mapLayer->registerScriptTouchHandler(
      guarded("town map touch",
              [weak](engine::TouchEvent e, float x, float y) {
                auto self = std::static_pointer_cast<MapView>(weak.lock());
                return self ? self->onMapTouch(e, x, y) : false;
              }),
      false, kMapTouchPriority, true);
  m_mapLayer->setTouchEnabled(true);

  // Last, because it needs the avatar, the grid and the layers. An avatar already on the entrance
  // arrives at once, within this call.
  if (m.m_walkTo) {
    m.m_targetBuilding = m.m_walkTo;
    gotoBuilding(*m.m_walkTo);
  }
}

// Null when the icon has no usable animation, and callers then do without the figure. An icon that
// is missing, empty or "0" is looked up as "1".
std::shared_ptr<host::SortNode> MapView::makeFigure(const json& headIcon, const std::string& name, bool own) {
  if (!ctx().game_util) return nullptr;
  std::string icon = engine::loose::idText(headIcon).value_or("1");
  if (icon.empty() || icon == "0") icon = "1";
  std::string anim;
  if (TablePtr heads = ctx().config.getConfigTable("role_head_icon")) {
    if (const json* row = engine::loose::find(*heads, icon)) {
      anim = engine::loose::idText(engine::loose::field(*row, "anim")).value_or("");
    }
  }
  // The name becomes part of two file names, so one that fails the check gives no figure.
  if (anim.empty() || !GameUtilAnim::isSafeResourceName(anim)) return nullptr;
  std::shared_ptr<host::SortNode> figure = ctx().game_util->createSortNode(anim + ".swf.sam", 0, anim + ".plist");
  if (!figure) return nullptr;
  figure->disableSort(true);
  figure->registerScriptTapHandler([](host::qxAnimNode& node, int, const std::string& section) {
    node.playSection(section);  // sections loop
  });
  figure->playSection("daiji1");
  auto label = engine::LabelTTF::create(name, std::string(game_config::TYPE_FACE_TABLE.Arial_BoldMT), kNameSize);
  label->setAnchorPoint({0.5f, 0.1f});
  if (own) label->setColor(kOwnNameColor);
  label->setPosition(figure->getContentSize().width / 2, figure->getContentSize().height);
  figure->addChild(label);
  // Kept because playFacing has to undo the figure's mirroring on the label.
  if (own) m_avatarName = label;
  return figure;
}

// Rows are column, row and a kind. In m_mainCity kind 1 puts a halo by the entrance; in m_cityNpc
// kind 0 is a still picture and any other kind an animation with a name plate. Halos and stills go
// beneath the animations. A row that is too short or whose image fails to load is skipped.
void MapView::buildBuildings() {
  const Model& m = static_cast<const Model&>(*control()->m_model);
  auto grounds = engine::Node::create();
  auto buildings = engine::Node::create();
  for (auto it = m.m_mainCity.begin(); it != m.m_mainCity.end(); ++it) {
    if (!it->is_array() || it->size() < 3 || number((*it)[2]) != 1) continue;
    auto halo = engine::Sprite::create(std::string(kHaloImage));
    if (!halo) continue;
    halo->setPosition(drawingPoint(float(number((*it)[0])), float(number((*it)[1]))) + kHaloOffset);
    grounds->addChild(halo);
  }
  for (auto it = m.m_cityNpc.begin(); it != m.m_cityNpc.end(); ++it) {
    const std::string& field = it.key();
    if (!it->is_array() || it->size() < 3 || !field.starts_with("n")) continue;
    // Field "n5" gives building 5, while the whole field names its art, "n5.swf.sam" and
    // "n5_name.png".
    std::optional<double> k = engine::loose::toNumber(std::string_view(field).substr(1));
    if (!k || !GameUtilAnim::isSafeResourceName(field)) continue;
    const engine::Vec2 at = drawingPoint(float(number((*it)[0])), float(number((*it)[1])));
    if (number((*it)[2]) == 0) {
      auto image = engine::Sprite::create(std::string(kArtFolder) + field + ".png");
      if (!image) continue;
      image->setAnchorPoint({0.5f, 0});
      image->setPosition(at);
      grounds->addChild(image);
      continue;
    }
    if (!ctx().game_util) continue;
    auto anim = ctx().game_util->createSortNode(field + ".swf.sam", 0, field + ".plist");
    if (!anim) continue;
    anim->disableSort(true);
    anim->setTag(engine::loose::wholeInt(*k));
    anim->registerScriptTapHandler([](host::qxAnimNode& node, int, const std::string&) { node.playSection("impact"); });
    anim->playSection("impact");
    anim->setPosition(at);
    buildings->addChild(anim);
    // A building without a plate image still stands, only unnamed.
    if (auto plate = engine::Sprite::create(std::string(kArtFolder) + field + "_name.png")) {
      plate->setPosition(at + engine::Vec2{0, kPlateAbove});
      buildings->addChild(plate);
    }
    // refreshNPCStatus looks buildings up here, so a still picture, which is never entered, cannot
    // carry a marker.
    m_animatedBuildings.emplace_back(engine::loose::wholeInt(*k), anim);
  }
  m_mapLayer->addChild(grounds, 1);
  m_mapLayer->addChild(buildings, 2);
}

void MapView::onEnter() {
  View::onEnter();
  // loadPanel returns when the panel exists, so entering again does not add a second one.
  loadPanel();
}

// Ends the running sequences before the base teardown, so none of their step calls runs on a view
// half taken down.
void MapView::destroy() {
  stopWalk();
  for (Walker& w : m_walkers) {
    if (w.anim) w.anim->stopAllActions();
  }
  View::destroy();
}

// ---- Geometry ------------------------------------------------------------------------------

int MapView::eventAt(int column, int row) const {
  // Column and row count from 0, the row from the top. Path cells count from 1 and need 1 taken
  // off before they come here. Without an event layer every cell reads 0.
  return m_events ? static_cast<int>(m_events->tileGIDAt(column, row)) : 0;
}

// The cell counts from 0 with rows from the top, while y grows upwards, hence the subtraction from
// the map's height.
town::Cell MapView::avatarCell() const {
  if (!m_avatar || m_side <= 0) return {};
  const engine::Vec2 p = m_avatar->getPosition();
  return {static_cast<int>(std::floor(p.x / m_side)), static_cast<int>(std::floor((m_rows * m_side - p.y) / m_side))};
}

// Takes a cell counted from 1 and gives the point a quarter tile in from its right and bottom
// edges. With side 40 and 30 rows, (5, 7) gives (190, 930), which avatarCell reads back as (4, 6).
engine::Vec2 MapView::drawingPoint(float x, float y) const {
  return {x * m_side - m_side / 4, (m_rows - y) * m_side + m_side / 4};
}

// The middle of a cell counted from 1: (5, 7) with side 40 and 30 rows gives (180, 940). The
// avatar walks through these points.
engine::Vec2 MapView::cellCentre(int x, int y) const {
  return {x * m_side - m_side / 2, (m_rows - y) * m_side + m_side / 2};
}

void MapView::resetMapPosition(float x, float y) {
  if (!m_mapLayer) return;
  const engine::Size win = ctx().engine.director.winSize();
  // The lowest offset that still fills the window: 640 wide over a map of 2000 allows -1360 to 0.
  // The min with 0 keeps the bounds in order for a map smaller than the window, as std::clamp
  // requires.
  const float minX = std::min(0.0f, win.width - m_columns * m_side);
  const float minY = std::min(0.0f, win.height - m_rows * m_side);
  m_mapLayer->setPosition(std::clamp(x, minX, 0.0f), std::clamp(y, minY, 0.0f));
}

// The same limits as resetMapPosition, but it only returns the offset, so searchWay can make it
// the goal of a camera move.
engine::Vec2 MapView::cameraFor(engine::Vec2 p) const {
  const engine::Size win = ctx().engine.director.winSize();
  const float minX = std::min(0.0f, win.width - m_columns * m_side);
  const float minY = std::min(0.0f, win.height - m_rows * m_side);
  return {std::clamp(win.width / 2 - p.x, minX, 0.0f), std::clamp(win.height / 2 - p.y, minY, 0.0f)};
}

// ---- Taps ----------------------------------------------------------------------------------

bool MapView::onMapTouch(engine::TouchEvent event, float x, float y) {
  if (!m_mapLayer) return false;
  Model& m = static_cast<Model&>(*control()->m_model);
  const engine::Vec2 at{x, y};
  switch (event) {
    case engine::TouchEvent::Began: {
      // Only a panel standing at its shown place is sent away. The slide is relative, so starting
      // it again on a panel already leaving would push it too far.
      if (m_panel && m_panel->getPosition().x == m_panelShown.x) {
        m_panel->stopActionByTag(kPanelSlideTag);
        auto slide = engine::MoveBy::create(kPanelSlideSeconds, {-kPanelSlide, 0});
        slide->setTag(kPanelSlideTag);
        m_panel->runAction(slide);
      }
      // A touch the gate marks as moved has its end dropped like a drag's. walkStep releases the
      // gate as the walk goes on.
      m_touchMoved = m_tapGate.began(at);
      // Forgetting the direction makes the next turnTo play its section even when the avatar keeps
      // its heading.
      if (!m_touchMoved) m_lastDirection = town::kNoDirection;
      m_touchStart = at;
      // The camera may move the map while the finger is down, so players and the tapped cell are
      // both worked out from the offset at the start.
      m_mapAtTouch = m_mapLayer->getPosition();
      m_touchOnPlayer = false;
      for (size_t i = 0; i < m_walkers.size(); ++i) {
        const Walker& w = m_walkers[i];
        if (w.gone || !w.anim || !w.anim->isVisible()) continue;
        const engine::Vec2 onScreen = m_mapAtTouch + w.anim->getPosition();
        const float dx = onScreen.x - x, dy = onScreen.y - y;
        // Squared distances are compared, which saves the root. The first player in list order
        // within reach is taken, not the nearest.
        if (dx * dx + dy * dy < town::kPickSquared) {
          m_touchOnPlayer = true;
          selectWalker(i);
          break;
        }
      }
      return true;
    }
    case engine::TouchEvent::Moved:
      // Once a drag, the touch stays one, even if the finger comes back to where it began.
      if (town::TapGate::isDrag(m_touchStart, at)) m_touchMoved = true;
      return true;
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      break;
  }
  // A touch that picked a player opens the panel's data at its start and must not also send the
  // avatar walking.
  if (m_touchOnPlayer) return true;
  if (m_touchMoved) {
    m_touchMoved = false;
    return true;
  }
  // Undoes the map's offset, then counts cells from 0: x 100 on a map at -680 with side 40 is 780
  // / 40, column 19.
  const town::Cell cell{static_cast<int>(std::floor((x - m_mapAtTouch.x) / m_side)),
                        static_cast<int>(std::floor((m_rows * m_side + m_mapAtTouch.y - y) / m_side))};
  const int e = eventAt(cell.x, cell.y);
  auto hasEntrance = [&m](int k) { return m.m_mainCity.contains("n" + std::to_string(k)); };
  const town::TapDecision d = town::decideTap(e, m.m_targetBuilding, hasEntrance);
  // The quest walk is called off before the new target replaces the one it was heading for.
  if (d.cancelQuestWalk && m_quest.cancelTaskAction) m_quest.cancelTaskAction();
  m.m_targetBuilding = d.target;
  if (m.m_params) m.m_params->data = json::object();  // the town's parameters are spent
  m.m_walkTo.reset();
  if (d.kind == town::TapDecision::kWalkToCell) {
    stopWalk();
    // Follows stopWalk, so the way starts from the cell where the avatar has just been halted,
    // even between two steps.
    std::optional<GridPath> path = m.findWay(avatarCell(), cell);
    if (d.storeTappedCell && ctx().game_data) ctx().game_data->setHeroPos(cell.x + 1, cell.y + 1);
    if (path) searchWay(*path, false, nullptr);
  } else if (d.kind == town::TapDecision::kGoToBuilding) {
    stopWalk();
    gotoBuilding(*d.target);
  }
  return true;
}

// ---- Walking -------------------------------------------------------------------------------

void MapView::stopWalk() {
  if (m_avatar) m_avatar->stopActionByTag(kAvatarWalkTag);
  if (m_mapLayer) m_mapLayer->stopActionByTag(kCameraTag);
}

// Sends the avatar to the entrance of building k. With an arrival call, a missing entrance, an
// avatar already there and a missing way all run the call at once; without one, only standing on
// the entrance counts as arriving.
void MapView::gotoBuilding(int k, bool marked, std::function<void()> onArrive) {
  Model& m = static_cast<Model&>(*control()->m_model);
  m_lastDirection = town::kNoDirection;
  m.m_targetBuilding = k;
  stopWalk();
  const std::string field = "n" + std::to_string(k);
  std::optional<double> ex = element(m.m_mainCity, field, 0), ey = element(m.m_mainCity, field, 1);
  if (!ex || !ey) {
    // No entrance: nothing to walk to. A walk that holds the screen (the tutorial's) still
    // ends, so the lock it put on the town is lifted.
    if (onArrive) onArrive();
    return;
  }
  const town::Cell entrance{engine::loose::wholeInt(*ex), engine::loose::wholeInt(*ey)};
  if (avatarCell() == entrance) {
    if (onArrive) onArrive();
    else arrive(k);
    return;
  }
  std::optional<GridPath> path = m.findWay(avatarCell(), entrance);
  // Stored before the walk starts, so a town built again during the walk puts the avatar at the
  // entrance. The stored cell counts from 1, the entrance from 0.
  if (ctx().game_data) ctx().game_data->setHeroPos(entrance.x + 1, entrance.y + 1);
  if (!path) {
    if (onArrive) onArrive();
    return;
  }
  // The marker stays over the building for the walk; walkStep takes it away at the end.
  if (marked) refreshNPCStatus(k, 1);
  searchWay(*path, marked, std::move(onArrive));
}

// The first path cell is where the avatar stands, so it gets a step call but no move: 4 cells make
// 4 calls and 3 moves. The camera runs its own sequence with moves of the same length, which keeps
// the two in step.
void MapView::searchWay(const GridPath& path, bool marked, std::function<void()> onArrive) {
  if (path.empty() || !m_avatar || !m_mapLayer) return;
  stopWalk();
  m_walkStep = 0;
  // The step calls run over later frames, when the caller's path is gone, so they share a copy.
  auto shared = std::make_shared<GridPath>(path);
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto stepCall = guarded("town walk step", [weak, shared, marked, onArrive] {
    if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->walkStep(*shared, marked, onArrive);
  });
  std::vector<engine::FiniteTimeActionPtr> walk{engine::CallFunc::create(stepCall)};
  std::vector<engine::FiniteTimeActionPtr> camera;
  for (size_t i = 1; i < path.size(); ++i) {
    const engine::Vec2 centre = cellCentre(path[i].x, path[i].y);
    walk.push_back(engine::MoveTo::create(town::kStepSeconds, centre));
    walk.push_back(engine::CallFunc::create(stepCall));
    camera.push_back(engine::MoveTo::create(town::kStepSeconds, cameraFor(centre)));
  }
  auto avatarSeq = engine::Sequence::create(std::move(walk));
  avatarSeq->setTag(kAvatarWalkTag);
  m_avatar->runAction(avatarSeq);
  // A path of one cell has no moves; its single step call ends the walk straight away.
  if (!camera.empty()) {
    auto cameraSeq = engine::Sequence::create(std::move(camera));
    cameraSeq->setTag(kCameraTag);
    m_mapLayer->runAction(cameraSeq);
  }
}

// Runs on reaching each cell. Call c stands on path[c - 1]: on 4 cells, calls 1 to 3 turn the
// avatar towards the next cell and call 4 ends the walk.
void MapView::walkStep(const GridPath& path, bool marked, std::function<void()> onArrive) {
  const int c = ++m_walkStep;
  const PathStep reached = path[static_cast<size_t>(std::min<int>(c, int(path.size())) - 1)];
  if (town::stepReleasesTap(c, path.size())) m_tapGate.release();
  const int reachedEvent = eventAt(reached.x - 1, reached.y - 1);
  if (static_cast<size_t>(c) < path.size()) {
    // The turn comes before the move that follows this call, so the avatar already faces the way
    // it goes.
    turnTo(cellCentre(path[static_cast<size_t>(c)].x, path[static_cast<size_t>(c)].y));
    m_avatar->setOpacity(town::opacityOn(reachedEvent));
    return;
  }
  // The walk has ended.
  m_avatar->playSection(town::standingOf(m_avatar->getCurSectionName()));
  m_avatar->setOpacity(town::opacityOn(reachedEvent));
  Model& m = static_cast<Model&>(*control()->m_model);
  // The event tile carries the building's number: ending on a tile 5 with target 5 arrives there,
  // while a walk ending elsewhere sends nothing.
  const bool atTarget = m.m_targetBuilding && reachedEvent == *m.m_targetBuilding;
  // Cleared before the arrival call, which may start another walk and set another target.
  if (marked && m.m_targetBuilding) refreshNPCStatus(*m.m_targetBuilding, 0);
  if (onArrive) {
    // A walk with an arrival call always ends with it, on the building's cell or not, so a
    // screen it locked is freed.
    onArrive();
  } else if (atTarget) {
    arrive(*m.m_targetBuilding);
  }
}

void MapView::turnTo(engine::Vec2 next) {
  const engine::Vec2 p = m_avatar->getPosition();
  const int direction = town::directionOf(next.x - p.x, next.y - p.y);
  // On a straight stretch the running section is left to play instead of being started anew on
  // each cell.
  if (direction == m_lastDirection) return;
  m_lastDirection = direction;
  playFacing(direction);
}

void MapView::playFacing(int direction) {
  std::optional<town::Facing> f = town::facingOf(direction);
  if (!f || !m_avatar) return;
  // The sign is put on the absolute scale, so two mirrored facings in a row do not flip the figure
  // back. The label is a child and inherits the mirroring, which its own -1 cancels.
  const float sx = f->mirrored ? -std::fabs(m_avatar->getScaleX()) : std::fabs(m_avatar->getScaleX());
  m_avatar->setScaleX(sx);
  if (m_avatarName) m_avatarName->setScaleX(sx < 0 ? -1.0f : 1.0f);  // reads the right way round
  m_avatar->playSection(f->running);
}

// The quest goes first: if its building is this one and its status is not 0, it takes the arrival
// and the building's own event is not sent. Otherwise "eventType" plus the number reaches
// Control::buildingEvent.
void MapView::arrive(int building) {
  if (m_quest.getTaskNPC) {
    const auto [npc, status] = m_quest.getTaskNPC();
    if (npc == building && status != 0) {
      if (m_quest.arrivedNPC) m_quest.arrivedNPC();
      return;
    }
  }
  updateMsg("eventType" + std::to_string(building));
}

// Removes the old marker whatever the status, so a building has one at most. Status 1 then sets
// the marker image, 2 the halo, and any other value leaves the building bare.
void MapView::refreshNPCStatus(int building, int status) {
  if (building <= 0) return;
  auto old = std::find_if(m_markers.begin(), m_markers.end(), [building](const auto& e) { return e.first == building; });
  if (old != m_markers.end()) {
    old->second->removeFromParent();
    m_markers.erase(old);
  }
  if (status != 1 && status != 2) return;
  auto anim = std::find_if(m_animatedBuildings.begin(), m_animatedBuildings.end(),
                           [building](const auto& e) { return e.first == building; });
  if (anim == m_animatedBuildings.end() || !anim->second->getParent()) return;
  auto marker = engine::Sprite::create(std::string(status == 1 ? kMarkerImage : kHaloImage));
  if (!marker) return;
  marker->setScale(kMarkerScale);
  marker->setPosition(anim->second->getPosition() + kMarkerOffset);
  // Added beside the building, not under it, which is why its position includes the building's
  // own.
  anim->second->getParent()->addChild(marker);
  game_comm_ani::upAndDown(marker.get());
  m_markers.emplace_back(building, marker);
}

// ---- Other players -------------------------------------------------------------------------

int MapView::randomIn(int lo, int hi) {
  // Both ends can be drawn. std::uniform_int_distribution requires lo <= hi, so a reversed range
  // gives lo.
  if (hi < lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(m_random);
}

// Counts "n1", "n2" and on up to the first gap: with n1, n2 and n4 there are 2 points, and n4 is
// never used.
int MapView::walkingPoints() const {
  const Model& m = static_cast<const Model&>(*control()->m_model);
  int k = 0;
  while (m.m_playerRun.contains("n" + std::to_string(k + 1))) ++k;
  return k;
}

std::optional<engine::Vec2> MapView::walkingPoint(int k) const {
  const Model& m = static_cast<const Model&>(*control()->m_model);
  std::optional<double> x = element(m.m_playerRun, "n" + std::to_string(k), 0);
  std::optional<double> y = element(m.m_playerRun, "n" + std::to_string(k), 1);
  if (!x || !y) return std::nullopt;
  return engine::Vec2{float(*x), float(*y)};
}

// Each player from the model starts at a random point and sets off after 1 to 10 seconds, so they
// do not all move at once. Without walking points none appear.
void MapView::buildWalkers() {
  const Model& m = static_cast<const Model&>(*control()->m_model);
  const int points = walkingPoints();
  if (points <= 0) return;
  for (const json& entry : m.npcs()) {
    const json& user = engine::loose::field(entry, "user");
    if (!user.is_object()) continue;
    Walker w;
    w.summary = {{"uid", engine::loose::field(user, "uid")},
                 {"name", engine::loose::field(user, "name")},
                 {"level", engine::loose::field(user, "level")},
                 {"vip", engine::loose::field(user, "vip")},
                 {"combat", engine::loose::field(user, "combat")}};
    const json& nameField = engine::loose::field(user, "name");
    w.anim = makeFigure(engine::loose::field(user, "head_icon"), nameField.is_string() ? nameField.get<std::string>() : "",
                        false);
    if (!w.anim) continue;
    const int start = randomIn(1, points);
    w.point = start;
    if (auto p = walkingPoint(start)) w.anim->setPosition(drawingPoint(p->x, p->y));
    m_actors->addChild(w.anim);
    // The callbacks keep an index, since a reference would break when the vector grows. A player
    // who leaves is marked gone, not erased, which keeps the indices valid.
    const size_t index = m_walkers.size();
    m_walkers.push_back(std::move(w));
    const float wait = float(randomIn(1, 10));
    // Point 1 is where players leave, so it is never the first goal. With a single point this
    // gives 2, which walkingPoint does not find, and the player stays put.
    const int destination = randomIn(2, std::max(2, points));
    std::weak_ptr<viewBase> weak = weak_from_this();
    auto seq = engine::Sequence::create(
        {engine::DelayTime::create(wait), engine::CallFunc::create(guarded("town walker", [weak, index, destination] {
           if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->walkerWalk(index, destination);
         }))});
    seq->setTag(kWalkerTag);
    m_walkers[index].anim->runAction(seq);
  }
}

// Plays one walk, rests, then picks the next goal and calls itself through the sequence's last
// call.
void MapView::walkerWalk(size_t index, int point) {
  if (index >= m_walkers.size()) return;
  Walker& w = m_walkers[index];
  if (w.gone || !w.anim) return;
  Model& m = static_cast<Model&>(*control()->m_model);
  std::optional<engine::Vec2> to = walkingPoint(point);
  if (!to) return;
  const engine::Vec2 p = w.anim->getPosition();
  const town::Cell from{static_cast<int>(std::floor(p.x / m_side)),
                        static_cast<int>(std::floor((m_rows * m_side - p.y) / m_side))};
  std::optional<GridPath> found = m.findWay(from, {static_cast<int>(to->x), static_cast<int>(to->y)});
  if (!found) return;  // stays where it is for good
  w.anim->stopActionByTag(kWalkerTag);
  w.point = point;
  w.direction = town::kNoDirection;
  ++w.walks;
  auto path = std::make_shared<GridPath>(std::move(*found));
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Every step call holds a copy of the lambda, so the count is shared through a pointer; a plain
  // captured number would start from 0 in each copy. A new walk gets a new counter.
  auto stepCounter = std::make_shared<int>(0);
  auto step = [weak, index, path, stepCounter] {
    if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->walkerStep(index, path, ++*stepCounter);
  };
  std::vector<engine::FiniteTimeActionPtr> seq{engine::CallFunc::create(guarded("town walker step", step))};
  for (size_t i = 1; i < path->size(); ++i) {
    const PathStep c = (*path)[i];
    engine::Vec2 target = drawingPoint(float(c.x), float(c.y));
    // The last stop is drawn within the cell, a half, a third or a quarter of a tile from its
    // right and bottom edges, so players ending on one point do not all stand on one spot.
    if (i + 1 == path->size()) {
      const float a = float(randomIn(2, 4)), b = float(randomIn(2, 4));
      target = {c.x * m_side - m_side / a, (m_rows - c.y) * m_side + m_side / b};
    }
    seq.push_back(engine::MoveTo::create(town::kStepSeconds, target));
    seq.push_back(engine::CallFunc::create(guarded("town walker step", step)));
  }
  const int others = walkingPoints();
  seq.push_back(engine::DelayTime::create(kWalkerRest));
  seq.push_back(engine::CallFunc::create(guarded("town walker rest", [weak, index, point, others] {
    auto self = std::static_pointer_cast<MapView>(weak.lock());
    if (!self || index >= self->m_walkers.size()) return;
    Walker& walker = self->m_walkers[index];
    // Reaching point 1 ends the player's rounds: hidden, passed over by the touch search and never
    // walked again.
    if (point == 1) {
      walker.gone = true;
      walker.anim->setVisible(false);
      return;
    }
    if (others < 2) return;
    // Draws from one number fewer and shifts past the current point: with 5 points and the player
    // on 3, a draw of 1 or 2 stands, 3 becomes 4 and 4 becomes 5.
    int next = self->randomIn(1, others - 1);
    if (next >= point) ++next;  // uniform over 1..K without k
    self->walkerWalk(index, next);
  })));
  auto all = engine::Sequence::create(std::move(seq));
  all->setTag(kWalkerTag);
  w.anim->runAction(all);
}

// Counts like walkStep: step s stands on p[s - 1] and heads for p[s]; the last one sets the
// standing section.
void MapView::walkerStep(size_t index, const std::shared_ptr<GridPath>& path, int step) {
  if (index >= m_walkers.size()) return;
  Walker& w = m_walkers[index];
  const GridPath& p = *path;
  if (static_cast<size_t>(step) < p.size()) {
    const int direction = town::directionOfStep(p[static_cast<size_t>(step) - 1], p[static_cast<size_t>(step)]);
    if (direction != w.direction) {
      w.direction = direction;
      if (auto f = town::facingOf(direction)) {
        w.anim->setScaleX(f->mirrored ? -1.0f : 1.0f);
        // The children, the name label among them, are mirrored too, which cancels the figure's
        // mirroring and keeps the name readable.
        for (const auto& child : w.anim->getChildren()) child->setScaleX(f->mirrored ? -1.0f : 1.0f);
        w.anim->playSection(f->running);
      }
    }
    w.anim->setOpacity(town::opacityOn(eventAt(p[step].x - 1, p[step].y - 1)));
    return;
  }
  w.anim->playSection(town::standingOf(w.anim->getCurSectionName()));
  w.anim->setOpacity(town::opacityOn(eventAt(p.back().x - 1, p.back().y - 1)));
}

// ---- The other player's panel --------------------------------------------------------------

void MapView::loadPanel() {
  if (m_panel) return;
  m_panel = host::LayoutNode::create(kPanelLayout);
  if (!m_panel) return;
  // The layout's own position is the shown one; the panel starts kPanelSlide to its left. If the
  // layout cannot be loaded, m_panel stays null and the town works without it.
  m_panelShown = m_panel->getPosition();
  m_panel->setPosition(m_panelShown.x - kPanelSlide, m_panelShown.y);
  m_rootView->addChild(m_panel, 5);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_panel->bindCallback("infoBoardBtnPressed", guarded("other player panel", [weak](host::ControlButton& b) {
                          if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->panelPressed(b.getTag());
                        }));
}

void MapView::selectWalker(size_t index) {
  m_selected = index;
  if (!m_panel) return;
  // Reading a missing key of a const json is undefined, so each key used below must be written by
  // buildWalkers, which puts all of them in even when a value is null.
  const json& s = m_walkers[index].summary;
  auto set = [this](std::string_view member, const std::string& text) {
    if (auto label = m_panel->getLabelTTF(member)) label->setString(text);
  };
  auto text = [](const json& v) { return engine::loose::idText(v).value_or(""); };
  set("player_name_label", text(s["name"]));
  set("gonghui_name_label", "公会无");
  set("yuanzhengjun_name_label", "势力无");
  set("player_level_label", text(s["level"]));
  set("online_sprite", "在   线");
  set("zhandouli_label", text(s["combat"]));
  const int vip = number(s["vip"]);
  // Level 0 hides the whole node, so the old text left in its label does not show.
  if (auto node = m_panel->getMember("player_vip_node")) node->setVisible(vip != 0);
  if (vip != 0) set("player_vip_count", "vip" + std::to_string(vip));
  if (m_panel->getPosition().x != m_panelShown.x) {
    auto slide = engine::MoveBy::create(kPanelSlideSeconds, {kPanelSlide, 0});
    slide->setTag(kPanelSlideTag);
    m_panel->runAction(slide);
  }
}

void MapView::panelPressed(int tag) {
  if (tag != kFriendTag) {
    if (ctx().game_util) ctx().game_util->addMoveTips(std::string(kFeatureClosed));
    return;
  }
  // The request needs a chosen player; without one, or without the network or the address table,
  // the press does nothing.
  if (!m_selected || *m_selected >= m_walkers.size() || !ctx().network || !ctx().game_url) return;
  std::optional<std::string> url = ctx().game_url->getUrlForKey("friend_apply_friend");
  if (!url) return;
  // The reply may come after the view has gone, so the callback holds the context alone, which has
  // to outlive the request.
  AppContext* c = &ctx();
  ctx().network->sendHttpRequest(
      [c](const std::string&, const host::util_json&, int code, const std::string&, const std::string&) {
        // Only success shows a tip; this callback passes over any other code in silence.
        if (code == kNetOk && c->game_util) c->game_util->addMoveTips(std::string(kFriendRequestSent));
      },
      *url, "GET", json{{"target_id", m_walkers[*m_selected].summary["uid"]}}, "friend_apply_friend", kLoadingNone,
      false);
}

}  // namespace game::ui::game_main_scene
