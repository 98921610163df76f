// A new player's records grow as a player's do: an account made by "new_user" plays the first
// hour against the game server's handlers, and every record the realm writes for it (the cards
// and pieces it wins, draws or gets by mail, its line-up as its level rises, its status at a
// level-up, its missions) has the fields the client reads, as the sample player's hand-written
// records have them. The last test walks the first hour's purchases and claims and finds each
// affordable to a new account.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

realm::Params stage(int step) {
  return {{"chapter", "101"}, {"stage_step", std::to_string(step)}, {"diffculty_step", "0"}, {"page", "0"}};
}

realm::Params with(realm::Params params, realm::Params more) {
  for (auto& [k, v] : more) params.emplace(k, v);
  return params;
}

class NewPlayerRecords : public ::testing::Test {
 protected:
  NewPlayerRecords() : data(realm::load_data(RC_REALM_DATA_DIR)), game(realm::game_handlers()) {
    realm::Request request;
    request.server = realm::Server::master;
    request.method = "new_user";
    request.params = {{"account", "newcomer"}, {"server_name", "1"}, {"role", "1"}, {"show_name", "新人"}};
    request.configs = &data.configs;
    request.world = &world;
    realm::Player none;
    EXPECT_EQ(realm::master_handlers().at("new_user")(request, none).status, "0");
    token = world.accounts.at("newcomer").uids.at("1");
  }

  realm::Player& me() { return world.players.at(token); }
  json& state() { return realm::player_state(me()); }
  json& status() { return me().data["user_status"]; }
  const json& config(const char* table) { return data.configs.at(table); }
  // The sample player's hand-written records: the starter card and a piece in the bag.
  const json& sampleCard() {
    return data.players.at("10001").data["cards_open"]["cards"]["1011-261201080000-a00000"];
  }
  const json& samplePiece() { return data.players.at("10001").data["cards_open"]["equip"]["e0021"]; }

  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(game, method, std::move(params), data, world, me());
  }
  realm::Reply winStage(int step) {
    EXPECT_EQ(call("forward.pre_forward", stage(step)).status, "0");
    return call("forward.forward", with(stage(step), {{"is_win", "1"}}));
  }
  // A mail of the system with these gifts, read at once.
  realm::Reply readMail(json gifts) {
    me().data["mail"]["messages"].push_back({{"id", "77"}, {"title", "t"}, {"content", "c"}, {"gift", gifts}, {"send_name", "sys"}});
    return call("notify.read", {{"message_id", "77"}});
  }
  double owned(const std::string& item) {
    double n = 0;
    for (const json& stack : state()["items"].value(item, json::array())) n += stack.get<double>();
    return n;
  }
  std::string starter() { return state()["alignment"][0]; }
  long long role(long long level, const char* field) { return config("role")[std::to_string(level)][field]; }

  realm::RealmData data;
  realm::World world;
  realm::HandlerTable game;
  std::string token;
};

// Every field the sample's record of that kind carries is in the record.
void expectSampleFields(const json& sample, const json& record, const std::string& what) {
  for (const auto& [name, value] : sample.items()) EXPECT_TRUE(record.contains(name)) << what << " lacks " << name;
}

