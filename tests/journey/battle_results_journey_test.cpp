// The battle result screens over the real game against the realm: the sample realm's returning
// player logs in and reaches the town; each fight's start and end are then sent to the realm as
// the battle screen sends them (the same request keys and parameters; the realm pays only a
// started battle), and "battle_over" is opened with the end reply's data as the battle screen
// opens it. The stage win with its level-up pop and flipped cards and
// its back button, the stage loss with its buttons, the arena pick touched for real, the tower
// win, the rob win with its pick touched for real and the world-boss win are each photographed.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/request_layer.h"
#include "game/ui/battle_over/battle_win/battle_win.h"
#include "game/ui/battle_over/pvp_result/pvp_result.h"
#include "game/ui/battle_over/qiancengta_win/qiancengta_win.h"
#include "game/ui/battle_over/reward_view.h"
#include "game/ui/battle_over/rob_result/battle_win/battle_win.h"
#include "game/ui/battle_over/world_boss_result/battle_win/battle_win.h"
#include "realm/handlers.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kWin = "battle_over.battle_win";
constexpr const char* kLose = "battle_over.battle_lose";
constexpr const char* kPvp = "battle_over.pvp_result";
constexpr const char* kTower = "battle_over.qiancengta_win";
constexpr const char* kRobWin = "battle_over.rob_result.battle_win";
constexpr const char* kBossWin = "battle_over.world_boss_result.battle_win";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

// Sends a request as the game's screens do; the reply's data, or nothing when it failed.
std::optional<json> send(Journey& j, const std::string& key, const json& params) {
  game::AppContext& ctx = j.ctx();
  auto data = std::make_shared<std::optional<json>>();
  auto failed = std::make_shared<bool>(false);
  ctx.network->sendHttpRequest(
      [data, failed](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        if (code == game::kNetOk && reply) *data = engine::loose::field(reply.value(), "data");
        else *failed = true;
      },
      *ctx.game_url->getUrlForKey(key), "GET", params, key, game::kLoadingSmall, true);
  j.waitFor([&] { return data->has_value() || *failed; }, 600, key);
  return *data;
}

// Sends the end request of a fight as the battle screen does, after the fight's start request
// (`startKey` with `start`: the realm pays only a battle that was started), and opens
// "battle_over" with the reply's data; true once `expected` is open.
bool endFight(Journey& j, const std::string& startKey, const json& start, const std::string& key, json params, int type,
              const std::string& expected, json extra = json::object()) {
  game::AppContext& ctx = j.ctx();
  if (!send(j, startKey, start)) return false;
  const std::optional<json> data = send(j, key, params);
  if (!data) return false;
  json open = {{"data", *data}, {"battle_type", type}};
  open.update(extra);
  ctx.framework.static_rootControl->openView("battle_over", game::makeParams(open));
  if (!j.waitFor([&] { return j.hasPop(expected); }, 120, expected)) return false;
  for (int i = 0; i < 3; ++i) j.frame();  // drawn, and shot
  return true;
}

// Closes what the battle screen would leave with its scene.
void closeResults(Journey& j, std::initializer_list<const char*> pops) {
  auto root = j.ctx().framework.static_rootControl;
  for (const char* p : pops) root->closeView(p);
  root->closeView("battle_over");
  for (int i = 0; i < 5; ++i) j.frame();
}

template <class V>
V& viewOf(Journey& j, const char* name) {
  return static_cast<V&>(*j.control(name)->m_view);
}

bool tapCard(Journey& j, game::ui::battle_over::RewardView& pick, int card) {
  return j.tap(pick.backs()[card - 1]);
}

