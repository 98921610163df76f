// The nation war's pop-ups reached from the map, with real touches: the sample player (nation 2,
// in own city 9) opens the map from banner 2 of the campaign hub. The feast (tag 20) shows its
// count; the mini-map (tag 2) follows a drag of its frame, which re-centres the map, and claims
// the supplies. A tap on the fighting enemy city 7 opens the city pop; a touch inside its ring
// keeps it; its watch asks the city's battle and opens the city battle pop, whose lists show and
// hide and which borrows a general. The player marches into city 7 (fifth attacker): tag 8 opens
// the battle pop, whose retreat marks the own neighbours and takes the player back to city 8
// when one is tapped; a second march queues the player again, the countdown runs out (a clash
// and one `city_info`), and the assault marks the enemy neighbours and marches into the one
// tapped. A duel and a watch, from the city pop's watch, are fought to their end and lead back
// to the map. The line-up (5) and the world chat (4) open over the map and close back onto it;
// back (1) leads to the hub, and from the map opened again the arena (7) takes over. Each screen
// is shot.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/ui/worldwar/map_camera.h"
#include "game/ui/worldwar/nation_war_rules.h"
#include "game/ui/worldwar/smallworldmap/smallworldmap.h"
#include "game/ui/worldwar/worldstage/worldstage.h"
#include "game/ui/worldwar/worldwar.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"
#include "realm/handlers.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"
#include "tests/journey/nation_clock.h"

