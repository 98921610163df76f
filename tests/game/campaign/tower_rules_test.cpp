// The tower's rules: the stage list and open blocks from `follow_up`, the fleet on a fresh entry
// against a return (the summary at the final stage), the bonus columns and their texts, the
// route's dot counts, and the summary's reward rows.
#include <cmath>

#include <gtest/gtest.h>

#include "game/campaign/tower_rules.h"

namespace {

using nlohmann::json;
namespace cp = game::campaign;

// Object keys come out in text order, with 10 before 2, and stage 7 belongs to plan 2, so listing
// plan 1 takes a filter and a sort by number. Stage 10 has no follow_up at all.
json stages() {
  return json::parse(R"({
    "1": {"plan": 1, "follow_up": [2, 3]}, "2": {"plan": 1, "follow_up": [4]}, "3": {"plan": 1, "follow_up": ["4"]},
    "4": {"plan": 1, "follow_up": []}, "10": {"plan": 1}, "7": {"plan": 2, "follow_up": [10]}})");
}

TEST(TowerStages, OpenBlocksFollowTheCurrentStage) {
  const std::vector<std::string> list = cp::towerStages(stages());
  EXPECT_EQ(list, (std::vector<std::string>{"1", "2", "3", "4", "10"})) << "plan 1 only, numeric order";
  struct Case { json done; std::string current; std::vector<int> open; };
  const Case cases[] = {
      {json::array(), "1", {2, 3}},       // a fresh run: the start's follow_up
      {json::array({2}), "2", {4}},
      {json::array({3}), "3", {4}},       // ids as texts in follow_up
      {json::array({3, 4}), "4", {}},     // the final stage opens nothing
  };
  for (const Case& c : cases) {
    const json record = {{"compelete_stages", c.done}};
    EXPECT_EQ(cp::towerCurrent(record, list), c.current);
    std::vector<int> open;
    // The start is passed over, so its own status is not asked for. Every other stage of the plan,
    // 10 included, has to be open exactly when the current one's follow_up names it, as number or
    // text.
    for (const std::string& id : list)
      if (id != list.front() && cp::towerBlockStatus(stages(), c.current, id) == cp::kTowerOpen) open.push_back(std::stoi(id));
    EXPECT_EQ(open, c.open) << c.current;
  }
}

TEST(TowerFleet, AFreshEntryStandsAndAReturnReplaysItsLastStep) {
  const std::vector<std::string> list = {"1", "2", "3", "9"};
  struct Case {
    const char* name;
    json done;
    bool fresh;
    cp::FleetPlan plan;
  };
  // The last cleared stage is the current one. A fresh entry stands there; a return stands one
  // step back and moves to it, so [2, 3] goes from 2 to 3. After the first win the step back is
  // the start of the list. Only a return that ends on the list's last stage asks for the summary.
  const Case cases[] = {
      {"fresh, no stage cleared", json::array(), true, {"1", "", false}},
      {"return, no stage cleared", json::array(), false, {"1", "", false}},
      {"fresh after a win", json::array({2}), true, {"2", "", false}},
      {"return after the first win", json::array({2}), false, {"1", "2", false}},
      {"return after a later win", json::array({2, 3}), false, {"2", "3", false}},
      {"return at the final stage", json::array({2, 3, 9}), false, {"3", "9", true}},
      {"fresh at the final stage", json::array({2, 3, 9}), true, {"9", "", false}},
  };
  for (const Case& c : cases) {
    const cp::FleetPlan p = cp::fleetPlan({{"compelete_stages", c.done}}, list, c.fresh);
    EXPECT_EQ(p.standAt, c.plan.standAt) << c.name;
    EXPECT_EQ(p.moveTo, c.plan.moveTo) << c.name;
    EXPECT_EQ(p.summary, c.plan.summary) << c.name;
  }
}

TEST(TowerBonus, TwoNonZeroColumnsAndSignedTexts) {
  const json buffs = {{"1", {{"atk", 0}, {"hp", 10}, {"mdef", -5}, {"pdef", 0}}}, {"2", {{"atk", 3}, {"pdef", 4}}}};
  EXPECT_EQ(cp::bonusColumns(cp::bonusRow(buffs, 1)), (std::vector<std::pair<std::string, int>>{{"hp", 10}, {"mdef", -5}}));
  EXPECT_EQ(cp::bonusRow(buffs, "9"), buffs["1"]) << "a missing key shows some other row";
  EXPECT_EQ(cp::bonusColumns(json::object()).size(), 0u);
  struct Case { int v; const char* text; };
  // The plus is added to positive values alone; a minus comes with the number, and 0 has no sign.
  for (const Case& c : {Case{10, "+10%"}, {5, "+5%"}, {0, "0%"}, {-5, "-5%"}}) EXPECT_EQ(cp::bonusText(c.v), c.text);
}

TEST(TowerRoute, OneDotPer25PxAndNoneUnder50) {
  std::mt19937 rng(7);
  struct Case { double length; size_t dots; };
  // Length / 25, cut to a whole number, is n and the count is n - 1: 49 px has n = 1 and no dot,
  // 100 px n = 4 and 3 dots, 1000 px n = 40 and 39. The counts hold whatever bends rng draws.
  for (const Case& c : {Case{40, 0}, Case{49, 0}, Case{50, 1}, Case{100, 3}, Case{1000, 39}}) {
    EXPECT_EQ(cp::routeDots({0, 0}, {c.length, 0}, rng).size(), c.dots) << c.length;
  }
  // 500 px: n = 20 samples a whole curve, so the last dot is the far end.
  const game::BezierPoints dots = cp::routeDots({100, 100}, {400, 500}, rng);
  ASSERT_EQ(dots.size(), 19u);
  EXPECT_NEAR(dots.back().x, 400, 1e-9);
  EXPECT_NEAR(dots.back().y, 500, 1e-9);
  std::mt19937 a(11), b(11);
  EXPECT_EQ(cp::routeDots({0, 0}, {500, 300}, a), cp::routeDots({0, 0}, {500, 300}, b)) << "a seed repeats the bends";
}

TEST(TowerSummary, FiveRewardsInOneRowSixInTwo) {
  auto rows = [](size_t n) {
    std::vector<float> ys;
    // A row is counted when y differs from the place before, which needs the places in row order
    // and an identical y throughout a row.
    for (const auto& [x, y] : cp::summaryPlaces(n, 500, 200))
      if (ys.empty() || ys.back() != y) ys.push_back(y);
    return ys;
  };
  EXPECT_EQ(cp::summaryPlaces(5, 500, 200).size(), 5u);
  EXPECT_EQ(rows(5).size(), 1u);
  const auto six = cp::summaryPlaces(6, 500, 200);
  ASSERT_EQ(six.size(), 6u);
  EXPECT_EQ(rows(6).size(), 2u);
  EXPECT_GT(six[0].second, six[5].second) << "the first five on top";
  EXPECT_EQ(six[5].first, six[0].first) << "the sixth starts the second row";
}

}  // namespace