TEST_F(NewPlayerRecords, ACardWonOrDrawnOrMailedHasTheSampleCardsFieldsAndTakesAPlaceInTheLineUp) {
  struct Road {
    const char* what;
    std::function<std::string()> grant;  // gives the new card's id
  };
  const Road roads[] = {
      {"the card of a won stage", [&] { return winStage(0).data["reward"]["cards"][0].get<std::string>(); }},
      {"the tutorial's free draw", [&] { return call("gacha.get_gacha", {{"gacha_type", "999"}}).data["new_card"][0].get<std::string>(); }},
      {"a mail's card",
       [&] {
         EXPECT_EQ(winStage(1).status, "0") << "the second stage's experience opens the fourth position";
         return readMail({{1, 1030, 1}}).data["reward"]["cards"][0].get<std::string>();
       }},
  };
  int place = 1;
  for (const Road& road : roads) {
    const std::string id = road.grant();
    ASSERT_TRUE(state()["cards"].contains(id)) << road.what;
    const json& card = state()["cards"][id];
    expectSampleFields(sampleCard(), card, road.what);
    const json& detail = config("character_detail")[std::to_string(card["c_id"].get<long long>())];
    EXPECT_EQ(card["character_id"], detail["character_id"]) << road.what;
    EXPECT_EQ(card["name"], config("character_info")[std::to_string(detail["character_id"].get<long long>())]["name"]) << road.what;
    EXPECT_EQ(card["pos"], "-1") << road.what << ": in no position yet";

    // Into the next open position of the line-up (the stages' wins opened the fourth).
    json list = state()["alignment"];
    list[place] = id;
    std::string wire;
    for (const json& v : list) wire += (wire.empty() ? "" : "_") + v.get<std::string>();
    const realm::Reply placed = call("cards.set_alignment", {{"align", wire}});
    EXPECT_EQ(placed.status, "0") << road.what << ": " << placed.msg;
    EXPECT_EQ(state()["cards"][id]["pos"], std::to_string(place)) << road.what;
    ++place;
  }
}

TEST_F(NewPlayerRecords, APieceDrawnOrMailedHasTheSamplePiecesFieldsAndIsWorn) {
  struct Road {
    const char* what;
    std::function<std::string()> grant;  // gives the new piece's id
  };
  const Road roads[] = {
      {"the free equipment draw", [&] { return call("equip_gacha.get_gacha", {{"gacha_type", "2001"}}).data["new_equip"][0][1].get<std::string>(); }},
      {"a mail's piece", [&] { return readMail({{2, 2130, 1}}).data["reward"]["equip"][0].get<std::string>(); }},
  };
  for (const Road& road : roads) {
    const std::string id = road.grant();
    ASSERT_TRUE(state()["equip"].contains(id)) << road.what;
    const json& piece = state()["equip"][id];
    expectSampleFields(samplePiece(), piece, road.what);
    const json& kind = config("equip")[std::to_string(piece["c_id"].get<long long>())];
    EXPECT_EQ(piece["equip_id"], kind["equip_id"]) << road.what;
    EXPECT_EQ(piece["attr_abilitys"], realm::config_attr_abilitys(kind, 1)) << road.what;
    EXPECT_FALSE(piece["attr_abilitys"].empty()) << road.what;
    const realm::Reply worn = call("equip.put_on", {{"equip_id", id}, {"pos", "0"}, {"force", "1"}});
    EXPECT_EQ(worn.status, "0") << road.what << ": " << worn.msg;
    EXPECT_EQ(state()["equip"][id]["pos"], 0) << road.what;
  }
}

