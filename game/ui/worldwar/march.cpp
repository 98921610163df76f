/*
 * Turns a route into timed legs, drives them one after another, and paces the map's whole_map
 * requests. In March, start() calls due(0), which walks the first leg at once. The screen answers
 * through legWalked(), which calls due() for the next leg. That starts the poll, and onPollReply()
 * releases the walk once confirmLeg() agrees. The fields current_, dueLeg_ and waiting_ tell these
 * callbacks where the march stands. MapLoops is independent of the march and uses generation
 * numbers to drop late replies.
 */
#include "game/ui/worldwar/march.h"

#include <algorithm>

namespace game::ui::worldwar {

namespace {

using nlohmann::json;

constexpr double kLegSeconds = 5;
constexpr double kShortestStep = 0.15;

// 1-based position of a city in a route, or `absent`.
int positionIn(const std::vector<int>& route, int city, int absent) {
  auto it = std::find(route.begin(), route.end(), city);
  return it == route.end() ? absent : static_cast<int>(it - route.begin()) + 1;
}

}  // namespace

std::vector<Leg> marchLegs(const WorldWarData& graph, const CityRoute& route) {
  std::vector<Leg> legs;
  legs.reserve(route.segments.size());
  for (const auto& segment : route.segments) legs.push_back({segment[1], graph.linkStart({segment[0], segment[1]})});
  return legs;
}

// In step, b is 5 s less 2 s per city of lead; if the previous leg overran b, the excess and the
// request wait come off too. Leg 2 with passnumber 1, 4 s since leg 1 started and a 1200 ms wait:
// b = 3, l = 0.2, so 3 - 1 - 0.2 = 1.8 s, or 0.3 s a step over 6 points.
double legStepTime(const LegTiming& t) {
  const double points = static_cast<double>(std::max<std::size_t>(t.points, 1));
  if (!t.connect) return kLegSeconds / points;
  const double e = t.k > 1 && t.start && t.previousStart ? static_cast<double>(*t.start - *t.previousStart) : 0;
  const double c = t.k == 1 ? 0 : 2.0 * t.passnumber;
  double b = kLegSeconds - c;
  double l = t.requestTimeMs / 1000;
  if (l > 1) l -= 1;
  // c < b holds only for a lead of 1 or less: 2 < 3 passes, 4 < 1 does not. From a lead of 3 on, b
  // is negative and only the floor in the return keeps the step positive.
  if (b < e && c < b) {
    const double shortened = b - (e - b) - l;
    if (shortened > 0) b = shortened;
  }
  return std::max(b / points, kShortestStep);
}

ConfirmResult confirmLeg(int reached, const NationWarPlayer& own, bool connect) {
  ConfirmResult r;
  r.connect = connect;
  r.passnumber = positionIn(own.fcl, own.loc, 1) - positionIn(own.fcl, reached, 1);
  if (own.loc == reached) {
    r.connect = true;
    if (reached != own.fc) {
      r.decision = Confirmation::goOn;
    } else {
      r.decision = own.fcl.empty() ? Confirmation::over : Confirmation::keepPolling;
    }
    return r;
  }
  const int i = positionIn(own.fcl, reached, 0);
  const int j = positionIn(own.fcl, own.loc, 0);
  // Also taken when loc is not in fcl, because j is then 0. While fcl still has cities the next
  // reply decides again.
  if (j <= i) {
    r.decision = own.fcl.empty() ? Confirmation::over : Confirmation::keepPolling;
    return r;
  }
  r.decision = Confirmation::goOn;
  // With fcl 3, 7, 9, 12, 15, reached 3 and loc 15, i = 1 and j = 5, so the march jumps; loc 12
  // gives 3 and stays in step.
  if (j - i >= 4) {
    r.connect = false;
    r.shouldGo = own.loc;
  } else {
    r.connect = true;
  }
  return r;
}

void March::start(const CityRoute& route) {
  if (route.empty()) {
    stage_.tip("路径不可达");
    isarrive = true;
    return;
  }
  if (route.cities.front() == route.cities.back()) {
    isarrive = true;
    return;
  }
  if (walking()) {
    if (waiting_) stage_.stopPoll();
    // Must come before legs_ is replaced, or the old walk's end would be taken for the end of a
    // new leg.
    stage_.stopWalk();
  }
  legs_ = marchLegs(state_.graph, route);
  endCtiy = legs_.back().city;
  starCity = legs_.size() == 1 ? state_.currentid : route.segments.back()[0];
  stage_.drawRouteMarks(state_.graph.linkStart(route.cities));
  connect = true;
  starts_.assign(legs_.size(), std::nullopt);
  waiting_ = false;
  due(0);
}

void March::due(std::size_t k) {
  t0_ = stage_.nowMs();
  if (k >= legs_.size()) {
    over();
    return;
  }
  LegTiming timing;
  timing.k = static_cast<int>(k) + 1;
  timing.connect = connect;
  timing.passnumber = passnumber;
  timing.requestTimeMs = requestTime;
  timing.points = legs_[k].points.size();
  if (connect) {
    // Recorded only in step. After an out-of-step leg the previous start is therefore missing, e
    // is 0 and nothing is shortened.
    starts_[k] = stage_.wallSeconds();
    timing.start = starts_[k];
    if (k > 0) timing.previousStart = starts_[k - 1];
  }
  const double step = legStepTime(timing);
  if (k == 0) {
    requestTime = stage_.nowMs() - t0_;
    walk(0, step, true);
    return;
  }
  // The step is fixed before the poll starts, so it uses passnumber and requestTime as they stood
  // before this leg's own confirmation.
  current_ = k;
  dueLeg_ = k;
  dueStep_ = step;
  waiting_ = true;
  stage_.startPoll();
}

void March::walk(std::size_t index, double stepTime, bool inStep) {
  current_ = index;
  isarrive = false;
  stage_.walkLeg(legs_[index], stepTime, inStep);
}

void March::legWalked() {
  if (!walking() || waiting_) return;
  const Leg& leg = legs_[current_];
  state_.currentid = leg.city;
  if (!leg.points.empty()) state_.heroPos = MapState::statePosition(leg.points.back());
  // The last leg's end needs no confirmation: the march is over at once.
  if (current_ + 1 >= legs_.size()) {
    over();
    return;
  }
  due(current_ + 1);
}

void March::onPollReply(const json& data) {
  if (!waiting_) return;
  std::optional<NationWarPlayer> own;
  if (const auto it = data.find("players"); data.is_object() && it != data.end() && it->is_array()) {
    for (const json& record : *it) {
      std::optional<NationWarPlayer> p = readPlayer(record);
      if (p && state_.me.matches(p->id)) own = std::move(p);
    }
  }
  if (!own) return;  // a reply without the own record changes nothing
  state_.poplePath = own->fcl;
  // waiting_ is set only for k > 0, so dueLeg_ - 1 is a valid index; it is the leg just walked.
  const ConfirmResult r = confirmLeg(legs_[dueLeg_ - 1].city, *own, connect);
  passnumber = r.passnumber;
  if (r.decision == Confirmation::keepPolling) return;
  waiting_ = false;
  stage_.stopPoll();
  // t0_ was set in due(), so this covers the whole wait, including replies that only said to keep
  // polling.
  requestTime = stage_.nowMs() - t0_;
  connect = r.connect;
  if (r.decision == Confirmation::over) {
    if (connect) {
      stage_.clearRouteMarks();
    } else {
      stage_.placeAvatarAtLastPoint();
    }
    over();
    return;
  }
  if (connect) {
    walk(dueLeg_, dueStep_, true);
    return;
  }
  shouldGo = r.shouldGo;
  auto at = std::find_if(legs_.begin(), legs_.end(), [&](const Leg& leg) { return leg.city == shouldGo; });
  if (at == legs_.end()) {
    walk(dueLeg_, dueStep_, false);
    return;
  }
  const std::size_t j = static_cast<std::size_t>(at - legs_.begin());
  const std::size_t next = j + 1;
  // The jump aims one leg past the server's city but not at the last leg. Of 6 legs, a match at
  // index 3 walks leg 4; a match at index 4 would make next the last, so index 4 itself is walked.
  walk(next + 1 >= legs_.size() ? j : next, dueStep_, false);
}

void March::over() {
  isarrive = true;
  waiting_ = false;
  current_ = legs_.size();
}

// Unlike over(), this leaves isarrive alone. The walk is not stopped here, but legWalked() ignores
// its end because walking() is now false.
void March::stop() {
  if (waiting_) stage_.stopPoll();
  waiting_ = false;
  current_ = legs_.size();
}

std::shared_ptr<MapLoops> MapLoops::create(Send send, std::function<bool()> alertOpen) {
  return std::shared_ptr<MapLoops>(new MapLoops(std::move(send), std::move(alertOpen)));
}

void MapLoops::startRefresh() {
  refresh_.running = true;
  refresh_.ticks = 0;
  ++refresh_.generation;
}

void MapLoops::stopRefresh() {
  refresh_.running = false;
  ++refresh_.generation;
}

void MapLoops::startPoll() {
  poll_.running = true;
  poll_.ticks = 0;
  ++poll_.generation;
}

void MapLoops::stopPoll() {
  poll_.running = false;
  ++poll_.generation;
}

void MapLoops::tickRefresh() {
  if (!refresh_.running) return;
  if (++refresh_.ticks <= 3) return;
  // The count restarts even if ask() then sends nothing, so a refused refresh waits another four
  // ticks.
  refresh_.ticks = 0;
  ask(&MapLoops::refresh_, &MapLoops::onRefresh);
}

void MapLoops::tickPoll() {
  if (!poll_.running) return;
  ask(&MapLoops::poll_, &MapLoops::onPoll);
}

void MapLoops::ask(Loop MapLoops::*which, Reply MapLoops::*reply) {
  Loop& loop = this->*which;
  // One whole_map at a time: two failing together would stack two alerts.
  if (refresh_.inFlight || poll_.inFlight || (alertOpen_ && alertOpen_())) return;
  // Set before sending: if the answer came during send_, setting it afterwards would leave both
  // loops blocked.
  loop.inFlight = true;
  const unsigned generation = loop.generation;
  std::weak_ptr<MapLoops> weak = weak_from_this();
  send_([weak, which, reply, generation](const nlohmann::json* data) {
    std::shared_ptr<MapLoops> self = weak.lock();
    if (!self) return;
    Loop& l = (*self).*which;
    // Freed before the checks, because a reply of an earlier run must still unblock the loops. A
    // request sent at generation 1, then a stop and a start, meets generation 3 and is not
    // delivered.
    l.inFlight = false;
    if (!data || !l.running || l.generation != generation) return;
    if ((*self).*reply) ((*self).*reply)(*data);
  });
}

}  // namespace game::ui::worldwar
