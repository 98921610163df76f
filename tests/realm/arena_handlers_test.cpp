// The arena and ranking methods of the game server on the sample player: the standing with
// five teams of opponents near the rank, the challenge refused without challenges or fuel and
// moving the state otherwise, the ranking in pages of 20, 20 and 5, the line-ups with locked,
// empty and filled slots, the boards past and below their paging, and ten likes a day.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "tests/realm/hostile_rows.h"
#include "realm/player_state.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

// Fixture for the arena and board tests. GoogleTest builds a new object for each test, so a test
// starts from freshly loaded data, the sample player 10001 and an empty world. Within one test the
// calls share that state, so a won fight, a like or a moved clock is seen by the calls after it,
// and their order matters.
class ArenaMethods : public ::testing::Test {
 protected:
  ArenaMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {
    // 1798156800 is 20812 times 86400, the exact start of a day. The hour on top fixes the
    // countdowns the tests expect: 82800 seconds to the end of the day and 3600 to the end of the
    // 7200-second award period.
    player.data["realm_clock"] = 1798156800.0 + 3600;  // one hour into a day
  }

  // Runs a method by its name in the game server's handler table, on the fixture's own data, world
  // and player. Nothing is reset between calls.
  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }

  // data has to stay declared before player: members are built in declaration order, and the
  // constructor takes the player out of data.
  realm::RealmData data;
  realm::World world;
  realm::Player player;
};

TEST_F(ArenaMethods, TheIndexGivesTheStandingAndFiveOpponentsWithTeamsNearTheRank) {
  realm::Reply r = call("arena.index");
  ASSERT_EQ(r.status, "0");
  const json& d = r.data;
  EXPECT_EQ(d["rank"], 30);
  EXPECT_EQ(d["can_battle_times"], 10);
  // The clock stands 3600 seconds into the day, so 82800 are left. The award period below is 7200
  // long and began with the same day, which leaves 3600.
  EXPECT_EQ(d["daily_award_expire"], 86400 - 3600);
  EXPECT_EQ(d["award_expire"], 7200 - 3600);
  ASSERT_EQ(d["front_user"].size(), 5u);
  // A set drops duplicates, so its size of 5 at the end shows that no rank was offered twice. A
  // list would count a repeated opponent again.
  std::set<int> ranks;
  for (const json& o : d["front_user"]) {
    ranks.insert(o["rank"].get<int>());
    // With the player at rank 30 the two bounds allow ranks 15 to 29: better than his own, and not
    // more than 15 places away.
    EXPECT_LT(o["rank"].get<int>(), 30);
    EXPECT_GE(o["rank"].get<int>(), 15);
    ASSERT_FALSE(o["attacker"]["cards"].empty());
    for (const auto& [id, card] : o["attacker"]["cards"].items()) {
      // Positions 0 to 8 are the nine slots of a line-up, the same nine that user.info lists in
      // its alignment.
      EXPECT_GE(card["pos"].get<int>(), 0);
      EXPECT_LE(card["pos"].get<int>(), 8);
      EXPECT_TRUE(card["attrs"].contains("hp"));
    }
    EXPECT_EQ(o["attacker"]["combiner"]["combiner_in_use"], json::array({"1"}));
    // The reply carries the icon as a number while the table's keys are strings, hence the
    // conversion before the lookup.
    EXPECT_TRUE(data.configs.at("role_head_icon").contains(std::to_string(o["head_icon"].get<int>())));
  }
  EXPECT_EQ(ranks.size(), 5u) << "five different opponents";
  EXPECT_TRUE(d["attacker"]["cards"].contains("1011-261201080000-a00000")) << "the own team from the line-up";
}

// The ranks of the opponents an index offered, best first.
std::vector<std::string> offered(const realm::Reply& index) {
  // The ranks become strings because request parameters are strings. They keep the order of the
  // reply, so index 0 is the best rank offered and index 4 the worst.
  std::vector<std::string> ranks;
  for (const json& o : index.data["front_user"]) ranks.push_back(std::to_string(o["rank"].get<int>()));
  return ranks;
}

