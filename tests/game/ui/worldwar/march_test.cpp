// The march and the map's loops: leg timing and the confirmation rule as tables, then the march
// against a scripted server (one leg without a poll, leg 2 waiting for its confirmation, the
// server 4 ahead, fcl cleared, a resumed march) and the loops (4 s refresh, 1 s poll, one
// request in flight each, none while the alert is open, late replies dropped).
#include "game/ui/worldwar/march.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
namespace ww = game::ui::worldwar;

json lineCastle(int n) {
  json table = json::object();
  for (int id = 1; id <= n; ++id) {
    json row = {{"name", "城"}, {"image", "c.png"}, {"positionX", 100 * id}, {"positionY", 0}};
    int slot = 1;
    for (int other : {id - 1, id + 1}) {
      row["adjoinID" + std::to_string(slot)] = other >= 1 && other <= n ? other : 0;
      row["path" + std::to_string(slot)] = json::array();
      ++slot;
    }
    for (; slot <= 5; ++slot) {
      row["adjoinID" + std::to_string(slot)] = 0;
      row["path" + std::to_string(slot)] = json::array();
    }
    table[std::to_string(id)] = row;
  }
  return table;
}

TEST(LegTiming, StepTimesFollowTheLeadAndThePreviousLeg) {
  struct Case {
    int k;
    bool connect;
    int passnumber;
    long long previous, start;
    double requestMs;
    std::size_t points;
    double step;
  };
  const Case cases[] = {
      {1, true, 1, 0, 0, 0, 6, 5.0 / 6},     // leg 1: 5 s over its points
      {2, true, 0, 100, 107, 500, 1, 2.5},   // E 7, L 0.5: 5 - 2 - 0.5
      {2, true, 0, 100, 111, 500, 1, 5},     // E 11: 5 - 6 - 0.5 is not above 0, 5 stays
      {2, true, 1, 100, 105, 0, 1, 1},       // B 3, E 5: 3 - 2
      {2, true, 3, 100, 105, 0, 1, 0.15},    // B -1: the shortest step
      {2, true, 0, 100, 103, 1500, 2, 2.5},  // E below B: 5 over 2 points
      {3, false, 0, 0, 0, 0, 4, 1.25},       // out of step: 5 over the points, no floor
      {3, false, 0, 0, 0, 0, 100, 0.05},
  };
  for (const Case& c : cases) {
    ww::LegTiming t;
    t.k = c.k;
    t.connect = c.connect;
    t.passnumber = c.passnumber;
    if (c.previous) t.previousStart = c.previous;
    if (c.start) t.start = c.start;
    t.requestTimeMs = c.requestMs;
    t.points = c.points;
    EXPECT_NEAR(ww::legStepTime(t), c.step, 1e-9) << "leg " << c.k << " lead " << c.passnumber;
  }
}

TEST(LegConfirmation, TheServersCityDecidesStepGoOnPollOrOver) {
  struct Case {
    int reached, loc, fc;
    std::vector<int> fcl;
    bool connectBefore;
    ww::Confirmation decision;
    bool connect;
    int shouldGo;
    int passnumber;
  };
  using C = ww::Confirmation;
  const Case cases[] = {
      {2, 2, 5, {1, 2, 3, 4, 5}, true, C::goOn, true, 0, 0},              // there, more to go
      {2, 2, 5, {1, 2, 3, 4, 5}, false, C::goOn, true, 0, 0},             // back in step
      {5, 5, 5, {1, 2, 3, 4, 5}, true, C::keepPolling, true, 0, 0},       // at the end, fcl not yet empty
      {5, 5, 5, {}, true, C::over, true, 0, 0},                           // at the end, cleared
      {3, 2, 5, {1, 2, 3, 4, 5}, true, C::keepPolling, true, 0, -1},      // the server behind
      {3, 2, 2, {}, true, C::over, true, 0, 0},                           // the server ended the march
      {2, 4, 6, {1, 2, 3, 4, 5, 6}, true, C::goOn, true, 0, 2},           // 2 ahead: in step
      {2, 6, 7, {1, 2, 3, 4, 5, 6, 7}, true, C::goOn, false, 6, 4},       // 4 ahead: out of step
      {9, 3, 5, {1, 2, 3, 4, 5}, true, C::goOn, true, 0, 2},              // the reached city not in fcl
  };
  for (const Case& c : cases) {
    ww::NationWarPlayer own{"10001", 1, c.loc, c.fc, c.fcl, 0, 0};
    const ww::ConfirmResult r = ww::confirmLeg(c.reached, own, c.connectBefore);
    EXPECT_EQ(r.decision, c.decision) << "reached " << c.reached << " loc " << c.loc;
    EXPECT_EQ(r.connect, c.connect) << "reached " << c.reached << " loc " << c.loc;
    EXPECT_EQ(r.shouldGo, c.shouldGo) << "reached " << c.reached << " loc " << c.loc;
    EXPECT_EQ(r.passnumber, c.passnumber) << "reached " << c.reached << " loc " << c.loc;
  }
}

