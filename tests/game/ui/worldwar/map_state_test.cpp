// The nation-war map state: opening from a whole_map reply (own record by uid or token, a
// failed opening without it), the nation counts and the attackable cities, the merge of later
// cities, the markers' split into new, moved and gone players, the resumed march and the queue
// rule of a city battle.
#include "game/ui/worldwar/map_state.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using game::ui::worldwar::MapState;
using game::ui::worldwar::NationWarPlayer;
using game::ui::worldwar::OwnIdentity;
using nlohmann::json;
namespace ww = game::ui::worldwar;

// A line of cities 1 - 2 - ... - n at (800 * id, 400), straight roads.
json lineCastle(int n) {
  json table = json::object();
  for (int id = 1; id <= n; ++id) {
    json row = {{"name", "城" + std::to_string(id)}, {"image", "c.png"}, {"positionX", 800 * id}, {"positionY", 400}};
    int slot = 1;
    // The lower neighbour takes slot 1 and the higher slot 2, even at the ends of the line: city 1
    // gets 0 then 2, and city 6 of six gets 5 then 0. An empty slot can therefore stand before a
    // used one.
    for (int other : {id - 1, id + 1}) {
      const bool real = other >= 1 && other <= n;
      row["adjoinID" + std::to_string(slot)] = real ? other : 0;
      row["path" + std::to_string(slot)] = json::array();
      ++slot;
    }
    // Slots 3 to 5 are filled with 0 and an empty path, so every row has the full five pairs of
    // keys.
    for (; slot <= 5; ++slot) {
      row["adjoinID" + std::to_string(slot)] = 0;
      row["path" + std::to_string(slot)] = json::array();
    }
    table[std::to_string(id)] = row;
  }
  return table;
}

// A player at rest has loc equal to fc and no fcl; one on the march has its target in fc and the
// cities of its route in fcl. The hit points differ from their maximum so that a mix-up of hp and
// hp_x shows.
json player(const std::string& id, int ctry, int loc, int fc, json fcl = json::array()) {
  return {{"id", id}, {"ctry", ctry}, {"loc", loc}, {"fc", fc}, {"fcl", fcl}, {"hp", 800}, {"hp_x", 1000}};
}

// Both queues are present but empty, and the default status of 0 is a city without a fight.
json cityState(int id, int country, int status = 0) {
  return {{"id", id}, {"status", status}, {"country", country},
          {"players", {{"attacker", json::array()}, {"defender", json::array()}}}};
}

// Cities 1-3 of nation 1, 4-5 of nation 2, 6 of nation 3.
json cities() {
  json c = json::object();
  const int owners[] = {1, 1, 1, 2, 2, 3};
  for (int id = 1; id <= 6; ++id) c[std::to_string(id)] = cityState(id, owners[id - 1]);
  return c;
}

// A record whose id equals either of the two strings is the own one.
const OwnIdentity kMe{"10001", "tok-abc"};

// The castle table is handed to open by pointer; declared before state, it is also destroyed after
// it.
class MapStateTest : public ::testing::Test {
 protected:
  json castle = lineCastle(6);
  MapState state;
};

TEST_F(MapStateTest, OpeningTakesTheOwnRecordByUidOrTokenAndFailsWithoutIt) {
  struct Case {
    const char* id;
    bool opens;
  };
  for (const Case& c : {Case{"10001", true}, Case{"tok-abc", true}, Case{"10002", false}, Case{"", false}}) {
    // A fresh state for each case, so the checks after a failed opening see untouched defaults and
    // not the values of an earlier success.
    MapState s;
    const json data = {{"players", json::array({player(c.id, 1, 2, 2), player("777", 2, 4, 4)})}, {"cities", cities()}};
    EXPECT_EQ(s.open(data, kMe, &castle), c.opens) << c.id;
    if (c.opens) {
      EXPECT_EQ(s.country, 1);
      EXPECT_EQ(s.currentid, 2);
      EXPECT_EQ(s.maxhp, 1000);
      // City 2 lies at (1600, 400) in the table, which gives (200, 50).
      EXPECT_EQ(s.heroPos, (ww::MapPoint{200, 50})) << "map units / 8";
      EXPECT_EQ(s.npcInfo.size(), 1u) << "the own record gets no marker";
    } else {
      EXPECT_EQ(s.currentid, 0) << "a failed opening leaves the state";
      EXPECT_TRUE(s.mapInfoTable.empty());
    }
  }
  EXPECT_FALSE(state.open({{"players", json::array({player("10001", 1, 2, 2)})}}, kMe, &castle)) << "no cities";
  // The state that has just refused to open is used again: a failed opening does not block a later
  // one. This record also lacks fc, fcl and the hit points, so those fields are optional.
  const OwnIdentity numberUid{"55", ""};
  EXPECT_TRUE(state.open({{"players", json::array({{{"id", 55}, {"ctry", 2}, {"loc", 4}}})}, {"cities", cities()}},
                         numberUid, &castle))
      << "an id sent as a number";
}

