// The older summon scenes' rules: buttons by the sorted draw types, the tutorial types, the
// guarantee count and bar against 200, the countdown text, and the press checks with the
// configured prices, the whole energy count and the running countdown.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gacha/old_summon_rules.h"

namespace {

namespace old = game::gacha::old_summon;
using nlohmann::json;

TEST(OldSummonRules, ButtonsFollowTheKeysSortedAsNumbers) {
  // "10" sorts after "2" as a number (as text it would come first).
  std::vector<std::string> types = old::sortedDrawTypes({{"3001", 1}, {"10", 1}, {"2001", 1}});
  EXPECT_EQ(types, (std::vector<std::string>{"10", "2001", "3001"}));
  // The button's distance from 300 is the position in the sorted list, so 301 takes the second
  // type whatever its id is.
  EXPECT_EQ(old::typeOfButton(types, 300), "10");
  EXPECT_EQ(old::typeOfButton(types, 301), "2001");
  EXPECT_EQ(old::typeOfButton(types, 302), "3001");
  // A reply that lacks a type shifts the buttons to the new positions; two types leave 302 empty.
  types = old::sortedDrawTypes({{"2001", 1}, {"3001", 1}});
  EXPECT_EQ(old::typeOfButton(types, 300), "2001");
  EXPECT_EQ(old::typeOfButton(types, 301), "3001");
  EXPECT_EQ(old::typeOfButton(types, 302), "");
  // A button before the first or past the last position gives an empty type and never reads
  // outside the list.
  EXPECT_EQ(old::typeOfButton(types, 299), "");
  EXPECT_TRUE(old::sortedDrawTypes(json::array()).empty());
}

// The tutorial types are matched as whole ids: 999 and 9099 turn the buttons off, while 99 and
// 9990, which merely look alike, do not.
TEST(OldSummonRules, TutorialTypesTurnTheDiamondButtonsOff) {
  struct Case {
    json all;
    // Empty when the reply holds no types at all: there is then no decision either way, which
    // callers must tell apart from false.
    std::optional<bool> on;
  };
  for (const Case& c : {Case{{{"1001", 1}, {"2001", 1}, {"3001", 1}}, true},
                        Case{{{"999", 1}, {"2001", 1}, {"3001", 1}}, false},
                        Case{{{"1001", 1}, {"9099", 1}}, false},
                        Case{{{"99", 1}, {"9990", 1}}, true},
                        Case{json::object(), std::nullopt}}) {
    SCOPED_TRACE(c.all.dump());
    EXPECT_EQ(old::diamondButtonsOn(c.all), c.on);
  }
  // With 999 among the keys, 300 still draws the lowest key.
  EXPECT_EQ(old::typeOfButton(old::sortedDrawTypes({{"999", 1}, {"1001", 1}, {"2001", 1}}), 300), "999");
}

TEST(OldSummonRules, GuaranteeCountAndBarAgainst200) {
  struct Case {
    double slot;
    int count, bar;
  };
  // The count is the whole tens left up to 200 and the bar half of what is left, both cut to whole
  // numbers. A slot of 5 leaves 195, so 19 and 97; 195 leaves 5, so 0 and 2. Past 200 the count is
  // held at 0 but the bar is not: 210 gives -5.
  for (const Case& c : {Case{0, 20, 100}, Case{5, 19, 97}, Case{195, 0, 2}, Case{200, 0, 0}, Case{210, 0, -5},
                        Case{199, 0, 0}, Case{100, 10, 50}}) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(old::guaranteeCount(c.slot), c.count);
    EXPECT_EQ(old::guaranteeBar(c.slot), c.bar);
  }
}

TEST(OldSummonRules, CountdownTextHasNoLeadingZeros) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Unlike timeText in the newer rules, the seconds are not padded either: 3725 reads 1:2:5, not
  // 1:2:05. Zero and negative values give the dashes, not 0:0:0.
  for (const Case& c : {Case{3725, "1:2:5"}, Case{3724, "1:2:4"}, Case{59, "0:0:59"}, Case{60, "0:1:0"},
                        Case{36000, "10:0:0"}, Case{0, "--:--:--"}, Case{-3, "--:--:--"}}) {
    EXPECT_EQ(old::countdownText(c.seconds), c.text) << c.seconds;
  }
}

