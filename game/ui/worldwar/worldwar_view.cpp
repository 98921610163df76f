/*
 * Draws the nation map and turns touches into camera moves or city taps. Creation builds a layer
 * of tiles, cities, names and avatar, with the layout above it; later updates read the model's
 * state and move or replace nodes on that layer. The camera holds scale and position, and each
 * change to it reaches the layer through resetMapPosition. For the march this class is the stage:
 * it gets route points in map units, walks the avatar along them and reports each finished leg
 * back to the control's march.
 */
#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/worldwar/worldWarBuilding.h"
#include "game/ui/worldwar/worldwar.h"
#include "host/anim/layout_node.h"
#include "host/base/host_clock.h"
#include "host/ui/control_button.h"

namespace game::ui::worldwar {

namespace {

namespace loose = engine::loose;

// Loaded in onCreate and again in onEnter; a sheet added here is covered by both.
constexpr const char* kSheets[] = {"world_war/world_war_building/world_war_building.plist", "world_war/ui_world_war.plist",
                                   "ccbResources/ui_world_war.plist", "head_icon/head_icon.plist",
                                   "public_res/public_res.plist"};
constexpr const char* kAvatarFrame = "head_icon_mezzafin.png";
constexpr const char* kMarkerFrame = "head_icon_liwenne.png";
constexpr const char* kRouteMarkFrame = "public_new.png";
constexpr const char* kSelectionFrame = "guozhan_dantiao.png";
// The top tile row sits at this fixed height of 1536, whatever its tiles measure.
constexpr float kTileRowThreeY = 3 * 512;
constexpr float kFallbackTile = 512;
constexpr float kCityScale = 0.7f;
// Lets stopWalk end the leg's sequence without touching other actions on the same node.
constexpr int kWalkActionTag = 0x57A1;  // the avatar's leg walk on the walk node
constexpr float kNameAbove = 40;
// A city's name lies over its building node: the flag at the node's top left reaches into it.
constexpr int kNameZ = 1;
constexpr float kNameFontSize = 15;
constexpr float kRouteMarkScale = 0.3f;
// Time for the whole road, not for one step: with 8 points each step takes 0.5 s.
constexpr float kMarkerWalkSeconds = 4;

// The one way from map units to layer points in this file. Everything placed on the map layer by
// city or route point goes through it, so marks, markers and avatar line up.
engine::Vec2 layerPoint(MapPoint mapUnits) {
  const MapPoint p = MapState::layerPosition(mapUnits);
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Tries both label kinds under the same name, so callers need not know which one the layout uses;
// a name that is neither changes nothing.
void setText(const std::shared_ptr<host::LayoutNode>& layout, std::string_view name, const std::string& text) {
  if (auto label = layout->getLabelTTF(name)) label->setString(text);
  if (auto label = layout->getLabelBMFont(name)) label->setString(text);
}

std::string textOf(const json& value) { return loose::idText(value).value_or(""); }

}  // namespace

// Null while there is no control or no model; callers test it.
MapState* View::state() const {
  ControlPtr c = control();
  return c && c->m_model ? &static_cast<Model&>(*c->m_model).state : nullptr;
}

// The layout's node if there is one, otherwise the root view, so a march can still run without the
// layout.
engine::NodePtr View::walkNode() const {
  engine::NodePtr node = m_layout ? m_layout->getMember("m_root_layer") : nullptr;
  return node ? node : m_rootView;
}

// The order is needed: createWorldMap makes the layer and the camera, which createBuilding, the
// touch handler and the final centring use. The layout part of the work is skipped if the layout
// did not load.
void View::onCreate() {
  for (const char* sheet : kSheets) ctx().engine.frames.addSpriteFramesWithFile(sheet);
  m_layout = host::LayoutNode::create(kLayout);
  if (m_layout) {
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_layout->bindCallback("onMainBtnClick", guarded("nation map button", [weak](host::ControlButton& sender) {
                             // The button's tag goes to the control as a number and ends in the
                             // switch of Control::onHandle.
                             if (auto self = weak.lock()) self->updateMsg(sender.getTag());
                           }));
    setPlayerInfo();
  }
  createWorldMap();
  createBuilding();
  if (m_layout) {
    if (engine::NodePtr goback = m_layout->getMember("m_goback")) goback->setOpacity(0);
    showReturnButton(false);
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_touchId = ctx().engine.director.getTouchDispatcher().addAllTouchHandler(
      guarded("nation map touch",
              [weak](engine::TouchEvent e, const engine::Touch& changed, const std::vector<engine::Touch>& all) {
                if (auto self = std::static_pointer_cast<View>(weak.lock())) self->onMapTouch(e, changed, all);
              }),
      kTouchPriority, m_mapLayer.get());
  // Map first, layout second: with equal z order the later child is drawn on top, so bar and
  // buttons stay above the map.
  m_rootView->addChild(m_mapLayer);
  if (m_layout) m_rootView->addChild(m_layout);
  if (MapState* s = state()) gotoBuildingById(s->currentid);
}

void View::onEnter() {
  // Frames no node used yet were released when the screen before was cleaned up; the markers,
  // route marks and selection marks still need theirs.
  for (const char* sheet : kSheets) ctx().engine.frames.addSpriteFramesWithFile(sheet);
  sceneBase::onEnter();
}

void View::destroy() {
  if (m_touchId) ctx().engine.director.getTouchDispatcher().removeHandler(m_touchId);
  // Zero marks the handler as removed, so a second destroy does not remove it again.
  m_touchId = 0;
  stopWalks();
  sceneBase::destroy();
}

// Needs m_layout, which is used here without a test; onCreate calls it just when the layout has
// loaded.
void View::setPlayerInfo() {
  JsonPtr record = ctx().game_data ? ctx().game_data->getUserStatusData() : nullptr;
  const json status = record ? *record : json::object();
  const auto field = [&](std::string_view key) -> const json& { return loose::field(status, key); };
  setText(m_layout, "m_money", GameUtil::formatValueToString(field("coin")).text);
  setText(m_layout, "m_pebble", GameUtil::formatValueToString(field("food")).text);
  setText(m_layout, "m_level", "Lv." + textOf(field("level")));
  setText(m_layout, "m_vip_label", "VIP" + textOf(field("vip")));
  setText(m_layout, "m_player_name", textOf(field("show_name")));
  if (engine::NodePtr holder = m_layout->getMember("m_head_icon_node")) {
    holder->setAnchorPoint({0, 0});
    if (engine::SpritePtr head = frameSprite(ctx().engine.frames, kAvatarFrame)) {
      const engine::Size box = holder->getContentSize();
      head->setPosition(box.width / 2, box.height / 2);
      holder->addChild(head);
    }
  }
  // Nations 1 to 3 pick emblems 0 to 2 of the list. Nation 0, used without a state, hides all
  // three.
  const int nation = state() ? state()->country : 0;
  const char* emblems[3] = {"m_country_wei", "m_country_shu", "m_country_wu"};
  for (int n = 1; n <= 3; ++n) {
    if (engine::NodePtr emblem = m_layout->getMember(emblems[n - 1])) emblem->setVisible(nation == n);
  }
}

void View::createWorldMap() {
  m_mapLayer = engine::Layer::create();
  m_mapLayer->setAnchorPoint({0, 0});
  float width = 0;
  float height = 0;
  for (int i = 1; i <= kTiles; ++i) {
    const int r = (i - 1) / kTilesAcross;
    const int c = i - kTilesAcross * r;
    engine::TexturePtr texture = ctx().engine.textures.addImage(tileFile(i));
    engine::SpritePtr tile = texture ? engine::Sprite::createWithTexture(std::move(texture)) : nullptr;
    engine::Size size = tile ? tile->getContentSize() : engine::Size{};
    // A missing picture still counts with the fallback size, otherwise the camera would take the
    // map for smaller than it is. The negated test also catches a size that is not a number.
    if (!(size.width > 0) || !(size.height > 0)) size = {kFallbackTile, kFallbackTile};
    // Each tile adds its width and height, so both sums count the map four times over. With
    // 512-point tiles that is 16 * 512 = 8192, and 8192 / 4 = 2048 for each side given to the
    // camera.
    width += size.width;
    height += size.height;
    if (!tile) continue;
    tile->setAnchorPoint({0, 0});
    // Tile 7 with 512-point tiles has r = 1 and c = 3 and lands at (1024, 512).
    tile->setPosition((c - 1) * size.width, r < 3 ? r * size.height : kTileRowThreeY);
    m_mapLayer->addChild(tile);
  }
  m_camera.emplace(ctx().engine.director.visibleSize(), engine::Size{width / kTilesAcross, height / kTilesAcross});
  m_mapLayer->setScale(static_cast<float>(m_camera->scale()));
}

// Runs in two passes over cities 1 to cityCount. The building nodes come in the second pass, so
// each lies above every city picture; names and avatar stay on top through their z orders.
void View::createBuilding() {
  MapState* s = state();
  if (!s) return;
  const WorldWarData& graph = s->graph;
  for (int id = 1; id <= graph.cityCount(); ++id) {
    const engine::Vec2 at = layerPoint(graph.position(id));
    const json& row = graph.row(id);
    if (engine::SpritePtr picture = frameSprite(ctx().engine.frames, textOf(loose::field(row, "image")))) {
      picture->setPosition(at);
      picture->setScale(kCityScale);
      m_mapLayer->addChild(picture);
    }
    if (ctx().game_util) {
      LabelParams params;
      params.lableType = "ttf";
      params.text = fmt::format("{} {}", id, textOf(loose::field(row, "name")));
      params.fontSize = kNameFontSize;
      params.color = engine::Color3B{250, 250, 250};
      engine::LabelTTFPtr name = ctx().game_util->createLabelTTF(params);
      name->setPosition(at + engine::Vec2{0, kNameAbove});
      m_mapLayer->addChild(name, kNameZ);
    }
    // The avatar is made at the player's current city and nowhere else. If no city has that id,
    // m_avatar stays null, which is why the walking code tests it.
    if (id == s->currentid) {
      m_avatar = engine::Node::create();
      m_avatar->setPosition(at);
      if (engine::SpritePtr head = frameSprite(ctx().engine.frames, kAvatarFrame)) m_avatar->addChild(head);
      m_mapLayer->addChild(m_avatar, kAvatarZ);
      // Starts equal to the avatar's real place, so placeAvatarAtLastPoint is correct even before
      // the first step.
      m_avatarLast = graph.position(id);
    }
  }
  for (int id = 1; id <= graph.cityCount(); ++id) {
    auto building = WorldWarBuilding::create(ctx().engine.frames);
    building->setPosition(layerPoint(graph.position(id)));
    m_mapLayer->addChild(building);
    // Moved into the map after the layer has taken its own reference; `building` must not be used
    // below this.
    m_buildings[id] = std::move(building);
  }
}

// Reads the city table as it stands, so refresh the state first. Cities without a building node
// are skipped.
void View::RefreshIcon() {
  MapState* s = state();
  if (!s) return;
  for (const CityState& city : s->mapInfoTable) {
    if (city.id == 0) continue;
    auto it = m_buildings.find(city.id);
    if (it != m_buildings.end()) it->second->setIcons(city.country, city.canFight, city.status);
  }
}

// Copies the camera's scale and position to the layer. The position goes through place again
// first, because a pinch or pan may have changed the camera since. Call it after each camera
// change, or the layer keeps showing the old view.
void View::resetMapPosition() {
  if (!m_camera) return;
  m_camera->place(m_camera->position());
  m_mapLayer->setScale(static_cast<float>(m_camera->scale()));
  m_mapLayer->setPosition(m_camera->position());
}

void View::centreOn(MapPoint mapUnits) {
  if (!m_camera) return;
  m_camera->centreOn(mapUnits);
  resetMapPosition();
}

void View::gotoBuildingById(int city) {
  if (MapState* s = state()) centreOn(s->graph.position(city));
}

// The new scale reaches the layer by way of gotoBuildingById, centreOn and resetMapPosition.
void View::zoomStep(int direction) {
  if (!m_camera) return;
  m_camera->zoomStep(direction);
  if (MapState* s = state()) gotoBuildingById(s->currentid);
}

// Works on differences: gone players lose their marker, moved ones walk, added ones get a marker
// at their city without a walk. The changes must come from the same state, since moved and added
// ids are looked up in npcInfo and skipped if absent.
void View::refreshNpc(const NpcChanges& changes) {
  MapState* s = state();
  if (!s) return;
  for (const std::string& id : changes.gone) {
    auto it = m_markers.find(id);
    if (it == m_markers.end()) continue;
    it->second->removeFromParent();
    m_markers.erase(it);
  }
  for (const std::string& id : changes.moved) {
    auto marker = m_markers.find(id);
    auto npc = s->npcInfo.find(id);
    if (marker == m_markers.end() || npc == s->npcInfo.end()) continue;
    // The road runs from the player's recorded city to the target; without points the marker stays
    // where it is.
    const std::vector<MapPoint> points = s->graph.linkStart({npc->second.record.loc, npc->second.record.fc});
    if (points.empty()) continue;
    // Every point of the walk is one step, so the marker reaches the target city.
    const float step = kMarkerWalkSeconds / static_cast<float>(points.size());
    std::vector<engine::FiniteTimeActionPtr> steps;
    steps.reserve(points.size());
    for (const MapPoint& p : points) steps.push_back(engine::MoveTo::create(step, layerPoint(p)));
    // Ends a walk still under way, since two sequences on one marker would pull it in different
    // directions.
    marker->second->stopAllActions();
    marker->second->runAction(engine::Sequence::create(std::move(steps)));
  }
  for (const std::string& id : changes.added) {
    auto npc = s->npcInfo.find(id);
    // An id that already has a marker is skipped, so a player reported twice does not get a second
    // one.
    if (npc == s->npcInfo.end() || m_markers.count(id)) continue;
    engine::SpritePtr marker = frameSprite(ctx().engine.frames, kMarkerFrame);
    if (!marker) continue;
    marker->setPosition(layerPoint(s->graph.position(npc->second.record.loc)));
    m_mapLayer->addChild(marker);
    m_markers.emplace(id, std::move(marker));
  }
}

// Goes through the neighbours of the given city, marks those that suit the selection and collects
// their ids in the control's canAssaultCity, which canClickCity checks later.
void View::canSelectCity(int city, const std::string& selection) {
  MapState* s = state();
  auto c = std::static_pointer_cast<Control>(control());
  if (!s || !c) return;
  for (const std::string& n : s->graph.neighbours(std::to_string(city))) {
    const json* latest = loose::find(s->mapInfo, n);
    if (!latest || !latest->is_object()) continue;
    const int country = loose::wholeInt(loose::toNumber(loose::field(*latest, "country")).value_or(0));
    // For a player of nation 2, a neighbour held by nation 3 can be assaulted and one held by
    // nation 2 can be retreated to. A city without a readable country counts as 0, so as foreign.
    const bool wanted = selection == "assault" ? country != s->country : country == s->country;
    if (!wanted) continue;
    const int id = loose::wholeInt(loose::toNumber(json(n)).value_or(0));
    if (engine::SpritePtr mark = frameSprite(ctx().engine.frames, kSelectionFrame)) {
      mark->setPosition(layerPoint(s->graph.position(id)));
      m_mapLayer->addChild(mark);
      m_selectionMarks.push_back(std::move(mark));
    }
    // Recorded outside the picture test, so a city can be chosen even when its mark has no frame.
    c->canAssaultCity.push_back(id);
  }
}

bool View::canClickCity(int city) const {
  auto c = std::static_pointer_cast<Control>(control());
  return c && std::find(c->canAssaultCity.begin(), c->canAssaultCity.end(), city) != c->canAssaultCity.end();
}

void View::refreshAssaultIcon() {
  MapState* s = state();
  auto c = std::static_pointer_cast<Control>(control());
  if (!s || !c || !c->m_march) return;
  const CityState* city = s->city(c->m_march->endCtiy);
  // Any other status keeps the selection open, as does a city the state does not know.
  if (!city || city->status != 0) return;
  c->assaultStatus = false;
  c->goBackStatus = false;
  c->selectStatus.clear();
  if (m_selectionMarks.empty() && c->canAssaultCity.empty()) return;
  for (const engine::NodePtr& mark : m_selectionMarks) mark->removeFromParent();
  m_selectionMarks.clear();
  c->canAssaultCity.clear();
  showReturnButton(false);
}

void View::showReturnButton(bool shown) {
  if (!m_layout) return;
  if (engine::NodePtr button = m_layout->getMember("return_btn")) button->setVisible(shown);
}

// Broader than stopWalk: it stops everything on the walk node as well as the avatar and all
// markers where they stand. Route marks and m_avatarLast are kept.
void View::stopWalks() {
  if (engine::NodePtr node = walkNode()) node->stopAllActions();
  if (m_avatar) m_avatar->stopAllActions();
  for (auto& [id, marker] : m_markers) marker->stopAllActions();
}

void View::onMapTouch(engine::TouchEvent event, const engine::Touch& changed, const std::vector<engine::Touch>& all) {
  auto c = std::static_pointer_cast<Control>(control());
  if (!c || !m_camera) return;
  // Squared distances save the root; pinchBegin and pinchMove both get them, so start and current
  // value stay comparable.
  const auto squared = [](const engine::Touch& a, const engine::Touch& b) {
    const engine::Vec2 d = a.location - b.location;
    return static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y;
  };
  switch (event) {
    case engine::TouchEvent::Began:
      if (all.size() == 1) {
        m_firstFinger = changed.id;
        m_touchStart = changed.location;
        m_multiFinger = false;
      } else {
        // Stays true until the next touch that begins with a single finger. Lifting one finger
        // after a pinch therefore does not turn the other one's end into a tap.
        m_multiFinger = true;
        if (all.size() >= 2) m_camera->pinchBegin(squared(all[0], all[1]));
      }
      break;
    case engine::TouchEvent::Moved:
      if (all.size() >= 2) {
        m_camera->pinchMove(squared(all[0], all[1]), all[0].location);
        resetMapPosition();
      } else if (changed.id == m_firstFinger && c->cantouch) {
        m_camera->pan(changed.location - changed.previousLocation);
        resetMapPosition();
      }
      break;
    case engine::TouchEvent::Ended:
      // `all` still holds the finger being lifted, so size 1 means the last one. The tap uses the
      // start point, not the end.
      if (all.size() == 1 && changed.id == m_firstFinger && !m_multiFinger && m_touchStart &&
          MapCamera::isTap(*m_touchStart, changed.location)) {
        clickBuilding(*m_touchStart);
      }
      if (all.size() <= 1) {
        m_touchStart.reset();
        m_firstFinger = -1;
      }
      break;
    case engine::TouchEvent::Cancelled:
      // A cancelled touch resets the tracking without counting as a tap.
      if (all.size() <= 1) {
        m_touchStart.reset();
        m_firstFinger = -1;
      }
      break;
  }
}

// Does nothing while endflag is false, that is while a city pop is open or still moving.
void View::clickBuilding(engine::Vec2 screenStart) {
  auto c = std::static_pointer_cast<Control>(control());
  MapState* s = state();
  if (!c || !s || !m_camera || !c->endflag) return;
  std::optional<int> city = cityAt(s->graph, m_camera->layerPointAt(screenStart));
  if (!city) {
    // A tap on empty ground forgets the city, so a later heroCanGo finds no target and sends
    // nothing.
    c->tappedCity.reset();
    return;
  }
  c->cityTapped(*city);
}

void View::drawRouteMarks(const std::vector<MapPoint>& points) {
  for (const MapPoint& p : points) {
    engine::SpritePtr mark = frameSprite(ctx().engine.frames, kRouteMarkFrame);
    if (!mark) continue;
    mark->setScale(kRouteMarkScale);
    mark->setAnchorPoint({1, 1});
    mark->setPosition(layerPoint(p));
    m_mapLayer->addChild(mark);
    // The map point is kept with the mark, because walkLeg finds marks by point. The list must
    // stay in route order, since the out-of-step case removes everything from its front.
    m_routeMarks.emplace_back(p, std::move(mark));
  }
}

// Builds one sequence on the walk node with three actions for each point: start the move, wait,
// clear the mark. One more at the end reports the leg, so 5 points give 16 actions. The moves
// themselves run on the avatar's node.
void View::walkLeg(const Leg& leg, double stepTime, bool inStep) {
  engine::NodePtr node = walkNode();
  if (!node || !m_avatar) return;
  const float step = static_cast<float>(stepTime);
  std::weak_ptr<viewBase> weak = weak_from_this();
  std::vector<engine::FiniteTimeActionPtr> actions;
  actions.reserve(leg.points.size() * 3 + 1);
  for (const MapPoint& p : leg.points) {
    actions.push_back(engine::CallFunc::create(guarded("avatar step", [weak, p, step]() {
      auto self = std::static_pointer_cast<View>(weak.lock());
      if (!self || !self->m_avatar) return;
      // A move still finishing its last frame ends where it was going, so moves never overlap.
      if (self->m_avatar->numberOfRunningActions() > 0) {
        self->m_avatar->stopAllActions();
        self->m_avatar->setPosition(layerPoint(self->m_avatarLast));
      }
      self->m_avatarLast = p;
      const engine::Vec2 to = layerPoint(p);
      // No move is needed when the avatar already stands there; the wait below still runs, so the
      // leg keeps its length.
      if (self->m_avatar->getPosition() == to) return;
      self->m_avatar->runAction(engine::MoveTo::create(step, to));
    })));
    // This wait sets the pace, since the sequence does not wait for a move on another node. With a
    // step of 0.5 s, 4 points take 2 s.
    actions.push_back(engine::DelayTime::create(step));
    // Point and last point are copied, because the leg may be gone when the action runs.
    actions.push_back(engine::CallFunc::create(guarded("route marks", [weak, p, inStep, last = leg.points.back()]() {
      auto self = std::static_pointer_cast<View>(weak.lock());
      if (!self) return;
      auto& marks = self->m_routeMarks;
      if (inStep) {
        // Takes the first mark at this point; if the route passes the point again, the later mark
        // stays until then.
        auto it = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == p; });
        if (it == marks.end()) return;
        it->second->removeFromParent();
        marks.erase(it);
        return;
      }
      // Out of step: every mark up to the leg's last point goes at once.
      if (!(p == last)) return;
      auto end = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == last; });
      if (end == marks.end()) return;
      // The end is included: with marks A, B, C, D and a leg ending at C, the first three go and D
      // stays for the next leg.
      for (auto it = marks.begin(); it != end + 1; ++it) it->second->removeFromParent();
      marks.erase(marks.begin(), end + 1);
    })));
  }
  // A leg without points holds just this action, so the march still hears that it is done.
  actions.push_back(engine::CallFunc::create(guarded("leg walked", [weak]() {
    auto self = weak.lock();
    auto c = self ? std::static_pointer_cast<Control>(self->control()) : nullptr;
    if (c && c->m_march) c->m_march->legWalked();
  })));
  auto walk = engine::Sequence::create(std::move(actions));
  // Set before the action runs, so stopWalk can find it.
  walk->setTag(kWalkActionTag);
  node->runAction(walk);
}

