// The town's messages: each one to the screen it opens with its parameters, or to nothing; the
// building events with their level gates; the formation positions; the entry and teardown.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_texture.h"
#include "tests/game/ui/town/town_fixture.h"

namespace game_test {
namespace {

// Every screen the town may open, as a pop-up stand-in over it.
const char* const kTargets[] = {
    "chapter", "game_formation", "game_formation.formation_summary", "game_formation.formation_alignment_new",
    "friend.friend_scene", "ronglian", "main_rank_scene", "gacha", "game_union", "game_pack_scene",
    "sign_page/mail_scene", "game_reward", "daily_sign", "game_activity.game_activity_scene", "game_zhengzhan",
    "game_heti_scene", "game_mission_scene", "pops.game_chat_pop", "game_role_select", "game_pvp_scene",
    "game_activity.game_activity_tazzarin", "game_activity/game_activity_second_new_new", "qiancengta",
};

class TownRouter : public TownFixture {
 protected:
  TownRouter() {
    for (const char* name : kTargets) addScreen(name, popSpec());
  }

  // The stand-ins open now: (name, parameters or null).
  std::vector<std::pair<std::string, json>> opened() {
    // Results come in the order of kTargets, not of opening. A null second value means either no
    // parameter object or one whose data is null.
    std::vector<std::pair<std::string, json>> out;
    for (const char* name : kTargets) {
      for (const game::ControlPtr& c : instances(name)) {
        const auto& p = c->m_model->m_params;
        out.emplace_back(name, p ? p->data : json());
      }
    }
    return out;
  }
  void closeAll() {
    for (const char* name : kTargets) root()->closeView(name);
  }
  // Sends the message to the town and lets it be handled.
  void send(const std::string& message, json data = nullptr) {
    // The message is not handled inside updateMsg but on a following frame, so the frames must run
    // before a test looks at the result.
    root()->updateMsg(message, std::move(data));
    frames(2);
  }
};

TEST_F(TownRouter, EachMessageOpensItsScreenWithItsParameters) {
  struct Case {
    const char* message;
    json data;
    std::optional<std::string> view;  // nothing: no screen opens
    json params;                      // null: opened without parameters
  };
  // nullptr and json::object() are different expectations: "formation", "friend" and "role" open
  // with a parameter object whose data is empty, while "fight" opens with null.
  const std::vector<Case> cases = {
      {"fight", nullptr, "chapter", nullptr},
      {"formation", nullptr, "game_formation", json::object()},
      {"merge", nullptr, "ronglian", nullptr},
      {"rank", nullptr, "main_rank_scene", nullptr},
      {"shop", nullptr, "gacha", nullptr},
      {"guild", nullptr, "game_union", nullptr},
      {"card", nullptr, "game_pack_scene", {{"openType", 1}}},
      {"equip", nullptr, "game_pack_scene", {{"openType", 2}}},
      {"item", nullptr, "game_pack_scene", {{"openType", 3}}},
      {"email", nullptr, "sign_page/mail_scene", nullptr},
      {"signup", nullptr, "game_reward", {{"btnID", 102}}},
      {"sign", nullptr, "daily_sign", nullptr},
      {"activity", nullptr, "game_activity.game_activity_scene", nullptr},
      {"pvp_activity", nullptr, "game_zhengzhan", nullptr},
      {"combiner", nullptr, "game_heti_scene", nullptr},
      {"misson", nullptr, "game_mission_scene", nullptr},
      {"chat", nullptr, "pops.game_chat_pop", {{"channel", "world"}}},
      {"friend", nullptr, "friend.friend_scene", json::object()},
      {"role", nullptr, "game_role_select", json::object()},
      // Accepted without effect, and messages the town does not know.
      {"pop_msg", nullptr, std::nullopt, nullptr},
      {"boss", nullptr, std::nullopt, nullptr},
      {"qiancengta", nullptr, std::nullopt, nullptr},
      {"world_war", nullptr, std::nullopt, nullptr},
      {"zhucheng", nullptr, std::nullopt, nullptr},
      {"qiangduo", nullptr, std::nullopt, nullptr},
      {"no_such_message", nullptr, std::nullopt, nullptr},
      {"eventType9", nullptr, std::nullopt, nullptr},
  };
  openTown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Put back for each case because "fight" drops it; a record still present afterwards shows
    // that the other messages leave the cache alone.
    ctx->game_data->cacaheNetData("mapinfo", std::make_shared<json>(json{{"map_info", 1}}));
    send(c.message, c.data);
    auto got = opened();
    if (!c.view) {
      // The streamed part is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(got.empty()) << got.front().first;
    } else {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].first, *c.view);
      EXPECT_EQ(got[0].second, c.params);
    }
    // Only the campaign forgets the cached campaign record before it opens.
    EXPECT_EQ(ctx->game_data->getCacheNetData("mapinfo") == nullptr, std::string(c.message) == "fight");
    EXPECT_EQ(rootName(), "game_main_scene") << "the town goes on";
    closeAll();
  }
}

