// The realm's tutorial method `user.guide` against a hostile client: progress only moves on,
// so each step pays its reward once (the reached step sent again pays nothing); a step behind,
// an unknown team or a step that is no whole number is refused and creates nothing.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/realm/hostile_client.h"

namespace {

using realm_test::ControlRow;
using realm_test::HostileClient;
using realm_test::HostileRow;
using realm_test::json;

// The sample player's tutorial stands at step 1800 of team 1; step 101 (the first task's end)
// pays 1000 money and 20 diamonds.
void atStep(realm::Player& p, long long step) { p.data["user_status"]["guide"]["1"] = step; }

// The count of an item the player's record holds (its first stack).
double itemCount(const json& record, const std::string& id) {
  const json* items = record.contains("cards_open") ? &record["cards_open"] : nullptr;
  items = items && items->contains("items") ? &(*items)["items"] : nullptr;
  if (!items || !items->contains(id) || !(*items)[id].is_array() || (*items)[id].empty()) return 0;
  return (*items)[id][0].get<double>();
}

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
      {"the next step pays its reward", "user.guide", {{"guide_team", "1"}, {"guide_id", "101"}},
       [](realm::Player& p, realm::World&) { atStep(p, 100); },
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(r.data["reward"], json({{"money", 1000}, {"coin", 20}}));
         EXPECT_EQ(p.data["user_status"]["guide"]["1"], 101);
         EXPECT_EQ(r.user_status["guide"]["1"], 101);
       }},
      {"a step without a row moves on, paying nothing", "user.guide", {{"guide_team", "1"}, {"guide_id", "1805"}},
       nullptr,
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_FALSE(r.data.contains("reward")) << "no reward for the completion pop to show";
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

// The sample tutorial pays each task's reward at the step that completes it, exactly as its
// tracker row and start pop announced it; the steps that complete nothing announced pay nothing
// and send no reward.
TEST(GuideHandlers, TheSampleTutorialPaysWhatItsTasksAnnounce) {
  struct Case {
    const char* task;
    long long paying;             // the step whose report pays
    const char* board;            // the tracker row that announces it ("" for none)
    const char* startDrama;       // the dialogue whose start pop announces it ("" for none)
  };
  const Case cases[] = {
      {"初入战场", 101, "98", "99"}, {"第一场战斗", 109, "102", ""}, {"召唤英雄", 202, "199", "200"},
      {"第一次召唤", 302, "203", ""}, {"新兵上阵", 398, "300", "302"}, {"乘胜追击", 407, "397", "398"},
      {"再接再厉", 502, "408", "407"}, {"the opening report", 4, "", ""}, {"the completion before dialogue 99", 99, "", ""},
      {"the completion before dialogue 200", 200, "", ""}, {"the summon's report", 207, "", ""},
      {"the line-up's report", 306, "", ""}, {"the star chest claimed (its chest pays)", 505, "", ""},
      // A board reported (the client never does): its rewards are the tracker's announcement.
      {"board 98", 98, "", ""}, {"board 102", 102, "", ""}, {"board 199", 199, "", ""}, {"board 203", 203, "", ""},
      {"board 300", 300, "", ""}, {"board 397", 397, "", ""}, {"board 408", 408, "", ""},
  };
  HostileClient client;
  const json& guide = client.configs().at("guide")["1"];
  const json& drama = client.configs().at("drama");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task);
    client.reset();
    atStep(client.player(), c.paying - 1);
    json announced = json::array();
    if (*c.board) announced = guide.at(c.board).at("reward_show");
    if (*c.startDrama) EXPECT_EQ(drama.at(c.startDrama).at("mission_reward_show"), announced) << "start pop and tracker agree";
    const json before = client.player().data;
    const realm::Reply r = client.call("user.guide", {{"guide_team", "1"}, {"guide_id", std::to_string(c.paying)}});
    ASSERT_EQ(r.status, "0") << r.msg;
    EXPECT_EQ(r.data["drama_mission_reward"], announced);
    EXPECT_EQ(r.data.contains("reward"), !announced.empty());
    const json& us0 = before["user_status"];
    const json& us1 = client.player().data["user_status"];
    double money = 0, coin = 0;
    std::map<std::string, double> items;
    for (const json& t : announced) {
      if (t[0] == 4) money += t[2].get<double>();
      if (t[0] == 5) coin += t[2].get<double>();
      if (t[0] == 3) items[t[1].get<std::string>()] += t[2].get<double>();
    }
    EXPECT_EQ(us1["money"].get<double>(), us0["money"].get<double>() + money);
    EXPECT_EQ(us1["coin"].get<double>(), us0["coin"].get<double>() + coin);
    for (const auto& [id, count] : items) {
      auto held = [&](const json& record) { return itemCount(record, id); };
      EXPECT_EQ(held(client.player().data), held(before) + count) << "item " << id;
    }
    // Reported again (a login that replays the step's dialogue): nothing more.
    const json paid = client.player().data;
    const realm::Reply again = client.call("user.guide", {{"guide_team", "1"}, {"guide_id", std::to_string(c.paying)}});
    EXPECT_FALSE(again.data.contains("reward"));
    EXPECT_EQ(client.player().data, paid);
  }
}

