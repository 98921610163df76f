// The summons' rules: slots, the guaranteed-draw count, the countdown and its ticks, the draw
// check orders of the diamond and energy pops, the again cost and the pool previews.
#include <gtest/gtest.h>

#include "game/gacha/gacha_rules.h"

namespace {

using nlohmann::json;
using namespace game::gacha;

// Builds a config row with one consume entry, [kind, item, price]. Without an item the kind is 5,
// as for diamonds: row(300) gives [[5, 0, 300]]. With an item it is 3: row(2, 21) gives [[3, 21,
// 2]]. The arrays are spelt out so the nested braces cannot be read as an object.
json row(double price, int item = 0) { return {{"consume", json::array({json::array({item ? 3 : 5, item, price})})}}; }

TEST(GachaSlots, TheTutorialTakesTheSingleSlotAndTheFirstKeyWinsOtherwise) {
  const json all = {{"1002", 1}, {"1001", 1}, {"4001", 1}, {"2001", 1}, {"3001", 1}, {"999", 1}};
  // The two characters are the first digits looked for: a key beginning with '1' goes to the
  // single slot and one beginning with '4' to the ten slot. The key 999 matches neither, yet takes
  // the single slot from 1001, although the json object, ordered as text, yields it last.
  Slots energy = fillSlots(all, '1', '4');
  EXPECT_EQ(energy.single, "999");
  EXPECT_EQ(energy.ten, "4001");
  Slots diamond = fillSlots(all, '2', '3');
  EXPECT_EQ(diamond.single, "999") << "a tutorial id fills the single slot of whichever screen scans";
  EXPECT_EQ(diamond.ten, "3001");
  // A json object iterates its keys in text order, so 1001 is met before 1002 even though it is
  // written second here. No key begins with '4', which leaves the ten slot an empty string.
  Slots regular = fillSlots({{"1002", 1}, {"1001", 1}}, '1', '4');
  EXPECT_EQ(regular.single, "1001");
  EXPECT_EQ(regular.ten, "");
  // An array in place of the keyed object must give empty slots, not throw.
  EXPECT_EQ(fillSlots(json::array(), '1', '4').single, "");
}

// The cases fit the whole tens left up to 100, with a result of 0 shown as 10: a slot of 10 leaves
// 9, 90 leaves 1, and 95 leaves half a ten, which counts as 0 and so reads 10.
TEST(GachaSlots, DrawsLeftAndTheBar) {
  struct Case {
    double slot;
    int left;
  };
  for (const Case& c : {Case{0, 10}, Case{10, 9}, Case{90, 1}, Case{95, 10}, Case{100, 10}}) {
    EXPECT_EQ(drawsLeft(c.slot), c.left) << c.slot;
  }
  EXPECT_EQ(slotOnEnter(95).left, 10);
  EXPECT_EQ(slotOnEnter(95).bar, 0) << "a full count shows an empty bar on entering";
  // Below the full count the bar is the slot itself; only where the count falls back to 10, as at
  // 95, is it emptied on entering.
  EXPECT_EQ(slotOnEnter(40).bar, 40);
  // After a draw the same 95 is handled differently: the count is absent instead of 10, so the
  // label is not rewritten, and the bar keeps the real 95. At 30 there are seven tens left, so a
  // number is given again.
  EXPECT_FALSE(slotAfterDraw(95).left.has_value()) << "the text keeps its number";
  EXPECT_EQ(slotAfterDraw(95).bar, 95);
  EXPECT_EQ(slotAfterDraw(100).bar, 100);
  EXPECT_EQ(slotAfterDraw(30).left, 7);
}

TEST(GachaCountdown, TimeTextsAndTicks) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Only the seconds are padded to two digits;
  // hours and minutes keep their bare numbers.
  EXPECT_EQ(timeText(3725), "1:2:05");
  EXPECT_EQ(timeText(59), "0:0:59");
  EXPECT_EQ(timeText(1), "0:0:01");
  EXPECT_EQ(timeText(0), "0:0:00");

  // The value handed to the tick is the countdown less the second that has already passed, so a
  // countdown of 0 arrives as -1. The tick then stops, writes 0 instead of a negative number, and
  // gives no label.
  double remaining = 0 - 1;  // a countdown of 0
  CountdownTick t = tickCountdown(remaining);
  EXPECT_TRUE(t.stop);
  EXPECT_EQ(t.write, 0);
  EXPECT_FALSE(t.label.has_value());