TEST_F(ArenaMethods, AChallengeIsRefusedWithoutTimesOrFuelAndMovesTheStateOtherwise) {
  const std::vector<std::string> ranks = offered(call("arena.index"));
  ASSERT_EQ(ranks.size(), 5u);
  EXPECT_EQ(offered(call("arena.index")), ranks) << "the offer stands while the rank does";
  // Fuel 1 and then 2 test both sides of the price: 1 is refused, while 2 is enough and leaves 0.
  // The same rank is used for both, so fuel is the one thing that differs.
  realm::arena_test_set(player, {{"cmdr_energy", 1}});
  realm::Reply lowFuel = call("arena.battle", {{"is_win", "1"}, {"rank", ranks[2]}});
  EXPECT_NE(lowFuel.status, "0");
  EXPECT_EQ(lowFuel.msg, "燃料不足");
  realm::arena_test_set(player, {{"cmdr_energy", 2}});
  // The middle opponent is chosen so that ranks[0] is still better and ranks[4] worse than the
  // rank won, which the next two fights need.
  realm::Reply won = call("arena.battle", {{"is_win", "1"}, {"rank", ranks[2]}});
  ASSERT_EQ(won.status, "0");
  EXPECT_EQ(won.data["cur_rank"], std::stoi(ranks[2]));
  EXPECT_EQ(won.user_status["cmdr_energy"], 0) << "exactly 2 is enough, and spent";
  // The refill keeps the next two fights from failing on fuel. Both use the offer drawn before the
  // win. Calling arena.index here could draw a new one, since the offer stands only as long as the
  // rank, and ranks[0] and ranks[4] might no longer be in it.
  realm::arena_test_set(player, {{"cmdr_energy", 10}});
  realm::Reply lost = call("arena.battle", {{"is_win", "0"}, {"rank", ranks[0]}});
  EXPECT_EQ(lost.data["cur_rank"], std::stoi(ranks[2])) << "a loss keeps the rank";
  realm::Reply worse = call("arena.battle", {{"is_win", "1"}, {"rank", ranks[4]}});
  EXPECT_EQ(worse.data["cur_rank"], std::stoi(ranks[2])) << "a win over a worse rank keeps the better one";
  realm::Reply index = call("arena.index");
  EXPECT_EQ(index.data["rank"], std::stoi(ranks[2]));
  // 10 less the three fights that took place, the win, the loss and the win over a worse rank. The
  // attempt refused for fuel cost no challenge.
  EXPECT_EQ(index.data["can_battle_times"], 7);
  // Two fights at 2 fuel each leave at least 6 of the 10, so the refusal below has to come from
  // the challenges. The opponent is taken from the newest index because the rank has moved since
  // the first offer.
  realm::arena_test_set(player, {{"can_battle_times", 0}});
  realm::Reply none = call("arena.battle", {{"is_win", "1"}, {"rank", offered(index)[0]}});
  EXPECT_EQ(none.msg, "当天挑战次数已经使用完");
  EXPECT_EQ(call("arena.index").data["rank"], std::stoi(ranks[2]));
  // The next day the challenges are back.
  player.data["realm_clock"] = 1798156800.0 + 86400 + 60;
  // The count was set to 0 and the clock moved to 60 seconds into the next day, so the 10 comes
  // from the change of day and not from the hook.
  EXPECT_EQ(call("arena.index").data["can_battle_times"], 10);
}

TEST_F(ArenaMethods, APassedPeriodAddsTheRanksPointsAndTheTestHookSetsTheTimes) {
  const double before = call("arena.index").data["point"].get<double>();
  // The two countdowns are set apart on purpose. The clock moves on by 4 seconds, which passes the
  // award period of 3 but leaves 1 second of the daily one, so the points gained come from the
  // period alone.
  realm::arena_test_set(player, {{"award_expire", 3}, {"daily_award_expire", 5}});
  realm::Reply soon = call("arena.index");
  EXPECT_EQ(soon.data["award_expire"], 3);
  EXPECT_EQ(soon.data["daily_award_expire"], 5);
  player.data["realm_clock"] = player.data["realm_clock"].get<double>() + 4;
  realm::Reply after = call("arena.index");
  EXPECT_EQ(after.data["point"].get<double>(), before + 30) << "rank 30's per_point";
  // The period ended 3 seconds after the hook and the clock is at 4, so 1 second of the next 7200
  // is already used. The new countdown runs from the moment the old one ended, not from the call
  // that noticed it.
  EXPECT_EQ(after.data["award_expire"], 7200 - 1);
}