TEST_F(MapStateTest, NationCountsAndAttackableCitiesFollowTheLatestCities) {
  json c = cities();
  c["6"]["country"] = 7;  // no nation
  c["99"] = cityState(99, 2);  // a city the table does not know: counted, not in the table
  ASSERT_TRUE(state.open({{"players", json::array({player("10001", 1, 2, 2)})}, {"cities", c}}, kMe, &castle));
  EXPECT_EQ(state.nationCount(1), 3);
  // Cities 4 and 5 plus the unknown 99 make three.
  EXPECT_EQ(state.nationCount(2), 3);
  EXPECT_EQ(state.nationCount(3), 0) << "a country of 7 counts for no nation";
  EXPECT_EQ(state.city(99), nullptr);
  auto attackable = [&] {
    std::vector<int> ids;
    for (const ww::CityState& s : state.mapInfoTable)
      if (s.canFight) ids.push_back(s.id);
    return ids;
  };
  // City 4 touches own city 3. City 5 touches only 4 and 6, neither of which belongs to nation 1.
  EXPECT_EQ(attackable(), std::vector<int>{4}) << "the enemy city beside own territory, not the one two deep";

  json later = cities();
  later["4"]["country"] = 1;  // nation 1 took city 4
  // The refresh gets the cities alone and must recompute canFight for the whole table: with 4
  // taken, 4 loses the flag and 5, now beside own territory, gains it.
  state.refreshMapInfo(later);
  EXPECT_EQ(state.nationCount(1), 4);
  EXPECT_EQ(attackable(), std::vector<int>{5});
  EXPECT_EQ(state.city(4)->country, 1);

  // The avatar stands in a city of another nation: its own city is never attackable.
  MapState inside;
  ASSERT_TRUE(inside.open({{"players", json::array({player("10001", 1, 4, 4)})}, {"cities", cities()}}, kMe, &castle));
  // City 4 belongs to nation 2 and borders own city 3, so without the exception for the avatar's
  // city it would be attackable.
  EXPECT_FALSE(inside.city(4)->canFight);
}

TEST_F(MapStateTest, MarkersSplitIntoNewMovedAndGonePlayers) {
  ASSERT_TRUE(state.open({{"players", json::array({player("10001", 1, 2, 2), player("a", 2, 4, 4), player("b", 2, 5, 5),
                                                   player("c", 3, 6, 6)})},
                          {"cities", cities()}},
                         kMe, &castle));
  EXPECT_EQ(state.npcInfo.size(), 3u);
  // Receives the own record when the refreshed list has one; that record is reported here and not
  // as a new marker.
  std::optional<NationWarPlayer> own;
  // Against the opening, a now heads from 4 to 5, b is unchanged, c is missing and d is new. The
  // entry without an id is skipped and appears in none of the three lists.
  const ww::NpcChanges changes = state.refreshNpcInfo(
      json::array({player("a", 2, 4, 5, {4, 5}), player("b", 2, 5, 5), player("d", 1, 1, 1), player("tok-abc", 1, 3, 3),
                   json{{"ctry", 1}}}),
      &own);
  EXPECT_EQ(changes.added, std::vector<std::string>{"d"});
  EXPECT_EQ(changes.moved, std::vector<std::string>{"a"});
  EXPECT_EQ(changes.gone, std::vector<std::string>{"c"});
  EXPECT_TRUE(state.npcInfo.at("a").changed);
  EXPECT_FALSE(state.npcInfo.at("b").changed);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->loc, 3) << "the token names the own record too";
  // Arrived: changed, but loc equals fc, so no walk.
  const ww::NpcChanges arrived = state.refreshNpcInfo(
      json::array({player("a", 2, 5, 5), player("b", 2, 5, 5), player("d", 1, 1, 1)}));
  EXPECT_TRUE(arrived.moved.empty());
  // The flag compares with the previous refresh, where a was still in city 4, while the moved list
  // also requires a walk still to be made.
  EXPECT_TRUE(state.npcInfo.at("a").changed);
}