TEST_F(NewPlayerRecords, TeamAndAssistantPositionsOpenAsTheLevelReachesTheirLevelsOnEveryRoad) {
  const json& levels = config("position_lv");
  // `opened`: the reply opened a team position (else the client is told no line-up).
  auto expectOpenTo = [&](long long level, const realm::Reply& reply, const std::string& what, bool opened = true) {
    int battle = 0, reserve = 0;
    json open = json::array();
    for (int i = 0; i < 9; ++i) {
      const bool due = levels[std::to_string(i)].get<long long>() <= level;
      EXPECT_EQ(state()["alignment"][i] != "-1", due) << what << ": position " << i + 1;
      if (!due) continue;
      open.push_back(i + 1);
      ++(i < 6 ? battle : reserve);
    }
    EXPECT_EQ(state()["open_position"], open) << what;
    EXPECT_EQ(state()["battle_card_num"], json({{"position_num", battle}, {"alternate_num", reserve}})) << what;
    const json& delta = reply.client_cache_update["cards"];
    if (opened) {
      EXPECT_EQ(delta["alignment"]["update"], state()["alignment"]) << what << ": the client is told";
      EXPECT_EQ(delta["position_num"]["update"], battle) << what;
      EXPECT_EQ(delta["alternate_num"]["update"], reserve) << what;
    } else {
      EXPECT_FALSE(delta.contains("alignment") || delta.contains("position_num")) << what << ": no line-up change told";
    }
    // The assistant positions open at their own levels (each step here opens one at least).
    for (int i = 0; i < 9; ++i) {
      const bool due = config("assistant_lv")[std::to_string(i)].get<long long>() <= level;
      EXPECT_EQ(state()["assistant"][i] != "-1", due) << what << ": assistant position " << i + 1;
    }
    EXPECT_EQ(delta["assistant"]["update"], state()["assistant"]) << what << ": the client is told";
  };
  // Level 1 opens positions 1 to 3 and 5, the one the tutorial's line-up lesson fills.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(state()["alignment"][i] == "-1", i == 3 || i > 4) << "position " << i + 1;
  EXPECT_EQ(state()["assistant"], json(std::vector<std::string>(9, "-1"))) << "no assistant position below level 5";

  // Chapter 1's three stages, won in turn, take a new player from level 1 to 5 by their rows'
  // experience (the second one to 3: position 4 opens there; the last one from 3 to 5: the
  // first assistant position opens there).
  realm::Reply won;
  for (int step = 0; step < 2; ++step) ASSERT_EQ((won = winStage(step)).status, "0");
  ASSERT_EQ(status()["level"], 3);
  EXPECT_EQ(state()["alignment"][3], "0") << "position 4 opens at level 3";
  EXPECT_EQ(won.client_cache_update["cards"]["alignment"]["update"], state()["alignment"]) << "the client is told";
  ASSERT_EQ((won = winStage(2)).status, "0");
  ASSERT_EQ(status()["level"], 5);
  expectOpenTo(5, won, "the third stage", false);

  // Mail's experience takes it on to level 10 (position 7 opens there): one more than the spans
  // of levels 5 to 9 hold.
  long long toTen = 1 - status()["exp"].get<long long>();
  for (long long level = 5; level < 10; ++level) toTen += role(level, "exp");
  realm::Reply mailed = readMail({{7, 0, toTen}});
  ASSERT_EQ(mailed.status, "0");
  ASSERT_EQ(status()["level"], 10);
  expectOpenTo(10, mailed, "a mail's experience");

  // A tutorial step's experience (step 407 grants 100) takes it to 12 from 99 below level 11's
  // span (100 below would fill the span and stay in 11).
  status()["level"] = 11;
  status()["exp"] = role(11, "exp") - 99;
  realm::Reply step = call("user.guide", {{"guide_team", "1"}, {"guide_id", "407"}});
  ASSERT_EQ(step.status, "0") << step.msg;
  ASSERT_EQ(status()["level"], 12);
  expectOpenTo(12, step, "a tutorial step's experience");
}

TEST_F(NewPlayerRecords, ALevelUpGrantsTheEnergyAndTheCeilingItsPopShows) {
  const long long before = status()["action_point"];
  EXPECT_EQ(status()["action_point_max"], role(1, "action_point_max")) << "a new player starts at level 1's ceiling";
  const long long energy = config("chapter_stage")["10101"]["need_energy"];
  ASSERT_EQ(winStage(0).status, "0");
  ASSERT_EQ(status()["level"], 2) << "the first stage's experience";
  // Then mail's experience from 2 to 8, one more than the spans of levels 2 to 7 hold.
  long long toEight = 1 - status()["exp"].get<long long>();
  for (long long level = 2; level < 8; ++level) toEight += role(level, "exp");
  ASSERT_EQ(readMail({{7, 0, toEight}}).status, "0");
  ASSERT_EQ(status()["level"], 8);
  EXPECT_EQ(status()["exp"], 1);
  // The pops of 1 -> 2 and 2 -> 8: row 2's action_point, then (8 - 2) x row 8's, on top, and
  // row 8's ceiling.
  EXPECT_EQ(status()["action_point"], before - energy + role(2, "action_point") + 6 * role(8, "action_point"));
  EXPECT_EQ(status()["action_point_max"], role(8, "action_point_max"));
  EXPECT_EQ(status()["exp_max"], role(8, "exp")) << "what level 8 needs";
  // The level rewards follow the level: 5 reached, 10 not yet.
  const json& once = me().data["missions"]["once"];
  EXPECT_EQ(once["1005"], json({5, 5, 1}));
  EXPECT_EQ(once["1500"], json({8, 10, 0}));
}

