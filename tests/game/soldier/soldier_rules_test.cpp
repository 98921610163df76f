// The soldier rules: recipe tabs and the open rule, the stored selection, pictures and the
// synthesis sections by module count, the rob chance by uid, the gauge's pips and the step-up
// chain's unlock walk.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "game/game_display_tables.h"
#include "game/soldier/soldier_rules.h"
#include "game/soldier/workshop_rules.h"

namespace {

namespace s = game::soldier;
using nlohmann::json;

// Exercises the soldier rules as plain functions over small hand-written tables, with no realm or
// screen running. This recipe table serves the tab, open-rule and rob-rate tests, and its odd rows
// are there to be skipped or sorted; the chain tables further down serve the unlock walk. The
// tables are parsed afresh on each call, so a test can change its copy without touching another's.
json recipes() {
  return json::parse(R"({
    "2620": {"sort": 2, "name": "G", "part": [611, 612, 613]},
    "2530": {"sort": 1, "name": "D", "part": [601, 602, 603], "pve_rate": 0.8, "pvp_rate": 0.2},
    "520":  {"sort": 3, "name": "E", "part": [621, 622, 623, 624, 625]},
    "10000": {"sort": 1, "name": "big key", "part": [699]},
    "2540": {"sort": 1, "name": "shown", "part": [698], "is_show": 1},
    "2550": {"sort": 1, "name": "no parts", "part": []},
    "bad": 7
  })");
}

TEST(WorkshopRules, TabsAndRecipesSortAsNumbersAndRowsThatAreNoTablesAreSkipped) {
  const s::RecipeTabs tabs = s::buildRecipeTabs(recipes());
  ASSERT_EQ(tabs.tabs, (std::vector<std::string>{"1", "2", "3"}));
  std::vector<std::string> keys;
  for (const auto& e : tabs.recipesOf("1")) keys.push_back(e.key);
  // The JSON object holds its keys in text order, where "10000" comes before "2530"; the tabs have
  // to sort them again by value.
  EXPECT_EQ(keys, (std::vector<std::string>{"2530", "2540", "2550", "10000"})) << "10000 after 2550, not as text";
  EXPECT_TRUE(tabs.recipesOf("4").empty());
}

TEST(WorkshopRules, ARecipeIsOpenByIsShowNoModulesOrAnOwnedModule) {
  const json table = recipes();
  std::map<std::string, double> owned{{"602", 1}};
  // Captures owned by reference, so the clear() below changes what the rule sees. The count() test
  // comes first because operator[] on a map would insert a missing id.
  auto count = [&](const std::string& id) { return owned.count(id) ? owned[id] : 0.0; };
  struct Case {
    const char* key;
    bool open;
  } cases[] = {{"2530", true}, {"2540", true}, {"2550", true}, {"10000", false}, {"2620", false}, {"missing", false}};
  // The table is const, and operator[] on a const JSON object must not be given a missing key; a
  // missing recipe is passed as nullptr and counts as closed.
  for (const Case& c : cases) EXPECT_EQ(s::isRecipeOpen(table.contains(c.key) ? &table[c.key] : nullptr, count), c.open) << c.key;
  owned.clear();
  const auto open = s::openRecipes(s::buildRecipeTabs(table).recipesOf("1"), count);
  // 2530 was open only through module 602. 2540 stays open by is_show and 2550 by having no parts.
  ASSERT_EQ(open.size(), 2u) << "a used-up module closes its recipe at the next listing";
  EXPECT_EQ(open[0].key, "2540");
}

// The stored index counts from 1 and the result from 0: a stored 2 gives position 1. With no
// recipes there is nothing to select, so the result is nullopt and not 0.
TEST(WorkshopRules, TheStoredIndexPicksTheSelectionAndFallsBackToTheFirst) {
  EXPECT_EQ(s::storedSelection(3, 2), 0u) << "index 3 with two recipes";
  EXPECT_EQ(s::storedSelection(2, 2), 1u);
  EXPECT_EQ(s::storedSelection(nullptr, 4), 0u) << "none stored is 1";
  EXPECT_EQ(s::storedSelection(0, 4), 0u);
  EXPECT_EQ(s::storedSelection(1, 0), std::nullopt);
}