TEST(OldSummonRules, PressChecksInTheirOrder) {
  // The first number of a consume entry is its kind: 3 for an item and 5 for diamonds, with the
  // amount in third place. Here the item id is a text, which the check has to accept.
  const json itemRow = {{"consume", {{3, "20001", 2}}}};
  const json singleRow = {{"consume", {{5, 0, 280}}}};
  const json tenRow = {{"consume", {{5, 0, 2600}}}};
  const json noConsume = json::object();
  struct Case {
    const char* name;
    int button;
    const json* row;
    // The item button looks at owned alone and the diamond buttons at coin alone; 9999 coins do
    // not make up for a missing item.
    double owned, coin;
    // Only a countdown still above 0 makes the single cost anything. At 0, and also when absent,
    // it draws with no coins. The newer checkDiamondSingle differs here: it charges the price when
    // the countdown is absent.
    std::optional<double> countdown;
    old::Press outcome;
    bool hideTime;
    // Stays empty unless the outcome is Tip, so a press that draws or does nothing must not carry
    // a text along.
    std::string_view tip;
  };
  const old::Tips& t = old::kCardSceneTips;
  // Each button accepts one kind of row: 300 an item row, 301 and 302 a diamond row. A mismatch, a
  // missing row, a row without consume or an unknown button gives Nothing and no tip, even when
  // the player could pay. An amount equal to the price is enough: 280 coins pay for 280 and 279 do
  // not.
  for (const Case& c : {
           Case{"item: two stacks together cover it", 300, &itemRow, 2, 0, {}, old::Press::Draw, false, {}},
           Case{"item: one short", 300, &itemRow, 1, 9999, {}, old::Press::Tip, false, t.itemShort},
           Case{"item: none held", 300, &itemRow, 0, 9999, {}, old::Press::Tip, false, t.itemShort},
           Case{"item button on a diamond row", 300, &singleRow, 5, 9999, {}, old::Press::Nothing, false, {}},
           Case{"single: countdown running, coin covers", 301, &singleRow, 0, 280, 100, old::Press::Draw, false, {}},
           Case{"single: countdown running, coin short", 301, &singleRow, 0, 279, 100, old::Press::Tip, false, t.coinShort},
           Case{"single: the running countdown reached 0", 301, &singleRow, 0, 0, 0, old::Press::Draw, false, {}},
           Case{"single: no countdown hides the time", 301, &singleRow, 0, 0, {}, old::Press::Draw, true, {}},
           Case{"single button on an item row", 301, &itemRow, 5, 9999, 0, old::Press::Nothing, false, {}},
           Case{"ten: coin equal to the price", 302, &tenRow, 0, 2600, {}, old::Press::Draw, false, {}},
           Case{"ten: coin short", 302, &tenRow, 0, 2599, {}, old::Press::Tip, false, t.coinShort},
           Case{"ten on an item row", 302, &itemRow, 99, 9999, {}, old::Press::Nothing, false, {}},
           Case{"no row", 302, nullptr, 0, 9999, {}, old::Press::Nothing, false, {}},
           Case{"no consume", 300, &noConsume, 9, 9999, {}, old::Press::Nothing, false, {}},
           Case{"another button", 303, &tenRow, 0, 9999, {}, old::Press::Nothing, false, {}},
       }) {
    SCOPED_TRACE(c.name);
    const old::PressCheck got = old::checkPress(c.button, c.row, c.owned, c.coin, c.countdown, t);
    EXPECT_EQ(got.outcome, c.outcome);
    EXPECT_EQ(got.hideTime, c.hideTime);
    EXPECT_EQ(got.tip, c.tip);
  }
  // The copy scene's tips carry three marks.
  EXPECT_EQ(old::checkPress(300, &itemRow, 0, 0, {}, old::kCopySceneTips).tip, "道具不足，请购买道具!!!");
  // The caller's Tips supply the wording: 0 coins against 2600 is the same shortage as in the card
  // scene, told in the copy's words.
  EXPECT_EQ(old::checkPress(302, &tenRow, 0, 0, {}, old::kCopySceneTips).tip, "钻石不足，请充值!!!");
}

}  // namespace
