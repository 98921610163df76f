// Combiner checks with their codes and messages, the red-point lists and the nature values.
#include <gtest/gtest.h>

#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

// Checks the store's combiner rules against small config tables: whether a combiner can be
// synthesised or advanced, whether a member can advance, which tip follows and what the attributes
// add up to. SetUp writes the tables; a test then loads items, owned combiners and player status,
// and asks. The checks answer with ok, a code and a message, and a code has a meaning only within
// its own check: 0 is "already owned" for synthesis but "no further step" for advancing. Many
// inputs sit exactly on a limit or one short of it, so changing a number in the tables can shift
// several tests.
class CombinerTest : public StoreFixture {
 protected:
  void SetUp() override {
    json combiners = json::object();
    // 1 and 2 visible (2 listed first by sort_id), 3 invisible; each needs 10 of piece 40x.
    combiners["1"] = {{"is_see", 1}, {"sort_id", 5}, {"need_money", 1000},
                      {"num_id", {{3, 401, 10}, {3, 402, 10}}},
                      {"base_atk", 1000}, {"growth_atk", 10}, {"base_crit", 5}, {"growth_crit", "x"}};
    combiners["2"] = {{"is_see", 1}, {"sort_id", 2}, {"need_money", 500}, {"num_id", {{3, 403, 10}}}};
    // Free and in need of no pieces, so once it is not owned only its invisibility can turn it
    // down.
    combiners["3"] = {{"is_see", 0}, {"need_money", 0}, {"num_id", json::array()}};
    // Keys join combiner id and quality. Quality 1 pays the 2000 of row 1-1; quality 2 has a row
    // but no 1-3 after it, and counts as the last step.
    writeConfig("combiner", combiners);
    // Natures by property: 16 multiplies atk, 1 adds to atk, 4 adds to hp (not a combiner
    // attribute).
    writeConfig("combiner_advanced", {{"1-1", {{"need_money", 2000}, {"need_quality", 2},
                                               {"nature", {{16, 0.1}, {{1, 50}, {4, 7}}}}}},
                                      {"1-2", {{"need_money", 3000}, {"need_quality", 3},
                                               {"nature", {{16, 0.2}}}}}});
    // Keys join member id and step. At step 1 both members have quality 2, just what row 1-1 above
    // asks for; advancing 401 from there takes 100 money, level 5 and two of item 900.
    writeConfig("combiner_leaguer", {{"401-1", {{"quality", 2}, {"need_money", 100}, {"level", 5},
                                                {"adcanced", {{3, 900, 2}}}, {"nature", {1, 30}}}},
                                     {"401-2", {{"quality", 3}}},
                                     {"402-1", {{"quality", 2}, {"need_money", 50}, {"nature", {{1, 20}}}}},
                                     {"402-2", {{"quality", 3}}},
                                     {"402-30", {{"quality", 6}}}});
  }
  // Both values are sent each time, so a call that names only the money also sets the level to 10.
  void status(double money, double level = 10) {
    store().setUserStatusDataByJsonData({{"money", money}, {"level", level}});
  }
};

TEST_F(CombinerTest, SynthesisCodes) {
  // Pieces 401 and 403 are exactly enough, 402 is one short.
  store().setItemsDataByJsonData({{"401", {10}}, {"402", {9}}, {"403", {10}}});
  store().setCombinerByJsonData({{"3", {{"quality", 1}}}});
  status(1000);
  struct Case {
    const char* id;
    bool ok;
    int code;
    const char* msg;
  };
  const Case cases[] = {
      {"3", false, 0, "已经合成"},  // owned, even though invisible
      {"4", false, -2, "合体Torvane不存在"},
      {"1", false, -3, "小弟不足"},  // money equal to the price passes; piece 402 is short
      {"2", true, 1, "可以合成"},
  };
  for (const Case& c : cases) {
    game::CheckResult r = store().isCombinerCanCombineById(c.id);
    EXPECT_EQ(r.ok, c.ok) << c.id;
    EXPECT_EQ(r.code, c.code) << c.id;
    EXPECT_EQ(r.msg, c.msg) << c.id;
  }
  // Now both the money (999 of 1000) and piece 402 fall short; code -1 shows that money is tested
  // first.
  status(999);
  EXPECT_EQ(store().isCombinerCanCombineById("1").code, -1);
  EXPECT_EQ(store().isCombinerCanCombineById("1").msg, "金币不足");
  store().setCombinerByJsonData(json::object());
  // The same -3 as for missing pieces, so only the message tells the two apart.
  EXPECT_EQ(store().isCombinerCanCombineById("3").code, -3);
  EXPECT_EQ(store().isCombinerCanCombineById("3").msg, "合体Torvane不可见");
}