// The reached step sent again (its dialogue reports it once more) is answered, paying nothing.
TEST(GuideHandlers, AStepPaysOnce) {
  HostileClient client;
  atStep(client.player(), 100);
  const double money = client.player().data["user_status"]["money"].get<double>();
  ASSERT_EQ(client.call("user.guide", {{"guide_team", "1"}, {"guide_id", "101"}}).status, "0");
  const json paid = client.player().data;
  EXPECT_EQ(paid["user_status"]["money"].get<double>(), money + 1000);
  const realm::Reply again = client.call("user.guide", {{"guide_team", "1"}, {"guide_id", "101"}});
  EXPECT_EQ(again.status, "0");
  EXPECT_FALSE(again.data.contains("reward")) << "the completion pop of a replay shows nothing";
  EXPECT_EQ(again.data["drama_mission_reward"], json::array());
  EXPECT_TRUE(again.client_cache_update.is_null());
  EXPECT_EQ(client.player().data, paid) << "nothing paid twice";
}

// A login (the post-login download) moves a step whose row names a later `resume_step` on to
// it, in the record and in the reply's user_status: dialogue 398, seen with its task's pops,
// resumes at the stage pop's pointer (402) instead of playing again. Any other step stays, as
// does one whose resume step is behind it or no whole number.
TEST(GuideHandlers, ALoginResumesADialogueSeenAtItsResumeStep) {
  struct Case {
    long long step;
    json resume;  // written into the step's row (null: the sample row as it is)
    long long after;
  };
  const Case cases[] = {{398, nullptr, 402}, {397, nullptr, 397}, {402, nullptr, 402}, {407, nullptr, 407},
                        {406, 300, 406},     {406, "x", 406},     {406, 1e300, 406}};
  for (const Case& k : cases) {
    HostileClient client;
    if (!k.resume.is_null()) client.configs().at("guide")["1"][std::to_string(k.step)]["resume_step"] = k.resume;
    atStep(client.player(), k.step);
    const realm::Reply opened = client.call("cards.open", {});
    ASSERT_EQ(opened.status, "0") << k.step;
    EXPECT_EQ(opened.user_status["guide"]["1"], k.after) << k.step;
    EXPECT_EQ(client.player().data["user_status"]["guide"]["1"], k.after) << k.step;
  }
}

}  // namespace