  remaining = 1 - 1;  // a countdown of 1 shows 0:0:00 at once and writes 0 at the next tick
  t = tickCountdown(remaining);
  EXPECT_TRUE(t.stop);
  EXPECT_EQ(t.write, 0);

  // A countdown of 3 arrives as 2. This tick takes off one more second, writes 1, labels it 0:0:01
  // and lets the countdown go on.
  remaining = 3 - 1;
  t = tickCountdown(remaining);
  EXPECT_FALSE(t.stop);
  EXPECT_EQ(t.write, 1);
  EXPECT_EQ(t.label, "0:0:01");
}

TEST(GachaChecks, TheDiamondSingleInOrder) {
  const json paid = row(300);
  struct Case {
    const char* what;
    std::string id;
    const json* row;
    // An absent countdown is not the same as 0: a value of 0 or less makes the draw free, while an
    // absent one charges the row's price and hides the time.
    std::optional<double> countdown;
    double coin;
    DrawOutcome outcome;
    bool hideTime;
  };
  // The order of the checks shows in the mixed cases. The tutorial id draws without a row, a
  // countdown or coins. An empty slot or a missing row gives Nothing even when the countdown is 0
  // and coins are plentiful, so both are settled before the free draw. The price is compared last,
  // and coins equal to it are enough.
  const Case cases[] = {
      {"tutorial, no coin", "999", nullptr, 500, 0, DrawOutcome::Draw, false},
      {"free now, no coin", "2001", &paid, 0, 0, DrawOutcome::DrawFree, false},
      {"free below 0", "2001", &paid, -3, 0, DrawOutcome::DrawFree, false},
      {"counting, coin equal", "2001", &paid, 10, 300, DrawOutcome::Draw, false},
      {"counting, coin short", "2001", &paid, 10, 299, DrawOutcome::Tip, false},
      {"no countdown hides the time, coin", "2001", &paid, std::nullopt, 300, DrawOutcome::Draw, true},
      {"no countdown, short", "2001", &paid, std::nullopt, 0, DrawOutcome::Tip, true},
      {"empty slot", "", &paid, 0, 999, DrawOutcome::Nothing, false},
      {"no row", "2002", nullptr, 0, 999, DrawOutcome::Nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawCheck d = checkDiamondSingle(c.id, c.row, c.countdown, c.coin);
    EXPECT_EQ(d.outcome, c.outcome);
    EXPECT_EQ(d.hideTime, c.hideTime);
  }
}

TEST(GachaChecks, TheDiamondTenAndTheEnergyDraws) {
  const json ten = row(2680);
  // The third argument is the coins held and the fourth the tickets. One ticket makes up for being
  // a diamond short (2679 against 2680), but neither coins nor tickets help when the slot is
  // empty.
  EXPECT_EQ(checkDiamondTen("3001", &ten, 2680, 0).outcome, DrawOutcome::Draw);
  EXPECT_EQ(checkDiamondTen("3001", &ten, 2679, 1).outcome, DrawOutcome::Draw) << "the ticket";
  EXPECT_EQ(checkDiamondTen("3001", &ten, 2679, 0).outcome, DrawOutcome::Tip);
  EXPECT_EQ(checkDiamondTen("", &ten, 9999, 9).outcome, DrawOutcome::Nothing);

  // Both rows cost item 21 but ask for different amounts, so the energy check has to read the
  // count from the row it is given: 14 falls short of the ten row's 15, yet would cover the
  // single's 2.
  const json single = row(2, 21), tens = row(15, 21);
  struct Case {
    const char* what;
    std::string id;
    const json* row;
    double owned;
    DrawOutcome outcome;
  };
  const Case cases[] = {
      {"tutorial with nothing", "999", nullptr, 0, DrawOutcome::Draw},
      {"none owned", "1001", &single, 0, DrawOutcome::Tip},
      {"below the row's count", "1001", &single, 1, DrawOutcome::Tip},
      {"the row's count", "1001", &single, 2, DrawOutcome::Draw},
      {"the ten row's own count", "4001", &tens, 14, DrawOutcome::Tip},
      {"the ten row's own count met", "4001", &tens, 15, DrawOutcome::Draw},
      {"no row", "1009", nullptr, 99, DrawOutcome::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(checkEnergyDraw(c.id, c.row, c.owned).outcome, c.outcome);
  }
}

TEST(GachaChecks, TheAgainCostIsTheContinueRowsPrice) {
  const json ten = row(2680), energy = row(10, 21);
  const TwinInfo& card = twinInfo(Twin::Card);
  // The button decides the picture and the continue row decides the count. Button 300 shows the
  // diamond and 401 the energy item, while 2680 and 10 come straight from the rows passed in.
  AgainCost c = againCost(card, 300, &ten);
  EXPECT_EQ(c.picture, "item/item_diamond.png");
  EXPECT_EQ(c.count, 2680);
  c = againCost(twinInfo(Twin::Equip), 401, &energy);
  EXPECT_EQ(c.picture, "item/item_nengliangjinshu.png");
  EXPECT_EQ(c.count, 10);
  // Of the two pops, the 400 range belongs to the energy one, and 200, like the 300 above, to the
  // diamond one.
  EXPECT_EQ(openerOf(card, 401), "gacha.card_gacha.card_energy_gacha");
  EXPECT_EQ(openerOf(card, 200), "gacha.card_gacha.card_taikongquan_gacha");
}

TEST(GachaPool, ListedAndBoxPoolsAreDedupedAndIgnoreTheOther) {
  // With is_box 0 the entries are pairs whose first number is the id. bad_item is read before
  // good_item and an id keeps its first place, so the second 12 is dropped and the result is 31,
  // 12, 105.
  const json listed = {{"is_box", 0}, {"bad_item", {{31, 1}, {12, 1}}}, {"good_item", {{12, 1}, {105, 1}}}};
  EXPECT_EQ(poolIds(listed, json::object()), (std::vector<std::string>{"31", "12", "105"}));
  // With is_box 1 the entry 7 is not an id for the result but the key of a box, whose own pairs
  // supply the ids 9 and 10. Any other is_box value, like the 2 below, gives an empty pool.
  const json box = {{"is_box", 1}, {"bad_item", {7}}, {"good_item", {{99, 1}}}};
  const json boxes = {{"7", {{9, 1}, {10, 1}, {9, 1}}}};
  EXPECT_EQ(poolIds(box, boxes), (std::vector<std::string>{"9", "10"})) << "good_item is ignored";
  EXPECT_TRUE(poolIds({{"is_box", 2}, {"bad_item", {{1, 1}}}}, boxes).empty());
}

TEST(GachaPool, GroupsSortByQualityThenIdAsText) {
  const json kinds = {
      {"31", {{"card_type", 1}, {"quality", 3}}}, {"12", {{"card_type", 1}, {"quality", 3}}},
      {"105", {{"card_type", 1}, {"quality", 3}}}, {"9", {{"card_type", 0}, {"quality", 2}}},
      {"10", {{"card_type", 0}, {"quality", 2}}},  {"50", {{"card_type", 0}, {"quality", 4}}},
      {"60", {{"card_type", 2}, {"quality", 6}}},  {"70", {{"card_type", 4}, {"quality", 6}}},
  };
  // Within a block the higher quality comes first, so 50 leads 9 and 10. Equal qualities fall in
  // descending text order: "31", "12", "105", then "9" before "10". Sorting the ids as numbers
  // would put 105 first.
  auto groups = poolGroups(Twin::Card, {"31", "12", "105", "9", "10", "50", "60", "70"}, kinds);
  ASSERT_EQ(groups.size(), 2u) << "no legendary block; types 2 and 4 left out";
  EXPECT_EQ(groups[0].key, 1) << "the elite block on top";
  EXPECT_EQ(groups[0].ids, (std::vector<std::string>{"31", "12", "105"}));
  EXPECT_EQ(groups[1].ids, (std::vector<std::string>{"50", "9", "10"}));

  // Equipment takes one step more: a piece names its equip_id, and the info table gives the sort
  // for that id. Piece 3 leads to sort 5 and is dropped despite the highest quality; the remaining
  // blocks run from 4 down to 1.
  const json equip = {{"1", {{"equip_id", 1}, {"quality", 2}}}, {"2", {{"equip_id", 4}, {"quality", 2}}},
                      {"3", {{"equip_id", 5}, {"quality", 5}}}};
  const json info = {{"1", {{"sort", 1}}}, {"4", {{"sort", 4}}}, {"5", {{"sort", 5}}}};
  auto pieces = poolGroups(Twin::Equip, {"1", "2", "3"}, equip, info);
  ASSERT_EQ(pieces.size(), 2u) << "a soldier is left out";
  EXPECT_EQ(pieces[0].key, 4);
  EXPECT_EQ(pieces[1].key, 1);

  // The height grows by whole rows: a fifth entry adds 170 to the 210 of four, and an empty block
  // takes no room at all.
  EXPECT_EQ(poolBlockHeight(4), 210);
  EXPECT_EQ(poolBlockHeight(5), 380);
  EXPECT_EQ(poolBlockHeight(0), 0);
}

}  // namespace