TEST_F(ArenaMethods, TheRankingComesInPagesOf20And20And5WithThePlayerInHisPlace) {
  struct Case {
    const char* page;
    size_t rows;
  };
  // Pages count from 0. Three pages of 20, 20 and 5 make 45 ranked players, and page 3 lies past
  // the last of them.
  for (const Case& c : {Case{"0", 20}, Case{"1", 20}, Case{"2", 5}, Case{"3", 0}}) {
    EXPECT_EQ(call("arena.top", {{"page", c.page}}).data["top"].size(), c.rows) << "page " << c.page;
  }
  const json second = call("arena.top", {{"page", "1"}}).data["top"];
  // Row 9 of page 1 is rank 1 * 20 + 9 + 1 = 30, the rank arena.index gives the same player.
  EXPECT_EQ(second[9]["uid"], "10001") << "rank 30";
  bool emptyGuild = false;
  for (const json& e : second) emptyGuild = emptyGuild || e["guild_name"] == "";
  EXPECT_TRUE(emptyGuild);
  EXPECT_NE(call("arena.top", {{"page", "x"}}).status, "0");
  EXPECT_NE(call("arena.top", {{"page", "-1"}}).status, "0");
}

// The line-up view's card pop shows each attribute as sent: every one a whole number.
void expectWholeAttributes(const json& lineup) {
  // The ASSERT in this loop returns from the helper and not from the test that called it, so a
  // card with a wrong number of attributes ends the check of that line-up while the test goes on.
  for (const auto& [id, card] : lineup["cards"].items()) {
    ASSERT_EQ(card["attrs"].size(), 5u) << id;
    for (const auto& [name, value] : card["attrs"].items()) {
      // The value may be stored as an integer or as a double without a fraction: 120 and 120.0
      // pass, 120.5 fails.
      EXPECT_TRUE(value.is_number_integer() || value.get<double>() == std::floor(value.get<double>()))
          << id << " " << name << " " << value;
    }
  }
}

TEST_F(ArenaMethods, EveryRankedAndSamplePlayerHasALineUpAndAnUnknownUidIsRefused) {
  // The reply is held: a range-for over a member of a temporary reads freed memory.
  const realm::Reply top = call("arena.top", {{"page", "0"}});
  for (const json& e : top.data["top"]) {
    realm::Reply r = call("user.info", {{"uid", e["uid"].get<std::string>()}});
    ASSERT_EQ(r.status, "0") << e["uid"];
    const json& d = r.data;
    ASSERT_EQ(d["alignment"].size(), 9u);
    ASSERT_EQ(d["assistant"].size(), 9u);
    for (const json& slot : d["alignment"]) {
      const std::string s = slot;
      // A slot holds "-1" when locked, "0" when empty and otherwise the id of a card. Just the ids
      // have to be found in cards, so the two markers are left out of the lookup.
      if (s != "-1" && s != "0") {
        ASSERT_TRUE(d["cards"].contains(s));
        for (const char* f : {"img", "quality", "level", "name", "attrs"}) EXPECT_TRUE(d["cards"][s].contains(f)) << f;
      }
    }
    EXPECT_FALSE(d["user"]["name"].get<std::string>().empty());
    expectWholeAttributes(d);
  }
  realm::Reply own = call("user.info", {{"uid", "10001"}});
  ASSERT_EQ(own.status, "0");
  expectWholeAttributes(own.data);
  // The sample player's own line-up shows both markers: slot 8 is locked and slot 7 open but
  // empty.
  EXPECT_EQ(own.data["alignment"][8], "-1");
  EXPECT_EQ(own.data["alignment"][7], "0");
  EXPECT_EQ(own.data["cards"]["1011-261201080000-a00000"]["name"], "雷霆");
  EXPECT_EQ(call("user.info", {{"uid", "99999"}}).status, "error_uid");
  // This uid contains the sample player's, yet it has to match as a whole and must not lead to
  // 10001.
  EXPECT_EQ(call("user.info", {{"uid", "../10001"}}).status, "error_uid");
}

