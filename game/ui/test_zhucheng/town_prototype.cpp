// The town-map prototype's screen (see town_prototype.h).
#include "game/ui/test_zhucheng/town_prototype.h"

#include <cmath>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/tmx_tiled_map.h"

namespace game::ui::test_zhucheng {

namespace {

namespace proto = town::prototype;

constexpr std::string_view kMapFile = "test_zhucheng_resource/main_city.tmx";
constexpr int kNpcZ = 50;  // beneath the character's layer

}  // namespace

// ---- Model ---------------------------------------------------------------------------------

void Model::initGrid(const host::TMXLayer* layer) {
  // Without an event layer the grid is left as it was, so before a first build findWay has nothing
  // to search.
  if (!layer) return;
  initGrid([layer](int x, int y) { return static_cast<int>(layer->tileGIDAt(x, y)); });
}

// Relies on mapW and mapH, which View::createMainMap writes while the view is built. With either
// at zero, as when the map failed to load, it returns before touching the table.
void Model::initGrid(const std::function<int(int, int)>& eventAt) {
  if (!eventAt || mapW <= 0 || mapH <= 0) return;
  // Emptied first so that a second call does not list the same blocked tiles twice.
  blockTable.clear();
  for (int x = 0; x < mapW; ++x) {
    for (int y = 0; y < mapH; ++y) {
      // Event id 0 goes through canWalk like any other id, so tiles without an event are judged by
      // the same rule.
      if (!canWalk(eventAt(x, y))) blockTable.emplace_back(x, y);
    }
  }
  m_ways.initWay(mapW, mapH, blockTable);
}

std::optional<GridPath> Model::findWay(town::Cell from, town::Cell to) { return m_ways.findWay(from, to); }

std::vector<proto::NpcEntry> Model::getNPCResource() const {
  TablePtr table = ctx().config.getConfigTable("main_city");
  // A missing table gives an empty list, and the caller then places nothing.
  return table ? proto::npcList(*table) : std::vector<proto::NpcEntry>{};
}

// ---- View: building ------------------------------------------------------------------------

void View::onCreate() {
  m_layout = host::LayoutNode::create("ccb/ui_test_main_scene.ccbi");
  if (m_layout) {
    getRootView()->addChild(m_layout);
    shop::bindTags(*m_layout, "functionBtnPressed", *this);
  } else {
    cclog("test_zhucheng: no layout");
  }
  // The map is built even when the layout failed to load, since it hangs on the root view and not
  // on the layout.
  createMainMap();
}

void View::createMainMap() {
  m_map = host::TMXTiledMap::create(std::string(kMapFile));
  if (!m_map) {
    cclog("test_zhucheng: no map", std::string(kMapFile));
    return;
  }
  // The view measures the map and stores its size in the model here. This has to happen before the
  // control handles "initGrid", because the grid takes its dimensions from these two fields.
  Model& m = static_cast<Model&>(*control()->m_model);
  m.mapW = static_cast<int>(m_map->getMapSize().width);
  m.mapH = static_cast<int>(m_map->getMapSize().height);
  m_geometry.tileWidth = m_map->getTileSize().width;
  m_geometry.tileHeight = m_map->getTileSize().height;
  m_geometry.columns = m.mapW;
  m_geometry.rows = m.mapH;
  m_geometry.visible = ctx().engine.director.winSize();
  m_events = m_map->getLayer("event");
  // The layer only carries event ids, so it is hidden; eventAt and the model still read its tiles.
  if (m_events) m_events->setVisible(false);

  const engine::Size mapSize{m_geometry.width(), m_geometry.height()};
  // The map, the NPCs and the character's layer are all children of this one layer. Moving it
  // therefore scrolls everything together, and positions inside it stay in map coordinates.
  m_mapLayer = engine::Layer::create();
  m_mapLayer->setContentSize(mapSize);
  m_map->setAnchorPoint({0, 0});
  m_map->setPosition(0, 0);
  m_mapLayer->addChild(m_map, 0);
  getRootView()->addChild(m_mapLayer, -1);

  m_characterLayer = engine::Layer::create();
  m_characterLayer->setContentSize(mapSize);
  m_mapLayer->addChild(m_characterLayer, kCharacterLayerZ);
  if (ctx().game_util) {
    const std::string anim(proto::kCharacterAnim);
    m_character = ctx().game_util->createSortNode(anim + ".swf.sam", 0, anim + ".plist");
  }
  // From here on m_character may be null while the map exists, which is why the tap and walk
  // methods test it separately.
  if (!m_character) {
    cclog("test_zhucheng: no character", std::string(proto::kCharacterAnim));
    return;
  }
  m_character->registerScriptTapHandler([](host::qxAnimNode& node, int, const std::string& section) {
    node.playSection(section);  // every section loops
  });
  m_character->playSection(proto::kFirstSection);
  m_character->setAnchorPoint(proto::kCharacterAnchor);
  m_character->setPosition(proto::kCharacterStart);
  m_characterLayer->addChild(m_character);
}

void View::onEnter() {
  // No map layer means the map file failed to load, and then there is nothing to touch or to
  // centre.
  if (!m_mapLayer) return;
  // The layer belongs to the view and keeps the handler, so the handler must not own the view in
  // return.
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_mapLayer->registerScriptTouchHandler(
      guarded("prototype map touch",
              [weak](engine::TouchEvent e, float x, float y) {
                auto self = std::static_pointer_cast<View>(weak.lock());
                return self ? self->onMapTouch(e, x, y) : false;
              }),
      false, proto::kTouchPriority, true);
  m_mapLayer->setTouchEnabled(true);
  const engine::Size win = m_geometry.visible;
  // A point p of the map appears at layer position + p, so the layer goes to half the window minus
  // p. For p = (900, 600) and a window of 960 x 640 that is (-420, -280), before resetMapPosition
  // clamps it.
  resetMapPosition(-proto::kCharacterStart.x + win.width / 2, -proto::kCharacterStart.y + win.height / 2);
  addNPCResourceByPos();
}

void View::destroy() {
  // Ends both action sequences before the base class tears the view down.
  stopWalk();
  sceneBase::destroy();
}

const host::TMXLayer* View::getEventLayer() const { return m_events.get(); }

int View::eventAt(town::Cell tile) const {
  // Outside the map, or without an event layer, the answer is 0, which onMapTouch takes as a tap
  // on nothing.
  if (!m_events || !m_geometry.inside(tile)) return 0;
  return static_cast<int>(m_events->tileGIDAt(tile.x, tile.y));
}

town::Cell View::heroTile() const {
  return m_character ? m_geometry.heroTile(m_character->getPosition()) : town::Cell{};
}

void View::resetMapPosition(float x, float y) {
  if (m_mapLayer) m_mapLayer->setPosition(m_geometry.clamp({x, y}));
}

void View::addNPCResourceByPos() {
  if (!m_mapLayer) return;
  const Model& m = static_cast<const Model&>(*control()->m_model);
  TablePtr cityNpc = ctx().config.getConfigTable("city_npc");
  if (!cityNpc) return;
  for (const proto::NpcEntry& npc : m.getNPCResource()) {
    const std::string image = proto::npcImage(*cityNpc, npc.id);
    // One entry without a usable image is skipped and the rest are still placed.
    if (image.empty()) continue;
    auto sprite = engine::Sprite::create(image);
    if (!sprite) continue;
    sprite->setPosition(m_geometry.npcPoint(npc.column, npc.row));
    m_mapLayer->addChild(sprite, kNpcZ);
    m_npcs.push_back(sprite);
  }
}

// ---- View: taps ----------------------------------------------------------------------------

bool View::onMapTouch(engine::TouchEvent event, float x, float y) {
  if (!m_mapLayer) return false;
  const engine::Vec2 at{x, y};
  switch (event) {
    case engine::TouchEvent::Began:
      m_touchIgnored = m_tapGate.began(at);
      // Arriving plays a standing section but leaves m_direction at the last running direction.
      // Without this reset, a new walk in that same direction would be dropped by playAnime and
      // the character would glide along standing.
      if (!m_touchIgnored) m_direction = town::kNoDirection;
      m_touchCancelled = false;
      m_touchStart = at;
      // The camera may still be scrolling from an earlier walk while the finger is down. The
      // position at the start of the touch is kept so that the tile is worked out from the map as
      // it stood then.
      m_mapAtTouch = m_mapLayer->getPosition();
      return true;
    case engine::TouchEvent::Moved:
      // Once set, the flag holds until the next touch begins; moving back to the start does not
      // make it a tap again.
      if (town::TapGate::isDrag(m_touchStart, at)) m_touchCancelled = true;
      return true;
    case engine::TouchEvent::Ended:
    case engine::TouchEvent::Cancelled:
      break;
  }
  if (m_touchIgnored || m_touchCancelled || event == engine::TouchEvent::Cancelled) return true;
  const town::Cell tile = m_geometry.touchedTile(m_mapAtTouch, at);
  const int g = eventAt(tile);
  // Unlike the blocked tile below, id 0 also covers points outside the map.
  if (g == 0 || !m_character) return true;
  const town::Cell hero = heroTile();
  Model& m = static_cast<Model&>(*control()->m_model);
  if (!m.canWalk(g)) return true;  // a blocked tile leaves a walk under way running
  // The old walk ends before the search, so a walkable tile that cannot be reached still stops the
  // character.
  stopWalk();
  if (std::optional<GridPath> path = m.findWay(hero, tile)) searchWay(*path);
  return true;
}

// ---- View: walking -------------------------------------------------------------------------

void View::stopWalk() {
  // Character and camera run separate sequences on separate nodes, so both have to be stopped or
  // the map would scroll on alone.
  if (m_mapLayer) m_mapLayer->stopAllActions();
  if (m_character) m_character->stopAllActions();
}

void View::searchWay(const GridPath& path) {
  if (path.empty() || !m_character || !m_mapLayer) return;
  m_walkStep = 0;
  ++m_walks;
  // The caller's path is gone once the tap is handled, while the step calls run later; they share
  // this copy.
  auto shared = std::make_shared<GridPath>(path);
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto stepCall = guarded("prototype walk step", [weak, shared] {
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->walkStep(*shared);
  });
  // Step calls and moves alternate, beginning and ending with a call. A path of 3 cells gives
  // call, move, call, move, call: three calls around two moves, 0.3 s at 0.15 s a tile.
  std::vector<engine::FiniteTimeActionPtr> walk{engine::CallFunc::create(stepCall)};
  std::vector<engine::FiniteTimeActionPtr> camera;
  // Starts at 1 because path[0] is the tile the hero is already on. A character stopped between
  // two tiles heads straight for path[1] instead of stepping back first.
  for (size_t i = 1; i < path.size(); ++i) {
    walk.push_back(engine::MoveTo::create(town::kStepSeconds, m_geometry.cellPoint(path[i])));
    walk.push_back(engine::CallFunc::create(stepCall));
    // Each camera move lasts as long as the character's move to the same cell, which keeps the two
    // sequences in step.
    camera.push_back(engine::MoveTo::create(town::kStepSeconds, m_geometry.cellCamera(path[i])));
  }
  m_character->runAction(engine::Sequence::create(std::move(walk)));
  // A path of one cell has no camera moves, so there is no sequence to run.
  if (!camera.empty()) m_mapLayer->runAction(engine::Sequence::create(std::move(camera)));
}

void View::walkStep(const GridPath& path) {
  // Counts the calls of the current walk from 1, so the count is also the index of the cell to
  // head for. With 3 cells, calls 1 and 2 turn toward path[1] and path[2]; call 3 equals the size
  // and means arrival.
  const int c = ++m_walkStep;
  if (static_cast<size_t>(c) < path.size()) {
    const engine::Vec2 next = m_geometry.cellPoint(path[static_cast<size_t>(c)]);
    characterMove(next.x, next.y);
    if (town::stepReleasesTap(c, path.size())) m_tapGate.release();
    return;
  }
  // Arrived: stand facing the last direction.
  m_character->playSection(town::standingOf(m_character->getCurSectionName()));
}

int View::characterMove(float x, float y) {
  if (!m_character) return town::kNoDirection;
  const engine::Vec2 p = m_character->getPosition();
  // Takes the direction from the character's present position. This only turns it; the MoveTo
  // queued after the step call does the moving.
  const int d = town::directionOf(x - p.x, y - p.y);
  playAnime(d);
  return d;
}

void View::playAnime(int direction) {
  // A straight run keeps its section playing instead of restarting it on every tile.
  if (direction == m_direction || !m_character) return;
  std::optional<town::Facing> f = town::facingOf(direction);
  // A direction without a facing leaves the section, the mirroring and m_direction as they were.
  if (!f) return;
  m_direction = direction;
  // Some directions reuse another's section flipped along x, so the scale is set on each change,
  // back to 1 as well.
  m_character->setScaleX(f->mirrored ? -1.0f : 1.0f);
  m_character->playSection(f->running);
}

// ---- Control -------------------------------------------------------------------------------

void Control::onEnter() { updateMsg("initGrid"); }

void Control::onHandle(const MsgKey& msg, const nlohmann::json&) {
  if (msg == kBackTag) {
    goBack();
  } else if (msg == "initGrid") {
    auto view = std::dynamic_pointer_cast<View>(m_view);
    // A null event layer is passed on as it is; initGrid ignores it.
    if (view && m_model) static_cast<Model&>(*m_model).initGrid(view->getEventLayer());
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::test_zhucheng
