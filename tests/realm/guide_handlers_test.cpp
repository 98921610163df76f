// The realm's tutorial method `user.guide` against a hostile client: progress only moves on,
// so each step pays its reward once (the reached step sent again pays nothing); a step behind,
// an unknown team or a step that is no whole number is refused and creates nothing.
#include <gtest/gtest.h>

#include "tests/realm/hostile_client.h"

namespace {

using realm_test::ControlRow;
using realm_test::HostileClient;
using realm_test::HostileRow;
using realm_test::json;

// The sample player's tutorial stands at step 1800 of team 1; step 98 pays 1000 money and 20
// diamonds.
void atStep(realm::Player& p, long long step) { p.data["user_status"]["guide"]["1"] = step; }

TEST(GuideHandlers, HostileRequestsAreRefused) {
  HostileClient client;
  const auto at97 = [](realm::Player& p, realm::World&) { atStep(p, 97); };
  const auto at98 = [](realm::Player& p, realm::World&) { atStep(p, 98); };
  client.refuses({
      {"a step passed long ago, paid again", "user.guide", {{"guide_team", "1"}, {"guide_id", "98"}},
       "error_guide_done", "引导步骤已完成"},
      {"a step just behind the reached one", "user.guide", {{"guide_team", "1"}, {"guide_id", "97"}},
       "error_guide_done", "引导步骤已完成", at98},
      {"progress sent back to 0", "user.guide", {{"guide_team", "1"}, {"guide_id", "0"}}, "error_guide_done",
       "引导步骤已完成"},
      {"a step that is no number", "user.guide", {{"guide_team", "1"}, {"guide_id", "abc"}}, "error_guide",
       "引导参数错误"},
      {"a number with text after it", "user.guide", {{"guide_team", "1"}, {"guide_id", "98x"}}, "error_guide",
       "引导参数错误", at97},
      {"a fraction", "user.guide", {{"guide_team", "1"}, {"guide_id", "98.5"}}, "error_guide", "引导参数错误",
       at97},
      {"a negative step", "user.guide", {{"guide_team", "1"}, {"guide_id", "-3"}}, "error_guide", "引导参数错误"},
      {"a step past any tutorial", "user.guide", {{"guide_team", "1"}, {"guide_id", "9223372036854775807"}},
       "error_guide", "引导参数错误"},
      {"a team no config knows (a new key)", "user.guide", {{"guide_team", "zz"}, {"guide_id", "5"}},
       "error_guide", "引导参数错误"},
      {"no team", "user.guide", {{"guide_id", "1900"}}, "error_guide", "引导参数错误"},
      {"no step", "user.guide", {{"guide_team", "1"}}, "error_guide", "引导参数错误"},
  });
  client.accepts({
      {"the next step pays its reward", "user.guide", {{"guide_team", "1"}, {"guide_id", "98"}}, at97,
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(r.data["reward"], json({{"money", 1000}, {"coin", 20}}));
         EXPECT_EQ(p.data["user_status"]["guide"]["1"], 98);
         EXPECT_EQ(r.user_status["guide"]["1"], 98);
       }},
      {"a step without a row moves on, paying nothing", "user.guide", {{"guide_team", "1"}, {"guide_id", "1805"}},
       nullptr,
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(r.data["reward"], json::object());
         EXPECT_EQ(p.data["user_status"]["guide"]["1"], 1805);
       }},
      {"a team of the team table starts its progress", "user.guide", {{"guide_team", "10"}, {"guide_id", "1001"}},
       nullptr, [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["user_status"]["guide"]["10"], 1001); }},
  });
}

// The quest of `active.mission` and `mission.reward` is named by a whole quest id (the sample
// offers quest 101), read by the request number rule.
TEST(GuideHandlers, QuestIdsAreStrictNumbers) {
  HostileClient client;
  const auto done = [](realm::Player& p, realm::World&) { p.data["quest"]["status"] = 1; };
  client.refuses({
      {"a quest in words", "active.mission", {{"award_id", "first"}}, "error_param", "参数错误：award_id"},
      {"a quest 101.5", "active.mission", {{"award_id", "101.5"}}, "error_param", "参数错误：award_id"},
      {"a quest past every range", "active.mission", {{"award_id", "9223372036854775807"}}, "error_param",
       "参数错误：award_id"},
      {"no quest", "active.mission", {}, "error_param", "参数错误：award_id"},
      {"a reward of a quest in words", "mission.reward", {{"award_id", "first"}}, "error_param", "参数错误：award_id",
       done},
      {"a reward of quest 101.5", "mission.reward", {{"award_id", "101.5"}}, "error_param", "参数错误：award_id", done},
      {"a reward past every range", "mission.reward", {{"award_id", "9223372036854775807"}}, "error_param",
       "参数错误：award_id", done},
      {"a reward of no quest", "mission.reward", {}, "error_param", "参数错误：award_id", done},
  });
  client.accepts({
      {"quest 101 taken, spelt 101.0", "active.mission", {{"award_id", "101.0"}}, nullptr,
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["quest"]["status"], 0); }},
      {"quest 101 handed in, spelt 101.0", "mission.reward", {{"award_id", "101.0"}}, done,
       [](const realm::Reply&, realm::Player& p) { EXPECT_NE(p.data["quest"], (json{{"id", "101"}, {"status", 1}})); }},
  });
}

// The reached step sent again (its dialogue reports it once more) is answered, paying nothing.
TEST(GuideHandlers, AStepPaysOnce) {
  HostileClient client;
  atStep(client.player(), 97);
  const double money = client.player().data["user_status"]["money"].get<double>();
  ASSERT_EQ(client.call("user.guide", {{"guide_team", "1"}, {"guide_id", "98"}}).status, "0");
  const json paid = client.player().data;
  EXPECT_EQ(paid["user_status"]["money"].get<double>(), money + 1000);
  const realm::Reply again = client.call("user.guide", {{"guide_team", "1"}, {"guide_id", "98"}});
  EXPECT_EQ(again.status, "0");
  EXPECT_EQ(again.data["reward"], json::object());
  EXPECT_EQ(again.data["drama_mission_reward"], json::array());
  EXPECT_TRUE(again.client_cache_update.is_null());
  EXPECT_EQ(client.player().data, paid) << "nothing paid twice";
}

}  // namespace