// The screen's side of a march: records what it is asked; a leg ends when the test says so.
class FakeStage : public ww::MarchStage {
 public:
  void drawRouteMarks(const std::vector<ww::MapPoint>& points) override { marks = points.size(); }
  void walkLeg(const ww::Leg& leg, double stepTime, bool inStep) override {
    walked.push_back(leg.city);
    steps.push_back(stepTime);
    inSteps.push_back(inStep);
  }
  void stopWalk() override { ++walkStops; }
  void clearRouteMarks() override { marks = 0; }
  void placeAvatarAtLastPoint() override { ++placed; }
  void startPoll() override { polling = true; }
  void stopPoll() override { polling = false; }
  void tip(const std::string& text) override { tips.push_back(text); }
  double nowMs() override { return ms; }
  long long wallSeconds() override { return static_cast<long long>(ms / 1000); }

  std::size_t marks = 0;
  std::vector<int> walked;
  std::vector<double> steps;
  std::vector<bool> inSteps;
  std::vector<std::string> tips;
  int placed = 0;
  int walkStops = 0;
  bool polling = false;
  double ms = 1'000'000;
};

class MarchTest : public ::testing::Test {
 protected:
  MarchTest() {
    json cities = json::object();
    for (int id = 1; id <= 10; ++id)
      cities[std::to_string(id)] = {{"id", id}, {"status", 0}, {"country", 1}, {"players", json::object()}};
    const json data = {{"players", json::array({me(1, 1, {})})}, {"cities", cities}};
    EXPECT_TRUE(state.open(data, {"10001", "tok"}, &castle));
  }
  static json me(int loc, int fc, std::vector<int> fcl) {
    return {{"id", "10001"}, {"ctry", 1}, {"loc", loc}, {"fc", fc}, {"fcl", fcl}};
  }
  static json reply(int loc, int fc, std::vector<int> fcl) { return {{"players", json::array({me(loc, fc, fcl)})}}; }

  json castle = lineCastle(10);
  ww::MapState state;
  FakeStage stage;
  ww::March march{state, stage};
};

TEST_F(MarchTest, OneLegIsWalkedAtOnceWithoutAPoll) {
  march.start(state.routeTo(2));
  EXPECT_EQ(stage.walked, std::vector<int>{2});
  EXPECT_NEAR(stage.steps[0], 5.0 / 2, 1e-9) << "two points: the start and the city";
  EXPECT_FALSE(march.isarrive);
  EXPECT_EQ(stage.marks, 2u);
  EXPECT_EQ(march.starCity, 1) << "one leg: the avatar's city";
  EXPECT_EQ(march.endCtiy, 2);
  march.legWalked();
  EXPECT_FALSE(stage.polling);
  EXPECT_TRUE(march.isarrive);
  EXPECT_EQ(state.currentid, 2);
  EXPECT_EQ(state.heroPos, (ww::MapPoint{25, 0}));
}

