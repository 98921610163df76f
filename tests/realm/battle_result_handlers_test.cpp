// The battles' start and end methods of the game server on the sample player: each end pays
// only the battle its start opened, once. A won stage carries the rows the win screen walks,
// grants what it shows and takes the stage's energy (what each road pays is
// reward_roads_test.cpp's); the activity counts
// its attempts; the arena's pick grants its first entry; the tower clears the stage that
// follows; the robbed module alternates its two forms; losses grant nothing. The hostile table
// sends what the client's screens never send and finds the player unchanged.
#include <functional>

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"
#include "tests/support/realm_handler_call.h"

namespace {

using nlohmann::json;

// Steps count from 0 and stage ids from 1, so chapter 102 with step 1 is stage 10202. Its row in
// chapter_battle is 102021, where the last digit 1 stands for difficulty 0. The verdict is left
// out because a start does not carry one, and the ends add it through with().
const realm::Params kStage10202 = {{"chapter", "102"}, {"stage_step", "1"}, {"diffculty_step", "0"}, {"page", "0"}};

// Joins two parameter sets into a new one. Both come by value, so shared constants such as
// kStage10202 stay as they are. emplace does not replace a key that is already there, so a value
// in the first set wins over the same key in the second.
realm::Params with(realm::Params params, realm::Params more) {
  for (auto& [k, v] : more) params.emplace(k, v);
  return params;
}

// Fixture for the battles' start and end methods. A start leaves its mark in the player or the
// world and the matching end looks for it, so both have to run on the same fixture object. Tests
// reach into the state through items(), status() and player.data to set up what the methods alone
// would take long to reach.
class BattleResultMethods : public ::testing::Test {
 public:  // the hostile rows' set-ups call in from outside
  BattleResultMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  realm::Reply call(const std::string& method, realm::Params params = {}) {
    return rc_test::callHandler(realm::game_handlers(), method, std::move(params), data, world, player);
  }
  // A reference into the live state, not a copy: reading it after a battle shows what was granted,
  // and writing to it changes the player. An entry's first element is the amount held.
  json& items() { return realm::player_state(player)["items"]; }
  // Also a live reference. The tests write energy, fuel and level through it between a start and
  // its end.
  json& status() { return player.data["user_status"]; }
  // A rob target of a new search: the first computer target when `robot`, else the first other.
  std::string robTarget(bool robot = true) {
    // Each call runs a new search. When no user of the wanted kind is in it, the method returns an
    // empty string and leaves target as it was, so callers should look at the result.
    const realm::Reply search = call("commander.search");
    for (const json& u : search.data["users"]) {
      const std::string uid = u["uid"];
      // rfind with position 0 can only match at the very beginning, so it tests for a prefix:
      // "robot1001" counts as a computer target and "10001" does not. The hit is also stored in
      // target, where the hostile rows pick it up.
      if ((uid.rfind("robot", 0) == 0) == robot) return target = uid;
    }
    return "";
  }
  // The ranks the arena offers.
  std::vector<std::string> arenaOffer() {
    std::vector<std::string> ranks;
    const realm::Reply index = call("arena.index");
    // Ranks go out as strings because arena.battle takes its parameters as text.
    for (const json& o : index.data["front_user"]) ranks.push_back(std::to_string(o["rank"].get<int>()));
    return ranks;
  }

