// The daily activities from the game's real road: the sample realm's returning player opens the
// activity gallery from the town (a locked card answers with its tip), the world boss (a fight,
// the formation and back, a revive for diamonds, and, once a realm hook has killed the boss,
// one result pop across the silent refreshes), then card "1002": the walk to building 6 and
// the difficulty screen, where a fight uses an attempt, the dear difficulty buys and uses an
// energy potion before its fight, and spent attempts are bought back; last the combiner card:
// building 5, the Tazzarin hub, an open slot and back, a locked slot's tip.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/activity/world_boss.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/battle_over/battle_win/battle_win.h"
#include "game/ui/game_activity/game_activity_scene/game_activity_scene.h"
#include "game/ui/game_activity/game_activity_second_new_new/game_activity_second_new_new.h"
#include "game/ui/game_activity/game_activity_world_boss/game_activity_world_boss.h"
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
constexpr const char* kTopBar = "game_main_scene/user_info_node";
constexpr const char* kGallery = "game_activity.game_activity_scene";
constexpr const char* kBoss = "game_activity.game_activity_world_boss";
constexpr const char* kDifficulty = "game_activity/game_activity_second_new_new";
constexpr const char* kBuyPop = "game_activity/game_activity_second_new_new/game_activity_buy";
constexpr const char* kHub = "game_activity.game_activity_tazzarin";
constexpr const char* kQuickBuy = "quick_to_buy.quick_buy_item";
constexpr const char* kWin = "battle_over.battle_win";
constexpr const char* kLose = "battle_over.battle_lose";
constexpr const char* kBossWin = "battle_over.world_boss_result.battle_win";
constexpr const char* kBossLose = "battle_over.world_boss_result.battle_lose";
const std::string kRevive(game::ui::game_activity_game_activity_world_boss::kRevivePop);
const std::string kResult(game::ui::game_activity_game_activity_world_boss::kResultPop);

double status(Journey& j, const char* field) {
  return j.ctx().game_data->getUserStatusDataByKey(field).get<double>();
}

// The gallery's card of a 0-based index on the page shown.
engine::NodePtr card(Journey& j, int index) {
  auto c = j.control(kGallery);
  auto* view = c ? dynamic_cast<game::ui::game_activity_game_activity_scene::View*>(c->m_view.get()) : nullptr;
  if (!view || !view->m_gallery) return nullptr;
  auto grid = std::dynamic_pointer_cast<host::TableView>(view->m_gallery->getChildByTag(game::Gallery::kViewTag));
  auto cell = grid ? grid->cellAtIndex(index) : nullptr;
  return cell && !cell->getChildren().empty() ? cell->getChildren().front() : nullptr;
}

// The card of difficulty n on the difficulty screen.
std::shared_ptr<host::LayoutNode> difficultyCard(Journey& j, int n) {
  auto c = j.control(kDifficulty);
  auto* view = c ? dynamic_cast<game::ui::game_activity_game_activity_second_new_new::View*>(c->m_view.get()) : nullptr;
  auto cell = view && view->m_list ? view->m_list->cellAtIndex(n - 1) : nullptr;
  return cell && !cell->getChildren().empty() ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front())
                                              : nullptr;
}

// The challenge button of difficulty n.
engine::NodePtr challenge(Journey& j, int n) {
  auto item = difficultyCard(j, n);
  return item ? item->getControlButton("present_btn") : nullptr;
}

std::string text(Journey& j, const char* view, const char* member) {
  auto l = j.member<engine::LabelTTF>(view, member);
  return l ? l->getString() : "";
}

void settle(Journey& j, int frames = 30) {
  for (int i = 0; i < frames; ++i) j.frame();
}

void openGallery(Journey& j) {
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 1500, "the town"));
  settle(j, 30);
  ASSERT_TRUE(j.press(kTown, 201));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kGallery && card(j, 3); }, 600, "the gallery"));
  settle(j);
}

// The texts of the labels a difficulty's card shows under its reward icons.
std::vector<std::string> rewardTexts(Journey& j, int n) {
  std::vector<std::string> out;
  auto item = difficultyCard(j, n);
  engine::NodePtr holder = item ? item->getMember("reward_node") : nullptr;
  if (!holder) return out;
  for (const engine::NodePtr& child : holder->getChildren())
    if (auto label = std::dynamic_pointer_cast<engine::LabelTTF>(child)) out.push_back(label->getString());
  return out;
}

// Fights the open activity battle and comes back to the difficulty screen; `won` tells whether
// the fight was won.
void fightActivity(Journey& j, bool* won = nullptr) {
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the battle"));
  const std::string result = journey::fightToResult(j, {kWin, kLose});
  ASSERT_FALSE(result.empty());
  if (won) *won = result == kWin;
  settle(j, 90);
  if (result == kWin) {
    // The win panel's rewards have turned face up: icon, name and count show.
    auto& win = static_cast<game::ui::battle_over_battle_win::View&>(*j.control(kWin)->m_view);
    EXPECT_FALSE(win.m_cards.empty());
    for (const auto& card : win.m_cards) EXPECT_TRUE(card.icon && card.icon->isVisible());
    j.shootNow();
  }
  ASSERT_TRUE(j.press(result, result == kWin ? 500 : 12));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kDifficulty; }, 900, "the difficulty screen again"));
  settle(j);
}