TEST_F(NewPlayerRecords, ANewPlayerHasTheMissionsPartAndItsBranchMissionsFollowWhatThePlayerDoes) {
  const json rows = call("reward.once_index").data["once"]["result"];
  ASSERT_TRUE(rows.contains("3001"));
  EXPECT_EQ(config("main_mission")["3001"]["name"], "机甲初试");
  EXPECT_EQ(config("main_mission")["3001"]["story"], "完成第一章第一关");
  EXPECT_EQ(rows["3001"], json({0, 1, 0})) << "in progress";
  EXPECT_EQ(rows["1005"], json({1, 5, 0})) << "the level rewards start at the level";
  EXPECT_EQ(rows["2500"], json({0, 600, 0})) << "the online-time rewards count from 0";
  EXPECT_EQ(call("reward.once_award", {{"award_id", "3001"}}).status, "error_mission_state");

  ASSERT_EQ(winStage(0).status, "0");
  EXPECT_EQ(call("reward.once_index").data["once"]["result"]["3001"], json({1, 1, 1}));
  const json alerts = call("user.main_page").data["alerts"]["reward_once"];
  EXPECT_NE(std::find(alerts.begin(), alerts.end(), json(3001)), alerts.end()) << "its red dot";
  EXPECT_EQ(std::find(alerts.begin(), alerts.end(), json(1005)), alerts.end()) << "level 5 is not reached yet";
  const long long money = status()["money"];
  const realm::Reply claimed = call("reward.once_award", {{"award_id", "3001"}});
  ASSERT_EQ(claimed.status, "0") << claimed.msg;
  EXPECT_EQ(status()["money"], money + 3000);
  EXPECT_EQ(claimed.data["once"]["result"]["3002"], json({0, 1, 0})) << "the chain goes on to the second stage";
  ASSERT_EQ(winStage(1).status, "0");
  EXPECT_EQ(call("reward.once_index").data["once"]["result"]["3002"], json({1, 1, 1}));

  // The daily missions count what they name: two stage battles so far.
  const json daily = call("reward.index").data["daily"]["result"];
  EXPECT_EQ(daily.size(), config("daily_mission").size()) << "every daily mission, in progress";
  EXPECT_EQ(daily["5001"], json({2, 3, 0})) << "完成3次关卡战斗";
  EXPECT_EQ(daily["5002"], json({1, 1, 1})) << "完成1次关卡战斗";
  EXPECT_EQ(daily["5012"], json({0, 1, 0})) << "no arena fight yet";
  EXPECT_EQ(call("reward.daily_award", {{"award_id", "5002"}}).status, "0");

  // "装备强化": an enhancement of any piece.
  const realm::Reply piece = call("equip_gacha.get_gacha", {{"gacha_type", "2001"}});
  ASSERT_EQ(piece.status, "0") << piece.msg;
  EXPECT_EQ(call("reward.once_index").data["once"]["result"]["4001"], json({0, 1, 0}));
  const realm::Reply enhanced = call("equip.level_up", {{"equip_id", piece.data["new_equip"][0][1]}});
  ASSERT_EQ(enhanced.status, "0") << enhanced.msg;
  EXPECT_EQ(call("reward.once_index").data["once"]["result"]["4001"], json({1, 1, 1}));
}

