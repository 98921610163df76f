// The nation war's pop-ups against the realm's nation server, for the returning sample player
// (nation 2, in own city 9), each opened by its view name over the town, with real touches:
// the city pop around the fighting enemy city 7 and its watch, which asks the city's battle
// and opens the city battle pop over the town; there the countdown runs out (a clash and one
// `city_info`), the lists show and hide, a general is borrowed, the player (in no queue) is
// refused the assault and the retreat, and a duel and a watch each play a nation-war fight to
// its end and come back. The feast shows its count; the mini-map shows the cities, follows a
// drag and claims the supplies; the nation pop shows the tasks, claims the open one and switches
// tabs; the rankings open on duels, a reward is tapped, the duel reward claimed, and each tab
// shown. Each screen is shot.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/ui/worldwar/smallworldmap/smallworldmap.h"
#include "game/ui/worldwar/worldstage/worldstage.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "realm/handlers.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kCityPop = "worldwar/worldpop";
constexpr const char* kStage = "worldwar/worldstage";
constexpr const char* kFeast = "worldwar/worldfeast";
constexpr const char* kMiniMap = "worldwar/smallworldmap";
constexpr const char* kNation = "worldwar/nation_pop";
constexpr const char* kTasks = "worldwar/nation_pop/world_task";
constexpr const char* kNationPage = "worldwar/nation_pop/world_nation";
constexpr const char* kRank = "worldwar/worldrank";

// Holds the realm's nation clock: fixed at the first nation request, then moved by the journey.
struct NationClock {
  std::mutex mutex;
  bool fixed = false;
  double pending = 0;
  void move(double seconds) {
    std::lock_guard<std::mutex> lock(mutex);
    pending += seconds;
  }
  void apply(realm::World& world) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!fixed) {
      realm::nation_war_fix_clock(world, 5000);
      fixed = true;
    }
    if (pending != 0) realm::nation_war_advance(world, pending);
    pending = 0;
  }
};

long nationCalls(const realm::Realm& realm, std::string_view method) {
  const std::vector<realm::Request> requests = realm.requests();
  return std::count_if(requests.begin(), requests.end(), [&](const realm::Request& r) {
    return r.server == realm::Server::nation && r.method == method;
  });
}

std::string labelOf(Journey& j, const char* view, const char* name) {
  engine::NodePtr n = j.member(view, name);
  if (auto l = std::dynamic_pointer_cast<engine::LabelBMFont>(n)) return l->getString();
  if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(n)) return l->getString();
  return "<none>";
}

bool tipShown(Journey& j, const std::string& text) {
  std::function<bool(const engine::Node&)> find = [&](const engine::Node& n) {
    if (auto* l = dynamic_cast<const engine::LabelTTF*>(&n); l && l->getString() == text) return true;
    for (auto& c : n.getChildren())
      if (find(*c)) return true;
    return false;
  };
  engine::Scene* running = j.ctx().engine.director.getRunningScene();
  return running && find(*running);
}

void frames(Journey& j, int n) {
  for (int i = 0; i < n; ++i) j.frame();
}

// Plays the open nation-war fight to its end and waits for the town again.
bool fightAndBack(Journey& j) {
  if (!j.waitFor([&] { return j.screen() == "battle"; }, 600, "the fight")) return false;
  frames(j, 30);
  j.shootNow();
  // On auto by itself; each wave's rest is skipped, as a player would.
  return j.waitFor([&] { return j.screen() == kTown && !j.hasPop("loading_pop"); }, 30000, "back from the fight", [&] {
    auto* c = journey::battleControl(j);
    if (j.screen() != "battle" || !c || !c->loop()) return;
    auto* loop = c->loop();
    if (loop->status() >= 3 && loop->status() <= 9 && loop->countdown() == 0 && !c->model().m_battle->skip_battle &&
        j.frames() % 10 == 0)
      j.press("battle", journey::kBattleSkipTag);
  });
}