TEST(ActivityJourney, GalleryWorldBossDifficultiesAndTheHub) {
  Journey j({.shotDir = journey::shotDir("activity"), .account = journey::kSampleAccount});
  // The realm's hook: once armed, the boss is killed before it answers.
  bool killBoss = false;
  realm::Handler boss = realm::activity_handlers().at("activity.world_boss");
  j.realm().set_handler(realm::Server::game, "activity.world_boss",
                        [&killBoss, boss](const realm::Request& request, realm::Player& player) {
                          if (killBoss && request.world) realm::world_boss_defeat(*request.world, "Kael");
                          return boss(request, player);
                        });
  j.startClient();
  openGallery(j);

  // The locked card (1001 opens at level 20): its tip, nothing opens.
  ASSERT_TRUE(j.tap(card(j, 0)));
  settle(j, 10);
  EXPECT_EQ(j.screen(), kGallery);

  // The world boss card.
  ASSERT_TRUE(j.tap(card(j, 3)));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kBoss; }, 600, "the world boss"));
  settle(j);
  EXPECT_EQ(text(j, kBoss, "label_myscore"), "0");

  // A fight (type 4), then back here.
  ASSERT_TRUE(j.press(kBoss, 13));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the boss battle"));
  const std::string result = journey::fightToResult(j, {kBossWin, kBossLose});
  ASSERT_FALSE(result.empty());
  settle(j, 90);
  ASSERT_TRUE(j.press(result, 500));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kBoss; }, 900, "the world boss again"));
  // A won fight comes back to the kept reply; the silent refresh then shows the damage.
  ASSERT_TRUE(j.waitFor([&] { return text(j, kBoss, "label_myscore") != "0"; }, 1200, "the damage"));
  EXPECT_TRUE(j.member(kBoss, "node_alive")->isVisible()) << "reviving after the fight";

  // The formation and back.
  ASSERT_TRUE(j.press(kBoss, 12));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("game_formation.formation_alignment_new"); }, 600, "the formation"));
  settle(j);
  ASSERT_TRUE(j.press("game_formation.formation_alignment_new", 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kBoss; }, 600, "back from the formation"));
  settle(j);

  // The revive: 30 diamonds (pay row 7).
  const double coin = status(j, "coin");
  ASSERT_TRUE(j.press(kBoss, 11));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kRevive); }, 120, "the revive pop"));
  settle(j);
  EXPECT_EQ(text(j, kRevive.c_str(), "label_cost_info"), "是否花费 30 钻石立即复活");
  ASSERT_TRUE(j.press(kRevive, 301));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRevive); }, 600, "the revive"));
  settle(j, 10);
  EXPECT_EQ(status(j, "coin"), coin - 30);
  EXPECT_FALSE(j.member(kBoss, "node_alive")->isVisible());

  // The boss killed: the next silent refresh shows the result, and the next leaves it at one.
  killBoss = true;
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kResult); }, 1200, "the result pop"));
  settle(j);
  EXPECT_EQ(text(j, kResult.c_str(), "label_info1"), "击杀BOSS");
  EXPECT_EQ(text(j, kResult.c_str(), "label_top_title"), "世界BOSS  Vorrakai  败退");
  const long calls = journey::gameCalls(j.realm(), "activity.world_boss");
  ASSERT_TRUE(j.waitFor([&] { return journey::gameCalls(j.realm(), "activity.world_boss") > calls; }, 1200, "a refresh"));
  settle(j, 20);
  EXPECT_EQ(j.ctx().framework.static_rootControl->m_chilrenList.count(kResult), 1u);
  auto& entry = j.ctx().framework.static_rootControl->m_chilrenList.at(kResult);
  EXPECT_TRUE(std::holds_alternative<game::ControlPtr>(entry)) << "one result pop, not an alias table";
  ASSERT_TRUE(j.press(kResult, 102));
  settle(j, 10);
  ASSERT_TRUE(j.press(kBoss, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kGallery && card(j, 1); }, 600, "the gallery again"));
  settle(j);

  // Card "1002": the town walks to building 6, whose entry opens the difficulty screen.
  ASSERT_TRUE(j.tap(card(j, 1)));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kDifficulty && challenge(j, 1); }, 4000, "building 6"));
  settle(j);
  EXPECT_EQ(text(j, kDifficulty, "shengyu_label"), "3");
  const long indexes = journey::gameCalls(j.realm(), "active.index");

  // Difficulty 1's card names each reward its row lists, the level-up's 中级经验芯片 among them.
  auto details = j.ctx().config.getConfigTable("active_detail");
  ASSERT_TRUE(details);
  const json rewards = engine::loose::field(engine::loose::field(*details, "1"), "reward");
  ASSERT_TRUE(rewards.is_array());
  const std::vector<std::string> shown = rewardTexts(j, 1);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "中级经验芯片"), shown.end()) << json(shown).dump();
  std::map<std::string, double> itemsBefore;
  for (const json& r : rewards) {
    if (r.at(0) != 3) continue;
    const std::string id = engine::loose::idText(r.at(1)).value_or("");
    const json& row = engine::loose::field(*j.ctx().config.getConfigTable("item"), id);
    EXPECT_NE(std::find(shown.begin(), shown.end(), engine::loose::idText(engine::loose::field(row, "name")).value_or("?")), shown.end())
        << "item " << id << " named on the card";
    itemsBefore[id] = j.ctx().game_data->getItemCountByCid(id);
  }

  // A fight of difficulty 1 (10 energy): one attempt fewer, shown without a new index; a win
  // pays each item the card named.
  const double energy = status(j, "action_point");
  ASSERT_TRUE(j.tap(challenge(j, 1)));
  bool won = false;
  fightActivity(j, &won);
  if (won) {
    for (const json& r : rewards) {
      if (r.at(0) != 3) continue;
      const std::string id = engine::loose::idText(r.at(1)).value_or("");
      EXPECT_EQ(j.ctx().game_data->getItemCountByCid(id), itemsBefore[id] + r.at(2).get<double>()) << "item " << id;
    }
  }
  EXPECT_EQ(text(j, kDifficulty, "shengyu_label"), "2");
  EXPECT_EQ(journey::gameCalls(j.realm(), "active.index"), indexes);
  EXPECT_EQ(status(j, "action_point"), energy - 10);

  // The dear difficulty (95 energy): the energy quick buy, "购买并使用", then its fight.
  ASSERT_TRUE(j.tap(challenge(j, 2)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kQuickBuy); }, 120, "the energy quick buy"));
  settle(j);
  ASSERT_TRUE(j.press(kQuickBuy, 102));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kQuickBuy); }, 600, "the potion bought and used"));
  settle(j, 10);
  EXPECT_EQ(status(j, "action_point"), energy - 10 + 30);
  ASSERT_TRUE(j.tap(challenge(j, 2)));
  fightActivity(j);
  EXPECT_EQ(text(j, kDifficulty, "shengyu_label"), "1");
  EXPECT_EQ(status(j, "action_point"), energy - 10 + 30 - 95);

  // The last attempt (a second potion first), then the add button: the buy pop at 10
  // diamonds, confirmed.
  ASSERT_TRUE(j.tap(challenge(j, 1)));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kQuickBuy); }, 120, "short again"));
  settle(j);
  ASSERT_TRUE(j.press(kQuickBuy, 102));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kQuickBuy); }, 600, "a second potion"));
  settle(j, 10);
  ASSERT_TRUE(j.tap(challenge(j, 1)));
  fightActivity(j);
  EXPECT_EQ(text(j, kDifficulty, "shengyu_label"), "0");
  const double coinBefore = status(j, "coin");
  ASSERT_TRUE(j.press(kDifficulty, 5));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kBuyPop); }, 120, "the buy pop"));
  settle(j);
  EXPECT_EQ(text(j, kBuyPop, "cost_label"), "10");
  ASSERT_TRUE(j.press(kBuyPop, 5));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kBuyPop); }, 600, "the purchase"));
  settle(j, 10);
  EXPECT_EQ(text(j, kDifficulty, "shengyu_label"), "1");
  EXPECT_EQ(status(j, "coin"), coinBefore - 10);
  EXPECT_EQ(journey::gameCalls(j.realm(), "active.buy"), 1);

  // Back to the town, and the combiner card: building 5 and the hub.
  ASSERT_TRUE(j.press(kDifficulty, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kTopBar); }, 1500, "the town"));
  openGallery(j);
  ASSERT_TRUE(j.tap(card(j, 2)));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 4000, "building 5's hub"));
  settle(j);
  EXPECT_FALSE(j.member(kHub, "describ_node_1")->isVisible()) << "combiner 1 is owned";
  EXPECT_TRUE(j.member(kHub, "describ_node_3")->isVisible()) << "combiner 3 is not";
  ASSERT_TRUE(j.press(kHub, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kDifficulty; }, 600, "the combiner activity"));
  settle(j);
  EXPECT_EQ(text(j, kDifficulty, "activity_name"), "Tazzarin试炼");
  ASSERT_TRUE(j.press(kDifficulty, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 600, "the hub rebuilt from its kept list"));
  settle(j);
  EXPECT_FALSE(j.member(kHub, "describ_node_1")->isVisible());
  ASSERT_TRUE(j.press(kHub, 3));
  settle(j, 10);
  EXPECT_EQ(j.screen(), kHub) << "a locked slot gives its tip only";
  EXPECT_GT(j.shots().size(), 10u);
}

}  // namespace
