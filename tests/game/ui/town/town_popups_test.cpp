// The level-up pop's plan, the property bar's amounts and prices, and the pop menu's entries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/shared/game_util.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/ui/game_role_property/game_role_property.h"
#include "game/ui/jididengji/jididengji.h"

namespace {

using nlohmann::json;
namespace levelup = game::ui::jididengji;

// Rows 1..20 with 10 energy per level and a ceiling of 60 + level; `features` adds "go_to".
json roleTable(const std::vector<std::pair<int, json>>& features) {
  json role = json::object();
  for (int level = 1; level <= 20; ++level) {
    role[std::to_string(level)] = {{"action_point", 10 + level}, {"action_point_max", 60 + level}};
  }
  // Feature levels have to lie in 1..20: operator[] inserts a missing key, which would leave a row
  // with go_to but no energy figures.
  for (const auto& [level, goTo] : features) role[std::to_string(level)]["go_to"] = goTo;
  return role;
}

// The plan works backwards from the energy held now, subtracting the levels gained times the end
// row's action_point. From 9 to 10 with 30 held, 30 - 40 gives -10, which is reported as 0.
TEST(LevelUpPlan, TheEnergyBeforeTheRiseNeverGoesBelowNothingNorOverflows) {
  json role = json::object();
  // With a start of -2147483647 the levels gained come to 4294967294, more than an int holds, and
  // that count times 9.0e18 is far beyond 64 bits. The result still has to be the floor of 0.
  role["2147483647"] = {{"action_point", 9.0e18}, {"action_point_max", 1}};
  role["10"] = {{"action_point", 40}, {"action_point_max", 1}};
  EXPECT_EQ(levelup::planLevelUp(role, -2147483647, 2147483647, 100).energyBefore, 0);
  EXPECT_EQ(levelup::planLevelUp(role, 9, 10, 30).energyBefore, 0) << "spent since: no negative figure";
  EXPECT_EQ(levelup::planLevelUp(role, 10, 9, 30).energyBefore, 30) << "no rise grants nothing";
}

// A go_to pair is a feature id and a kind. A feature at the end level or the one after it turns
// the section on; with one at the end level, the text ahead may come from further up, as from 12
// or 13 for a rise to 10. Kind 1 at the end level also brings twoKind and a goFeature, kind 2
// neither.
TEST(LevelUpPlan, TheLayoutTheNumbersAndTheFeatureSection) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, json>> features;
    int start, end;
    bool section;
    long long energyBefore;
    bool canSee;
    float canSeeAt;
    std::string canSeeText;
    bool oneKind;
    float oneKindAt;
    bool twoKind;
    std::string describe;
    std::optional<int> go;
  };
  // The grant is the levels gained times the end row's figure, not the sum of the rows passed:
  // from 4 to 7 it is 3 * 17 = 51, leaving 149, whereas rows 5, 6 and 7 add up to 48.
  const std::vector<Case> cases = {
      {"no feature at 10 or 11", {{13, json::array({101, 1})}}, 9, 10, false, 200 - 20, false, 0, "", false, 0, false, "",
       std::nullopt},
      {"three levels of energy", {}, 4, 7, false, 200 - 3 * 17, false, 0, "", false, 0, false, "", std::nullopt},
      {"kind 1 with a kind 2 two levels on", {{10, json::array({101, 1})}, {12, json::array({103, 2})}}, 9, 10, true,
       200 - 20, true, 0.9f, "已解锁每日任务", true, 0.2f, true, "再升2级即可解锁竞技场", 101},
      {"kind 2 alone", {{10, json::array({202, 2})}}, 9, 10, true, 180, true, 0.5f, "已解锁融合", false, 0.2f, false, "",
       std::nullopt},
      {"kind 2 with one ahead", {{10, json::array({202, 2})}, {13, json::array({104, 0})}}, 9, 10, true, 180, true,
       0.9f, "已解锁融合", true, 0.3f, false, "再升3级即可解锁Ossmara之战", std::nullopt},
      {"the next level only", {{11, json::array({107, 1})}}, 9, 10, true, 180, false, 0, "", true, 0.5f, false,
       "再升1级即可解锁Quorath之战", std::nullopt},
      {"kind 1 and nothing ahead", {{10, json::array({106, 1})}}, 9, 10, true, 180, true, 0.9f, "已解锁Anquessa远征",
       false, 0.2f, true, "再升5级即可解锁Anquessa远征", 106},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    levelup::LevelUpPlan p = levelup::planLevelUp(roleTable(c.features), c.start, c.end, 200);
    EXPECT_EQ(p.featureSection, c.section);
    EXPECT_EQ(p.startLevel, "Lv." + std::to_string(c.start));
    EXPECT_EQ(p.endLevel, "Lv." + std::to_string(c.end));
    // The energy held (200) is the figure after the rise; before it, that less the grant.
    EXPECT_EQ(p.energyBefore, c.energyBefore);
    EXPECT_EQ(p.energyAfter, 200);
    EXPECT_EQ(p.ceiling, 60 + c.end);
    // The remaining columns are fillers when there is no section, so they are not compared.
    if (!c.section) continue;
    EXPECT_EQ(p.canSee, c.canSee);
    if (c.canSee) {
      EXPECT_FLOAT_EQ(p.canSeeAt, c.canSeeAt);
      EXPECT_EQ(p.canSeeText, c.canSeeText);
    }
    EXPECT_EQ(p.oneKind, c.oneKind);
    if (c.oneKind) EXPECT_FLOAT_EQ(p.oneKindAt, c.oneKindAt);
    EXPECT_EQ(p.twoKind, c.twoKind);
    EXPECT_EQ(p.describe, c.describe);
    EXPECT_EQ(p.goFeature, c.go);
  }
}