TEST_F(MarchTest, LegTwoWaitsForTheServerToReachLegOnesCity) {
  march.start(state.routeTo(4));
  EXPECT_EQ(march.starCity, 3) << "the start of the last leg";
  march.legWalked();
  EXPECT_TRUE(stage.polling);
  EXPECT_TRUE(march.waitingForConfirmation());
  EXPECT_EQ(stage.walked.size(), 1u);
  march.onPollReply({{"players", json::array()}});  // no own record: nothing
  march.onPollReply(reply(1, 4, {1, 2, 3, 4}));     // still behind: polling on
  EXPECT_TRUE(stage.polling);
  stage.ms += 2500;
  march.onPollReply(reply(2, 4, {1, 2, 3, 4}));
  EXPECT_FALSE(stage.polling);
  EXPECT_EQ(stage.walked, (std::vector<int>{2, 3}));
  EXPECT_EQ(march.requestTime, 2500);
  EXPECT_EQ(march.passnumber, 0);
  march.legWalked();
  march.onPollReply(reply(4, 4, {}));  // the server finished first: over, marks gone
  EXPECT_EQ(stage.walked, (std::vector<int>{2, 3})) << "the march is over";
  EXPECT_TRUE(march.isarrive);
  EXPECT_EQ(stage.marks, 0u);
  EXPECT_FALSE(stage.polling);
}

