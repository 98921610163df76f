/*
 * Runs the nation-war map screen: it turns button tags, pop messages, city taps and server replies
 * into marches, map refreshes and other screens. On entry it builds the request loops, then the
 * march, and then fills the map. From there a refresh reply changes the model's state first and
 * the view redraws from it, while a march goes request, reply, March::start. Callbacks hold weak
 * pointers and test what they need when they run, because a reply or a tick can come after the
 * control is gone. The flags endflag, cantouch, assaultStatus and goBackStatus decide which
 * touches count, and the view reads and clears some of them too.
 */
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/like_oo/screen_params.h"
#include "game/shared/game_util.h"
#include "game/shared/request_layer.h"
#include "game/shared/trackback.h"
#include "game/ui/worldwar/worldwar.h"

namespace game::ui::worldwar {

namespace {

namespace loose = engine::loose;

constexpr float kLoopSeconds = 1;
constexpr const char* kNotOpen = "功能暂未开启";

// Returns a reference and never throws on a wrong shape: a value that is no object, or a missing
// key, gives one shared static null. That is why calls can be nested, as in judgeCondition. The
// reference lives no longer than the object passed in, so keep that object alive while using it.
const json& member(const json& object, std::string_view key) {
  static const json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// Null, an object or a missing member counts as an empty list, so the queue checks below need no
// test of their own.
std::size_t listSize(const json& v) { return v.is_array() ? v.size() : 0; }

// Sends a nation-server request with the small loading pop; `done` gets the reply's data part,
// or nothing on a failure (the request layer has shown its alert).
void ask(AppContext& cx, std::string_view key, json params, std::function<void(const json* data)> done) {
  // Without an address or a network, `done` runs at once, inside this call, so a caller must have
  // set its flags before it calls ask.
  std::optional<std::string> url = urlForKey(cx, key);
  if (!url || !cx.network) {
    done(nullptr);
    return;
  }
  cx.network->sendHttpRequest(
      guarded("nation server reply",
              [done](const std::string&, const host::util_json& reply, int code, const std::string&,
                     const std::string&) {
                if (code != kNetOk) {
                  done(nullptr);
                  return;
                }
                // A successful reply without "data" still gives a non-null pointer, to an empty
                // object; null is kept for failures. The pointer goes to a local value, so `done`
                // must copy whatever it needs later.
                host::util_json data = reply.getNodeWithKey("data");
                const json value = data ? data.value() : json::object();
                done(&value);
              }),
      *url, "GET", params, *url, kLoadingSmall, true);
}

// The city table as the mini-map reads it: by city id as text, positions in state units.
json cityTable(const MapState& s) {
  json table = json::object();
  for (const CityState& c : s.mapInfoTable) {
    // Entries with id 0 are left out here, just as View::RefreshIcon passes over them.
    if (c.id == 0) continue;
    table[std::to_string(c.id)] = {{"id", c.id},           {"status", c.status},     {"country", c.country},
                                   {"players", c.players}, {"x", c.statePos.x},      {"y", c.statePos.y},
                                   {"canFight", c.canFight}};
  }
  return table;
}

}  // namespace

Model& Control::model() const { return static_cast<Model&>(*m_model); }
// May be null, so callers test it before use.
View* Control::view() const { return static_cast<View*>(m_view.get()); }

// An open alert is a child named "global_pop" of the root control. The loops ask this through the
// second callback given to MapLoops::create.
bool Control::alertOpen() const {
  ControlPtr root = getRootControl();
  return root && root->hasChild("global_pop");
}

// The order matters. The loops exist before the march, because the march's stage ends in
// startPollTimer, which does nothing without m_loops. Markers and icons are drawn before a resumed
// march starts, and the refresh timer comes last.
void Control::onEnter() {
  View* v = view();
  if (!v) return;
  MapState& s = model().state;
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_loops = MapLoops::create(
      [weak](std::function<void(const json*)> done) {
        // Once the control is gone, no request is sent and `done` is not called.
        auto self = weak.lock();
        if (!self) return;
        ask(self->ctx(), "whole_map", json::object(), std::move(done));
      },
      [weak]() {
        auto self = std::static_pointer_cast<Control>(weak.lock());
        return self && self->alertOpen();
      });
  m_loops->onRefresh = [weak](const json& data) {
    if (auto self = std::static_pointer_cast<Control>(weak.lock())) self->applyRefresh(data);
  };
  m_loops->onPoll = [weak](const json& data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (self && self->m_march) self->m_march->onPollReply(data);
  };
  m_march = std::make_unique<March>(s, *v);

  // No marker exists yet, so every known player is passed as added and refreshNpc puts each at its
  // own city.
  NpcChanges first;
  first.added.reserve(s.npcInfo.size());
  for (const auto& [id, npc] : s.npcInfo) first.added.push_back(id);
  v->refreshNpc(first);
  v->RefreshIcon();
  if (std::optional<CityRoute> resumed = s.resumedRoute()) m_march->start(*resumed);
  onTimeRefresh();
}

// Both timers and all walks stop while the view and the loops are still there. The march is built
// on the model's state and on the view, so it is dropped before the base class tears the screen
// down.
void Control::destroy() {
  onDestory();
  stopPollTimer();
  if (View* v = view()) v->stopWalks();
  if (m_march) m_march->stop();
  m_march.reset();
  m_loops.reset();
  controlBase::destroy();
}

// Stops a running timer first, so calling it twice, for example on "opentimer" and then
// "startOnTime", still leaves one scheduler entry.
void Control::onTimeRefresh() {
  onDestory();
  View* v = view();
  if (!v || !v->getRootView() || !m_loops) return;
  m_loops->startRefresh();
  // The scheduler entry holds the loops weakly: after destroy resets m_loops, a late tick finds
  // nothing and does nothing.
  std::weak_ptr<MapLoops> loops = m_loops;
  m_refreshTimer = v->getRootView()->schedule(
      guarded("nation map refresh", [loops](float) {
        if (auto l = loops.lock()) l->tickRefresh();
      }),
      kLoopSeconds, engine::kRepeatForever, kLoopSeconds);
}

// Stops the map refresh and nothing else; the confirmation poll and the march go on. Id 0 means no
// entry is scheduled, so a repeated call is harmless.
void Control::onDestory() {
  if (m_loops) m_loops->stopRefresh();
  View* v = view();
  if (m_refreshTimer && v && v->getRootView()) v->getRootView()->unschedule(m_refreshTimer);
  m_refreshTimer = 0;
}

// Same pattern as onTimeRefresh, with its own timer id, so refresh and poll can run side by side.
// The march reaches it through View::startPoll.
void Control::startPollTimer() {
  stopPollTimer();
  View* v = view();
  if (!v || !v->getRootView() || !m_loops) return;
  m_loops->startPoll();
  std::weak_ptr<MapLoops> loops = m_loops;
  m_pollTimer = v->getRootView()->schedule(
      guarded("nation map poll", [loops](float) {
        if (auto l = loops.lock()) l->tickPoll();
      }),
      kLoopSeconds, engine::kRepeatForever, kLoopSeconds);
}

void Control::stopPollTimer() {
  if (m_loops) m_loops->stopPoll();
  View* v = view();
  if (m_pollTimer && v && v->getRootView()) v->getRootView()->unschedule(m_pollTimer);
  m_pollTimer = 0;
}

// The state must change before the drawing: RefreshIcon reads the city table that refreshMapInfo
// has just updated, and refreshAssaultIcon reads the city status from the same update.
void Control::applyRefresh(const json& data) {
  View* v = view();
  if (!v) return;
  MapState& s = model().state;
  v->refreshNpc(s.refreshNpcInfo(member(data, "players")));
  s.refreshMapInfo(member(data, "cities"));
  v->RefreshIcon();
  if (assaultStatus || goBackStatus) v->refreshAssaultIcon();
}

// A tap has two meanings. Outside a selection it opens the city pop; during an assault or retreat
// selection it names the target, which must be one of the cities canSelectCity collected.
void Control::cityTapped(int city) {
  View* v = view();
  MapState& s = model().state;
  const CityState* state = s.city(city);
  // True just for a city of status 1; an unknown city gives false.
  popVisible = state && state->status == 1;
  tappedCity = city;
  if (!assaultStatus && !goBackStatus) {
    // The pop is placed in screen points, so the city goes from map units to layer points and then
    // through the camera. Without a camera the point is (0, 0).
    const engine::Vec2 at = v && v->m_camera
                                ? v->m_camera->screenPointOf({static_cast<float>(MapState::layerPosition(s.graph.position(city)).x),
                                                              static_cast<float>(MapState::layerPosition(s.graph.position(city)).y)})
                                : engine::Vec2{};
    json table = {{"id", city},
                  {"x", at.x},
                  {"y", at.y},
                  {"defender", state ? member(state->players, "defender") : json()},
                  {"attacker", state ? member(state->players, "attacker") : json()},
                  {"popVisible", popVisible},
                  {"m_Scale", v && v->m_camera ? v->m_camera->scale() : MapCamera::kFirstZoom},
                  {"starCity", m_march ? m_march->starCity : 1}};
    openView(kCityPop, makeParams({{"table", std::move(table)}}));
    // Further taps on the map are ignored from here on, since clickBuilding tests this flag, until
    // the pop or a button sets it to true again.
    endflag = false;
    return;
  }
  if (v && v->canClickCity(city)) {
    judgeCondition(city);
    return;
  }
  if (v) v->tip(selectStatus == "assault" ? "选择突进城市！" : "选择撤退城市！");
}

// The march starts on the server's consent, not on the press: the route is computed, its city list
// sent, and March::start called from the reply.
void Control::heroCanGo() {
  View* v = view();
  if (!v || !m_march) return;
  if (!m_march->isarrive) {
    v->tip("人物还没到达终点！");
    return;
  }
  // One march request at a time: a second press before the answer would be refused by the
  // server (the player walks by then) and that refusal would mark the walking avatar standing.
  if (!tappedCity || m_goInFlight) return;
  // The route is captured by value, so the avatar walks the same cities the server was asked
  // about, even if a refresh or another tap changes the state meanwhile.
  const CityRoute route = model().state.routeTo(*tappedCity);
  std::weak_ptr<controlBase> weak = weak_from_this();
  m_goInFlight = true;
  ask(ctx(), "nation_go", {{"city_list", cityList(route.cities)}}, [weak, route](const json* data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self) return;
    // Cleared before the other tests, so a failed request also lets the player press again.
    self->m_goInFlight = false;
    if (!data || !self->m_march || self->isDestroyed()) return;
    // 0 means the march may go. A missing or unreadable value becomes 1, so an unclear answer
    // counts as a refusal.
    const int could = static_cast<int>(loose::toNumber(member(*data, "could_go")).value_or(1));
    if (could == 0) {
      self->m_march->start(route);
      return;
    }
    self->m_march->isarrive = true;
    if (View* v = self->view()) v->tip("战斗中不能前进");
  });
}

// Two requests in a row: "city_info" gives the current queues of the march's city, and if the
// player's place there allows it, "assault" or "retreat" is sent with the route. The walk starts
// after the second one succeeds.
void Control::judgeCondition(int city) {
  if (!m_march) return;
  // Read now and captured, because a refresh may clear selectStatus before the reply comes.
  const bool assault = selectStatus == "assault";
  const int fought = m_march->endCtiy;
  std::weak_ptr<controlBase> weak = weak_from_this();
  ask(ctx(), "city_info", {{"city", std::to_string(fought)}}, [weak, city, assault, fought](const json* data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || !data || !self->m_march || self->isDestroyed()) return;
    // `data` is already the reply's data part; for "city_info" it holds a further "data" object
    // inside.
    const json& players = member(member(member(*data, "data"), "city_info"), "players");
    MapState& s = self->model().state;
    // The player is looked up in the attackers' queue for both moves; an assault also depends on
    // how many defenders there are.
    const int index = ownQueueIndex(member(players, "attacker"), s.me);
    const bool allowed = assault ? assaultAllowed(index, listSize(member(players, "defender"))) : retreatAllowed(index);
    View* v = self->view();
    if (!allowed) {
      if (v) {
        v->showReturnButton(true);
        v->tip(assault ? "队列不满足条件，不能突进" : "队列不满足条件，不能撤退");
      }
      return;
    }
    const CityRoute route = s.graph.createPath2(city, fought, s.mapInfo, s.country);
    // The selection flags stay set after this. View::refreshAssaultIcon ends the selection when a
    // refresh finds the march's city at status 0.
    ask(self->ctx(), assault ? "assault" : "retreat", {{"city_list", cityList(route.cities)}},
        [weak, route](const json* reply) {
          auto c = std::static_pointer_cast<Control>(weak.lock());
          if (!c || !reply || !c->m_march || c->isDestroyed()) return;
          c->m_march->start(route);
        });
  });
}