TEST_F(MapStateTest, AMarchUnderWayAtOpeningIsResumedFromTheAvatarsCity) {
  ASSERT_TRUE(state.open({{"players", json::array({player("10001", 1, 2, 3, {1, 2, 3})})}, {"cities", cities()}}, kMe,
                         &castle));
  const std::optional<ww::CityRoute> route = state.resumedRoute();
  ASSERT_TRUE(route.has_value());
  // The server's route is 1, 2, 3 and the avatar stands in 2, so the part already behind it is cut
  // off and the route starts at the avatar's own city.
  EXPECT_EQ(route->cities, (std::vector<int>{2, 3}));
  MapState arrived;
  ASSERT_TRUE(arrived.open({{"players", json::array({player("10001", 1, 3, 3, {1, 2, 3})})}, {"cities", cities()}}, kMe,
                           &castle));
  // The stored route is still 1, 2, 3, but from city 3 no leg is left, so there is nothing to
  // resume.
  EXPECT_FALSE(arrived.resumedRoute().has_value()) << "standing in the last city";
  // Each id is followed by an underscore, the last one included; this is the form the go and
  // assault requests send as city_list.
  EXPECT_EQ(ww::cityList({3, 5, 9}), "3_5_9_");
  EXPECT_EQ(ww::cityList({}), "");
}

// Places count from 1, and 0 means not in the queue. An assault needs a place strictly above twice
// the number of defenders, while a retreat depends on the place alone and is allowed from 3 on.
TEST(CityQueueRule, TheLastOwnEntryCountsAgainstTheDefenders) {
  auto queue = [](std::vector<std::string> ids) {
    json q = json::array();
    for (const std::string& id : ids) q.push_back({{"id", id}, {"name", id}});
    return q;
  };
  struct Case {
    std::vector<std::string> attackers;
    std::size_t defenders;
    int index;
    bool assault;
    bool retreat;
  };
  // The last row holds the own player twice, by uid in place 1 and by token in place 3. Only the
  // later place allows the assault against one defender: 3 > 2, but 1 is not.
  const Case cases[] = {
      {{"a", "b", "c", "d", "10001"}, 2, 5, true, true},   // 5 > 4
      {{"a", "b", "c", "10001"}, 2, 4, false, true},       // 4 is not above 4
      {{"a", "b", "10001"}, 2, 3, false, true},            // retreat from 3
      {{"a", "10001"}, 0, 2, true, false},                 // retreat from 2 refused
      {{"a", "b", "c"}, 1, 0, false, false},               // absent
      {{"10001", "b", "tok-abc", "d"}, 1, 3, true, true},  // the last match counts
  };
  for (const Case& c : cases) {
    const int index = ww::ownQueueIndex(queue(c.attackers), kMe);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(ww::assaultAllowed(index, c.defenders), c.assault) << index << " vs " << c.defenders;
    EXPECT_EQ(ww::retreatAllowed(index), c.retreat) << index;
  }
  // An object in place of the array must give 0 and not throw, so a reply without a queue reads as
  // not queued.
  EXPECT_EQ(ww::ownQueueIndex(json::object(), kMe), 0) << "a missing queue is empty";
}

}  // namespace