TEST(WorkshopRules, TitlesPicturesAndSectionsByModuleCount) {
  EXPECT_EQ(s::tabTitle("2")->tag, 202);
  EXPECT_EQ(s::tabTitle("3")->title, "能量精华");
  EXPECT_FALSE(s::tabTitle("4"));
  EXPECT_EQ(s::modulePicture("500", "7"), "item/item_7.png");
  EXPECT_EQ(s::modulePicture("1500", "7"), "equip/equip_7.png");
  // 2531 is found under 2530: the last digit is dropped to 0, so later steps of a soldier share
  // one recipe.
  EXPECT_EQ(s::recipeKeyOfSoldier(2531), "2530");
  EXPECT_EQ(s::recipeKeyOfSoldier(2620), "2620");
  // Sections exist for three, four and five modules; the counts 2 and 6 just outside that range
  // give none.
  struct Case {
    size_t parts;
    const char* opening;
    const char* closing;
  } cases[] = {{3, "impact1", "impact2"}, {4, "impact3", "impact4"}, {5, "impact5", "impact6"}};
  for (const Case& c : cases) {
    auto sec = s::synthesisSections(c.parts);
    ASSERT_TRUE(sec) << c.parts;
    EXPECT_EQ(sec->opening, c.opening);
    EXPECT_EQ(sec->closing, c.closing);
  }
  EXPECT_FALSE(s::synthesisSections(2));
  EXPECT_FALSE(s::synthesisSections(6));
}

TEST(RobRules, RobotUidsUsePveRateCaseSensitiveAndRatesMapToThreeLevels) {
  const json row = recipes()["2530"];
  struct Case {
    const char* uid;
    // The prefix must stand at the very start and be complete: "xrobot" and "robo" both fall to
    // pvp_rate.
    double rate;
  } cases[] = {{"robot1", 0.8}, {"Robot1", 0.2}, {"xrobot", 0.2}, {"robo", 0.2}, {"", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(s::robRate(row, c.uid), c.rate) << c.uid;
  EXPECT_DOUBLE_EQ(s::robRate(json::object(), "robot1"), 0) << "a missing rate is 0";
  struct Level {
    double rate;
    int level;
    const char* text;
  } levels[] = {{0.3, 1, "低概率"}, {0.5, 2, "中概率"}, {0.7, 3, "高概率"}, {0, 1, "低概率"}};
  for (const Level& l : levels) {
    const int index = game::game_config::robRateIndex(l.rate);
    EXPECT_EQ(index, l.level) << l.rate;
    // Fatal, because the next line dereferences the pointer that find returned.
    ASSERT_NE(game::game_config::ROB_RATE.find(index), nullptr) << l.rate;
    EXPECT_EQ(*game::game_config::ROB_RATE.find(index), l.text) << l.rate;
  }
}

std::string pipText(const std::array<s::PipState, s::kGaugePips>& pips) {
  // L lit, o empty, g grey, * flashing.
  std::string out;
  // The order of the tests ranks the flags: flashing hides grey, and grey hides lit, so a pip with
  // several flags set still gives one letter.
  for (const auto& p : pips) out += p.flashing ? '*' : p.grey ? 'g' : p.visible ? 'L' : 'o';
  return out;
}

TEST(RefineGauge, PipsAreLitEmptyOrGreyAndAPreviewFlashesUpToTheTarget) {
  // A pip stands for a level gained above 1. Level 5 lights pips 1 to 4, cap 8 leaves 5 to 7 empty
  // and greys 8 to 10, and a preview of 7 flashes pips 5 and 6.
  struct Case {
    int level, cap;
    std::optional<int> preview;
    const char* want;
  } cases[] = {
      {0, 0, std::nullopt, "gggggggggg"},  // created with level 0 and no cap
      {1, 11, std::nullopt, "oooooooooo"},
      {5, 8, std::nullopt, "LLLLoooggg"},
      {5, 8, 7, "LLLL**oggg"},
      {5, 8, 5, "LLLLoooggg"},  // a target at the level flashes nothing
      {5, 11, 12, "LLLL******"},  // up to pip 10 and no further
      {9, 4, std::nullopt, "LLLggggggg"},  // pips 4 to 8: below the level and above the cap, grey
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pipText(s::gaugePips(c.level, c.cap, c.preview)), c.want) << c.level << "/" << c.cap;
  }
}

// The walk collects the third entry of extra_ability. 2530 and 2540 share [11, 3] on purpose, and
// 2520 has no entries at all, so a start row without abilities is covered too.
json chainEquips() {
  return json::parse(R"({
    "2520": {"quality": 2, "step": 0, "extra_ability": []},
    "2530": {"quality": 3, "step": 0, "extra_ability": [[1, 5], [2, 5], [11, 3]]},
    "2540": {"quality": 4, "step": 0, "extra_ability": [[1, 5], [2, 5], [11, 3]]},
    "2541": {"quality": 4, "step": 1, "extra_ability": [[1, 5], [2, 5], [11, 6]]},
    "2550": {"quality": 5, "step": 0, "extra_ability": [[1, 5], [2, 5], [12, 8]]}
  })");
}