namespace {

// A won stage battle of the sample player (its start, then its end).
realm::Reply winStage(HostileClient& c, const char* chapter, const char* step) {
  const realm::Params stage = {{"chapter", chapter}, {"stage_step", step}, {"diffculty_step", "0"}, {"page", "0"}};
  EXPECT_EQ(c.call("forward.pre_forward", stage).status, "0");
  realm::Params end = stage;
  end.emplace("is_win", "1");
  realm::Reply r = c.call("forward.forward", end);
  EXPECT_EQ(r.status, "0") << r.msg;
  return r;
}

json record(std::initializer_list<std::pair<const char*, int>> quests) {
  json result = json::object();
  for (const auto& [id, status] : quests) result[id] = {0, 0, status};
  return {{"result", result}};
}

// The sample quests: 101 taken at building 3 and handed in at building 8 for its reward; 102 and
// 103, without buildings, offered as taken and handed in by the win on their objective stage,
// whose reply carries the hand-in (a quest that grants nothing: no reward). Each reward is paid
// once, a step of another status is refused, and the chain's end leaves an empty record, so a
// login restores nothing.
TEST(GuideHandlers, TheStoryQuestsRunThroughChapterTwoPayingOnce) {
  HostileClient c;
  realm::Player& p = c.player();
  ASSERT_EQ(p.data["quest"], (json{{"id", "101"}, {"status", -1}}));
  const auto money = [&] { return p.data["user_status"]["money"].get<double>(); };
  const auto coin = [&] { return p.data["user_status"]["coin"].get<double>(); };

  EXPECT_FALSE(winStage(c, "101", "0").data.contains("_mission_award")) << "a win before the quest is taken";
  EXPECT_EQ(p.data["quest"]["status"], -1);
  EXPECT_EQ(c.call("mission.reward", {{"award_id", "101"}}).status, "error_mission");
  ASSERT_EQ(c.call("active.mission", {{"award_id", "101"}}).data["mission"], record({{"101", 0}}));
  EXPECT_EQ(c.call("active.mission", {{"award_id", "101"}}).status, "error_mission") << "taken once";
  winStage(c, "101", "1");
  EXPECT_EQ(p.data["quest"]["status"], 0) << "another stage meets nothing";
  EXPECT_FALSE(winStage(c, "101", "0").data.contains("_mission_award")) << "101 is handed in at building 8";
  EXPECT_EQ(p.data["quest"]["status"], 1);

  const double money0 = money();
  const double items0 = itemCount(p.data, "8");
  const realm::Reply handed = c.call("mission.reward", {{"award_id", "101"}});
  ASSERT_EQ(handed.status, "0") << handed.msg;
  EXPECT_EQ(money(), money0 + 3000);
  EXPECT_EQ(itemCount(p.data, "8"), items0 + 1);
  EXPECT_TRUE(handed.data.contains("reward"));
  EXPECT_EQ(handed.data["mission"], record({{"102", 0}})) << "102 has no giver: offered as taken";
  const json paid = p.data;
  EXPECT_EQ(c.call("mission.reward", {{"award_id", "101"}}).status, "error_mission");
  EXPECT_EQ(c.call("active.mission", {{"award_id", "102"}}).status, "error_mission");
  EXPECT_EQ(p.data, paid) << "nothing paid twice";

  // 102 grants nothing: its hand-in carries no reward, and the next quest.
  const double coin0 = coin();
  const realm::Reply second = winStage(c, "101", "1");
  ASSERT_TRUE(second.data.contains("_mission_award"));
  EXPECT_FALSE(second.data["_mission_award"].contains("reward"));
  EXPECT_EQ(second.data["_mission_award"]["mission"], record({{"103", 0}}));
  EXPECT_FALSE(winStage(c, "101", "1").data.contains("_mission_award")) << "handed in once";

  // 103, chapter 2's first stage: its 50 diamonds once, then the chain is over.
  const realm::Reply third = winStage(c, "102", "0");
  ASSERT_TRUE(third.data.contains("_mission_award"));
  EXPECT_EQ(third.data["_mission_award"]["reward"]["coin"], 50);
  EXPECT_EQ(third.data["_mission_award"]["mission"], record({}));
  EXPECT_EQ(coin(), coin0 + 50);
  EXPECT_FALSE(winStage(c, "102", "0").data.contains("_mission_award"));
  EXPECT_EQ(coin(), coin0 + 50);
  EXPECT_EQ(c.call("user.main_page", {}).data["mission"], record({})) << "a login restores no quest";
}

// A quest above the player's level is neither taken nor met.
TEST(GuideHandlers, AQuestAboveThePlayersLevelWaits) {
  HostileClient c;
  c.configs().at("mission")["101"]["open_data"] = 99;
  c.refuses({{"quest 101 taken below its level", "active.mission", {{"award_id", "101"}}, "error_mission",
              "任务状态不符，无法接受"}});
  c.player().data["quest"] = {{"id", "101"}, {"status", 0}};
  winStage(c, "101", "0");
  EXPECT_EQ(c.player().data["quest"]["status"], 0);
}

}  // namespace
