// The combiner screens' rules without screens: the member rank, the main button, the change
// rows, the quality table, the battle order's places, the member switch, the engulf preview,
// the piece sources and the member piece pop's plan.
#include "game/combiners/combiner_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace c = game::combiners;
using nlohmann::json;

// A rank is the level's position inside its run of equal quality, so it starts again at 1 when the
// quality changes: level 3 ranks 3, level 4 ranks 1. The suffix shows rank minus one, and is blank
// for both rank 1 and rank 0.
TEST(CombinerRules, RanksCountLevelsWithinTheirQuality) {
  // Levels 1 to 3 of quality 2, then 4 and 5 of quality 3.
  const json leaguer = {{"401-1", {{"quality", 2}}}, {"401-2", {{"quality", 2}}}, {"401-3", {{"quality", 2}}},
                        {"401-4", {{"quality", 3}}}, {"401-5", {{"quality", 3}}}, {"401-31", {{"quality", 3}}}};
  const std::pair<int, const char*> expected[] = {{1, ""}, {2, "+1"}, {3, "+2"}, {1, ""}, {2, "+1"}};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(c::memberRank(leaguer, "401", level), expected[level - 1].first);
    EXPECT_EQ(c::rankSuffix(c::memberRank(leaguer, "401", level)), expected[level - 1].second);
  }
  // The table does hold a row "401-31", so this 0 comes from the level limit alone. Level 6,
  // below, gets its 0 from the absent row instead.
  EXPECT_EQ(c::memberRank(leaguer, "401", 31), 0) << "levels above 30 are never ranked";
  EXPECT_EQ(c::rankSuffix(c::memberRank(leaguer, "401", 31)), "");
  EXPECT_EQ(c::memberRank(leaguer, "401", 6), 0) << "a level without a row";
}

// The code decides whether the button is hinted, greyed and enabled; the quality only chooses
// between tags 300 and 301, and the point of change depends on the code. With code 1 the tag is
// still 301 at quality 5 and turns to 300 at 6, while with code 0 it is 300 from quality 4.
TEST(CombinerRules, TheMainButtonFollowsTheCodeAndTheQuality) {
  struct Case {
    int code;
    double quality;
    bool setLabel;
    int tag;
    bool hint, grey, touchable, enable;
  } cases[] = {
      {1, 3, true, 301, true, false, true, true},   {1, 5, true, 301, true, false, true, true},
      {1, 6, true, 300, true, false, true, true},   {0, 3, true, 301, false, false, true, false},
      {0, 4, true, 300, false, false, true, false}, {0, 5, true, 300, false, false, true, false},
      {-2, 3, false, 0, false, false, true, true},  {-1, 3, false, 0, false, true, false, false},
      {-3, 6, false, 0, false, true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.code) + " at quality " + std::to_string(k.quality));
    const c::MainButton b = c::mainButtonFor(k.code, k.quality);
    EXPECT_EQ(b.setLabel, k.setLabel);
    // Negative codes set no label, so the 0 tag in their rows is only a filler and must not be
    // compared.
    if (k.setLabel) {
      EXPECT_EQ(b.tag, k.tag);
      EXPECT_EQ(b.label, k.tag == 300 ? "吞  噬" : "进  阶");
    }
    EXPECT_EQ(b.hint, k.hint);
    EXPECT_EQ(b.grey, k.grey);
    EXPECT_EQ(b.touchable, k.touchable);
    EXPECT_EQ(b.enable, k.enable);
  }
}

TEST(CombinerRules, SubViewsAndPositions) {
  // The view names as texts: the same literal may stand at two addresses.
  auto names = [](const std::vector<const char*>& views) { return std::vector<std::string>(views.begin(), views.end()); };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(c::subViewsFor(true, true)), (Names{c::kAttrPanel, c::kMemberBar}));
  EXPECT_EQ(names(c::subViewsFor(true, false)), (Names{c::kAttrPanel, c::kMemberBar}));
  // The second flag counts only when the first is false: it then adds the story panel below the
  // synthesis bar. With the first flag true both calls give the same pair.
  EXPECT_EQ(names(c::subViewsFor(false, true)), (Names{c::kSynthesisBar, c::kStoryPanel}));
  EXPECT_EQ(names(c::subViewsFor(false, false)), (Names{c::kSynthesisBar}));
  EXPECT_EQ(std::string(c::kSynthesisBar), "game_heti_scene.heti_subunit.heti_bottom");
  EXPECT_EQ(std::string(c::kMemberAdvance), "game_heti_scene/heti_pops/bub_advance");
  // Positions count from 1, so a result of 1 can mean either a real match in the first cell or an
  // id that was not found.
  EXPECT_EQ(c::positionOf({"2", "1", "3"}, "3"), 3);
  EXPECT_EQ(c::positionOf({"2", "1", "3"}, "9"), 1) << "an id not listed highlights the first cell";
  EXPECT_TRUE(c::isPresented({{"img", "velkor"}}));
  EXPECT_FALSE(c::isPresented({{"img", ""}}));
  EXPECT_FALSE(c::isPresented(json::object()));
}