// The combat board: the player's row stands where its own combat value places it, every row
// shows its player's figure as it is, and the figures never rise down the board.
TEST_F(ArenaMethods, TheCombatBoardPlacesThePlayersRowByItsFigure) {
  struct Case {
    const char* what;
    double combat;
    int place;
  } cases[] = {
      {"above every other", 1e9, 1},          {"the sample player's town figure", 139000, 21},
      {"equal to the 20th other", 140000, 20}, {"below every other", 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Just the player's own figure changes from case to case. On a tie his row goes first: with
    // 140000, equal to the 20th of the others, 19 rows stand above him and he is 20th, while
    // 139000 puts him 21st.
    player.data["user_status"]["combat"] = c.combat;
    json rows = json::array();
    // Four pages of 20 and one of 10 give the 90 rows, the player and 89 others, so a figure of 0
    // puts him 90th.
    for (const char* page : {"0", "1", "2", "3", "4"}) {
      const realm::Reply board = call("rank.top_rank", {{"sort", "combat"}, {"page", page}});
      ASSERT_EQ(board.status, "0") << board.msg;
      for (const json& row : board.data["top"]) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 90u);
    // 0 is no place on the board, so it makes the comparison with the expected place fail when the
    // player's row is missing.
    int own = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Ranks run on across the pages: the first row of page 1 is rank 21, not 1.
      EXPECT_EQ(rows[i]["rank"], i + 1);
      if (rows[i]["uid"] == "10001") own = static_cast<int>(i) + 1;
      // The first row has none before it, and i - 1 would wrap around for an unsigned 0. Equal
      // neighbours are allowed.
      if (i > 0) EXPECT_LE(rows[i]["combat"].get<double>(), rows[i - 1]["combat"].get<double>()) << "place " << i + 1;
    }
    EXPECT_EQ(own, c.place);
    EXPECT_EQ(rows[c.place - 1]["combat"].get<double>(), c.combat) << "the figure as it is, nothing added";
  }
}

TEST_F(ArenaMethods, TheBoardsPageAndTenLikesADayAreGrantedThroughTheDeltas) {
  struct Case {
    const char* sort;
    const char* page;
    size_t rows;
  };
  for (const Case& c : {Case{"combat", "3", 20}, Case{"combat", "4", 10}, Case{"level", "0", 15}, Case{"world_boss_hurt", "1", 20},
                        Case{"combiner", "1", 0}, Case{"elite_card", "0", 3}}) {
    EXPECT_EQ(call("rank.top_rank", {{"sort", c.sort}, {"page", c.page}}).data["top"].size(), c.rows) << c.sort << " " << c.page;
  }
  // This reply from before the likes is kept as the list of rows to like and as the starting count
  // of 0.
  const json combat = call("rank.top_rank", {{"sort", "combat"}, {"page", "0"}}).data;
  EXPECT_EQ(combat["like_times"], 0);
  EXPECT_TRUE(combat["top"][0].contains("combat"));
  EXPECT_EQ(call("rank.top_rank", {{"sort", "level"}, {"page", "0"}}).data["top"][2]["uid"], "10001")
      << "the sample player is on the other boards third";
  const json legend = call("rank.top_rank", {{"sort", "legend_card"}, {"page", "0"}}).data["top"];
  EXPECT_TRUE(legend[0].contains("score"));
  EXPECT_TRUE(data.configs.at("character_detail").contains(std::to_string(legend[0]["config_id"].get<int>())));
  EXPECT_NE(call("rank.top_rank", {{"sort", "nope"}, {"page", "0"}}).status, "0");

  const std::string target = combat["top"][0]["uid"];
  ASSERT_EQ(call("rank.open_like", {{"rank_key", target}, {"sort", "combat"}}).status, "0");
  EXPECT_EQ(call("rank.open_like", {{"rank_key", target}, {"sort", "combat"}}).status, "error_liked") << "once a row";
  // Indexes 3 to 11 are nine rows, which with the target at index 0 makes ten likes. Index 2 is
  // the player himself, and index 1 is kept back for the like that has to fail.
  for (int i = 3; i < 12; ++i) {  // nine more rows past the player's own (place 3)
    realm::Reply like = call("rank.open_like", {{"rank_key", combat["top"][i]["uid"]}, {"sort", "combat"}});
    ASSERT_EQ(like.status, "0") << i;
    EXPECT_TRUE(like.client_cache_update.contains("item"));
    EXPECT_FALSE(like.user_status.is_null());
  }
  // Row 1 has not been liked, so the refusal can only be about the ten likes being spent, not
  // about liking a row twice.
  EXPECT_EQ(call("rank.open_like", {{"rank_key", combat["top"][1]["uid"]}, {"sort", "combat"}}).status,
            "error_like_times");
  const json after = call("rank.top_rank", {{"sort", "combat"}, {"page", "0"}}).data;
  // The repeated like and the eleventh were refused and are not counted, so this is exactly 10.
  EXPECT_EQ(after["like_times"], 10);
  EXPECT_TRUE(after["top"][0]["parise_flag"]);
  EXPECT_FALSE(after["top"][1]["parise_flag"]);
  EXPECT_TRUE(after["top"][11]["parise_flag"]);
  // The likes are used up by now, so more than one reason could refuse this call and only the
  // failure is checked. The hostile table below names the reason with likes still left.
  EXPECT_NE(call("rank.open_like", {{"rank_key", "nobody"}, {"sort", "combat"}}).status, "0");
}

}  // namespace

