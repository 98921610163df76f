// The shared mission lists: the branch rule (ids above "3000" as text, the first row not taken of
// every thousand, claimable first), the daily parts and orders, the kinds of daily missions and
// what their "go" opens, the online-time panel's row and the lowest daily level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/missions/mission_lists.h"

namespace {

namespace missions = game::missions;
using json = nlohmann::json;

// Reduces the rows to their ids, so that one comparison checks both which rows were chosen and
// their order.
std::vector<std::string> ids(const missions::MissionList& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.id);
  return out;
}

TEST(BranchList, TheFirstUnfinishedOfEveryThousandBeforeAndAfterAClaim) {
  // Each row holds progress, target and status, where 0 is in progress, 1 claimable and 2 taken.
  // Ids are compared as text throughout, so their length matters as well as their value.
  json once = {{"result",
                {{"3001", {1, 1, 1}}, {"3002", {1, 1, 2}}, {"3003", {0, 1, 0}}, {"4001", {0, 5, 0}},
                 {"1500", {12, 10, 1}}, {"2500", {600, 600, 1}}, {"10001", {1, 1, 1}}, {"9001", {0, 9, 0}}}}};
  // Of the 3000s only 3001 appears: it is the first row not taken, so 3003 has to wait behind it.
  // The 4000s and 9000s give one row each in the same way.
  missions::MissionList rows = missions::branchList(once);
  EXPECT_EQ(ids(rows), (std::vector<std::string>{"3001", "4001", "9001"}))
      << "10001 sorts below 3000 as text; level and online rewards are not branch missions";
  EXPECT_EQ(rows[0], (missions::MissionRow{"3001", 1, 1, 1}));
  EXPECT_TRUE(missions::anyClaimable(rows));
  // 3001 claimed: the chain goes on with 3003 (3002 was taken before).
  once["result"]["3001"] = {1, 1, 2};
  rows = missions::branchList(once);
  EXPECT_EQ(ids(rows), (std::vector<std::string>{"3003", "4001", "9001"}));
  EXPECT_FALSE(missions::anyClaimable(rows));
  // Claimable rows come first, each part ascending as text.
  once["result"]["4001"] = {5, 5, 1};
  EXPECT_EQ(ids(missions::branchList(once)), (std::vector<std::string>{"4001", "3003", "9001"}));
  EXPECT_TRUE(missions::branchList(json::object()).empty());
  // A row that is not an array, or one too short to hold a status, is skipped without an error,
  // and the rest of the list would still be built.
  EXPECT_TRUE(missions::branchList({{"result", {{"3005", "broken"}, {"3006", {1}}}}}).empty());
  // A status far outside int reads as 0 (in progress), not as whatever a narrowing cast makes.
  EXPECT_EQ(missions::branchList({{"result", {{"3007", {0, 1, 7.8e24}}}}}),
            (missions::MissionList{{"3007", 0, 1, 0}}));
}

TEST(DailyList, ClaimableThenInProgressThenTakenInTheirOrders) {
  // Two rows are claimable, two are in progress, and 5030 has a status that belongs to neither
  // part. The done ids mix text and a number, so they must be turned into text before they are
  // sorted or compared.
  json daily = {{"result", {{"5091", {0, 1, 0}}, {"5012", {0, 1, 0}}, {"5071", {1, 1, 1}}, {"5001", {3, 3, 1}},
                            {"5030", {0, 1, 7}}}},
                {"done_ids", {"5081", "5002", 5041}}};
  EXPECT_EQ(ids(missions::dailyList(daily, false)),
            (std::vector<std::string>{"5001", "5071", "5012", "5091", "5002", "5041", "5081"}))
      << "a status outside 0 and 1 is dropped; the taken part sorted on the first fetch";
  // The flag tells a list rebuilt after a claim from a first fetch. It affects only the taken
  // part; the claimable and in-progress parts come out in the same order both times.
  missions::MissionList after = missions::dailyList(daily, true);
  EXPECT_EQ(ids(after), (std::vector<std::string>{"5001", "5071", "5012", "5091", "5081", "5002", "5041"}))
      << "after a claim the taken part keeps the reply's order";
  // Taken missions arrive as bare ids without progress, so their three numbers are all filled with
  // 2. The numeric 5041 comes out as the text "5041".
  EXPECT_EQ(after.back(), (missions::MissionRow{"5041", 2, 2, 2}));
}

