// The nation pop and the nation-war rankings, which no screen opens, each opened by its view
// name over the town for the returning sample player, with real touches, against the realm's
// nation server: the nation pop shows the tasks (the second claimed), claims the first, which
// shows the board of both claimed, and switches to the nation page and back, asking the tasks
// again; the rankings open on duels, a reward's tap shows its details, the duel reward is
// claimed, and each tab is shown. Each screen is shot.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "realm/handlers.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kNation = "worldwar/nation_pop";
constexpr const char* kTasks = "worldwar/nation_pop/world_task";
constexpr const char* kNationPage = "worldwar/nation_pop/world_nation";
constexpr const char* kRank = "worldwar/worldrank";

long nationCalls(const realm::Realm& realm, std::string_view method) {
  const std::vector<realm::Request> requests = realm.requests();
  return std::count_if(requests.begin(), requests.end(), [&](const realm::Request& r) {
    return r.server == realm::Server::nation && r.method == method;
  });
}

void frames(Journey& j, int n) {
  for (int i = 0; i < n; ++i) j.frame();
}

TEST(WorldWarPopsJourney, TheNationTasksAndTheRankingsByName) {
  Journey j({.shotDir = journey::shotDir("worldwar_pops"), .account = journey::kSampleAccount});
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  frames(j, 60);
  auto& fw = j.ctx().framework;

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