// What the arena and the boards never send: pages that are no whole numbers, a board that does
// not exist, a like of a row off the board or liked already today.
TEST(ArenaHostile, RequestsTheBoardsNeverSendAreRefusedWithThePlayerUnchanged) {
  // A row's set-up is handed the player and the world but no tables, so it loads its own. Opening
  // the combat board first makes the later refusals about the request and not about a board that
  // was never drawn.
  auto boardsOpen = [](realm::Player& p, realm::World& w) {
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    ASSERT_EQ(rc_test::call_game(data, p, w, "rank.top_rank", {{"sort", "combat"}, {"page", "0"}}).status, "0");
  };
  // boardsOpen is captured by value, so this set-up carries its own copy wherever it is run.
  auto liked = [boardsOpen](realm::Player& p, realm::World& w) {
    boardsOpen(p, w);
    realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
    ASSERT_EQ(rc_test::call_game(data, p, w, "rank.open_like", {{"rank_key", "30001"}, {"sort", "combat"}}).status,
              "0");
  };
  // A row holds its name, set-up, method, parameters and the expected status and message. 0.5
  // fails as no whole number, and 1e30 is whole but out of range. The control likes 30002 after
  // the same set-up that makes 30001 fail, which shows that the repeat is what is refused.
  rc_test::expect_hostile_rows({
      {"an arena page of words", boardsOpen, "arena.top", {{"page", "first"}}, "error_param", "参数错误：page"},
      {"an arena page below 0", boardsOpen, "arena.top", {{"page", "-1"}}, "error_param", "参数错误：page"},
      {"a board page of 0.5", boardsOpen, "rank.top_rank", {{"sort", "combat"}, {"page", "0.5"}}, "error_param",
       "参数错误：page"},
      {"a board page past its range", boardsOpen, "rank.top_rank", {{"sort", "combat"}, {"page", "1e30"}},
       "error_param", "参数错误：page"},
      {"a board that does not exist", boardsOpen, "rank.top_rank", {{"sort", "nope"}, {"page", "0"}}, "error_sort",
       "排行榜不存在"},
      {"a like of a row off the board", boardsOpen, "rank.open_like", {{"rank_key", "nobody"}, {"sort", "combat"}},
       "error_rank_key", "玩家不在榜上"},
      {"a second like of a row today", liked, "rank.open_like", {{"rank_key", "30001"}, {"sort", "combat"}},
       "error_liked", "今日已点赞"},
      {"a line-up of a player who is none", boardsOpen, "user.info", {{"uid", "20100.5"}}, "error_uid", "玩家不存在"},
      {"control: another row liked", liked, "rank.open_like", {{"rank_key", "30002"}, {"sort", "combat"}}, "0", ""},
  });
}