// At most one row results, the lowest id that qualifies. In the first case 9002 is taken, so 9003
// is chosen ahead of 9005, whatever order they are written in.
TEST(OnlinePanelList, TheFirstRowAboveNineThousandNotYetTaken) {
  struct Case {
    json result;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {{{"9005", {0, 60, 0}}, {"9003", {0, 60, 0}}, {"9002", {60, 60, 2}}}, {"9003"}},  // 9002 taken
      {{{"9001", {90, 60, 1}}, {"3001", {1, 1, 1}}, {"2500", {1, 1, 1}}}, {"9001"}},   // others ignored
      {{{"10001", {0, 1, 0}}, {"9000", {0, 1, 0}}}, {}},  // "10001" sorts below, "9000" is no row above
      {{{"9002", {60, 60, 2}}}, {}},
      {{{"9004", "broken"}, {"9006", {0, 5, 0}}}, {"9006"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(missions::onlinePanelList({{"result", c.result}})), c.ids) << c.result.dump();
  }
  EXPECT_TRUE(missions::onlinePanelList(json::object()).empty());
}

// The expected kinds match the two digits before the last one: 5012 gives 01, 5091 gives 09 and
// 12345 gives 34. An id can therefore have a kind for which no feature opens.
TEST(DailyKinds, TheKindOpensItsFeature) {
  struct Case {
    const char* id;
    std::optional<int> kind;
    const char* view;  // nullptr: nothing opens
    bool clearsMapinfo;
    const char* params;
  };
  const Case cases[] = {
      {"5001", 0, "chapter", true, nullptr},
      {"5012", 1, "game_pvp_scene", false, nullptr},
      {"5021", 2, "game_activity.game_activity_scene", false, nullptr},
      {"5059", 5, "game_activity.game_activity_scene", false, nullptr},
      {"5061", 6, "qiancengta", false, R"({"move": 44444})"},
      {"5071", 7, "ronglian", false, nullptr},
      {"5081", 8, "ronglian", false, nullptr},
      {"5091", 9, "game_formation", false, "{}"},
      {"12345", 34, nullptr, false, nullptr},
      {"abc", std::nullopt, nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(missions::dailyKind(c.id), c.kind);
    // Text that is no number has no kind and so no target. Kind 34 goes one step further and is
    // turned away by goTargetOf.
    std::optional<missions::GoTarget> t = c.kind ? missions::goTargetOf(*c.kind) : std::nullopt;
    ASSERT_EQ(t.has_value(), c.view != nullptr);
    if (!t) continue;
    EXPECT_EQ(t->view, c.view);
    EXPECT_EQ(t->clearMapinfo, c.clearsMapinfo);
    // No parameters and an empty object are different results: kind 9 passes "{}", while most
    // others pass nothing. The contents are compared as parsed JSON, so spacing does not matter.
    EXPECT_EQ(t->params == nullptr, c.params == nullptr);
    if (t->params && c.params) EXPECT_EQ(json::parse(t->params), json::parse(c.params));
  }
  // 10 and -1 lie just outside the kinds 0 to 9.
  EXPECT_FALSE(missions::goTargetOf(10));
  EXPECT_FALSE(missions::goTargetOf(-1));
}

TEST(MissionLists, LowestDailyLevelAndTheGlobalsLifecycle) {
  // With no missions the answer is 99. The level may be stored as a number or as text: 12 and "10"
  // give 10.
  EXPECT_EQ(missions::minimumDailyLevel(json::object()), 99);
  EXPECT_EQ(missions::minimumDailyLevel({{"5001", {{"open_data", 12}}}, {"5012", {{"open_data", "10"}}}}), 10);
  missions::MissionLists lists;
  // Flags left over from a visit that did not end by its close button.
  lists.getOnceDataStatus = true;
  lists.getDailyDataStatus = true;
  // reset leaves three lists that exist but are empty and drops both fetched flags, while clear
  // removes the lists as well. A flag that outlived its data would make an empty list look already
  // fetched.
  lists.reset();
  ASSERT_TRUE(lists.main_mission_data && lists.daily_mission_data && lists.online_mission_data);
  EXPECT_TRUE(lists.main_mission_data->empty());
  EXPECT_FALSE(lists.getOnceDataStatus || lists.getDailyDataStatus) << "an emptied list is no fetched list";
  lists.getOnceDataStatus = true;
  lists.clear();
  EXPECT_FALSE(lists.main_mission_data || lists.daily_mission_data || lists.online_mission_data ||
               lists.getOnceDataStatus || lists.getDailyDataStatus);
}

}  // namespace