// Ends the sequence but not the avatar's current move; placeAvatarAtLastPoint deals with that one.
void View::stopWalk() {
  if (engine::NodePtr node = walkNode()) node->stopActionByTag(kWalkActionTag);
}

void View::clearRouteMarks() {
  for (auto& [point, mark] : m_routeMarks) mark->removeFromParent();
  m_routeMarks.clear();
}

// Finishes a broken-off step by a jump: m_avatarLast is the point the step was heading for, not
// where the avatar is now.
void View::placeAvatarAtLastPoint() {
  if (!m_avatar) return;
  m_avatar->stopAllActions();
  m_avatar->setPosition(layerPoint(m_avatarLast));
}

// The timer belongs to the control; the march knows just its stage, so the call is passed on.
void View::startPoll() {
  if (auto c = std::static_pointer_cast<Control>(control())) c->startPollTimer();
}

void View::stopPoll() {
  if (auto c = std::static_pointer_cast<Control>(control())) c->stopPollTimer();
}

void View::tip(const std::string& text) {
  if (ctx().game_util) ctx().game_util->addMoveTips(text);
}

double View::nowMs() { return static_cast<double>(host::getSystemTime()); }

// Whole seconds from the same clock as nowMs, with the rest cut off: 1999 ms gives 1.
long long View::wallSeconds() { return static_cast<long long>(host::getSystemTime() / 1000); }

}  // namespace game::ui::worldwar