TEST(BattleResultsJourney, EachFightsEndReachesItsResultScreen) {
  Journey j({.shotDir = shotDir("battle_results"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town"));
  for (int i = 0; i < 30; ++i) j.frame();

  // A won stage: the level-up pop over the win screen, the bar and the flipped cards. The
  // stage's 5,500 experience takes the sample player past level 12's span of 14,400 from 9,000.
  const realm::Handler stageEnd = realm::game_handlers().at("forward.forward");
  j.realm().set_handler(realm::Server::game, "forward.forward", [stageEnd](const realm::Request& r, realm::Player& p) {
    p.data["user_status"]["exp"] = 9000;
    return stageEnd(r, p);
  });
  const json current = {{"chapter", 102}, {"stage_step", 1}, {"diffculty_step", 0}, {"page", 0}};
  json won = current;
  won["is_win"] = 1;
  ASSERT_TRUE(endFight(j, "battle_start", current, "battle_end", won, 0, kWin));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("jididengji"); }, 60, "the level-up pop"));
  auto& win = viewOf<game::ui::battle_over_battle_win::View>(j, kWin);
  EXPECT_EQ(win.m_status, 1) << "the level-up pop";
  EXPECT_FALSE(j.hasPop("pops/hetisuipian_pop")) << "the stage's rows name no combiner piece";
  EXPECT_GE(win.m_cards.size(), 4u) << "the first-clear card, the drops, money, experience";
  EXPECT_EQ(j.ctx().game_data->getUserStatusDataByKey("level"), 13);
  for (int i = 0; i < 60; ++i) j.frame();  // the cards turn beneath the pop
  ASSERT_TRUE(j.press("jididengji", 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("jididengji") && win.m_status == 0; }, 60, "the pop closed"));
  ASSERT_TRUE(j.waitFor([&] { return win.m_chain && win.m_chain->finished(); }, 900, "the bar's walk"));
  EXPECT_EQ(win.m_levelsShown, (std::vector<int>{12, 13}));
  EXPECT_EQ(j.member<engine::LabelBMFont>(kWin, "level_lb")->getString(), "lv.13");
  for (int i = 0; i < 30; ++i) j.frame();
  // The sample player is past the tutorial: the back button closes the pointer and sends "goback"
  // to the battle screen's place (nothing here takes it), so the win screen stays.
  ASSERT_GT(j.ctx().game_guide_controller.getIdByTeam(1), 201);
  const int dropped = j.logCount("target: guide/guide_dialog_pop");
  ASSERT_TRUE(j.press(kWin, 500));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.logCount("target: guide/guide_dialog_pop"), dropped + 1) << "the pointer is told to close";
  EXPECT_TRUE(j.hasPop(kWin));
  closeResults(j, {kWin});

  // A lost stage: its buttons send their messages to the battle screen's place.
  const json harder = {{"chapter", 101}, {"stage_step", 2}, {"diffculty_step", 1}, {"page", 0}};
  json lost = harder;
  lost["is_win"] = 0;
  ASSERT_TRUE(endFight(j, "battle_start", harder, "battle_end", lost, 0, kLose));
  for (int i = 0; i < 40; ++i) j.frame();
  EXPECT_TRUE(j.press(kLose, 11));
  EXPECT_TRUE(j.press(kLose, 12));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_TRUE(j.hasPop(kLose)) << "the result pops never close themselves";
  closeResults(j, {kLose});

  // The arena win: the pick touched for real; the way on shows after it.
  // (the arena's offer: the opponents of its index)
  const std::optional<json> arena = send(j, "arena_index", json::object());
  ASSERT_TRUE(arena);
  const int rank = engine::loose::wholeInt(engine::loose::toNumber((*arena)["front_user"][0]["rank"]).value_or(0));
  ASSERT_TRUE(endFight(j, "arena_index", json::object(), "arena_battle", {{"is_win", 1}, {"rank", rank}}, 3, kPvp));
  auto& pvp = viewOf<game::ui::battle_over_pvp_result::View>(j, kPvp);
  EXPECT_EQ(j.member<engine::LabelBMFont>(kPvp, "rank_num_label")->getString(), std::to_string(rank));
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(pvp.m_pick);
  ASSERT_TRUE(tapCard(j, *pvp.m_pick, 2));
  EXPECT_EQ(pvp.m_pick->state(), game::ui::battle_over::RewardView::State::Turned);
  ASSERT_TRUE(j.waitFor([&] { return j.member(kPvp, "continue_node")->isVisible(); }, 60, "the way on"));
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_TRUE(j.press(kPvp, 9));
  closeResults(j, {kPvp});

  // The tower win: the stage buff's lines and the cards after "aniShow".
  ASSERT_TRUE(endFight(j, "expedition_battle", {{"stage", 2}}, "expedition_complete",
                       {{"stage_info", 0}, {"is_win", 1}, {"stage", 2}}, 5, kTower));
  auto& tower = viewOf<game::ui::battle_over_qiancengta_win::View>(j, kTower);
  EXPECT_EQ(j.member<engine::LabelBMFont>(kTower, "first_atrr_name")->getString(), "攻击强度");
  EXPECT_EQ(j.member<engine::LabelBMFont>(kTower, "first_attr_num")->getString(), "+10%");
  ASSERT_TRUE(j.waitFor([&] { return tower.m_rewardsShown; }, 120, "the tower's cards"));
  EXPECT_FALSE(tower.m_cards.empty());
  for (int i = 0; i < 40; ++i) j.frame();
  EXPECT_TRUE(j.press(kTower, 500));
  closeResults(j, {kTower, "pops/hetisuipian_pop"});

  // The rob win: the fragment line, then the pick touched for real.
  // (a computer target of the rob pop's search, robbed of module 622, which it holds none of)
  const std::optional<json> found = send(j, "commander_search", {{"item_id", 622}});
  ASSERT_TRUE(found);
  std::string target;
  for (const json& u : (*found)["users"])
    if (target.empty() && u["uid"].get<std::string>().rfind("robot", 0) == 0) target = u["uid"];
  ASSERT_TRUE(endFight(j, "commander_rob", {{"pre", 1}, {"item_id", 622}, {"target_uid", target}}, "commander_rob",
                       {{"pre", 0}, {"is_win", 1}, {"item_id", 622}, {"target_uid", target}}, 6, kRobWin));
  auto& rob = viewOf<game::ui::battle_over_rob_result_battle_win::View>(j, kRobWin);
  EXPECT_EQ(j.member<engine::LabelTTF>(kRobWin, "label_battlereard_name")->getString(), "能量导管") << "module 622";
  EXPECT_FALSE(j.member(kRobWin, "node_btn_continue")->isVisible());
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(rob.m_pick);
  ASSERT_TRUE(tapCard(j, *rob.m_pick, 3));
  ASSERT_TRUE(j.waitFor([&] { return j.member(kRobWin, "node_btn_continue")->isVisible(); }, 60, "the way on"));
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_TRUE(j.press(kRobWin, 9));
  closeResults(j, {kRobWin});

  // The world-boss win: the damage, then the reward row after "aniShow".
  ASSERT_TRUE(endFight(j, "activity_world_boss_perfight", {{"boss_id", 1}}, "activity_world_boss_fight",
                       {{"is_win", 1}, {"boss_id", 1}, {"hurt", 54321}}, 4, kBossWin));
  auto& boss = viewOf<game::ui::battle_over_world_boss_result_battle_win::View>(j, kBossWin);
  EXPECT_EQ(j.member<engine::LabelBMFont>(kBossWin, "blabel_hurt")->getString(), "54321");
  ASSERT_TRUE(j.waitFor([&] { return boss.m_row.row != nullptr; }, 120, "the boss's reward row"));
  EXPECT_FALSE(boss.m_row.cards.empty());
  for (int i = 0; i < 40; ++i) j.frame();
  EXPECT_TRUE(j.press(kBossWin, 500));
  closeResults(j, {kBossWin});

  EXPECT_EQ(j.logCount("ERROR:"), 0);
}

}  // namespace