// The two forms differ just above 10000, where the bar keeps one decimal and the toolkit none:
// 12345 is 1.2万 against 1万. They agree again at 15000000. Null, text that is no number and
// negatives read "0", while a numeric string is formatted like the number.
TEST(PropertyBar, AmountsInTheBarsOwnFormAndInTheToolkits) {
  struct Case {
    json amount;
    const char* bar;
    const char* toolkit;
  };
  for (const Case& c : {Case{nullptr, "0", "0"}, Case{"x", "0", "0"}, Case{-5, "0", "0"}, Case{0, "0", "0"},
                        Case{9999, "9999", "9999"}, Case{12345, "1.2万", "1万"}, Case{10000, "1.0万", "1万"},
                        Case{15000000, "1500万", "1500万"}, Case{100000000, "1.00亿", "1.00亿"},
                        Case{"250000000", "2.50亿", "2.50亿"}}) {
    SCOPED_TRACE(c.amount.dump());
    EXPECT_EQ(game::ui::game_role_property::barAmount(c.amount), c.bar);
    EXPECT_EQ(game::GameUtil::formatValueToString(c.amount).text, c.toolkit);
  }
}

// The count already bought is the index of the next price, so the first purchase costs entry 0. An
// empty list has no last entry to hold and gives 0.
TEST(PropertyBar, ThePriceIsHeldAtTheLastEntryBeyondTheList) {
  const json prices = {50, 100, 200};
  const std::vector<std::pair<long long, long long>> cases = {{0, 50}, {1, 100}, {2, 200}, {3, 200}, {9, 200}};
  for (const auto& [bought, price] : cases) {
    EXPECT_EQ(game::ui::game_role_property::purchasePrice(prices, bought), price) << bought;
  }
  EXPECT_EQ(game::ui::game_role_property::purchasePrice(json::array(), 0), 0);
}

TEST(PopMenu, EntriesFollowTheRowOrderAndStopAfterTheFirstDirectRow) {
  // The JSON object keeps its keys in text order, where "10" comes before "9". Read that way, tag
  // 1 would give a, then c, and stop there without b. Rows must therefore be taken by number; a
  // sub_id below 1 ends the list, with its own row included.
  json homepage = {
      {"1", {{"homepage_id", 1}, {"sub_id", 1}, {"open_board", "a"}}},
      {"2", {{"homepage_id", 2}, {"sub_id", 0}, {"open_board", "direct"}}},
      {"9", {{"homepage_id", 1}, {"sub_id", 3}, {"open_board", "b"}}},
      {"10", {{"homepage_id", 1}, {"sub_id", -1}, {"open_board", "c"}}},
      {"11", {{"homepage_id", 1}, {"sub_id", 2}, {"open_board", "never"}}},
      {"12", {{"homepage_id", 3}, {"sub_id", 1}, {"open_board", "single"}}},
  };
  auto boards = [&](int tag) {
    std::vector<std::string> out;
    for (const json& row : game::ui::game_main_scene_main_pop_menu::entriesOf(homepage, tag)) out.push_back(row["open_board"]);
    return out;
  };
  EXPECT_EQ(boards(1), (std::vector<std::string>{"a", "b", "c"})) << "row 10 after row 9, none after the direct row";
  EXPECT_EQ(boards(2), std::vector<std::string>{"direct"});
  EXPECT_EQ(boards(3), std::vector<std::string>{"single"});
  EXPECT_TRUE(boards(4).empty());
}

}  // namespace
