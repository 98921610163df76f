// The client's map state and march against the realm's nation server on the sample data: the
// sample player opens the map by its public id, marches from city 9 into the enemy city 7 with
// every leg confirmed by the server's clock, and stands fifth in the attacker queue, where the
// client's queue rule allows the assault the server then accepts.
#include <gtest/gtest.h>

#include "game/ui/worldwar/map_state.h"
#include "game/ui/worldwar/march.h"
#include "realm/data.h"
#include "realm/handlers.h"

namespace {

using nlohmann::json;
namespace ww = game::ui::worldwar;

// Records what the march asks of its stage instead of drawing it, so the test can assert on the
// order of legs and on whether polling is on. Nothing here calls back into the march: the test
// itself reports each finished leg with legWalked.
class Stage : public ww::MarchStage {
 public:
  void drawRouteMarks(const std::vector<ww::MapPoint>& points) override { marks = points.size(); }
  void walkLeg(const ww::Leg& leg, double, bool) override { walked.push_back(leg.city); }
  void stopWalk() override {}
  void clearRouteMarks() override { marks = 0; }
  void placeAvatarAtLastPoint() override {}
  void startPoll() override { polling = true; }
  void stopPoll() override { polling = false; }
  void tip(const std::string& text) override { tips.push_back(text); }
  double nowMs() override { return 0; }
  long long wallSeconds() override { return 0; }
  std::size_t marks = 0;
  std::vector<int> walked;
  std::vector<std::string> tips;
  bool polling = false;
};

class MarchRealm : public ::testing::Test {
 protected:
  // The player is taken from the loaded data, so data must be declared before player; at throws if
  // the sample has no player 10001.
  MarchRealm() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {
    realm::nation_war_fix_clock(world, 5000);
  }
  // Runs a nation handler in process. World and player are the fixture's own, so a march accepted
  // by one call is seen by the next; at throws on an unknown method name.
  realm::Reply call(const std::string& method, realm::Params params = {}) {
    realm::Request request;
    request.server = realm::Server::nation;
    request.method = method;
    request.params = std::move(params);
    request.configs = &data.configs;
    request.world = &world;
    return realm::nation_handlers().at(method)(request, player);
  }

  realm::RealmData data;
  realm::World world;
  realm::Player player;
  ww::MapState state;
  Stage stage;
  // Built from state and stage, so it stays declared after both.
  ww::March march{state, stage};
};

TEST_F(MarchRealm, AMarchIntoTheEnemyCityIsConfirmedLegByLegAndQueuesThePlayerFifth) {
  ASSERT_TRUE(state.open(call("whole_map").data, {"10001", "some-token"}, &data.configs.at("dynasty_castle")));
  EXPECT_EQ(state.country, 2);
  EXPECT_EQ(state.currentid, 9);
  EXPECT_EQ(state.graph.cityCount(), 20);
  EXPECT_EQ(state.npcInfo.size(), 18u) << "every other player has a marker";
  EXPECT_TRUE(state.city(7)->canFight) << "the fighting enemy city beside own city 8";
  EXPECT_TRUE(state.city(2)->canFight);
  EXPECT_FALSE(state.city(1)->canFight) << "two deep";
  EXPECT_EQ(state.nationCount(1) + state.nationCount(2) + state.nationCount(3), 20);

  const ww::CityRoute route = state.routeTo(7);
  ASSERT_EQ(route.cities, (std::vector<int>{9, 8, 7}));
  EXPECT_TRUE(state.routeTo(1).empty()) << "an enemy city two deep";
  // The server has to take the march before the client walks it, because the polls below read the
  // server's position. A could_go of 0 means accepted.
  ASSERT_EQ(call("go", {{"city_list", ww::cityList(route.cities)}}).data["could_go"], 0);
  march.start(route);
  EXPECT_EQ(stage.walked, std::vector<int>{8});
  // The end of the first leg starts no second one: the march polls until the server has left city
  // 9.
  march.legWalked();
  ASSERT_TRUE(stage.polling);
  march.onPollReply(call("whole_map").data);
  EXPECT_TRUE(stage.polling) << "the server is still in city 9";
  realm::nation_war_advance(world, 4);
  march.onPollReply(call("whole_map").data);
  EXPECT_FALSE(stage.polling);
  EXPECT_EQ(stage.walked, (std::vector<int>{8, 7}));
  // The last leg waits for no poll; arrival is set as soon as it is walked.
  march.legWalked();
  EXPECT_TRUE(march.isarrive);
  EXPECT_EQ(state.currentid, 7);

  // The client already stands in 7, but the server's clock has covered only the first leg; it must
  // catch up before the queue is read.
  realm::nation_war_advance(world, 4);
  const json info = call("city_info", {{"city", "7"}}).data["data"]["city_info"];
  const int index = ww::ownQueueIndex(info["players"]["attacker"], state.me);
  EXPECT_EQ(index, 5);
  // Place 5 passes against at most two defenders: 5 > 2 * 2, but not 5 > 2 * 3.
  ASSERT_TRUE(ww::assaultAllowed(index, info["players"]["defender"].size()));
  // The target comes first and the start second, yet the route runs from start to target.
  const ww::CityRoute assault = state.graph.createPath2(2, march.endCtiy, state.mapInfo, state.country);
  ASSERT_EQ(assault.cities, (std::vector<int>{7, 2}));
  EXPECT_EQ(call("assault", {{"city_list", ww::cityList(assault.cities)}}).status, "0");
}

}  // namespace
