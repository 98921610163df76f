// The leader mode's rules: the captains' orders and states from the record, the detail screen's
// buttons and activation checks, the skin-up's checks and bonuses, and the step-up's candidates,
// picks, slots, tutorial, picker and success captions.
#include <set>

#include <gtest/gtest.h>

#include "game/leader/leader_rules.h"

namespace {

using game::leader::json;
namespace L = game::leader;

// Four captains of the leader row 9001; 2 and 4 activated, 4 in fight.
json thessil() {
  // Each leaderN member holds the c_id of captain N, so captain 3 of row 9001 resolves to 9301.
  return json::parse(R"({"9001": {"leader1": 9101, "leader2": 9201, "leader3": 9301, "leader4": 9401, "name": "x"}})");
}
json record() {
  // The record names captains by text keys while leader_in_use is a number, so the lookups have to
  // bridge the two. Its leader_c_id picks the row of the table above.
  return json::parse(R"({"leader_c_id": 9001, "leader_card_id": "c", "leader_lv": 10, "leader_in_use": 4,
    "leader": {"1": {"actived": false, "skin_step": 0}, "2": {"actived": true, "skin_step": 3},
               "3": {"actived": false, "skin_step": 0}, "4": {"actived": true, "skin_step": 10}}})");
}

TEST(LeaderRecord, OrdersStatesAndTheSelectionAcrossAReorder) {
  const json t = thessil();
  json info = record();
  // The captain in use leads, then the other activated one, then the inactive ones with the higher
  // index first: 4, 2, 3, 1.
  EXPECT_EQ(L::leaderIdTable(info, t, L::LeaderOrder::ActiveFirst), (std::vector<std::string>{"4", "2", "3", "1"}));
  EXPECT_EQ(L::leaderIdTable(info, t, L::LeaderOrder::Ascending), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(L::activedLeaderIds(info), (std::vector<std::string>{"2", "4"}));
  EXPECT_EQ(L::captainCid(info, t, "3"), 9301);
  // An index that the row lacks gives a null value, not a failure, so callers can test the result.
  EXPECT_TRUE(L::captainCid(info, t, "5").is_null());
  EXPECT_TRUE(L::isActiveState(info, t, 9201));
  EXPECT_TRUE(L::isActiveState(info, t, "9401")) << "compared as text";
  EXPECT_FALSE(L::isActiveState(info, t, 9101));
  EXPECT_FALSE(L::isActiveState(info, t, 1234));
  EXPECT_TRUE(L::isInFightState(info, t, 9401));
  // Captain 2 is activated but not in use; activation alone does not count as being in fight.
  EXPECT_FALSE(L::isInFightState(info, t, 9201));
  EXPECT_FALSE(L::isActiveState(json::object(), t, 9201)) << "an empty record knows no captain";

  // The detail screen keeps its captain by id: 2 sits at 2, after a set-to-fight at 1. The
  // skin-up screen keeps its position: position 2 now holds captain 4.
  EXPECT_EQ(L::positionOf(L::leaderIdTable(info, t, L::LeaderOrder::ActiveFirst), "2"), 2);
  // Changing this one member is enough to reorder the list: 2 moves to the front, and 4, still
  // activated, follows it ahead of the inactive 3 and 1.
  info["leader_in_use"] = 2;
  const auto reordered = L::leaderIdTable(info, t, L::LeaderOrder::ActiveFirst);
  EXPECT_EQ(reordered, (std::vector<std::string>{"2", "4", "3", "1"}));
  EXPECT_EQ(L::positionOf(reordered, "2"), 1);
  // Positions count from 1, hence the subtraction when indexing the vector.
  EXPECT_EQ(reordered[2 - 1], "4");
  // 0 means not found, which cannot clash with a real position because those start at 1.
  EXPECT_EQ(L::positionOf(reordered, "9"), 0);
}

TEST(LeaderRecord, IndexesCompareAsText) {
  // No captain is activated and 0 matches none of the keys, so the index order alone decides. The
  // empty table passed below shows that the ids come from the record.
  json info = json::parse(R"({"leader_c_id": 1, "leader_in_use": 0,
    "leader": {"2": {"actived": false}, "10": {"actived": false}, "9": {"actived": false}}})");
  EXPECT_EQ(L::leaderIdTable(info, json::object(), L::LeaderOrder::ActiveFirst), (std::vector<std::string>{"9", "2", "10"}));
  // As text "10" sorts before "2" because '1' is less than '2'; a numeric sort would give 2, 9,
  // 10.
  EXPECT_EQ(L::leaderIdTable(info, json::object(), L::LeaderOrder::Ascending), (std::vector<std::string>{"10", "2", "9"}));
}

