// The nation-war map's timed work, free of the screen: the avatar's march leg by leg with the
// server's confirmation of every leg, and the map's two request loops (the 4 s refresh and the
// 1 s confirmation poll).
//
// The march: a route's segments become legs (the leg's city is the segment's second city, its
// points the walk along the segment's road). Leg 1 is walked at once; every further leg waits
// for a `whole_map` reply that confirms the city just reached (`confirmLeg`): the server's `loc`
// at that city or beyond it in `fcl`. While the client is in step, a leg lasts 5 s less twice
// the server's lead (`passnumber`), shortened when the previous leg took longer than planned;
// when the server is 4 or more cities ahead the march goes out of step and jumps on to the
// server's city, each leg then taking 5 s. The server clearing `fcl` ends the march where the
// avatar stands. The screen draws and walks through `MarchStage`; the march only decides.
//
// The loops: at most one request is in flight between them (a reply or a failure frees it; a
// loop whose turn comes meanwhile asks at its next tick), and neither sends while the map's
// failure alert is open, so a server that is down gets one alert at a time, not one every 4 s
// nor one for each loop. The refresh sends on every fourth tick of its 1 s timer, the
// poll on every tick; both ask `whole_map`, and each reply reaches the loop that asked (the
// request layer keeps one entry per request, even under one tag). A reply that arrives after a
// loop was stopped, or after the loops are gone, does nothing.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/worldwar/map_state.h"
#include "game/ui/worldwar/worldWarData.h"

namespace game::ui::worldwar {

struct Leg {
  int city = 0;
  std::vector<MapPoint> points;  // map units; the first is the city the leg starts from
};

// The legs of a route, one per segment.
std::vector<Leg> marchLegs(const WorldWarData& graph, const CityRoute& route);

struct LegTiming {
  int k = 1;              // the leg's number, from 1
  bool connect = true;    // in step with the server
  int passnumber = 1;     // the server's lead found by the last confirmation
  std::optional<long long> previousStart;  // wall-clock second leg k - 1 started
  std::optional<long long> start;          // wall-clock second leg k starts
  double requestTimeMs = 0;                // the last confirmation's wait
  std::size_t points = 1;                  // the leg's points
};
// Seconds per step of a leg: in step B / points (at least 0.15), out of step 5 / points.
double legStepTime(const LegTiming& t);

enum class Confirmation { goOn, keepPolling, over };
struct ConfirmResult {
  Confirmation decision = Confirmation::keepPolling;
  bool connect = true;
  int shouldGo = 0;    // the server's city when out of step
  int passnumber = 1;
};
// The answer of one poll reply for the city just reached, given the own record.
ConfirmResult confirmLeg(int reached, const NationWarPlayer& own, bool connect);

// What the march asks of the screen.
class MarchStage {
 public:
  virtual ~MarchStage() = default;
  virtual void drawRouteMarks(const std::vector<MapPoint>& points) = 0;
  // Walks the leg's points, one step time each; reports the end through March::legWalked.
  virtual void walkLeg(const Leg& leg, double stepTime, bool inStep) = 0;
  // Stops the leg being walked: its end is never reported.
  virtual void stopWalk() = 0;
  virtual void clearRouteMarks() = 0;
  // Out of step and over: the avatar stands at the last point it walked to.
  virtual void placeAvatarAtLastPoint() = 0;
  virtual void startPoll() = 0;
  virtual void stopPoll() = 0;
  virtual void tip(const std::string& text) = 0;
  virtual double nowMs() = 0;
  virtual long long wallSeconds() = 0;
};

class March {
 public:
  March(MapState& state, MarchStage& stage) : state_(state), stage_(stage) {}

  // Starts a march along a route (a tapped city, a resumed march, an assault or a retreat).
  // An empty route: the tip "路径不可达", standing. A route to the avatar's own city: standing.
  // A march still under way when another starts ends first: its walk and its confirmation
  // poll stop.
  void start(const CityRoute& route);
  // The screen has walked the current leg.
  void legWalked();
  // A poll reply's data (the `whole_map` data part).
  void onPollReply(const nlohmann::json& data);
  // Drops the march (the map goes): no further leg is due.
  void stop();

  bool isarrive = true;
  bool connect = true;
  int passnumber = 1;
  int shouldGo = 0;
  double requestTime = 0;
  int starCity = 1;
  int endCtiy = 1;

  bool walking() const { return current_ < legs_.size(); }
  const std::vector<Leg>& legs() const { return legs_; }
  // The index of the leg now walked or waiting for confirmation (legs().size() when none).
  std::size_t currentLeg() const { return current_; }
  bool waitingForConfirmation() const { return waiting_; }

 private:
  void due(std::size_t k);
  void walk(std::size_t index, double stepTime, bool inStep);
  void over();

  MapState& state_;
  MarchStage& stage_;
  std::vector<Leg> legs_;
  std::vector<std::optional<long long>> starts_;
  std::size_t current_ = 0;
  std::size_t dueLeg_ = 0;
  double dueStep_ = 0;
  double t0_ = 0;
  bool waiting_ = false;
};

// The map's two request loops over the nation server.
class MapLoops : public std::enable_shared_from_this<MapLoops> {
 public:
  using Reply = std::function<void(const nlohmann::json& data)>;
  // Sends `whole_map`; `done` gets the data part on success and nothing on failure.
  using Send = std::function<void(std::function<void(const nlohmann::json* data)> done)>;

  static std::shared_ptr<MapLoops> create(Send send, std::function<bool()> alertOpen);

  Reply onRefresh;
  Reply onPoll;

  void startRefresh();  // restarts the tick count
  void stopRefresh();
  void startPoll();
  void stopPoll();
  void stopAll() {
    stopRefresh();
    stopPoll();
  }
  // The two 1 s timers.
  void tickRefresh();
  void tickPoll();

  bool refreshing() const { return refresh_.running; }
  bool polling() const { return poll_.running; }
  bool refreshInFlight() const { return refresh_.inFlight; }
  bool pollInFlight() const { return poll_.inFlight; }

 private:
  MapLoops(Send send, std::function<bool()> alertOpen) : send_(std::move(send)), alertOpen_(std::move(alertOpen)) {}
  struct Loop {
    bool running = false;
    bool inFlight = false;
    int ticks = 0;
    unsigned generation = 0;  // a reply of an earlier run is dropped
  };
  void ask(Loop MapLoops::*which, Reply MapLoops::*reply);

  Send send_;
  std::function<bool()> alertOpen_;
  Loop refresh_;
  Loop poll_;
};

}  // namespace game::ui::worldwar
