// The arena, its ranking and the leaderboards from the game's real road: the returning sample
// player taps the arena building in the town and walks to it; the arena shows; the ranking
// opens, a pull past its end appends page 1, a row opens the player's line-up (assistants, a
// locked slot, the line-up, a filled slot, close); opponent 1 is challenged: the arena battle
// runs to its result, a card is picked, the way on leads back to the arena with its new rank,
// challenges and fuel. With fuel 1 the quick buy opens and buys fuel, and the next challenge
// fights; with no challenges left the alert shows. The honour shop and back; the points
// countdown, set short, asks again. Then the town's menu opens the leaderboards: the eight
// boards, a pull, a like that turns the mark, a row's line-up, close. Each screen is shot.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/ui/battle_over/pvp_result/pvp_result.h"
#include "game/ui/game_main_scene/main_pop_menu/main_pop_menu.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "game/ui/game_pvp_scene/game_pvp_scene.h"
#include "game/ui/game_pvp_scene/rank_scene/rank_scene.h"
#include "game/ui/main_rank_scene/main_rank_info/main_rank_info.h"
#include "game/ui/main_rank_scene/main_rank_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "realm/handlers.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kArena = "game_pvp_scene";
constexpr const char* kRanking = "game_pvp_scene.rank_scene";
constexpr const char* kLineUp = "main_rank_scene/main_rank_info";
constexpr const char* kBoards = "main_rank_scene";
constexpr const char* kPvp = "battle_over.pvp_result";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";

// The test hook of the realm's arena: values set here are applied to the player's arena state
// at the next `arena.index`, before it is answered.
struct ArenaHook {
  std::mutex mutex;
  json next = json::object();
  void set(json values) {
    std::lock_guard<std::mutex> lock(mutex);
    next.update(values);
  }
};

std::string labelOf(Journey& j, const char* view, const char* name) {
  if (auto l = j.member<engine::LabelBMFont>(view, name)) return l->getString();
  if (auto l = j.member<engine::LabelTTF>(view, name)) return l->getString();
  return "<none>";
}

game::ui::game_pvp_scene::View& arenaView(Journey& j) {
  return static_cast<game::ui::game_pvp_scene::View&>(*j.control(kArena)->m_view);
}

// The challenge button of the arena's row (from 0).
std::shared_ptr<host::ControlButton> challengeButton(Journey& j, int row) {
  auto& list = *arenaView(j).m_list;
  // The list at its top (y = view height − content height), as it opens.
  list.setContentOffset({0, std::min(0.0f, list.getViewSize().height - list.getContainer()->getContentSize().height)});
  j.frame();
  auto cell = list.cellAtIndex(row);
  if (!cell) return nullptr;
  auto layout = std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildByTag(1));
  return layout ? layout->getControlButton("pvp_cell_btn") : nullptr;
}

// Fights the open arena battle to its result, picks a card and takes the way on; true once the
// arena shows again.
bool fightAndReturn(Journey& j, json* result) {
  if (journey::fightToResult(j, {kPvp}) != kPvp) return false;
  for (int i = 0; i < 20; ++i) j.frame();
  auto& view = static_cast<game::ui::battle_over_pvp_result::View&>(*j.control(kPvp)->m_view);
  *result = j.control(kPvp)->m_model->m_params->data;
  if (view.m_won) {
    if (!view.m_pick || !j.tap(view.m_pick->backs()[0])) return false;
    if (!j.waitFor([&] { return j.member(kPvp, "continue_node")->isVisible(); }, 120, "the way on")) return false;
    for (int i = 0; i < 20; ++i) j.frame();
  } else {
    for (int i = 0; i < 60; ++i) j.frame();
  }
  if (!j.press(kPvp, 9)) return false;
  return j.waitFor([&] { return j.screen() == kArena; }, 900, "the arena again");
}