// The story follows the tutorial: the main page names no quest while the tutorial's first
// lessons run (their boards and pointers hold the tracker), and the chain's first quest once a
// step past the town's last lesson is reported (606), offered, not taken, since it has a giver.
// It is handed out once: taken, met by its stage and handed in, it pays its row once and the
// chain goes on to the next quest, and a main page after the chain's end offers nothing again.
TEST_F(NewPlayerRecords, ANewAccountGetsTheStorysFirstQuestOnceTheTutorialsFirstLessonsAreOver) {
  const auto quest = [&] { return call("user.main_page").data["mission"]["result"]; };
  const auto reach = [&](int step) {
    ASSERT_EQ(call("user.guide", {{"guide_team", "1"}, {"guide_id", std::to_string(step)}}).status, "0") << step;
  };
  EXPECT_EQ(quest(), json::object()) << "a new account";
  reach(605);
  EXPECT_EQ(quest(), json::object()) << "at the town's last lesson";
  EXPECT_FALSE(me().data.value("quest", json()).is_object());
  reach(606);
  EXPECT_EQ(quest(), json({{"101", {0, 0, -1}}}));
  EXPECT_EQ(quest(), json({{"101", {0, 0, -1}}})) << "the same quest on the next main page";

  ASSERT_EQ(call("active.mission", {{"award_id", "101"}}).status, "0");
  ASSERT_EQ(winStage(0).status, "0");  // its objective, stage 1-1
  EXPECT_EQ(quest(), json({{"101", {0, 0, 1}}}));
  const long long money = status()["money"];
  const double chips = owned("8");
  const realm::Reply handed = call("mission.reward", {{"award_id", "101"}});
  ASSERT_EQ(handed.status, "0") << handed.msg;
  EXPECT_EQ(config("mission")["101"]["reward"], json({{4, 0, 3000}, {3, "8", 1}}));
  EXPECT_EQ(status()["money"], money + 3000);
  EXPECT_EQ(owned("8"), chips + 1);
  EXPECT_EQ(call("mission.reward", {{"award_id", "101"}}).status, "error_mission") << "paid once";
  EXPECT_EQ(status()["money"], money + 3000);
  EXPECT_EQ(quest(), json({{"102", {0, 0, 0}}})) << "the chain goes on, 101 is not handed out again";

  me().data["quest"] = {{"id", "103"}, {"status", 2}};  // the chain's end
  EXPECT_EQ(quest(), json::object()) << "an ended chain starts no new one";
}

// The chain's first quest is the one no row names as its next, whatever its id.
TEST_F(NewPlayerRecords, TheStorysFirstQuestIsTheOneNoQuestLeadsTo) {
  data.configs.at("mission")["150"] = {{"id", 150}, {"name", "序章"}, {"open_data", 1}, {"next", 101}};
  ASSERT_EQ(call("user.guide", {{"guide_team", "1"}, {"guide_id", "606"}}).status, "0");
  EXPECT_EQ(call("user.main_page").data["mission"]["result"], json({{"150", {0, 0, 0}}})) << "no giver: offered as taken";
}

TEST_F(NewPlayerRecords, AfterTheTutorialsFreeDrawTheAgainButtonDrawsTheOrdinaryEnergySingle) {
  const realm::Reply tutorial = call("gacha.get_gacha", {{"gacha_type", "999"}});
  ASSERT_EQ(tutorial.status, "0") << tutorial.msg;
  const std::string again = tutorial.data["continue"];
  ASSERT_TRUE(config("gacha").contains(again));
  EXPECT_EQ(again.front(), '1') << "an energy single, where the tutorial draw is made";
  const json price = config("gacha")[again]["consume"][0];
  const std::string item = std::to_string(price[1].get<long long>());
  const double before = owned(item);
  ASSERT_GE(before, price[2].get<double>()) << "a new player holds the energy blocks it costs";
  const realm::Reply drawn = call("gacha.get_gacha", {{"gacha_type", again}});
  ASSERT_EQ(drawn.status, "0") << drawn.msg;
  EXPECT_EQ(owned(item), before - price[2].get<double>());
  EXPECT_EQ(drawn.data["continue"], again);
}