  // data comes before player because the constructor initialises the player from it, and members
  // are built in the order they are declared.
  realm::RealmData data;
  realm::Player player;
  realm::World world;
  std::string target;  // the last rob target drawn; "$target" in a hostile row's parameters
};

TEST_F(BattleResultMethods, AWonStageCarriesItsProgressAndGrantsWhatTheWinScreenShows) {
  // The start has to come first: an end without one is refused with error_battle, as the hostile
  // table shows.
  ASSERT_EQ(call("forward.pre_forward", kStage10202).status, "0");
  realm::Reply reply = call("forward.forward", with(kStage10202, {{"is_win", "1"}}));
  ASSERT_EQ(reply.status, "0") << reply.msg;
  const json& d = reply.data;
  EXPECT_EQ(d["is_win"], 1);
  // The chapter's entry in the shape the client caches as "mapinfo": the campaign record's own,
  // the attempt counted and the star lit.
  ASSERT_TRUE(d["map_info"].is_object());
  ASSERT_TRUE(d["map_info"].contains("102"));
  // The reply's entry is compared with the stored campaign record, so the map the client keeps and
  // the one the server goes on with cannot drift apart here.
  EXPECT_EQ(d["map_info"]["102"], player.data["campaign"]["map_info"]["102"]);
  EXPECT_EQ(d["map_info"]["102"]["stage"]["10202"]["0"], 1) << "the attempt is counted and the star lit";
  EXPECT_EQ(d["next_stage_id"], 10203);
  for (const char* f : {"max_stage_id", "next_chapter", "max_chapter", "world_reward", "cur_star_count", "chapter_reward"}) {
    EXPECT_TRUE(d.contains(f)) << f;
  }
  // [gain, exp before, rows]: the difficulty's 5,500 on top of 340 stays within level 12's span.
  const json& row = data.configs.at("chapter_battle")["102021"];
  // 340 + 5500 = 5840, below the 14400 of level 12, so there is one row and no level gained. A
  // gain that crossed the span would have to show in both this list and the player's status.
  EXPECT_EQ(d["battle_rewards"]["reward_exp_player"], json::parse("[5500, 340, [[12, 14400]]]"));
  EXPECT_EQ(reply.user_status["level"], 12);
  EXPECT_EQ(reply.user_status["exp"], 340 + 5500);
  // The player had 80, so 74 are left after one won stage.
  EXPECT_EQ(reply.user_status["action_point"], 80 - 6) << "the stage's 6 energy";
  // The first win's card (reward_first_show [1, 1011, 1]) is in the player's state and in the
  // delta, as are the drops.
  EXPECT_EQ(row["reward_first_show"], json::parse("[[1, 1011, 1]]"));
  ASSERT_EQ(d["reward"]["cards"].size(), 1u);
  // The reward lists the new card's own id, not its character number. The number, 1011, is found
  // by looking the id up among the player's cards.
  const std::string card = d["reward"]["cards"][0];
  EXPECT_EQ(realm::player_state(player)["cards"][card]["c_id"], 1011);
  EXPECT_TRUE(reply.client_cache_update.contains("cards"));
  EXPECT_FALSE(d["enemy_reward"]["item"].empty()) << "the stage's drops";
  EXPECT_TRUE(reply.client_cache_update.contains("item"));

  // A lost fight: the surely lost harder difficulty of 10103.
  const realm::Params hard = {{"chapter", "101"}, {"stage_step", "2"}, {"diffculty_step", "1"}, {"page", "0"}};
  // Step 2 of chapter 101 is stage 10103, and difficulty step 1 is the harder one. A fight that
  // will be lost needs its start just the same.
  ASSERT_EQ(call("forward.pre_forward", hard).status, "0");
  realm::Reply lost = call("forward.forward", with(hard, {{"is_win", "0"}}));
  // The whole reply is compared, so a reward or a progress field slipping into a lost fight would
  // fail here.
  EXPECT_EQ(lost.data, json({{"is_win", 0}}));
  EXPECT_TRUE(lost.client_cache_update.is_null()) << "a loss grants nothing";
}

TEST_F(BattleResultMethods, AttemptsTowerStagesAndThePickAreCountedAndGranted) {
  status()["action_point"] = 100;
  // The loss is played first and the win second, and both count as an attempt: times goes to 1 and
  // then to 2. Each round opens its own battle, since an end uses up the start before it.
  for (const char* win : {"0", "1"}) {
    ASSERT_EQ(call("activity.battle", {{"chapter", "1"}, {"active_id", "1"}}).status, "0");
    realm::Reply end = call("activity.battle_end", {{"chapter", "1"}, {"active_id", "1"}, {"is_win", win}});
    EXPECT_EQ(end.data["times"], win[0] == '0' ? 1 : 2);
  }
  status()["level"] = 30;  // chapter 2's difficulty asks for more than 12
  ASSERT_EQ(call("activity.battle", {{"chapter", "2"}, {"active_id", "4"}}).status, "0");
  // 1 and not 3: chapter 2 keeps its own count beside the two attempts made in chapter 1.
  EXPECT_EQ(call("activity.battle_end", {{"chapter", "2"}, {"active_id", "4"}, {"is_win", "1"}}).data["times"], 1);

  // The amount is taken out as a number before the fight. A reference into items() would already
  // show the new amount when the two are compared.
  const long long before = items()["102"][0].get<long long>();
  const std::vector<std::string> offer = arenaOffer();
  // The arena needs no separate start call. The offer drawn just above is what makes this rank a
  // valid opponent.
  realm::Reply arena = call("arena.battle", {{"is_win", "1"}, {"rank", offer[0]}});
  EXPECT_EQ(arena.data["cur_rank"], std::stoi(offer[0])) << "the win takes the opponent's better rank";
  EXPECT_EQ(arena.data["random_reward"]["box"].size(), 3u);
  EXPECT_EQ(items()["102"][0], before + 2) << "box entry 1 is granted";

  // The tower: stage 2 follows the start, stage 4 follows stage 2.
  ASSERT_EQ(call("expedition.battle", {{"stage", "2"}}).status, "0");
  realm::Reply first = call("expedition.complete", {{"stage_info", "0"}, {"is_win", "1"}, {"stage", "2"}});
  ASSERT_EQ(call("expedition.battle", {{"stage", "4"}}).status, "0");
  realm::Reply second = call("expedition.complete", {{"stage_info", "0"}, {"is_win", "1"}, {"stage", "4"}});
  EXPECT_EQ(first.data["compelete_stages"], json::array({2}));
  EXPECT_EQ(second.data["compelete_stages"], json::array({2, 4}));
  EXPECT_EQ(second.data["stage_buff"], 3);
  EXPECT_TRUE(data.configs.at("fight_forever_buff").contains("3")) << "the buff names a row of the table";
  // Stage 6 is the one that follows 4, so this defeat is a proper fight and not a refused request.
  // The list stays at 2 and 4, and the reply has no reward field at all.
  ASSERT_EQ(call("expedition.battle", {{"stage", "6"}}).status, "0");
  realm::Reply lostTower = call("expedition.complete", {{"stage_info", "0"}, {"is_win", "0"}, {"stage", "6"}});
  EXPECT_EQ(lostTower.data["compelete_stages"], json::array({2, 4})) << "a defeat reports the progress unchanged";
  EXPECT_FALSE(lostTower.data.contains("reward"));

  ASSERT_EQ(call("activity.world_boss_perfight", {{"boss_id", "1"}}).status, "0");
  // A lost fight against the boss still reports its damage, so the hurt is checked on a defeat.
  EXPECT_EQ(call("activity.world_boss_fight", {{"is_win", "0"}, {"boss_id", "1"}, {"hurt", "777"}}).data["hurt"], 777);
}

TEST_F(BattleResultMethods, TheRobbedModuleComesAsATupleAndBareInTurn) {
  std::vector<json> robbed;
  // The sample player holds none of module 622; a won rob gives it one, and a rob is only for a
  // module not held, so each round starts without it.
  auto lacking = [this] { player.data["cards_open"]["items"].erase("622"); };
  // At 0.9 a round, eight rounds give about seven modules. The check below asks for just two, the
  // fewest that show both forms.
  for (int i = 0; i < 8; ++i) {
    lacking();
    const std::string target = robTarget();
    ASSERT_FALSE(target.empty());
    const realm::Params rob = {{"item_id", "622"}, {"target_uid", target}};
    // A rob uses one method for both halves: pre 1 opens the fight and sends the defender, pre 0
    // ends it with the verdict. Target and module have to be the same in both calls.
    ASSERT_TRUE(call("commander.rob", with(rob, {{"pre", "1"}, {"is_win", "0"}})).data.contains("defender"));
    realm::Reply reply = call("commander.rob", with(rob, {{"pre", "0"}, {"is_win", "1"}}));
    ASSERT_EQ(reply.status, "0") << reply.msg;
    EXPECT_EQ(reply.data["godgift"]["box"].size(), 3u);
    const json& got = reply.data["reward"]["item"];
    // Rounds in which the target gave nothing up are left out. The two forms therefore take turns
    // over the modules won, not over the rounds played.
    if (!got.empty()) robbed.push_back(got[0]);
  }
  ASSERT_GE(robbed.size(), 2u) << "a computer target gives up its module at 0.9";
  // The first module won comes as [3, "622", 1], the second as the bare "622", the third as the
  // tuple again, and so on.
  for (size_t i = 0; i < robbed.size(); ++i)
    EXPECT_EQ(robbed[i], i % 2 == 0 ? json::array({3, "622", 1}) : json("622")) << i;
  // Eight robs at 2 fuel make 16, including rounds without a module, and opening a rob costs
  // nothing beyond that. The 4 left are enough for the lost rob below.
  EXPECT_EQ(status()["cmdr_energy"], 20 - 16) << "2 fuel a rob";

  lacking();
  const std::string target = robTarget();
  const realm::Params rob = {{"item_id", "622"}, {"target_uid", target}};
  ASSERT_EQ(call("commander.rob", with(rob, {{"pre", "1"}, {"is_win", "0"}})).status, "0");
  // A lost rob answers with the verdict and nothing else, so neither a module nor the godgift box
  // may appear in it.
  EXPECT_EQ(call("commander.rob", with(rob, {{"pre", "0"}, {"is_win", "0"}})).data, json({{"is_win", 0}}));
}

// Each row: what the player did before (through the realm's own methods and state), then a
// request the client's screens would never send. The refusal names its reason and leaves the
// player (cards, items, user_status and every record) and the world boss as they were.
TEST_F(BattleResultMethods, HostileRequestsAreRefusedWithThePlayerUnchanged) {
  struct Row {
    const char* name;
    // Runs on the fixture itself before the request, so it can call methods and write state
    // directly. It is nullptr for rows that need no preparation.
    std::function<void(BattleResultMethods&)> before;
    std::string method;
    realm::Params params;
    std::string status;
    std::string msg;
  };
  using T = BattleResultMethods;
  // The set-ups go through the same methods the client uses, so a row starts from a state the
  // server made itself. A failing ASSERT in one is recorded but leaves just the lambda, and the
  // row is still run.
  auto startStage = [](T& t) { ASSERT_EQ(t.call("forward.pre_forward", kStage10202).status, "0"); };
  // Energy is set to 100 at each start, which keeps the rows that fight twice from failing on
  // energy.
  auto startActivity = [](T& t) {
    t.status()["action_point"] = 100;
    ASSERT_EQ(t.call("activity.battle", {{"chapter", "1"}, {"active_id", "1"}}).status, "0");
  };
  auto startBoss = [](T& t) { ASSERT_EQ(t.call("activity.world_boss_perfight", {{"boss_id", "1"}}).status, "0"); };
  // Asks for the boss without opening a fight. The rows using it are then refused for the missing
  // start or the wrong boss id, and what the call leaves in the world is already part of the
  // snapshot taken afterwards.
  auto drawBoss = [](T& t) { ASSERT_EQ(t.call("activity.world_boss").status, "0"); };
  auto startTower = [](T& t) { ASSERT_EQ(t.call("expedition.battle", {{"stage", "2"}}).status, "0"); };
  // robTarget() also stores the uid in target, which "$target" in the row's parameters is later
  // replaced with. The request under test thus names the very player the rob was opened against.
  auto startRob = [](T& t) {
    ASSERT_EQ(t.call("commander.rob", {{"pre", "1"}, {"item_id", "622"}, {"target_uid", t.robTarget()}}).status, "0");
  };
  const realm::Params win = {{"is_win", "1"}};
  // The lambdas with [&] refer to the helpers above and to win. They run in the loop at the end of
  // this test, while those locals still exist.
  const std::vector<Row> rows = {
      // The stage.
      {"a stage end without its start", nullptr, "forward.forward", with(kStage10202, win), "error_battle",
       "战斗未开始或已结算"},
      {"a stage end paid twice",
       [&](T& t) {
         startStage(t);
         // The first end is a valid win that is paid. The row then sends exactly the same request
         // again, which finds no open battle.
         ASSERT_EQ(t.call("forward.forward", with(kStage10202, win)).status, "0");
       },
       "forward.forward", with(kStage10202, win), "error_battle", "战斗未开始或已结算"},
      {"a stage end naming another stage than its start", startStage, "forward.forward",
       {{"chapter", "102"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"is_win", "1"}}, "error_battle",
       "战斗未开始或已结算"},
      {"a stage win with 0 energy",
       [&](T& t) {
         startStage(t);
         // The energy is taken away after the start, which had enough. The end therefore has to
         // check it again by itself.
         t.status()["action_point"] = 0;
       },
       "forward.forward", with(kStage10202, win), "error_energy", "体力不足"},
      {"a stage start with 0 energy", [](T& t) { t.status()["action_point"] = 5; }, "forward.pre_forward", kStage10202,
       "error_energy", "体力不足"},
      {"a stage win with the attempts at max_sweep",
       [](T& t) {
         ASSERT_EQ(t.call("forward.pre_forward", {{"chapter", "102"}, {"stage_step", "0"}, {"diffculty_step", "0"}}).status,
                   "0");
         // The count goes to 5 only after the start went through, so the refusal tested is the
         // end's own and not the start's.
         t.player.data["campaign"]["map_info"]["102"]["stage"]["10201"]["0"] = 5;
       },
       "forward.forward", {{"chapter", "102"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"is_win", "1"}},
       "error_sweep_times", "挑战次数不足"},
      {"a stage win of chapter 103, never reached", nullptr, "forward.forward",
       {{"chapter", "103"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"is_win", "1"}}, "error_stage_locked",
       "关卡尚未开启"},
      {"a stage start of chapter 103", nullptr, "forward.pre_forward",
       {{"chapter", "103"}, {"stage_step", "0"}, {"diffculty_step", "0"}}, "error_stage_locked", "关卡尚未开启"},
      {"a won locked difficulty", nullptr, "forward.forward",
       {{"chapter", "102"}, {"stage_step", "0"}, {"diffculty_step", "1"}, {"is_win", "1"}}, "error_stage", "关卡不存在"},
      {"a locked difficulty of a reached stage", nullptr, "forward.pre_forward",
       {{"chapter", "102"}, {"stage_step", "1"}, {"diffculty_step", "1"}}, "error_stage_locked", "关卡尚未开启"},
      {"a chapter that does not exist", nullptr, "forward.forward",
       {{"chapter", "1"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"is_win", "1"}}, "error_stage", "关卡不存在"},
      {"the overflowing chapter", nullptr, "forward.forward",
       {{"chapter", "9223372036854775807"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"is_win", "1"}},
       "error_param", "参数错误：chapter"},
      {"a verdict of 2", startStage, "forward.forward", with(kStage10202, {{"is_win", "2"}}), "error_param",
       "参数错误：is_win"},
      {"a stage step of words", nullptr, "forward.pre_forward",
       {{"chapter", "102"}, {"stage_step", "one"}, {"diffculty_step", "0"}}, "error_param", "参数错误：stage_step"},
      {"a sweep of 11", nullptr, "forward.sweep",
       {{"chapter", "102"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"times", "11"}}, "error_sweep", "扫荡参数错误"},
      {"a sweep of the overflowing chapter", nullptr, "forward.sweep",
       {{"chapter", "9223372036854775807"}, {"stage_step", "0"}, {"diffculty_step", "0"}, {"times", "1"}}, "error_sweep",
       "扫荡参数错误"},
      // The activity.
      {"an activity end without its start", nullptr, "activity.battle_end",
       {{"chapter", "1"}, {"active_id", "1"}, {"is_win", "1"}}, "error_battle", "战斗未开始或已结算"},
      {"an activity end past the chapter's limit",
       [&](T& t) {
         startActivity(t);
         // The lost end closes the first battle, so a second start is needed. Without it the row
         // would be refused for a missing battle and never reach the limit of attempts.
         ASSERT_EQ(t.call("activity.battle_end", {{"chapter", "1"}, {"active_id", "1"}, {"is_win", "0"}}).status, "0");
         startActivity(t);
         t.player.data["activity_counts"]["chapters"]["1"]["cur_times"] = 3;  // used elsewhere meanwhile
       },
       "activity.battle_end", {{"chapter", "1"}, {"active_id", "1"}, {"is_win", "1"}}, "error_times", "今日活动次数已耗尽"},
      {"an activity chapter by any name", nullptr, "activity.battle_end",
       {{"chapter", "abc"}, {"active_id", "1"}, {"is_win", "1"}}, "error_param", "参数错误：chapter"},
      {"an activity difficulty of another chapter", nullptr, "activity.battle",
       {{"chapter", "1"}, {"active_id", "4"}}, "error_chapter", "活动不存在"},
      // The world boss.
      {"a world boss end while reviving",
       [&](T& t) {
         startBoss(t);
         // The first end sends the player into revival. The same request sent again must name the
         // wait as its reason, not the missing start.
         ASSERT_EQ(t.call("activity.world_boss_fight", {{"is_win", "0"}, {"boss_id", "1"}, {"hurt", "100"}}).status, "0");
       },
       "activity.world_boss_fight", {{"is_win", "0"}, {"boss_id", "1"}, {"hurt", "100"}}, "error_revive",
       "复活中，请稍后再战"},
      {"a world boss end without its start", drawBoss, "activity.world_boss_fight",
       {{"is_win", "1"}, {"boss_id", "1"}, {"hurt", "100"}}, "error_battle", "战斗未开始或已结算"},
      {"a hurt of 300000 against defenders of 210000", startBoss, "activity.world_boss_fight",
       {{"is_win", "1"}, {"boss_id", "1"}, {"hurt", "300000"}}, "error_param", "参数错误：hurt"},
      {"a hurt below 0", startBoss, "activity.world_boss_fight", {{"is_win", "0"}, {"boss_id", "1"}, {"hurt", "-5"}},
       "error_param", "参数错误：hurt"},
      {"another boss", drawBoss, "activity.world_boss_perfight", {{"boss_id", "2"}}, "error_boss", "BOSS不存在"},
      // The rob.
      {"a rob of item 35, no module", [&](T& t) { t.robTarget(); }, "commander.rob",
       {{"pre", "1"}, {"item_id", "35"}, {"target_uid", "robot1001"}}, "1", "该碎片不可抢夺"},
      {"a rob with 0 fuel",
       [&](T& t) {
         startRob(t);
         // The rob was opened with enough fuel. With 0 left, opening it again is refused, and the
         // next row shows the same for ending it. Refusals of this kind carry the status "1" and
         // are told apart by their message.
         t.status()["cmdr_energy"] = 0;
       },
       "commander.rob", {{"pre", "1"}, {"item_id", "622"}, {"target_uid", "$target"}}, "1", "燃料不足"},
      {"a rob end with 0 fuel",
       [&](T& t) {
         startRob(t);
         t.status()["cmdr_energy"] = 0;
       },
       "commander.rob", {{"pre", "0"}, {"is_win", "1"}, {"item_id", "622"}, {"target_uid", "$target"}}, "1", "燃料不足"},
      {"a rob of a target never offered", [&](T& t) { t.robTarget(); }, "commander.rob",
       {{"pre", "1"}, {"item_id", "622"}, {"target_uid", "anyone"}}, "1", "目标不存在"},
      {"a rob end without its start", [&](T& t) { t.robTarget(); }, "commander.rob",
       {{"pre", "0"}, {"is_win", "1"}, {"item_id", "622"}, {"target_uid", "$target"}}, "error_battle", "战斗未开始或已结算"},
      {"a rob end of another module than its start", startRob, "commander.rob",
       {{"pre", "0"}, {"is_win", "1"}, {"item_id", "623"}, {"target_uid", "$target"}}, "error_battle",
       "战斗未开始或已结算"},
      {"a rob verdict of words", startRob, "commander.rob",
       {{"pre", "0"}, {"is_win", "won"}, {"item_id", "622"}, {"target_uid", "$target"}}, "error_param",
       "参数错误：is_win"},
      // The arena.
      {"an arena win over rank 1, never offered", [&](T& t) { t.arenaOffer(); }, "arena.battle",
       {{"is_win", "1"}, {"rank", "1"}}, "error_arena", "对手不存在"},
      {"an arena rank of words", [&](T& t) { t.arenaOffer(); }, "arena.battle", {{"is_win", "1"}, {"rank", "first"}},
       "error_arena", "参数错误：rank"},
      // The tower.
      {"a tower end without its start", nullptr, "expedition.complete", {{"is_win", "1"}, {"stage", "2"}},
       "error_battle", "战斗未开始或已结算"},
      {"a tower end of a stage that does not follow", startTower, "expedition.complete",
       {{"is_win", "1"}, {"stage", "9"}}, "error_stage", "该关卡尚未开启"},
      {"a tower start of a stage that does not follow", nullptr, "expedition.battle", {{"stage", "9"}}, "error_stage",
       "该关卡尚未开启"},
      {"a tower end paid twice",
       [&](T& t) {
         startTower(t);
         // A defeat closes the battle as a win does. Otherwise a lost fight could be sent once
         // more as won and be paid.
         ASSERT_EQ(t.call("expedition.complete", {{"is_win", "0"}, {"stage", "2"}}).status, "0");
       },
       "expedition.complete", {{"is_win", "1"}, {"stage", "2"}}, "error_battle", "战斗未开始或已结算"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Tables, player and world are all renewed for each row, so nothing a row did reaches the next
    // and the rows can stand in any order.
    data = realm::load_data(RC_REALM_DATA_DIR);
    player = data.players.at("10001");
    world = realm::World{};
    // Without this a row whose set-up draws no target would quietly use the uid drawn for an
    // earlier row.
    target.clear();
    // An empty std::function tests as false. Calling it would throw std::bad_function_call.
    if (row.before) row.before(*this);
    // The rows are const, so the parameters are copied before "$target" is filled in. This has to
    // come after the set-up, because the uid is drawn there.
    realm::Params params = row.params;
    for (auto& [k, v] : params)
      if (v == "$target") v = target;
    // Taken after the set-up and just before the request, so what the set-up spent or won is not
    // mistaken for a change made by the refused call. It is a full copy, which later writes to the
    // player do not touch.
    const json playerBefore = player.data;
    const json bossBefore = world.world_boss;
    realm::Reply reply = call(row.method, params);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the trace above
    // adds the row's name to the message.
    EXPECT_EQ(reply.status, row.status);
    EXPECT_EQ(reply.msg, row.msg);
    // The whole record is compared, so a battle mark used up or a counter raised by a refused
    // request would fail too, not just a changed reward.
    EXPECT_EQ(player.data, playerBefore) << "the player is unchanged";
    EXPECT_EQ(world.world_boss, bossBefore) << "the boss is unchanged";
  }
}

}  // namespace