TEST_F(MarchTest, FourAheadJumpsOutOfStepToTheLegAfterTheServersCity) {
  march.start(state.routeTo(9));
  march.legWalked();  // at 2
  march.onPollReply(reply(6, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(march.connect);
  EXPECT_EQ(march.shouldGo, 6);
  EXPECT_EQ(stage.walked, (std::vector<int>{2, 7})) << "the leg after the one ending at 6";
  EXPECT_FALSE(stage.inSteps.back());
  march.legWalked();  // at 7; leg 8 is due, out of step: 5 s over its points
  ASSERT_TRUE(stage.polling);
  march.onPollReply(reply(7, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(march.connect) << "in step again";
  EXPECT_EQ(stage.walked.back(), 8);
  EXPECT_NEAR(stage.steps.back(), 2.5, 1e-9);
}

TEST_F(MarchTest, JumpingNearTheEndWalksTheLegOfTheServersCity) {
  march.start(state.routeTo(7));
  march.legWalked();  // at 2
  march.onPollReply(reply(6, 7, {1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(stage.walked.back(), 6) << "the following leg is the last: the leg ending at 6 itself";
}

TEST_F(MarchTest, TheServerClearingFclEndsTheMarchWhereTheAvatarStands) {
  march.start(state.routeTo(9));
  march.legWalked();
  march.onPollReply(reply(6, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}));  // out of step, on to leg 7
  march.legWalked();
  ASSERT_TRUE(stage.polling);
  march.onPollReply(reply(5, 5, {}));  // the server stopped the march behind the avatar
  EXPECT_TRUE(march.isarrive);
  EXPECT_FALSE(stage.polling);
  EXPECT_EQ(stage.placed, 1) << "out of step: the avatar stays at its last point";
  EXPECT_EQ(stage.walked.back(), 7) << "no further leg";
  EXPECT_EQ(state.currentid, 7);
}

TEST_F(MarchTest, ANewMarchStopsTheWalkAndThePollOfTheOneUnderWay) {
  march.start(state.routeTo(4));
  march.legWalked();  // at 2, waiting for the server
  ASSERT_TRUE(stage.polling);
  march.start(state.routeTo(1));  // back (an assault, a retreat)
  EXPECT_FALSE(stage.polling) << "the confirmation poll stopped";
  EXPECT_EQ(stage.walkStops, 1);
  EXPECT_FALSE(march.waitingForConfirmation());
  EXPECT_EQ(stage.walked.back(), 1) << "the new march's first leg walks";
  march.start(state.routeTo(3));  // while that leg is walked
  EXPECT_EQ(stage.walkStops, 2) << "the leg under way stopped";
  EXPECT_EQ(stage.walked.back(), 3);
}

TEST_F(MarchTest, AResumedMarchAndAnEmptyRoute) {
  const json data = {{"players", json::array({me(3, 5, {2, 3, 4, 5})})}, {"cities", state.mapInfo}};
  ASSERT_TRUE(state.open(data, {"10001", "tok"}, &castle));
  const std::optional<ww::CityRoute> route = state.resumedRoute();
  ASSERT_TRUE(route);
  march.start(*route);
  EXPECT_EQ(stage.walked, std::vector<int>{4}) << "on from the avatar's city";
  march.stop();
  EXPECT_FALSE(stage.polling);
  march.start(ww::CityRoute{});
  EXPECT_EQ(stage.tips, std::vector<std::string>{"路径不可达"});
  EXPECT_TRUE(march.isarrive);
  march.start(state.routeTo(state.currentid));
  EXPECT_EQ(stage.walked.size(), 1u) << "already there: nothing walked";
}

// A scripted server for the loops: requests wait until the test answers them.
struct Server {
  std::vector<std::function<void(const json*)>> pending;
  ww::MapLoops::Send send() {
    return [this](std::function<void(const json*)> done) { pending.push_back(std::move(done)); };
  }
  void answer(std::size_t i, const json* data) {
    auto done = std::move(pending.at(i));
    pending.erase(pending.begin() + static_cast<long>(i));
    done(data);
  }
};

TEST(MapLoops, RefreshEveryFourthTickPollEveryTickOneInFlightAndNoneUnderTheAlert) {
  Server server;
  bool alert = false;
  auto loops = ww::MapLoops::create(server.send(), [&] { return alert; });
  int refreshes = 0, polls = 0;
  loops->onRefresh = [&](const json&) { ++refreshes; };
  loops->onPoll = [&](const json&) { ++polls; };
  loops->startRefresh();
  for (int i = 0; i < 3; ++i) loops->tickRefresh();
  EXPECT_TRUE(server.pending.empty()) << "the first refresh comes 4 s after the start";
  loops->tickRefresh();
  ASSERT_EQ(server.pending.size(), 1u);
  for (int i = 0; i < 8; ++i) loops->tickRefresh();
  EXPECT_EQ(server.pending.size(), 1u) << "one refresh in flight";
  loops->startPoll();
  loops->tickPoll();
  loops->tickPoll();
  EXPECT_EQ(server.pending.size(), 1u) << "the poll waits while the refresh is in flight";
  const json data = json::object();
  server.answer(0, &data);  // the refresh's reply reaches the refresh
  EXPECT_EQ(refreshes, 1);
  loops->tickPoll();
  ASSERT_EQ(server.pending.size(), 1u) << "then the poll asks";
  for (int i = 0; i < 4; ++i) loops->tickRefresh();
  EXPECT_EQ(server.pending.size(), 1u) << "and the refresh waits for it: two failures never stack two alerts";
  server.answer(0, &data);  // the poll's reply reaches the poll
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(refreshes, 1);
  for (int i = 0; i < 4; ++i) loops->tickRefresh();
  ASSERT_EQ(server.pending.size(), 1u);
  server.answer(0, nullptr);  // the refresh failed: freed, nothing called
  EXPECT_FALSE(loops->refreshInFlight());
  EXPECT_EQ(refreshes, 1);
  alert = true;
  for (int i = 0; i < 4; ++i) loops->tickRefresh();
  loops->tickPoll();
  EXPECT_TRUE(server.pending.empty()) << "nothing sent while the alert is open";
  alert = false;
  loops->tickPoll();
  EXPECT_EQ(server.pending.size(), 1u);
}

TEST(MapLoops, StoppedLoopsAndGoneLoopsDropTheirReplies) {
  Server server;
  auto loops = ww::MapLoops::create(server.send(), nullptr);
  int refreshes = 0;
  loops->onRefresh = [&](const json&) { ++refreshes; };
  loops->startRefresh();
  for (int i = 0; i < 4; ++i) loops->tickRefresh();
  loops->stopRefresh();  // "closetimer", the back button, the map replaced
  for (int i = 0; i < 8; ++i) loops->tickRefresh();
  ASSERT_EQ(server.pending.size(), 1u);
  const json data = json::object();
  server.answer(0, &data);
  EXPECT_EQ(refreshes, 0) << "a late reply after the stop does nothing";
  loops->startRefresh();
  for (int i = 0; i < 4; ++i) loops->tickRefresh();
  ASSERT_EQ(server.pending.size(), 1u);
  loops.reset();  // the map is gone
  server.answer(0, &data);
  EXPECT_EQ(refreshes, 0);
}

}  // namespace