TEST_F(NewPlayerRecords, TheLevelUpsQuickBuySellsAChipTheLevelUpCounts) {
  // Row 1006 is the card level-up's quick buy (kind 5 of the client's quick-buy table).
  const json goods = config("shop")["1006"]["shop_reward"][0];
  const long long chip = goods[1];
  EXPECT_TRUE(chip >= 7 && chip <= 10) << "the level-up feeds items 7 to 10 only";
  const realm::Reply bought = call("shop.shop_buy", {{"shop_id", "1006"}, {"count", "2"}});
  ASSERT_EQ(bought.status, "0") << bought.msg << ": a new player's money buys two";
  ASSERT_EQ(owned(std::to_string(chip)), 2 * goods[2].get<double>());
  ASSERT_EQ(winStage(0).status, "0");  // the player's level is the card's ceiling
  std::string counts = "0_0_0_0";
  counts[2 * static_cast<size_t>(chip - 7)] = '2';
  const realm::Reply fed = call("cards.strengthen", {{"master", starter()}, {"item_count", counts}});
  ASSERT_EQ(fed.status, "0") << fed.msg;
  EXPECT_GT(state()["cards"][starter()]["level"], 1);
}

TEST_F(NewPlayerRecords, TheFirstHoursPurchasesAndClaimsAreAffordableToANewAccount) {
  // The sign-in.
  const realm::Reply sign = call("daily_award.all_reward");
  ASSERT_EQ(sign.data["reward"].size(), 1u);
  EXPECT_EQ(call("reward.get_daily_reward", {{"reward", sign.data["reward"][0]}}).status, "0");
  // The welcome mails, with the first hour's means; the mail pop shows three gifts a mail.
  const json mails = call("notify.messages").data["messages"];
  ASSERT_FALSE(mails.empty()) << "a new player has a welcome mail";
  for (const json& m : mails) {
    EXPECT_LE(m["gift"].size(), 3u) << "the mail pop shows three gifts a mail";
    const realm::Reply mail = call("notify.read", {{"message_id", m["id"].get<std::string>()}});
    ASSERT_EQ(mail.status, "0") << mail.msg;
  }
  // A hero levelled with the chips of the bag, once the player's level allows it.
  ASSERT_EQ(winStage(0).status, "0");
  EXPECT_EQ(call("cards.auto_level_up", {{"card", starter()}}).status, "0");
  // A mission.
  EXPECT_EQ(call("reward.once_award", {{"award_id", "3001"}}).status, "0");
  // A sweep of the stage won, with a ticket in hand; then a ticket bought.
  const realm::Reply swept = call("forward.sweep", with(stage(0), {{"times", "1"}}));
  EXPECT_EQ(swept.status, "0") << swept.msg;
  const realm::Reply ticket = call("shop.shop_buy", {{"shop_id", "1004"}, {"count", "1"}});
  EXPECT_EQ(ticket.status, "0") << ticket.msg;
  // A piece of equipment drawn free and worn.
  const realm::Reply piece = call("equip_gacha.get_gacha", {{"gacha_type", "2001"}});
  ASSERT_EQ(piece.status, "0") << piece.msg;
  EXPECT_EQ(call("equip.put_on", {{"equip_id", piece.data["new_equip"][0][1]}, {"pos", "0"}}).status, "0");
  // An arena fight.
  const realm::Reply arena = call("arena.index");
  ASSERT_FALSE(arena.data["front_user"].empty());
  const std::string rank = std::to_string(arena.data["front_user"][0]["rank"].get<int>());
  const realm::Reply fought = call("arena.battle", {{"is_win", "1"}, {"rank", rank}});
  EXPECT_EQ(fought.status, "0") << fought.msg;
}

}  // namespace