namespace {

using journey::Journey;
using nlohmann::json;
namespace ww = game::ui::worldwar;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kHub = "game_zhengzhan";
constexpr const char* kMap = "worldwar";
constexpr const char* kCityPop = "worldwar/worldpop";
constexpr const char* kStage = "worldwar/worldstage";
constexpr const char* kFeast = "worldwar/worldfeast";
constexpr const char* kMiniMap = "worldwar/smallworldmap";
constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kChat = "pops.game_chat_pop";
constexpr const char* kArena = "game_pvp_scene";

using journey::NationClock;
using journey::nationCalls;

std::string labelOf(Journey& j, const char* view, const char* name) {
  if (auto l = j.member<engine::LabelBMFont>(view, name)) return l->getString();
  if (auto l = j.member<engine::LabelTTF>(view, name)) return l->getString();
  return "<none>";
}

void frames(Journey& j, int n) {
  for (int i = 0; i < n; ++i) j.frame();
}

class MapPops {
 public:
  explicit MapPops(Journey& j, std::shared_ptr<NationClock> clock) : j(j), clock(std::move(clock)) {}
  std::shared_ptr<ww::Control> control() { return std::static_pointer_cast<ww::Control>(j.control(kMap)); }
  ww::MapState& state() { return control()->model().state; }
  engine::Vec2 screenOfCity(int city) {
    const ww::MapPoint at = ww::MapState::layerPosition(state().graph.position(city));
    return control()->view()->m_camera->screenPointOf({static_cast<float>(at.x), static_cast<float>(at.y)});
  }
  bool idle() { return j.waitFor([&] { return !j.hasPop("small_loading_pop") && !j.hasPop("loading_pop"); }, 300, "no request pending"); }
  // Drags the map until the city stands well inside the screen.
  bool bringOnScreen(int city) {
    for (int i = 0; i < 6; ++i) {
      const engine::Vec2 at = screenOfCity(city);
      if (at.x > 150 && at.x < 810 && at.y > 150 && at.y < 500) return true;
      if (!idle()) return false;
      const engine::Vec2 delta{std::clamp(480 - at.x, -300.0f, 300.0f), std::clamp(320 - at.y, -200.0f, 200.0f)};
      j.drag({480 - delta.x / 2, 320 - delta.y / 2}, {480 + delta.x / 2, 320 + delta.y / 2}, 5);
      frames(j, 2);
    }
    return false;
  }
  bool tapCity(int city) {
    if (!bringOnScreen(city) || !idle()) return false;
    j.tapAt(screenOfCity(city) + engine::Vec2{2, -2});
    return j.waitFor([&] { return j.hasPop(kCityPop); }, 120, "the city pop");
  }
  // Marches to a city through its city pop and walks every leg, moving the server's clock.
  bool marchTo(int city) {
    if (!tapCity(city)) return false;
    frames(j, 5);
    if (!j.press(kCityPop, 1)) return false;
    if (!j.waitFor([&] { return control()->m_march && control()->m_march->walking(); }, 300, "the march")) return false;
    return walkOn(city);
  }
  bool walkOn(int city) {
    for (int step = 0; step < 8 && !(control()->m_march->isarrive && state().currentid == city); ++step) {
      j.waitFor([&] { return control()->m_march->waitingForConfirmation() || control()->m_march->isarrive; }, 900, "a leg");
      clock->move(4);
      frames(j, 150);
    }
    clock->move(4);
    frames(j, 300);
    return state().currentid == city;
  }
  bool openBattle() {
    if (!idle() || !j.press(kMap, 8)) return false;
    const bool open = j.waitFor([&] { return j.hasPop(kStage); }, 300, "the battle pop");
    frames(j, 70);
    return open;
  }
  Journey& j;
  std::shared_ptr<NationClock> clock;
};


TEST(WorldWarMapPopsJourney, FromTheMapTheFeastMiniMapCityPopAndTheCityBattle) {
  Journey j({.shotDir = journey::shotDir("worldwar_map_pops"), .account = journey::kSampleAccount});
  auto clock = journey::holdNationClock(j);
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  frames(j, 60);
  ASSERT_TRUE(j.press(kTown, 202));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "the hub"));
  frames(j, 10);
  ASSERT_TRUE(j.press(kHub, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kMap && !j.hasPop("loading_pop"); }, 600, "the map"));
  frames(j, 10);
  MapPops m(j, clock);
  ASSERT_TRUE(m.control() && m.control()->view()->m_camera);

  // Tag 20: the feast.
  ASSERT_TRUE(m.idle() && j.press(kMap, 20));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kFeast); }, 300, "the feast"));
  frames(j, 10);
  EXPECT_EQ(labelOf(j, kFeast, "m_residue"), "2/6");
  j.shootNow();
  ASSERT_TRUE(j.press(kFeast, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kFeast); }, 60, "the feast closed"));

  // Tag 2: the mini-map; a drag of its frame re-centres the map, the supplies are claimed.
  ASSERT_TRUE(m.idle() && j.press(kMap, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMiniMap); }, 300, "the mini-map"));
  frames(j, 10);
  auto& mini = static_cast<game::ui::worldwar_smallworldmap::View&>(*j.control(kMiniMap)->m_view);
  ASSERT_TRUE(mini.m_frame && mini.m_dots);
  EXPECT_EQ(static_cast<int>(mini.m_dots->getChildrenCount()), m.state().graph.cityCount());
  EXPECT_EQ(labelOf(j, kMiniMap, "m_city_count"), "x" + std::to_string(m.state().nationCount(2)));
  j.shootNow();
  const engine::Vec2 cameraBefore = m.control()->view()->m_camera->position();
  const engine::Vec2 from = mini.m_frame->convertToWorldSpaceAR({0, 0});
  j.drag(from, from + engine::Vec2{40, 30}, 5);
  frames(j, 5);
  EXPECT_NEAR(mini.m_frame->convertToWorldSpaceAR({0, 0}).x, from.x + 40, 1);
  EXPECT_NE(m.control()->view()->m_camera->position(), cameraBefore) << "the map follows the frame";
  {
    // The map centres on the point the frame sent (as far as its edges let it).
    const ww::MiniPoint sent = ww::miniToMapUnits({mini.m_frame->getPositionX(), mini.m_frame->getPositionY()});
    ww::MapCamera expected = *m.control()->view()->m_camera;
    expected.centreOn({sent.x, sent.y});
    EXPECT_EQ(m.control()->view()->m_camera->position(), expected.position()) << sent.x << ", " << sent.y;
  }
  const long claims = nationCalls(j.realm(), "get_citynum_reward");
  ASSERT_TRUE(j.press(kMiniMap, 2));
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "get_citynum_reward") == claims + 1; }, 300, "the claim"));
  frames(j, 30);
  j.shootNow();
  ASSERT_TRUE(j.press(kMiniMap, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kMiniMap); }, 60, "the mini-map closed"));
  ASSERT_TRUE(j.press(kMap, 15));
  frames(j, 3);

  // The fighting enemy city 7: the city pop with its watch; a touch inside the ring keeps it.
  ASSERT_TRUE(m.tapCity(7));
  frames(j, 5);
  EXPECT_TRUE(j.member(kCityPop, "m_node")->isVisible());
  j.shootNow();
  engine::NodePtr ring = j.member(kCityPop, "m_circleNode");
  j.tapAt(ring->convertToWorldSpaceAR({30, -30}));
  frames(j, 3);
  EXPECT_TRUE(j.hasPop(kCityPop));
  EXPECT_FALSE(m.control()->cantouch) << "notRemove: the map stops panning";
  ASSERT_TRUE(j.press(kCityPop, 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStage); }, 300, "the city battle pop"));
  EXPECT_FALSE(j.hasPop(kCityPop));
  EXPECT_TRUE(m.control()->endflag);
  frames(j, 70);
  EXPECT_EQ(labelOf(j, kStage, "battle_name"), "濮阳之战");
  j.shootNow();
  ASSERT_TRUE(j.press(kStage, 7));
  ASSERT_TRUE(j.press(kStage, 8));
  frames(j, 5);
  EXPECT_TRUE(j.member(kStage, "tableViewNode")->isVisible());
  EXPECT_TRUE(j.member(kStage, "tableViewNode2")->isVisible());
  j.shootNow();
  ASSERT_TRUE(j.press(kStage, 5));
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "assist") == 1 && !j.hasPop("small_loading_pop"); }, 300, "the borrow"));
  frames(j, 10);
  ASSERT_TRUE(j.press(kStage, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStage); }, 60, "the battle pop closed"));

  // The march into city 7: fifth of the attackers (a borrowed general stands behind).
  ASSERT_TRUE(m.marchTo(7));
  j.shootNow();

  // Tag 8, the retreat: the own neighbours are marked; the tapped one is marched to.
  ASSERT_TRUE(m.openBattle());
  ASSERT_TRUE(j.press(kStage, 6));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStage) && !m.control()->canAssaultCity.empty(); }, 120, "the retreat marks"));
  EXPECT_EQ(m.control()->selectStatus, "goBack");
  j.shootNow();
  const int back = m.control()->canAssaultCity.front();
  ASSERT_TRUE(m.bringOnScreen(back) && m.idle());
  const long retreats = nationCalls(j.realm(), "retreat");
  j.tapAt(m.screenOfCity(back) + engine::Vec2{2, -2});
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "retreat") == retreats + 1; }, 300, "the retreat"));
  ASSERT_TRUE(m.walkOn(back));
  // The first refresh that finds the march's city idle ends the selection.
  ASSERT_TRUE(j.waitFor([&] { return !m.control()->goBackStatus && m.control()->canAssaultCity.empty(); }, 600,
                        "the selection's end"));

  // Back into city 7: the countdown, set three seconds from the next bout, runs out (a clash
  // and one city_info).
  ASSERT_TRUE(m.marchTo(7));
  ASSERT_TRUE(m.openBattle());
  const double remain = static_cast<game::ui::worldwar_worldstage::Model&>(*j.control(kStage)->m_model).m_countdown;
  ASSERT_GT(remain, 3);
  ASSERT_TRUE(j.press(kStage, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStage); }, 60, "closed"));
  clock->move(remain - 3);
  ASSERT_TRUE(m.openBattle());
  const long polls = nationCalls(j.realm(), "city_info");
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "city_info") == polls + 1; }, 400, "the poll at zero"));
  j.shootNow();
  frames(j, 30);

  // The assault: the enemy neighbours are marked; the tapped one is marched into.
  ASSERT_TRUE(j.press(kStage, 3));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStage) && !m.control()->canAssaultCity.empty(); }, 120, "the assault marks"));
  EXPECT_EQ(m.control()->selectStatus, "assault");
  j.shootNow();
  const int target = m.control()->canAssaultCity.front();
  ASSERT_TRUE(m.bringOnScreen(target) && m.idle());
  j.tapAt(m.screenOfCity(target) + engine::Vec2{2, -2});
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "assault") == 1; }, 300, "the assault"));
  ASSERT_TRUE(j.waitFor([&] { return m.control()->m_march->walking(); }, 300, "the assault's march"));
  m.walkOn(target);
  ASSERT_TRUE(j.waitFor([&] { return !m.control()->assaultStatus && m.control()->canAssaultCity.empty(); }, 600,
                        "the selection's end"));
  j.shootNow();

  // A duel and a watch from city 7's pops, each fought to its end and back to the map.
  for (int tag : {2, 4}) {
    ASSERT_TRUE(m.tapCity(7)) << tag;
    frames(j, 5);
    ASSERT_TRUE(j.press(kCityPop, 4));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStage); }, 300, "the city battle pop"));
    frames(j, 70);
    ASSERT_TRUE(j.press(kStage, tag));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 600, "the fight"));
    frames(j, 30);
    j.shootNow();
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kMap && !j.hasPop("loading_pop"); }, 30000, "back on the map", [&] {
      auto* c = journey::battleControl(j);
      if (j.screen() != "battle" || !c || !c->loop()) return;
      auto* loop = c->loop();
      if (loop->status() >= 3 && loop->status() <= 9 && loop->countdown() == 0 && !c->model().m_battle->skip_battle &&
          j.frames() % 10 == 0)
        j.press("battle", journey::kBattleSkipTag);
    }));
    frames(j, 20);
  }
  EXPECT_EQ(nationCalls(j.realm(), "challenge"), 1);
  EXPECT_EQ(nationCalls(j.realm(), "watch_log"), 1);
  ASSERT_TRUE(m.idle());

  // The line-up (tag 5) and the world chat (tag 4) open over the map and close back onto it.
  ASSERT_TRUE(j.press(kMap, 5));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLineUp); }, 600, "the line-up"));
  frames(j, 20);
  j.shootNow();
  ASSERT_TRUE(j.press(kLineUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLineUp) && j.screen() == kMap; }, 600, "the map after the line-up"));
  ASSERT_TRUE(m.idle());
  ASSERT_TRUE(j.press(kMap, 4));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChat); }, 600, "the world chat"));
  frames(j, 20);
  j.shootNow();
  ASSERT_TRUE(j.press(kChat, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChat) && j.screen() == kMap; }, 600, "the map after the chat"));
  ASSERT_TRUE(m.idle());

  // Tag 1 goes back to the hub; from the map opened again, tag 7 leaves for the arena.
  ASSERT_TRUE(j.press(kMap, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "back at the hub"));
  frames(j, 20);
  ASSERT_TRUE(j.press(kHub, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kMap && !j.hasPop("loading_pop"); }, 900, "the map again"));
  frames(j, 10);
  ASSERT_TRUE(m.idle());
  ASSERT_TRUE(j.press(kMap, 7));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kArena; }, 900, "the arena"));
  frames(j, 20);
  j.shootNow();
}

}  // namespace