TEST_F(CombinerTest, AdvanceCodes) {
  store().setCombinerByJsonData({{"1", {{"quality", 1}, {"leaguer", {{"401", 1}, {"402", 1}}}}},
                                 {"2", {{"quality", 1}}}});
  status(2000);
  EXPECT_EQ(store().isCombinerCanAdvanceById("9").code, -1);
  EXPECT_EQ(store().isCombinerCanAdvanceById("9").msg, "没有合成");
  // Owned, but without any row in combiner_advanced, which gives the same answer as having reached
  // the last step.
  EXPECT_EQ(store().isCombinerCanAdvanceById("2").code, 0);
  EXPECT_EQ(store().isCombinerCanAdvanceById("2").msg, "没有可以进阶的等级了");
  game::CheckResult r = store().isCombinerCanAdvanceById("1");
  EXPECT_TRUE(r.ok) << "money equal passes; both members at quality 2";
  EXPECT_EQ(r.msg, "可以进阶");
  status(1999);
  EXPECT_EQ(store().isCombinerCanAdvanceById("1").code, -2);
  status(5000);
  // Money is ample here, so the refusal can only come from the members: there is no row 402-7 to
  // take a quality from.
  store().setCombinerByJsonData({{"1", {{"quality", 1}, {"leaguer", {{"401", 1}, {"402", 7}}}}}});
  EXPECT_EQ(store().isCombinerCanAdvanceById("1").code, -3) << "a member row that is absent";
  EXPECT_EQ(store().isCombinerCanAdvanceById("1").msg, "小弟进阶等级不足");
  // At the last quality step, whatever the money and members.
  status(0);
  // With no money the price test would give -2; code 0 shows that the last step is recognised
  // before it.
  store().setCombinerByJsonData({{"1", {{"quality", 2}, {"leaguer", {{"401", 1}}}}}});
  EXPECT_EQ(store().isCombinerCanAdvanceById("1").code, 0);
}

TEST_F(CombinerTest, MemberAdvanceCodes) {
  store().setItemsDataByJsonData({{"900", {2}}});
  status(100, 5);
  EXPECT_EQ(store().isLeaguerCanAdvanceByIdAndLevel("402", 30).msg, "进阶到最高阶");
  // Row 401-2 exists but 401-3 does not, so step 2 is already the end.
  EXPECT_EQ(store().isLeaguerCanAdvanceByIdAndLevel("401", 2).code, 0);
  game::CheckResult ok = store().isLeaguerCanAdvanceByIdAndLevel("401", 1);
  EXPECT_TRUE(ok.ok) << "money and level equal pass";
  EXPECT_EQ(ok.code, 1);
  status(99, 5);
  EXPECT_EQ(store().isLeaguerCanAdvanceByIdAndLevel("401", 1).code, -1);
  status(100, 4);
  game::CheckResult low = store().isLeaguerCanAdvanceByIdAndLevel("401", 1);
  EXPECT_EQ(low.code, -2);
  EXPECT_EQ(low.msg, "基地等级不足");
  // The level asked for travels with the result, so a caller can show it without reading the
  // config.
  EXPECT_EQ(low.need_level, 5);
  status(100, 5);
  // One of the two needed; money and level are met again, which leaves the material as the only
  // cause.
  store().setItemsDataByJsonData({{"900", {1}}});
  EXPECT_EQ(store().isLeaguerCanAdvanceByIdAndLevel("401", 1).code, -3);
  EXPECT_EQ(store().isLeaguerCanAdvanceByIdAndLevel("401", 1).msg, "材料不足");
}