TEST(CombinerRules, QualityStepsColoursAndChanges) {
  json advanced = json::object();
  // Quality 13 gets a row too, so its absence from the steps proves the upper limit and not a
  // missing key.
  for (int q : {3, 4, 5, 6, 13}) advanced["7-" + std::to_string(q)] = {{"skill", {1, 2}}};
  EXPECT_EQ(c::qualitySteps(advanced, "7"), (std::vector<int>{3, 4, 5, 6})) << "the top row too; above 12 never";
  EXPECT_EQ(c::qualityColour(11), (engine::Color3B{255, 255, 255}));
  EXPECT_NE(c::qualityColour(6), (engine::Color3B{255, 255, 255}));

  // atk grows by 50 and marp by 2. crit is equal on both sides, and parp, absent before and 0
  // after, has not grown either, so neither gives a row.
  const auto rows = c::attrChanges({{"atk", 100}, {"crit", 5}, {"marp", 0}}, {{"atk", 150}, {"crit", 5}, {"marp", 2}, {"parp", 0}});
  ASSERT_EQ(rows.size(), 2u) << "only what grows";
  EXPECT_EQ(rows[0].label, "攻击力");
  EXPECT_EQ(rows[0].after, 150);
  EXPECT_EQ(rows[1].key, "marp");
  EXPECT_EQ(rows[1].unit, "%");
  // The rows read whole attack and percents to one decimal, whatever the preview multiplied.
  EXPECT_EQ(rows[0].valueText(2186.625), "2187");
  EXPECT_EQ(rows[0].valueText(1737.4), "1737");
  EXPECT_EQ(rows[1].valueText(12.2), "12.2%");
  // 14.25 is exact in binary and would be a tie at one decimal, which a formatter may round to the
  // even 14.2. The small addition puts the value clearly above the half.
  EXPECT_EQ(rows[1].valueText(14.25 + 0.0001), "14.3%");

  // Index 0 holds "1" on both sides, index 1 goes from "2" to "5", and index 2 has no partner in
  // the shorter list.
  const auto skills = c::skillChanges({"1", "2", "3"}, {"1", "5"});
  ASSERT_EQ(skills.size(), 1u) << "common indexes only, equal ids give no row";
  EXPECT_EQ(skills[0].before, "2");
  EXPECT_EQ(skills[0].after, "5");
  EXPECT_EQ(c::skillsAt(advanced, "7", 4), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(c::skillsAt(advanced, "7", 8).empty());
}

TEST(CombinerRules, TheBattleOrderFillsAndEmptiesItsPlaces) {
  // A and B share skill 11.
  std::map<std::string, std::vector<std::string>> skills = {{"A", {"10", "11"}}, {"B", {"11", "12"}}, {"C", {"13"}}};
  // The map is captured by reference, so later edits to it reach every order built with this
  // lookup. An id without an entry, such as D, gets an empty list.
  auto of = [&skills](const std::string& id) { return skills[id]; };
  c::BattleOrder order({"A", "B", "C", "D"}, {"A", "B", "C"}, {"A"}, of);
  EXPECT_EQ(order.status("A"), c::BattleOrder::kFielded);
  EXPECT_EQ(order.status("C"), c::BattleOrder::kOwned);
  EXPECT_EQ(order.status("D"), c::BattleOrder::kNotOwned);
  EXPECT_FALSE(order.add("D")) << "not owned";
  EXPECT_TRUE(order.add("B"));
  // The places are the fielded combiners' skills joined in adding order. A shared skill keeps one
  // place for each holder, which is why 11 stands twice.
  EXPECT_EQ(order.skills(), (std::vector<std::string>{"10", "11", "11", "12"}));
  // C is owned and not yet fielded, so only the limit of two can refuse it.
  EXPECT_FALSE(order.add("C")) << "two fielded at most";
  EXPECT_EQ(order.wire(), "A_B");

  // Taking A out: its 10 leaves place 1; then its 11 the last place holding 11 (place 2 of
  // the three left, the shared skill's later place).
  EXPECT_EQ(order.remove("A"), (std::vector<int>{1, 2}));
  EXPECT_EQ(order.skills(), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(order.wire(), "B");
  EXPECT_TRUE(order.add("A"));
  EXPECT_EQ(order.wire(), "B_A") << "added again, it goes to the end";
  order.reset();
  EXPECT_EQ(order.wire(), "");
  EXPECT_TRUE(order.skills().empty());
  // A reset clears the line-up but not the ownership.
  EXPECT_EQ(order.status("A"), c::BattleOrder::kOwned);

  // A skill no place holds leaves place 4.
  skills["C"] = {"13"};
  c::BattleOrder odd({"C"}, {"C"}, {"C"}, of);
  // The order took 13 into its places when it was built; the removal looks the skills up again and
  // now gets 99, which no place holds.
  skills["C"] = {"99"};
  EXPECT_EQ(odd.remove("C"), (std::vector<int>{4}));
}

TEST(CombinerRules, MembersSwitchAndTheirAttributeLines) {
  const json numId = {{3, 401, 10}, {3, 402, 10}, {3, 403, 10}, {3, 404, 10}, {3, 405, 10}};
  // Switching wraps round at both ends: one back from the first member is the last, and one on
  // from the last is the first.
  EXPECT_EQ(c::switchMember(numId, "401", -1), "405");
  EXPECT_EQ(c::switchMember(numId, "405", 1), "401");
  EXPECT_EQ(c::switchMember(numId, "403", 1), "404");
  EXPECT_EQ(c::switchMember(numId, "999", 1), "402") << "a member not listed counts as the first";

  // "nature" may be a single pair or a list of pairs, and both shapes are read. From a list the
  // first pair is used: 25 against 10 gives the +15, and the pair with 5 is not shown.
  const json cur = {{"nature", {1, 10}}}, next = {{"nature", {{1, 25}, {5, 3}}}};
  const c::NatureLines lines = c::natureLines(&cur, &next);
  EXPECT_EQ(lines.line1(), "攻击 10");
  EXPECT_EQ(lines.line2(), "攻击 25   (+15)");
  const c::NatureLines top = c::natureLines(&cur, nullptr);
  EXPECT_EQ(top.after, 10) << "no next row: after is before";
  const json crit = {{"nature", {{11, 2}}}};
  EXPECT_EQ(c::natureLines(&crit, nullptr).unit, "%");
}

// Levels 1 to 3 of combiner 2: exp 100, 150, 200; percents 5, 10, 20 reached at each level.
const json kEngulf = {{"2-1", {{"exp", 100}, {"nature", {{1, 5}}}}},
                      {"2-2", {{"exp", 150}, {"nature", {{1, 10}}}}},
                      {"2-3", {{"exp", 200}, {"nature", {{1, 20}}}}}};

// Exp that reaches the level's need is carried into the next level, and the value is multiplied by
// the percent of each level reached. Removing units must undo both exactly, since a player can
// take back what was chosen.
TEST(CombinerRules, TheEngulfPreviewRisesAndFallsOneLevelAtATime) {
  c::EngulfPreview p(kEngulf, "2", 1, {{"atk", 1000}});
  EXPECT_EQ(p.attrKey(), "atk");
  EXPECT_EQ(p.level(), 1);
  EXPECT_EQ(p.need(), 100);
  EXPECT_EQ(p.after(), 1000) << "nothing chosen: before and after are the value";

  p.add(50, 10);
  // 50 + 50 meets the need of 100, so equality is enough to rise. The percent applied is that of
  // the level reached, 10, which makes 1000 into 1100.
  p.add(50, 10);  // exactly the level's exp: one level up, an empty bar
  EXPECT_EQ(p.level(), 2);
  EXPECT_TRUE(p.raised());
  EXPECT_EQ(p.exp(), 0);
  EXPECT_EQ(p.bar(), 0);
  EXPECT_EQ(p.after(), 1100);
  p.add(150, 10);  // through the second level
  EXPECT_EQ(p.level(), 3);
  // The percents compound: 1100 * 1.2 is 1320, where adding 10 and 20 would give 1300.
  EXPECT_DOUBLE_EQ(p.after(), 1100 * 1.2);
  EXPECT_EQ(p.money(), 30);

  // Down again: after falling from 3 the value is the start compounded by level 2 alone.
  p.remove(150, 10);
  EXPECT_EQ(p.level(), 2);
  // 0 - 150 is -150; the fall to level 2 adds that level's 150 and leaves 0. The next removal
  // works alike: 0 - 50 falls to level 1 and leaves 100 - 50 = 50.
  EXPECT_EQ(p.exp(), 0) << "the level's exp plus the (negative) rest";
  EXPECT_DOUBLE_EQ(p.after(), 1100);
  p.remove(50, 10);
  EXPECT_EQ(p.level(), 1);
  EXPECT_EQ(p.exp(), 50);
  p.remove(50, 10);
  EXPECT_EQ(p.level(), 1);
  EXPECT_EQ(p.exp(), 0);
  EXPECT_FALSE(p.raised());
  EXPECT_EQ(p.after(), 1000);
  EXPECT_EQ(p.money(), 0);
}

TEST(CombinerRules, TheEngulfPreviewWaitsAndStopsAtTheLastRow) {
  c::EngulfPreview p(kEngulf, "2", 1, {{"atk", 1000}});
  // Only one level is taken for each addition. 300 less the need of 100 leaves 200, already more
  // than the 150 of level 2, so the bar stands above 100 until the next addition.
  p.add(300, 0);  // covers two levels: one now
  EXPECT_EQ(p.level(), 2);
  EXPECT_EQ(p.exp(), 200);
  EXPECT_GT(p.bar(), 100);
  p.add(1000, 0);  // the last row: no level beyond it
  EXPECT_EQ(p.level(), 3);
  p.add(1000, 0);
  EXPECT_EQ(p.level(), 3);

  c::EngulfPreview none(kEngulf, "2", 0, json::object());
  EXPECT_EQ(none.startLevel(), 1) << "no level counts as 1";
  EXPECT_EQ(none.before(), 0);
  EXPECT_EQ(c::engulfAttrKey(nullptr), "atk") << "16 by default";
  const json crit = {{"nature", {{11, 5}}}};
  EXPECT_EQ(c::engulfAttrKey(&crit), "crit");
}

TEST(CombinerRules, PieceSourcesGatherMatchingRowsInKeyOrder) {
  const json road = {
      {"10", {{"num_id", {3, 401}}, {"road", {{2, 103, 10301}}}}},
      {"2", {{"num_id", {{3, 400}, {3, 401}}}, {"road", {{2, 101, 10101}, {2, 102, 10201}}}}},
      {"1", {{"num_id", {3, 402, 5}}, {"road", {{2, 201, 20101}}}}},
      {"3", {{"num_id", {4, 401}}, {"road", {{2, 999, 1}}}}},
  };
  // The json object sorts its keys as text, "10" before "2", so the numeric order has to come from
  // pieceSources itself. Row 3 has the right id but type 4, and is left out.
  EXPECT_EQ(c::pieceSources(road, 3, "401"), json({{2, 101, 10101}, {2, 102, 10201}, {2, 103, 10301}}))
      << "rows 2 then 10; a list row matches any of its items; the type counts";
  // The type and the id may each be a number or a text, and the third item of the row's num_id
  // does not hinder the match.
  EXPECT_EQ(c::pieceSources(road, "3", 402), json({{2, 201, 20101}}));
  EXPECT_TRUE(c::pieceSources(road, 3, 777).empty());

  const json chapter = {{"stage_team", {10101, 10102, 10103}}};
  // The place counts from 1, and a stage not in the team falls back to 1.
  EXPECT_EQ(c::stagePlace(chapter, "10103"), 3);
  EXPECT_EQ(c::stagePlace(chapter, 99), 1);
}

TEST(CombinerRules, ThePiecePopPlansItsFirstCombinerAlone) {
  const json row = {{"unit", {{411, "a"}, {412, "b"}, {413, "c"}, {414, "d"}, {415, "e"}}}};
  // Combiner 3 gains 413 and 411; combiner 10 gains a piece too (counted for itself only).
  const json changed = {{"10", {{"901", {1}}}}, {"3", {{"413", {2}}, {"411", {1}}}}};
  const json total = {{"3", {{"411", {0}}, {"412", {4}}, {"413", {0}}, {"414", {0, 3}}, {"415", {0}}}}};
  // 411 and 413 are new; 412 and 414 are owned, the latter because one nonzero item in {0, 3} is
  // enough. 415 has only a 0 and is not counted, so the count is 2 + 2 = 4, one short of complete.
  const c::PiecePopPlan plan = c::planPiecePop(changed, total, row);
  // The order is numeric: compared as text, "10" would come before "3".
  EXPECT_EQ(plan.combiner, "3") << "the first in key order";
  ASSERT_EQ(plan.newMembers.size(), 2u);
  EXPECT_EQ(plan.newMembers[0], json({411, "a"})) << "in unit order";
  EXPECT_EQ(plan.newMembers[1], json({413, "c"}));
  ASSERT_EQ(plan.ownedMembers.size(), 2u);
  EXPECT_EQ(plan.ownedMembers[1], json({414, "d"}));
  EXPECT_EQ(plan.count, 4);
  EXPECT_FALSE(plan.complete());

  const json fifth = {{"3", {{"415", {1}}}}};
  const json before = {{"3", {{"411", {1}}, {"412", {1}}, {"413", {1}}, {"414", {1}}, {"415", {0}}}}};
  // Four members owned before and the new 415 make five, which completes the combiner.
  EXPECT_TRUE(c::planPiecePop(fifth, before, row).complete());
  // Without changes no combiner is chosen, even though the totals still list one.
  EXPECT_EQ(c::planPiecePop(json::object(), before, row).combiner, "");
}

}  // namespace