json chainSteps() {
  return json::parse(R"({"2520": {"end_equip_id": 2530}, "2530": {"end_equip_id": 2540},
                          "2540": {"end_equip_id": 2541}, "2541": {"end_equip_id": 2550}})");
}

TEST(UnlockWalk, DedupesRepeatsAndMarksReachedPieces) {
  const json recipeTable = {{"2530", {{"original_id", 2520}}}, {"2540", {{"original_id", 2520}}}};
  // The walk runs 2520, 2530, 2540, 2541, 2550 and meets [11, 3], the same again, [11, 6] and [12,
  // 8], which leaves three. A piece is open when its quality is lower than the soldier's, or equal
  // with a step no higher.
  const auto list = s::unlockWalk({2540, 4, 0}, recipeTable, chainSteps(), chainEquips());
  ASSERT_EQ(list.size(), 3u) << "2540 repeats 2530's [11, 3]";
  EXPECT_EQ(list[0].attr, json::array({11, 3}));
  EXPECT_TRUE(list[0].isOpen) << "quality 3 is below the soldier's 4";
  EXPECT_EQ(list[1].attr, json::array({11, 6}));
  EXPECT_FALSE(list[1].isOpen) << "same quality, step 1 above the soldier's 0";
  EXPECT_EQ(list[1].step, 1);
  EXPECT_FALSE(list[2].isOpen);
  // 2541 has no row in recipeTable, so it has to be looked up under 2540 for this list to be
  // filled.
  EXPECT_TRUE(s::unlockWalk({2541, 4, 1}, recipeTable, chainSteps(), chainEquips())[1].isOpen) << "equal step reached";
  EXPECT_TRUE(s::unlockWalk({2600, 4, 0}, recipeTable, chainSteps(), chainEquips()).empty()) << "no recipe";
  EXPECT_TRUE(s::unlockWalk({2530, 4, 0}, {{"2530", {{"original_id", 9}}}}, chainSteps(), chainEquips()).empty()) << "no start row";
  const auto fromSelf = s::unlockWalk({2530, 3, 0}, {{"2530", json::object()}}, chainSteps(), chainEquips());
  EXPECT_EQ(fromSelf.size(), 3u) << "without original_id the walk starts at the soldier's own id";
}

TEST(UnlockWalk, StopsAfterTwentyHops) {
  json steps = json::object(), equips = json::object();
  for (int i = 0; i < 30; ++i) {
    steps[std::to_string(1000 + i)] = {{"end_equip_id", 1001 + i}};
    // The third ability holds i, so no two rows are alike and none is dropped as a repeat: the
    // list's size is then the number of hops. Hop 20 arrives at 1020, whose i is 19.
    equips[std::to_string(1001 + i)] = {{"quality", 1}, {"step", 0}, {"extra_ability", {{1, 1}, {2, 1}, {3, i}}}};
  }
  const auto list = s::unlockWalk({1000, 1, 0}, {{"1000", {{"original_id", 1000}}}}, steps, equips);
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.back().attr, json::array({3, 19}));
}

}  // namespace