TEST_F(CombinerTest, TipListsReportTheFirstNonEmptyKind) {
  EXPECT_EQ(store().getCombinersAllIdTable(), (std::vector<std::string>{"2", "1"}));
  store().setItemsDataByJsonData({{"403", {10}}, {"900", {0}}});
  store().setCombinerByJsonData({{"1", {{"quality", 1}, {"leaguer", {{"401", 1}, {"402", 1}}}}}});
  store().setCombinerInUseByJsonData(json::array({"1"}));
  status(2000);
  // 1 can advance, 2 can be synthesised: only "advance" is reported.
  auto tip = store().getCombinerTipData();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->first, "advance");
  ASSERT_EQ(tip->second.size(), 1u);
  EXPECT_EQ(tip->second[0].combiner_id, "1");
  // 600 is below the 2000 for advancing 1 but covers the 500 for synthesising 2, so the report
  // falls through to the next kind.
  status(600);
  tip = store().getCombinerTipData();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->first, "combiner");
  EXPECT_EQ(tip->second[0].combiner_id, "2");
  EXPECT_TRUE(store().getCanUseCombinerTab().empty()) << "the fielded combiner is not listed";
  store().setCombinerInUseByJsonData(json::array());
  EXPECT_EQ(store().getCanUseCombinerTab().size(), 1u);
  // Without money neither of the first two kinds applies. Combiner 1 is owned and no longer
  // fielded, so the last kind is left.
  status(0, 1);
  tip = store().getCombinerTipData();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->first, "can_use");
}

TEST_F(CombinerTest, NatureValues) {
  store().setCombinerByJsonData({{"1", {{"quality", 0}, {"leaguer", {{"401", 1}}}, {"attrs", {{"atk", 7}}}}}});
  status(0, 1);
  // At player level 1 the base values alone; a growth that is no number counts 0.
  EXPECT_EQ((*store().getCombinerBaseLevelNatureData("1"))["atk"], 1000);
  status(0, 10);
  // Growth counts from level 1: 1000 + 10 x (10 - 1) = 1090.
  EXPECT_EQ((*store().getCombinerBaseLevelNatureData("1"))["atk"], 1090);
  EXPECT_EQ((*store().getCombinerBaseLevelNatureData("1"))["crit"], 5);
  EXPECT_FALSE(store().getCombinerBaseLevelNatureData("9"));
  // Without a quality argument the stored attrs come back as they are, and nothing is computed.
  EXPECT_EQ(*store().getCombinerNatureData("1"), json({{"atk", 7}}));
  EXPECT_FALSE(store().getCombinerNatureData("2", 1)) << "not owned";

  // Quality 1: member 401 adds 30 (rule 0); the step adds 0.1 (rule 1) and 50 (rule 0).
  // 1000 at level 1 -> 1000 x 1.1 + 80 = 1180, multiplications first.
  status(0, 1);
  // The quality passed in decides, not the owned 0. The result also fixes the order of the rules:
  // adding first would give (1000 + 80) x 1.1 = 1188.
  json q1 = *store().getCombinerNatureData("1", 1);
  EXPECT_DOUBLE_EQ(q1["atk"].get<double>(), 1180);
  // The config has no base_speed, yet the attribute is present with 0, so it can be read as a
  // number.
  EXPECT_DOUBLE_EQ(q1["speed"].get<double>(), 0);
  // Only the asked step counts: quality 2 multiplies by 1.2 and adds the member's 30 only.
  EXPECT_DOUBLE_EQ((*store().getCombinerNatureData("1", 2))["atk"].get<double>(), 1230);
}

TEST_F(CombinerTest, FirstTipsComeFromTheCache) {
  EXPECT_TRUE(store().getCanUserCombinerFirstTips().empty());
  // The tip is cached as a single map and comes back inside a list of one.
  store().cacaheNetData("first_combiner_tips", std::make_shared<json>(json{{"combiner_id", "2"}}));
  EXPECT_EQ(store().getCanUserCombinerFirstTips(), json::array({{{"combiner_id", "2"}}}));
}

}  // namespace
}  // namespace game_test
