// The nation-war pop-ups' decisions: the leading fighters' title, guild and percentage texts,
// the queue rows of a short and a long queue, the task reward's last matching row, the reward
// buttons' tags and the official list's paging.
#include "game/ui/worldwar/nation_war_rules.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
namespace ww = game::ui::worldwar;

// Titles are looked up under the text of ttl + 1, whether ttl is a number or numeric text: 0 reads
// row "1" and "2" reads row "3", while 1 needs row "2", which this table leaves out.
TEST(LeadingFighter, TitleGuildAndTroopTexts) {
  const json officials = {{"1", {{"name", "大将军"}}}, {"3", {{"name", "车骑将军"}}}};
  EXPECT_EQ(ww::officialTitle(officials, 0), "大将军") << "the row ttl + 1";
  EXPECT_EQ(ww::officialTitle(officials, "2"), "车骑将军");
  EXPECT_EQ(ww::officialTitle(officials, ""), "无") << "no title";
  EXPECT_EQ(ww::officialTitle(officials, 1), "无") << "no row";
  EXPECT_EQ(ww::guildText(""), "无");
  EXPECT_EQ(ww::guildText(nullptr), "无");
  EXPECT_EQ(ww::guildText("铁血联盟"), "铁血联盟");
  struct Case {
    json hp, hpMax;
    const char* text;
  };
  // A maximum of 0 gives 0% instead of dividing by zero, and so does text that is no number. 1 of
  // 3 is 33.3, shown without its fraction.
  for (const Case& c : {Case{50, 200, "25%"}, Case{100, 100, "100%"}, Case{1, 3, "33%"}, Case{50, 0, "0%"},
                        Case{"x", 10, "0%"}, Case{"30", "60", "50%"}}) {
    EXPECT_EQ(ww::troopPercent(c.hp, c.hpMax), c.text) << c.hp << "/" << c.hpMax;
  }
  // Nation 4 still has a look and 5 has none, so the result must be tested before it is read
  // through.
  ASSERT_TRUE(ww::nationLook(4));
  EXPECT_STREQ(ww::nationLook(2)->character, "蜀");
  EXPECT_STREQ(ww::nationLook(3)->flag, "sanguo_guozhan_wu.png");
  EXPECT_FALSE(ww::nationLook(5));
}

TEST(QueueRows, SixRowsAtLeastTwoFightingAndStripesOnEvenRows) {
  // The third entry has ctry 4, which tells the two parts of its text apart: 3 is the place in the
  // queue, 群 comes from the nation.
  const json three = json::parse(R"([{"name": "甲", "ctry": 1}, {"name": "乙", "ctry": 2}, {"name": "丙", "ctry": 4}])");
  const std::vector<ww::QueueRow> rows = ww::queueRows(three);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].text, "1   魏");
  EXPECT_EQ(rows[2].text, "3   群");
  EXPECT_EQ(rows[1].name, "乙");
  const bool fighting[] = {true, true, false, false, false, false};
  const bool blank[] = {false, false, false, true, true, true};
  // Rows count from 1 while i counts from 0, so the stripes fall on indexes 1, 3 and 5, blank rows
  // included.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].fighting, fighting[i]) << i + 1;
    EXPECT_EQ(rows[i].blank, blank[i]) << i + 1;
    EXPECT_EQ(rows[i].stripe, (i + 1) % 2 == 0) << i + 1;
  }
  // Six is a minimum and not a cap: nine entries keep nine rows.
  json nine = json::array();
  for (int i = 0; i < 9; ++i) nine.push_back({{"name", "n"}, {"ctry", 1}});
  EXPECT_EQ(ww::queueRows(nine).size(), 9u);
  EXPECT_EQ(ww::queueRows(json()).size(), 6u) << "an empty queue still shows six blank rows";
}

TEST(TaskReward, TheLastMatchingRowGivesTheReward) {
  const json rows = json::parse(R"({
    "1": {"type": 1, "start_rank": 1, "end_rank": 3, "reward": [[4, 0, 20000]]},
    "2": {"type": 1, "start_rank": 1, "end_rank": 10, "reward": [[4, 0, 10000]]},
    "3": {"type": "2", "start_rank": 1, "end_rank": 10, "reward": [[5, 0, 50]]}})");
  // Rank 2 lies in both 1..3 and 1..10, and the later row replaces the earlier 20000 with 10000.
  EXPECT_EQ(ww::taskReward(rows, 1, 2), json::parse("[[4, 0, 10000]]")) << "rows 1 and 2 hold rank 2";
  EXPECT_EQ(ww::taskReward(rows, "1", 7), json::parse("[[4, 0, 10000]]"));
  EXPECT_EQ(ww::taskReward(rows, 2, 10), json::parse("[[5, 0, 50]]")) << "the type compared as text, the end inclusive";
  EXPECT_EQ(ww::taskReward(rows, 1, 11), json::array()) << "no range holds the rank";
  EXPECT_EQ(ww::taskReward(json(), 1, 1), json::array());
}

TEST(RankRewards, TheTagNumbersTheRewardAndTheOfficialListPagesOnce) {
  // The index is the tag less 1000, so 1000 itself would be reward 0 and gives no index.
  EXPECT_EQ(ww::rewardIndexOfTag(1001), 1);
  EXPECT_EQ(ww::rewardIndexOfTag(1010), 10) << "the tenth reward, not the tag's last digit";
  EXPECT_FALSE(ww::rewardIndexOfTag(1000));
  // With 20 as the first argument the second must lie in 20..98, both ends included.
  EXPECT_TRUE(ww::officialListWantsMore(20, 20));
  EXPECT_TRUE(ww::officialListWantsMore(20, 98));
  EXPECT_FALSE(ww::officialListWantsMore(20, 19));
  EXPECT_FALSE(ww::officialListWantsMore(20, 99));
  EXPECT_FALSE(ww::officialListWantsMore(40, 30)) << "after more rows arrived it asks no more";
  EXPECT_FALSE(ww::officialListWantsMore(19, 19));
}

}  // namespace