TEST(WorldWarPopsJourney, TheCityBattleSuppliesTasksAndRankingsAgainstTheNationServer) {
  Journey j({.shotDir = journey::shotDir("worldwar_pops"), .account = journey::kSampleAccount});
  auto clock = std::make_shared<NationClock>();
  for (const auto& [method, handler] : realm::nation_handlers()) {
    realm::Handler inner = handler;
    j.realm().set_handler(realm::Server::nation, method, [clock, inner](const realm::Request& r, realm::Player& p) {
      clock->apply(*r.world);
      return inner(r, p);
    });
  }
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  frames(j, 60);
  auto& fw = j.ctx().framework;

  // The feast (the nation server's state is made by this first request).
  fw.openView(kFeast);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kFeast); }, 300, "the feast"));
  frames(j, 10);
  EXPECT_EQ(labelOf(j, kFeast, "m_residue"), "2/6");
  j.shootNow();
  ASSERT_TRUE(j.press(kFeast, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kFeast); }, 60, "the feast closed"));

  // The city pop around city 7, at war: its watch asks the battle and opens the battle pop.
  fw.openView(kCityPop, game::makeParams({{"table", {{"id", 7}, {"x", 480}, {"y", 320}, {"m_Scale", 2},
                                                      {"popVisible", true}, {"starCity", 9}}}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCityPop); }, 120, "the city pop"));
  frames(j, 10);
  EXPECT_TRUE(j.member(kCityPop, "m_node")->isVisible());
  // The fight's next bout 2 s away.
  clock->move(58);
  ASSERT_TRUE(j.press(kCityPop, 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStage); }, 300, "the city battle pop"));
  EXPECT_FALSE(j.hasPop(kCityPop));
  frames(j, 70);
  EXPECT_EQ(labelOf(j, kStage, "battle_name"), "濮阳之战");
  EXPECT_EQ(labelOf(j, kStage, "army_percent1").back(), '%');
  j.shootNow();

  // The countdown runs out: the clash and one city_info.
  const long before = nationCalls(j.realm(), "city_info");
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "city_info") == before + 1; }, 400, "the poll at zero"));
  frames(j, 30);
  EXPECT_EQ(nationCalls(j.realm(), "city_info"), before + 1);
  // Lists, borrow.
  ASSERT_TRUE(j.press(kStage, 7));
  frames(j, 5);
  EXPECT_TRUE(j.member(kStage, "tableViewNode")->isVisible());
  ASSERT_TRUE(j.press(kStage, 8));
  frames(j, 5);
  EXPECT_TRUE(j.member(kStage, "tableViewNode2")->isVisible());
  j.shootNow();
  ASSERT_TRUE(j.press(kStage, 5));
  ASSERT_TRUE(j.waitFor([&] { return tipShown(j, "借到一员猛将！"); }, 300, "the borrow"));
  EXPECT_EQ(nationCalls(j.realm(), "assist"), 1);
  // In no queue: both refused.
  ASSERT_TRUE(j.press(kStage, 3));
  ASSERT_TRUE(j.waitFor([&] { return tipShown(j, "突进队列未满足条件"); }, 120, "the assault refused"));
  ASSERT_TRUE(j.press(kStage, 6));
  ASSERT_TRUE(j.waitFor([&] { return tipShown(j, "撤退队列未满足条件"); }, 120, "the retreat refused"));
  EXPECT_TRUE(j.hasPop(kStage));

  // A duel, then a watch: nation-war fights to their end and back.
  ASSERT_TRUE(j.press(kStage, 2));
  ASSERT_TRUE(fightAndBack(j));
  EXPECT_EQ(nationCalls(j.realm(), "challenge"), 1);
  EXPECT_EQ(j.ctx().game_data->getBattleType(), "world_challenge");
  fw.openView(kCityPop, game::makeParams({{"table", {{"id", 7}, {"x", 480}, {"y", 320}, {"m_Scale", 2},
                                                      {"popVisible", true}, {"starCity", 9}}}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCityPop); }, 120, "the city pop again"));
  frames(j, 10);
  ASSERT_TRUE(j.press(kCityPop, 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStage); }, 300, "the city battle pop again"));
  frames(j, 30);
  ASSERT_TRUE(j.press(kStage, 4));
  ASSERT_TRUE(fightAndBack(j));
  EXPECT_EQ(nationCalls(j.realm(), "watch_log"), 1);
  EXPECT_TRUE(j.logCount("unknown method") == 0);

  // The mini-map: a drag moves the frame, the supplies are claimed.
  json cities = json::object();
  for (int id = 1; id <= 20; ++id)
    cities[std::to_string(id)] = {{"country", id <= 7 ? 1 : id <= 14 ? 2 : 3}, {"x", 40 * (id % 5) + 60}, {"y", 50 * (id / 5) + 50}};
  fw.openView(kMiniMap, game::makeParams({{"table", {{"mapInfoTable", cities}, {"x", 120}, {"y", 150}, {"country", 2},
                                                     {"nation_wei_count", 7}, {"nation_shu_count", 7}, {"nation_wu_count", 6}}}}));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMiniMap); }, 300, "the mini-map"));
  frames(j, 10);
  auto& mini = static_cast<game::ui::worldwar_smallworldmap::View&>(*j.control(kMiniMap)->m_view);
  ASSERT_TRUE(mini.m_mapLayer && mini.m_frame);
  EXPECT_EQ(mini.m_dots->getChildrenCount(), 20u);
  EXPECT_EQ(labelOf(j, kMiniMap, "m_city_count"), "x7");
  j.shootNow();
  const engine::Vec2 from = mini.m_frame->convertToWorldSpaceAR({0, 0});
  j.drag(from, from + engine::Vec2{60, 40}, 5);
  frames(j, 3);
  EXPECT_NEAR(mini.m_frame->convertToWorldSpaceAR({0, 0}).x, from.x + 60, 1);
  const long claims = nationCalls(j.realm(), "get_citynum_reward");
  ASSERT_TRUE(j.press(kMiniMap, 2));
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "get_citynum_reward") == claims + 1; }, 300, "the claim"));
  frames(j, 20);
  EXPECT_EQ(labelOf(j, kMiniMap, "m_award_num"), "7/10");
  j.shootNow();
  ASSERT_TRUE(j.press(kMiniMap, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kMiniMap); }, 60, "the mini-map closed"));

  // The nation pop: the tasks, a claim, the nation tab and back.
  fw.openView(kNation);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kTasks); }, 300, "the tasks"));
  frames(j, 10);
  EXPECT_FALSE(j.member(kTasks, "m_get_node2")->isVisible()) << "task 2 is claimed";
  EXPECT_TRUE(j.member(kTasks, "m_get_node1")->isVisible());
  j.shootNow();
  auto claim = j.member<host::ControlButton>(kTasks, "m_get_btn1");
  ASSERT_TRUE(claim && j.tap(claim));
  ASSERT_TRUE(j.waitFor([&] { return j.member(kTasks, "m_get_sp1")->isVisible(); }, 300, "the task claimed"));
  EXPECT_TRUE(j.member(kTasks, "timeBoard")->isVisible());
  j.shootNow();
  ASSERT_TRUE(j.press(kNation, 11));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kNationPage) && !j.hasPop(kTasks); }, 120, "the nation page"));
  frames(j, 10);
  j.shootNow();
  ASSERT_TRUE(j.press(kNation, 12));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kTasks) && !j.hasPop(kNationPage); }, 300, "the tasks again"));
  EXPECT_EQ(nationCalls(j.realm(), "get_country_task"), 2);
  ASSERT_TRUE(j.press(kNation, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kNation) && !j.hasPop(kTasks); }, 60, "the nation pop closed"));

  // The rankings: duels first, a reward tap, the claim, each tab.
  fw.openView(kRank);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("worldwar/worldrank/fightrank"); }, 300, "the duel tab"));
  frames(j, 10);
  EXPECT_FALSE(j.button(kRank, 13)->isEnabled());
  j.shootNow();
  ASSERT_TRUE(j.press("worldwar/worldrank/fightrank", 1001));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("unit_description"); }, 120, "the reward's details"));
  frames(j, 10);
  j.shootNow();
  j.ctx().framework.static_rootControl->closeView("unit_description");
  frames(j, 5);
  ASSERT_TRUE(j.press("worldwar/worldrank/fightrank", 11));
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "get_single_reward") == 1; }, 300, "the duel claim"));
  frames(j, 20);
  for (int tag : {14, 12, 11, 13}) {
    ASSERT_TRUE(j.press(kRank, tag)) << tag;
    const char* tab = tag == 11 ? "worldwar/worldrank/exploitrank" : tag == 12 ? "worldwar/worldrank/officialrank"
                      : tag == 13 ? "worldwar/worldrank/fightrank" : "worldwar/worldrank/siegerank";
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(tab); }, 300, tab));
    frames(j, 20);
    j.shootNow();
  }
  ASSERT_TRUE(j.press(kRank, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kRank); }, 60, "the rankings closed"));
  EXPECT_EQ(j.logCount("not find worldwar"), 0);
}

}  // namespace