TEST(CaptainDetail, ButtonsAndActivationChecks) {
  // In these three states exactly one flag is set, and it moves from the first to the last as the
  // captain is activated and then put in fight.
  EXPECT_EQ(L::captainButtons(false, false), (L::CaptainButtons{true, false, false}));
  EXPECT_EQ(L::captainButtons(true, false), (L::CaptainButtons{false, true, false}));
  EXPECT_EQ(L::captainButtons(true, true), (L::CaptainButtons{false, false, true}));

  struct Case {
    double owned, needed, money, need;
    std::optional<std::string> want;
  };
  // Both limits are inclusive here, unlike the skin-up's material count, where owning 4 of 4 is
  // refused. The two checks therefore cannot share one comparison.
  const Case cases[] = {
      {5, 5, 100, 100, std::nullopt},   // exactly enough of both passes
      {4, 5, 0, 100, "碎片不足！"},      // fragments first, even with money short too
      {6, 5, 99, 100, "Quorath币不足！"},
      {0, 0, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // The owned count is the sole label of a failing case, so it has to stay different in each
    // row.
    SCOPED_TRACE(c.owned);
    EXPECT_EQ(L::activationRefusal(c.owned, c.needed, c.money, c.need), c.want);
  }
  // Entry [3, 501, 20] yields its second member as text and its third as the count; the second
  // entry is ignored.
  EXPECT_EQ(L::firstMaterial(json::parse("[[3, 501, 20], [3, 502, 1]]")), (std::pair<std::string, double>{"501", 20}));
  EXPECT_EQ(L::firstMaterial(json::array()), (std::pair<std::string, double>{"", 0}));
}

TEST(CaptainSkinUp, ChecksInOrder) {
  const json row = json::parse(R"({"need_level": 10, "need_money": 500, "materials": [[3, 501, 4]]})");
  // With the strict material comparison, owning 0 of 0 would be refused, so an empty list has to
  // skip that check altogether.
  const json free = json::parse(R"({"need_level": 1, "need_money": 0, "materials": []})");
  struct Case {
    const char* name;
    bool actived;
    double lv, owned, money;
    const json* row;
    std::optional<std::string> want;
  };
  // The first three rows leave the later conditions short too, so the message shows which check
  // comes first: activation, level, materials, then money.
  const Case cases[] = {
      {"not activated beats all", false, 1, 0, 0, &row, "请先激活队长！"},
      {"all short: level", true, 9, 0, 0, &row, "等级不足！"},
      {"level met, rest short: materials", true, 10, 0, 0, &row, "材料不足！"},
      {"exactly the count is not enough", true, 10, 4, 500, &row, "材料不足！"},
      {"money short", true, 10, 5, 499, &row, "Quorath币不足！"},
      {"equal level and money pass", true, 10, 5, 500, &row, std::nullopt},
      {"no materials needed", true, 1, 0, 0, &free, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(L::skinUpRefusal(c.actived, c.lv, *c.row, c.owned, c.money), c.want);
  }
}

TEST(CaptainSkinUp, BonusLabelsAndPopIncrements) {
  // hp flat 30, then id 17 (pdef %) 4.9, a later hp pair overwrites, id 20 sets its first key (atk).
  const auto b = L::skinBonusLabels(json::parse("[[4, 30], [17, 4.9], [19, 12], [20, 7]]"));
  // The slots run hp, atk, pdef and one that no pair touches. The flat 30 for hp is replaced by
  // 12%, not added to it, and 4.9 is cut to 4 where rounding would give 5.
  EXPECT_EQ(b.labels, (std::array<std::string, 4>{"+12%", "+7%", "+4%", "+0"}));
  EXPECT_EQ(L::skinBonusLabels(json::parse("[[6, 3]]")).labels, (std::array<std::string, 4>{"+0", "+0", "+0", "+0"}))
      << "keys outside the four show nothing";
  // A null bonus list is accepted and reads as no bonus.
  EXPECT_EQ(L::skinBonusLabels(json()).labels[0], "+0");

  // The increment is the base times the difference of the percentages: 1000 * (10 - 5) / 100 = 50.
  EXPECT_EQ(L::skinPopIncrement(1000, json::parse("[[20, 5]]"), json::parse("[[20, 10]]")), 50);
  EXPECT_EQ(L::skinPopIncrement(1000, json::parse("[[4, 5]]"), json::parse("[[20, 10]]")), 100) << "another id counts 0";
  EXPECT_EQ(L::skinPopIncrement(1001, json::array(), json::parse("[[20, 5]]")), 50) << "floored";
  // A missing next bonus counts as 0, and the result is not clamped: 1000 * (0 - 10) / 100 = -100.
  EXPECT_EQ(L::skinPopIncrement(1000, json::parse("[[20, 10]]"), json()), -100);
  EXPECT_EQ(L::skinKey("2", 3), "2-3");
}

TEST(CaptainStepUp, CandidatesFilterAndSort) {
  // The cards meant to be filtered out have the lowest c_id, 1000, so one that slipped through
  // would show at the front of the sorted result.
  std::vector<L::CardFacts> cards = {
      {"b", 1020, 5, false, false, 5, 0},  {"a", 1020, 5, false, false, 5, 0},   // equal c_id and level
      {"c", 1010, 9, false, false, 5, 0},  {"d", 1010, 3, false, false, 5, 0},
      {"team", 1000, 1, true, false, 5, 0}, {"lead", 1000, 1, false, true, 5, 0},
      {"q4", 1000, 1, false, false, 4, 0}, {"stepped", 1000, 1, false, false, 5, 1},
  };
  // c_id sorts first, then level, then id: d (level 3) precedes c (level 9) within 1010, and a
  // precedes b on the full tie.
  EXPECT_EQ(L::materialCandidates(cards, 5, true), (std::vector<std::string>{"d", "c", "a", "b"}));
  EXPECT_EQ(L::materialCandidates(cards, 5, false), (std::vector<std::string>{"stepped", "d", "c", "a", "b"}))
      << "the step-up pop takes stepped cards";
  EXPECT_TRUE(L::materialCandidates(cards, 6, true).empty());
}

TEST(CaptainStepUp, ExchangeSlotsAndRequest) {
  const std::vector<std::string> base{"a", "b", "c", "d", "e"};
  struct Case {
    const char* name;
    int slot;
    std::string card;
    std::vector<std::string> want;
  };
  // Slots count from 1. An unlisted card pushes the old entry out of the list, while a listed one
  // trades places: e leaves place 5 for slot 2, and b takes place 5.
  const Case cases[] = {
      {"a new card replaces the entry", 2, "x", {"a", "x", "c", "d", "e"}},
      {"a listed card swaps (the fifth into slot 2)", 2, "e", {"a", "e", "c", "d", "b"}},
      {"the card of slot 1 into slot 2 swaps", 2, "a", {"b", "a", "c", "d", "e"}},
      {"beyond the list changes nothing", 6, "x", base},
      {"no card changes nothing", 1, "", base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The exchange edits the list in place, so every case starts from a fresh copy.
    std::vector<std::string> list = base;
    L::exchangeMaterial(list, c.slot, c.card);
    EXPECT_EQ(list, c.want);
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << "no card twice";
  }
  // The number is an upper limit: two cards for three slots give two ids with no trailing
  // separator.
  EXPECT_EQ(L::stepUpMaterialsParam({"a", "b"}, 3), "a_b");
  EXPECT_EQ(L::stepUpMaterialsParam(base, 3), "a_b_c");
  EXPECT_EQ(L::stepUpMaterialsParam({}, 3), "");
  // Three slots of 100 in a layer of 400: 100, 200, 300.
  EXPECT_FLOAT_EQ(L::materialSlotX(400, 100, 3, 1), 100);
  EXPECT_FLOAT_EQ(L::materialSlotX(400, 100, 3, 2), 200);
  EXPECT_FLOAT_EQ(L::materialSlotX(400, 100, 3, 3), 300);
  // A single slot lands in the middle of the layer, where the second of three also sits.
  EXPECT_FLOAT_EQ(L::materialSlotX(400, 100, 1, 1), 200);
  EXPECT_TRUE(L::isTopStep(json::parse(R"({"quality": 6, "star": 6, "step": 3})")));
  // Lowering the step alone, from 3 to 2, is enough to leave the top.
  EXPECT_FALSE(L::isTopStep(json::parse(R"({"quality": 6, "star": 6, "step": 2})")));
}

TEST(CaptainStepUp, TutorialByStepPickerCellsAndCaptions) {
  EXPECT_EQ(L::stepUpGuideAfter(605), L::StepUpGuide::From605);
  EXPECT_EQ(L::stepUpGuideAfter(612), L::StepUpGuide::From612);
  // The neighbours of 605 and 612 show that the match is exact and not a range.
  for (int s : {-1, 604, 606, 611, 613, 614}) EXPECT_EQ(L::stepUpGuideAfter(s), L::StepUpGuide::None) << s;

  // Counts round up to a multiple of 8 with a minimum of 8, so 9 cards give 16 cells and an empty
  // list still shows 8.
  for (auto [count, cells] : std::vector<std::pair<int, int>>{{0, 8}, {1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}}) {
    EXPECT_EQ(L::pickerCells(count), cells) << count;
  }

  struct Case {
    const char* row;
    L::SuccessCaption::Kind kind;
    double skill;
  };
  // An upgrade wins over an unlock: with 13, 14 and 15 the caption carries the end skill 14. A
  // start skill without an end skill is Unchanged, and absent members count as 0.
  const Case cases[] = {
      {R"({"start_skill": 0, "end_skill": 0, "unlock_skill": 0})", L::SuccessCaption::Raise, 0},
      {R"({"start_skill": 13, "end_skill": 14, "unlock_skill": 15})", L::SuccessCaption::Upgrade, 14},
      {R"({"start_skill": 0, "end_skill": 0, "unlock_skill": 15})", L::SuccessCaption::Unlock, 15},
      {R"({"start_skill": 13, "end_skill": 0, "unlock_skill": 0})", L::SuccessCaption::Unchanged, 0},
      {R"({})", L::SuccessCaption::Raise, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const auto got = L::successCaption(json::parse(c.row));
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.skillId, c.skill);
  }
}

TEST(CaptainStepUpPop, SkillNoteOverwrites) {
  const json upgrade = json::parse(R"({"start_skill": 1, "end_skill": 2, "unlock_skill": 0})");
  const json unlock = json::parse(R"({"start_skill": 0, "end_skill": 0, "unlock_skill": 3})");
  const json none = json::parse(R"({"start_skill": 0, "end_skill": 0, "unlock_skill": 0})");
  // The rows are applied in order and later ones overwrite. The last upgrade sets the text but not
  // the visibility, which stays at the false left by the row before it.
  L::SkillNote note = L::skillNote({upgrade, unlock, none, upgrade});
  EXPECT_EQ(note.text, "队长技能进阶为变形技能");
  EXPECT_EQ(note.visible, false);
  note = L::skillNote({none, unlock});
  EXPECT_EQ(note.text, "队长新技能开启");
  EXPECT_EQ(note.visible, true);
  note = L::skillNote({upgrade});
  EXPECT_FALSE(note.visible.has_value()) << "an upgrade leaves the visibility as it was";
  // With no rows the text stays unset, which differs from being set to something empty.
  EXPECT_FALSE(L::skillNote({}).text.has_value());
}

}  // namespace