void Control::openCityBattle() {
  if (!m_march) return;
  const int city = m_march->endCtiy;
  std::weak_ptr<controlBase> weak = weak_from_this();
  ask(ctx(), "city_info", {{"city", std::to_string(city)}}, [weak, city](const json* data) {
    auto self = std::static_pointer_cast<Control>(weak.lock());
    if (!self || !data || self->isDestroyed()) return;
    const json& inner = member(*data, "data");
    const json& players = member(member(inner, "city_info"), "players");
    // Both sides need at least one entry: 3 attackers against 0 defenders gives the tip, not the
    // battle.
    if (listSize(member(players, "attacker")) > 0 && listSize(member(players, "defender")) > 0) {
      self->openView(kCityBattlePop, makeParams({{"data", inner}, {"starCity", city}}));
      return;
    }
    if (View* v = self->view()) v->tip("该城不在战斗中！");
  });
}

// Walks, march and timers stop before goBack, so none of them acts on a screen that is being left.
void Control::leave() {
  if (View* v = view()) v->stopWalks();
  if (m_march) m_march->stop();
  stopPollTimer();
  onDestory();
  goBack(true);
}

// Numbers are button tags from the layout, texts are messages from the pops. Without a view every
// message is dropped; unknown tags and texts do nothing.
void Control::onHandle(const MsgKey& msg, const json& data) {
  View* v = view();
  if (!v) return;
  MapState& s = model().state;
  if (std::optional<int64_t> tag = msg.number()) {
    switch (*tag) {
      case 1:
        leave();
        break;
      case 2:
        // Closing the city pop from here has to go with setting endflag, otherwise city taps would
        // stay blocked.
        closeView(kCityPop);
        endflag = true;
        openView(kMiniMap, makeParams({{"table",
                                        {{"mapInfoTable", cityTable(s)},
                                         {"x", s.heroPos.x},
                                         {"y", s.heroPos.y},
                                         {"country", s.country},
                                         {"nation_wei_count", s.nationCount(1)},
                                         {"nation_shu_count", s.nationCount(2)},
                                         {"nation_wu_count", s.nationCount(3)}}}}));
        break;
      case 3:
        endflag = true;
        v->tip(kNotOpen);
        break;
      case 4:
        closeView(kCityPop);
        endflag = true;
        openView(kChatPop, makeParams({{"channel", "world"}}));
        break;
      case 5:
        openView(kLineUpPop, makeParams());
        break;
      case 6:
        closeView(kCityPop);
        endflag = true;
        v->tip(kNotOpen);
        break;
      case 7:
        // The tip goes up before the arena replaces the map: opening it frees this view.
        onDestory();
        v->tip(kNotOpen);
        openView("game_pvp_scene");
        // Returns at once, as `v` may no longer exist.
        return;
      case 8:
        openCityBattle();
        break;
      case 10:
      case 11:
        // The pop was placed at the city's screen point for the old scale and position, so it
        // closes before the zoom moves the map.
        closeView(kCityPop);
        endflag = true;
        v->zoomStep(*tag == 10 ? -1 : 1);
        break;
      case 15:
        v->gotoBuildingById(s.currentid);
        break;
      case 20:
        openView(kFeastPop);
        break;
      default:
        break;
    }
    return;
  }
  const std::string text = msg.str();
  if (text == "heroCanGo") {
    closeView(kCityPop);
    endflag = true;
    cantouch = true;
    heroCanGo();
  } else if (text == "closePop") {
    endflag = true;
  } else if (text == "notRemove") {
    // Blocks panning alone: onMapTouch tests cantouch just for the one-finger move, while pinches
    // and taps go on.
    cantouch = false;
  } else if (text == "AnimationsEnd") {
    // The pop may send false to keep city taps blocked; without a boolean they are allowed again.
    const json& flag = member(data, "endflag");
    endflag = flag.is_boolean() ? flag.get<bool>() : true;
    cantouch = true;
  } else if (text == "refreshPos") {
    // The mini-map sends the point as the list [x, y] in map units; a point that is not a
    // pair of numbers moves nothing.
    std::optional<double> x, y;
    if (data.is_array() && data.size() >= 2) {
      x = loose::toNumber(data[0]);
      y = loose::toNumber(data[1]);
    }
    if (x && y) v->centreOn({*x, *y});
  } else if (text == "pressGoCity") {
    // Enters the selection: from now on cityTapped treats a tap as the choice of a target among
    // the marked neighbours of the player's city.
    assaultStatus = true;
    selectStatus = "assault";
    v->canSelectCity(s.currentid, "assault");
  } else if (text == "goBackCity") {
    goBackStatus = true;
    selectStatus = "goBack";
    v->canSelectCity(s.currentid, "goBack");
  } else if (text == "closetimer" || text == "msg_watch") {
    onDestory();
  } else if (text == "opentimer" || text == "startOnTime") {
    onTimeRefresh();
  } else if (text == "callback_to_goback") {
    closeView(kLineUpPop);
  }
}

}  // namespace game::ui::worldwar