TEST_F(TownRouter, TheFriendAndRoleScreensGetTheTownsPictureThatTheyAloneKeep) {
  openTown();
  for (const char* message : {"friend", "role"}) {
    SCOPED_TRACE(message);
    send(message);
    auto got = instances(std::string(message) == "friend" ? "friend.friend_scene" : "game_role_select");
    ASSERT_EQ(got.size(), 1u);
    // This reference points into the parameters owned by the opened screen's model, so it must not
    // be used once that screen is closed.
    auto& nodes = got[0]->m_model->m_params->nodes;
    ASSERT_TRUE(nodes.count("screenShoot"));
    // A weak pointer watches the picture without prolonging its life; a shared one here would make
    // the final check fail.
    std::weak_ptr<engine::Node> image = nodes.at("screenShoot");
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::RenderTexture>(image.lock()));
    // `got` holds the screen and, through it, the picture. It has to let go before the check, or
    // the test itself would be the last holder.
    got.clear();
    closeAll();
    EXPECT_TRUE(image.expired()) << "the last holder frees the picture";
  }
}

TEST_F(TownRouter, BuildingEventsOpenTheirScreensFromTheirOpeningLevel) {
  struct Case {
    int building;
    int level;
    std::optional<std::string> view;
    json params;
    const char* tip;  // nullptr: none
  };
  // The gates include their own level: building 3 opens at 10 and refuses at 9, building 7 opens
  // at 20 and refuses at 19. Building 4 stays shut even at level 30 and has a tip of its own, so
  // its refusal is not about the level.
  const std::vector<Case> cases = {
      {3, 10, "game_pvp_scene", nullptr, nullptr},
      {3, 9, std::nullopt, nullptr, "等级不足，尚未开启!"},
      {4, 30, std::nullopt, nullptr, "功能尚未开启!!!"},
      {5, 8, "game_activity.game_activity_tazzarin", json::array({"1003", "1004"}), nullptr},
      {6, 12, "game_activity/game_activity_second_new_new", {{"key", "1002"}}, nullptr},
      {7, 20, "game_activity/game_activity_second_new_new", {{"key", "1001"}}, nullptr},
      {7, 19, std::nullopt, nullptr, "等级不足，尚未开启!"},
      {8, 10, "qiancengta", {{"move", 44444}}, nullptr},
      {8, 1, std::nullopt, nullptr, "等级不足，尚未开启!"},
  };
  openTown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.building);
    SCOPED_TRACE(c.level);
    setPlayer(c.level);
    frames(200);  // earlier tips are gone
    send("eventType" + std::to_string(c.building));
    auto got = opened();
    if (c.view) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].first, *c.view);
      EXPECT_EQ(got[0].second, c.params);
    } else {
      EXPECT_TRUE(got.empty());
    }
    // Both texts are looked for in each case, so the wrong tip fails as surely as a missing one.
    // With a null tip the && stops before a std::string is built from it, and neither text may
    // show.
    for (const char* tip : {"等级不足，尚未开启!", "功能尚未开启!!!"}) {
      EXPECT_EQ(sceneShows(tip), c.tip && std::string(c.tip) == tip) << tip;
    }
    closeAll();
  }
}