TEST(ArenaJourney, TheArenaItsRankingAndTheLeaderboards) {
  Journey j({.shotDir = journey::shotDir("arena"), .account = journey::kSampleAccount});
  auto hook = std::make_shared<ArenaHook>();
  const realm::Handler index = realm::arena_handlers().at("arena.index");
  j.realm().set_handler(realm::Server::game, "arena.index", [hook, index](const realm::Request& r, realm::Player& p) {
    json values;
    {
      std::lock_guard<std::mutex> lock(hook->mutex);
      values = std::exchange(hook->next, json::object());
    }
    realm::arena_test_set(p, values);
    return index(r, p);
  });
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  for (int i = 0; i < 60; ++i) j.frame();

  // The arena building: a walk to its entrance, and the arena.
  auto& map = static_cast<game::ui::game_main_scene::MapView&>(*j.control(kTown)->m_view);
  // The story quest's talk at the building comes first when the quest's NPC stands there: it
  // is touched through, and the building tapped again (a little aside each time, so that the
  // town's repeat-tap gate never takes a tap for a repeat).
  const auto waitFrames = [&](int budget, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    for (int i = 0; i < budget && !done(); ++i) {
      j.frame();
      if (each) each();
    }
  };
  for (int attempt = 0; attempt < 4 && j.screen() != kArena; ++attempt) {
    j.tapAt(map.m_mapLayer->getPosition() + map.cellCentre(21, 9) + engine::Vec2{12.0f * attempt, 0});
    waitFrames(600, [&] { return j.screen() == kArena || j.hasPop("guide/drama_dialog_pop"); });
    waitFrames(1200, [&] { return !j.hasPop("guide/drama_dialog_pop") && !j.hasPop("guide/task_start_pop"); }, [&] {
      if (j.frames() % 20 == 0) journey::touchDialogue(j);
    });
    waitFrames(60, [&] { return j.screen() == kArena; });
  }
  ASSERT_EQ(j.screen(), kArena);
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_EQ(labelOf(j, kArena, "pvp_pm_label"), "30");
  EXPECT_EQ(labelOf(j, kArena, "pvp_num_label"), "10/10");
  EXPECT_EQ(labelOf(j, kArena, "cur_energy"), "20");
  EXPECT_EQ(labelOf(j, kArena, "short_reward"), "30");
  EXPECT_EQ(arenaView(j).m_list->numberOfCells(), 5);

  // The ranking: a pull past the end appends page 1; a row opens the line-up.
  ASSERT_TRUE(j.touch(kArena, "btn_rank"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRanking); }, 300, "the ranking"));
  for (int i = 0; i < 20; ++i) j.frame();
  auto& ranking = static_cast<game::ui::game_pvp_scene_rank_scene::View&>(*j.control(kRanking)->m_view);
  ASSERT_EQ(ranking.m_list->numberOfCells(), 20);
  ranking.m_list->setContentOffset({0, 0});  // scrolled to the end
  for (int i = 0; i < 5; ++i) j.frame();
  const engine::Vec2 mid = ranking.m_list->convertToWorldSpace({380, 200});
  j.drag(mid, mid + engine::Vec2{0, 160}, 8);
  ASSERT_TRUE(j.waitFor([&] { return ranking.m_list->numberOfCells() == 40; }, 300, "page 1"));
  EXPECT_EQ(journey::gameCalls(j.realm(), "arena.top"), 2);
  for (int i = 0; i < 20; ++i) j.frame();
  j.shootNow();
  const auto& shown = ranking.m_list->visibleCells();
  ASSERT_FALSE(shown.empty());
  ASSERT_TRUE(j.tap(shown[shown.size() / 2]->getChildByTag(1)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLineUp); }, 300, "the line-up"));
  for (int i = 0; i < 20; ++i) j.frame();
  auto& lineUp = static_cast<game::ui::main_rank_scene_main_rank_info::View&>(*j.control(kLineUp)->m_view);
  EXPECT_EQ(lineUp.m_current, 1);
  const std::string hp = labelOf(j, kLineUp, "hp_bmlabel");
  ASSERT_TRUE(j.press(kLineUp, 1002));
  for (int i = 0; i < 10; ++i) j.frame();
  j.shootNow();
  EXPECT_EQ(lineUp.m_page, 2);
  ASSERT_TRUE(j.press(kLineUp, 109));  // a locked slot
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_EQ(lineUp.m_page, 2);
  ASSERT_TRUE(j.press(kLineUp, 1001));
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_EQ(lineUp.m_current, 1);
  EXPECT_EQ(labelOf(j, kLineUp, "hp_bmlabel"), hp);
  ASSERT_TRUE(j.press(kLineUp, 102));  // a filled slot
  for (int i = 0; i < 5; ++i) j.frame();
  EXPECT_EQ(lineUp.m_current, 2);
  j.shootNow();
  ASSERT_TRUE(j.press(kLineUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLineUp); }, 60, "the line-up closed"));
  ASSERT_TRUE(j.press(kRanking, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRanking); }, 60, "the ranking closed"));
  for (int i = 0; i < 10; ++i) j.frame();

  // Opponent 1: the arena battle, its result, and the arena with the new standing. The next
  // arena data come with fuel 1.
  const int opponentRank = j.control(kArena)->m_model->m_data->at("front_user")[0]["rank"].get<int>();
  hook->set({{"cmdr_energy", 1}});
  ASSERT_TRUE(j.tap(challengeButton(j, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 300, "the arena battle"));
  json result;
  ASSERT_TRUE(fightAndReturn(j, &result));
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_EQ(journey::gameCalls(j.realm(), "arena.battle"), 1);
  EXPECT_EQ(labelOf(j, kArena, "pvp_pm_label"), std::to_string(result.value("is_win", 0) == 1 ? opponentRank : 30));
  EXPECT_EQ(labelOf(j, kArena, "pvp_num_label"), "9/10");
  EXPECT_EQ(labelOf(j, kArena, "cur_energy"), "1");

  // Fuel 1: the quick buy, which buys fuel and uses it; the next challenge fights.
  ASSERT_TRUE(j.tap(challengeButton(j, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("quick_to_buy.quick_buy_item"); }, 300, "the fuel quick buy"));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(j.screen(), kArena) << "no battle without fuel";
  ASSERT_TRUE(j.press("quick_to_buy.quick_buy_item", 102));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("quick_to_buy.quick_buy_item"); }, 300, "fuel bought"));
  EXPECT_EQ(j.ctx().game_data->getUserStatusDataByKey("cmdr_energy"), 6);
  hook->set({{"can_battle_times", 0}, {"award_expire", 3}});
  ASSERT_TRUE(j.tap(challengeButton(j, 1)));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 300, "the second battle"));
  ASSERT_TRUE(fightAndReturn(j, &result));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(labelOf(j, kArena, "pvp_num_label"), "0/10");
  EXPECT_EQ(labelOf(j, kArena, "cur_energy"), "4");

  // No challenges left: the alert, and neither the quick buy nor a battle.
  ASSERT_TRUE(j.tap(challengeButton(j, 0)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("global_pop"); }, 120, "the alert"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(labelOf(j, "global_pop", "m_only_text_label"), "当天挑战次数已经使用完");
  ASSERT_TRUE(j.press("global_pop", 2));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("global_pop"); }, 60, "the alert closed"));
  EXPECT_FALSE(j.hasPop("quick_to_buy.quick_buy_item"));

  // The points countdown of 3 s asks again by itself.
  const long indexes = journey::gameCalls(j.realm(), "arena.index");
  ASSERT_TRUE(j.waitFor([&] { return journey::gameCalls(j.realm(), "arena.index") > indexes; }, 600, "the points request"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(j.screen(), kArena);

  // The honour shop and back: no new request.
  ASSERT_TRUE(j.touch(kArena, "btn_shop"));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_shop_pvp"; }, 300, "the honour shop"));
  for (int i = 0; i < 20; ++i) j.frame();
  const long beforeBack = journey::gameCalls(j.realm(), "arena.index");
  ASSERT_TRUE(j.press("game_shop_pvp", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kArena; }, 300, "the arena from the shop"));
  for (int i = 0; i < 10; ++i) j.frame();
  EXPECT_EQ(journey::gameCalls(j.realm(), "arena.index"), beforeBack) << "rebuilt from the kept data";
  EXPECT_EQ(labelOf(j, kArena, "pvp_num_label"), "0/10");

  // Back to the town, and its menu's leaderboards.
  ASSERT_TRUE(j.touch(kArena, "btn_close"));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 900, "the town again"));
  for (int i = 0; i < 30; ++i) j.frame();
  ASSERT_TRUE(j.press(kPopMenu, 3));
  auto& menu = static_cast<game::ui::game_main_scene_main_pop_menu::Control&>(*j.control(kPopMenu));
  ASSERT_TRUE(j.waitFor([&] { return menu.cur_btntag == 3; }, 60, "the social list"));
  for (int i = 0; i < 15; ++i) j.frame();
  auto& menuView = static_cast<game::ui::game_main_scene_main_pop_menu::View&>(*menu.m_view);
  ASSERT_TRUE(j.tap(menuView.m_showPop->getChildByTag(4)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kBoards); }, 300, "the leaderboards"));
  auto& boards = static_cast<game::ui::main_rank_scene::View&>(*j.control(kBoards)->m_view);
  ASSERT_TRUE(j.waitFor([&] { return boards.m_right->numberOfCells() == 20; }, 300, "board 1"));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(labelOf(j, kBoards, "zan_count"), "10/10");
  // Every board, by a tap on its title.
  const int sizes[] = {20, 15, 20, 20, 7, 12, 20, 3};
  for (int b : {2, 3, 4, 5, 6, 7, 8, 1}) {
    // The title scrolled into view: the top of the list for the first six, its end after.
    const float top = boards.m_left->getViewSize().height - boards.m_left->getContainer()->getContentSize().height;
    boards.m_left->setContentOffset({0, b <= 6 ? top : 0.0f});
    j.frame();
    auto cell = boards.m_left->cellAtIndex(b - 1);
    ASSERT_TRUE(cell) << b;
    ASSERT_TRUE(j.tap(cell->getChildByTag(1)));
    ASSERT_TRUE(j.waitFor([&, b] { return static_cast<game::ui::main_rank_scene::Control&>(*j.control(kBoards)).model().m_chosen == b &&
                                          boards.m_right->numberOfCells() == sizes[b - 1]; },
                          300, "a board"))
        << b;
    for (int i = 0; i < 10; ++i) j.frame();
    j.shootNow();
  }
  // A pull on board 1 appends page 1.
  boards.m_right->setContentOffset({0, 0});
  for (int i = 0; i < 5; ++i) j.frame();
  const engine::Vec2 right = boards.m_right->convertToWorldSpace({350, 200});
  j.drag(right, right + engine::Vec2{0, 160}, 8);
  ASSERT_TRUE(j.waitFor([&] { return boards.m_right->numberOfCells() == 40; }, 300, "board 1's page 1"));
  for (int i = 0; i < 10; ++i) j.frame();
  // A like: the mark turns and a like is spent.
  auto likedCell = boards.m_right->visibleCells()[boards.m_right->visibleCells().size() / 2];
  const int likedIndex = likedCell->getIdx();
  auto likedRow = std::dynamic_pointer_cast<host::LayoutNode>(likedCell->getChildByTag(1));
  ASSERT_TRUE(j.tap(likedRow->getControlButton("zan_button")));
  ASSERT_TRUE(j.waitFor([&] { return labelOf(j, kBoards, "zan_count") == "9/10"; }, 300, "the like"));
  auto& boardControl = static_cast<game::ui::main_rank_scene::Control&>(*j.control(kBoards));
  EXPECT_TRUE(boardControl.model().m_boards.rows("combat")[static_cast<size_t>(likedIndex)]["parise_flag"]);
  EXPECT_EQ(journey::gameCalls(j.realm(), "rank.open_like"), 1);
  for (int i = 0; i < 20; ++i) j.frame();
  j.shootNow();
  // "info": a row's line-up.
  ASSERT_TRUE(j.tap(boards.m_right->visibleCells()[boards.m_right->visibleCells().size() / 2]->getChildByTag(1)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLineUp); }, 300, "a board player's line-up"));
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(j.press(kLineUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLineUp); }, 60, "closed"));
  ASSERT_TRUE(j.press(kBoards, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kBoards); }, 60, "the leaderboards closed"));
  for (int i = 0; i < 10; ++i) j.frame();

  std::vector<std::string> names;
  for (const auto& shot : j.shots()) names.push_back(shot.filename().string());
  auto shot = [&](const std::string& part) {
    for (const auto& n : names)
      if (n.find(part) != std::string::npos) return true;
    return false;
  };
  for (const char* part : {"game_pvp_scene", "game_pvp_scene_rank_scene", "main_rank_scene_main_rank_info", "battle_over_pvp_result",
                           "quick_to_buy_quick_buy_item", "global_pop", "game_shop_pvp", "main_rank_scene"}) {
    EXPECT_TRUE(shot(part)) << part;
  }
}

}  // namespace