TEST_F(TownRouter, AFormationPositionOpensTheMemberOrTheLineUp) {
  ctx->game_data->setCardsByJsonData({{"c1", {{"id", "c1"}, {"c_id", 1010}}}});
  // Nine positions, counted from 1. Position 1 holds the owned card c1 and opens its summary; 2
  // holds "0", an empty place, and opens the line-up; 3 holds "-1"; 4 names c9, which is not among
  // the cards set above. 0 and 10 fall outside the list.
  ctx->game_data->setTeamByJsonData(json::array({"c1", "0", "-1", "c9", "0", "0", "-1", "-1", "-1"}));
  struct Case {
    json num;
    std::optional<std::string> view;
    json params;
  };
  // The position may arrive as a number or as text, as the "2" shows.
  const std::vector<Case> cases = {
      {1, "game_formation.formation_summary", {{"posIndex", 1}, {"openType", "main_scene"}}},
      {"2", "game_formation.formation_alignment_new", nullptr},
      {3, std::nullopt, nullptr},   // locked
      {4, std::nullopt, nullptr},   // a card that is not owned
      {0, std::nullopt, nullptr},   // no such position
      {10, std::nullopt, nullptr},
  };
  openTown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num.dump());
    send("heroclick", {{"num", c.num}});
    auto got = opened();
    if (c.view) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].first, *c.view);
      EXPECT_EQ(got[0].second, c.params);
    } else {
      EXPECT_TRUE(got.empty());
    }
    closeAll();
  }
}

TEST_F(TownRouter, RefreshesGoToTheTopBarAndReRunTheTutorialCheck) {
  openTown();
  // The opening makes one tutorial check of its own. Waiting it out keeps it from being counted
  // against the first message below.
  frames(60);  // the layout's opening timeline has played
  ASSERT_EQ(mapCalls, std::vector<std::string>{"guide"});
  ASSERT_TRUE(root()->hasChild(town::kTopBar));
  struct Case {
    const char* message;
    int guideChecks;
  };
  for (const Case& c : {Case{"dataChanged", 0}, Case{"formation_summary_close", 1}, Case{"rename_ok", 1},
                        Case{"redPoint_Captain", 1}, Case{"game_reward_close", 1}}) {
    SCOPED_TRACE(c.message);
    mapCalls.clear();
    // Requests that were never answered stay in the list, so only the growth is compared. The
    // sizes are unsigned: a shrinking list would wrap to a huge number and fail the check.
    const size_t mainPagesBefore = fake->pending.size();
    send(c.message);
    frames(2);
    EXPECT_EQ(static_cast<int>(mapCalls.size()), c.guideChecks);
    // "game_reward_close" asks for the main page again.
    EXPECT_EQ(fake->pending.size() - mainPagesBefore, std::string(c.message) == "game_reward_close" ? 1u : 0u);
  }
}

TEST_F(TownRouter, TheEntryAsksForTheMainPageAndOpensTheBarAndTheMenu) {
  // The entry's "id" becomes the building to walk to, here 6, and m_targetBuilding stays unset.
  openTown(game::makeParams({{"id", 6}, {"par", {{"key", "1002"}}}}));
  EXPECT_EQ(model().m_walkTo, 6);
  EXPECT_FALSE(model().m_targetBuilding);
  EXPECT_TRUE(root()->hasChild(town::kTopBar));
  EXPECT_TRUE(root()->hasChild(town::kPopMenu));
  EXPECT_TRUE(fake->pending.empty()) << "the main page is asked for on a later tick";
  frames(2);
  EXPECT_TRUE(pendingIs("main_page"));
  EXPECT_TRUE(backStack().empty()) << "the town is the home screen";
}

TEST_F(TownRouter, AFailedRequestLeavesThePreviousScreenAndTheTeardownStopsListening) {
  addScreen("before", {});
  open("before");
  // The town's own data request is still pending after this call, which is what lets the test fail
  // it. The town becomes the root only after that request succeeds, so "before" remains.
  open("game_main_scene");
  ASSERT_TRUE(pendingIs("user_npc_info"));
  fake->fail(game::kNetTransportFailure);
  EXPECT_EQ(rootName(), "before");

  openTown();
  frames(2);
  std::weak_ptr<game::controlBase> weak = root();
  answerMainPages({{"online_award_status", {0, 30, 0}}});
  // Shows that the town was listening and acting on main pages before it is replaced; otherwise
  // the silence afterwards would prove nothing.
  ASSERT_TRUE(view().m_onlineCountdown);
  // Another full screen replaces the town: its listener is gone, and a late reply touches nothing.
  open("before");
  // Nothing, the main page listener included, may keep the replaced town alive.
  EXPECT_TRUE(weak.expired());
  // Handed straight to the mark data rather than through a pending request, so the notification
  // goes out although the town is gone.
  ctx->game_mark_data->onMainPageReply({{"status", "0"}, {"data", {{"online_award_status", {0, 30, 0}}}}});
  frames(2);
  EXPECT_EQ(rootName(), "before");
}

}  // namespace
}  // namespace game_test
