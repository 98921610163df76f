// The nation-war map journey: the sample player (level 12, nation 2, standing in city 9) goes
// from the town to the campaign hub and through its banner 2 to the map, which opens at zoom 2
// centred on the avatar's city. The zoom buttons, a drag and a pinch move the map; the locate
// button centres it again. A tap on the enemy neighbour two roads away (city 7, beyond own city
// 8) opens the city pop, whose march the journey asks for as the pop does: the avatar walks to
// city 8 at once and waits there, polling, until the realm's nation clock moves the player on;
// only then does it walk the second leg into the enemy city, where the realm queues the player
// fifth among the attackers. The other players' markers walk as the refreshes report them. Back
// stops every loop and returns to the hub.
//
// The realm's nation clock is fixed for the journey and moved only by the journey, so the march
// waits for its confirmation for as long as the journey holds the clock.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "game/context.h"
#include "game/ui/worldwar/worldWarBuilding.h"
#include "game/ui/worldwar/worldwar.h"
#include "host/ui/control_button.h"
#include "realm/handlers.h"
#include "tests/journey/journey_runner.h"
#include "tests/journey/nation_clock.h"

namespace {

using journey::Journey;
using nlohmann::json;
namespace ww = game::ui::worldwar;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kHub = "game_zhengzhan";
constexpr const char* kMap = "worldwar";

using journey::nationCalls;

TEST(WorldWarMapJourney, FromBannerTwoTheMapPansZoomsAndMarchesIntoTheEnemyCityLegByLeg) {
  Journey j({.shotDir = journey::shotDir("worldwar_map"), .account = journey::kSampleAccount});
  auto clock = journey::holdNationClock(j);
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  for (int i = 0; i < 60; ++i) j.frame();

  // Town, hub, banner 2 (open at the player's level 12), the map.
  ASSERT_TRUE(j.press(kTown, 202));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "the hub"));
  for (int i = 0; i < 10; ++i) j.frame();
  ASSERT_TRUE(j.button(kHub, 2)->isEnabled());
  ASSERT_TRUE(j.press(kHub, 2));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kMap && !j.hasPop("loading_pop"); }, 600, "the map"));
  for (int i = 0; i < 10; ++i) j.frame();

  auto control = std::static_pointer_cast<ww::Control>(j.control(kMap));
  ASSERT_TRUE(control);
  ww::View& view = *control->view();
  ww::MapState& state = control->model().state;
  ASSERT_TRUE(view.m_camera);
  ww::MapCamera& camera = *view.m_camera;
  EXPECT_EQ(state.country, 2);
  EXPECT_EQ(state.currentid, 9);
  EXPECT_EQ(j.member(kMap, "m_country_shu")->isVisible(), true);
  EXPECT_FALSE(j.member(kMap, "m_country_wei")->isVisible());
  EXPECT_EQ(j.member(kMap, "m_goback")->getOpacity(), 0);
  EXPECT_FALSE(j.member(kMap, "return_btn")->isVisible());
  EXPECT_FALSE(view.m_markers.empty()) << "the other players stand on the map";

  // The avatar's city is under the screen's centre at zoom 2.
  const auto screenOfCity = [&](int city) {
    const ww::MapPoint at = ww::MapState::layerPosition(state.graph.position(city));
    return camera.screenPointOf({static_cast<float>(at.x), static_cast<float>(at.y)});
  };
  const auto near = [](engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; };
  EXPECT_DOUBLE_EQ(camera.scale(), 2);
  EXPECT_TRUE(near(screenOfCity(9), {480, 320}));
  EXPECT_EQ(view.m_mapLayer->getPosition(), camera.position());
  // Icons: own city 9 flies the second flag; the fighting enemy city 7 burns and can be attacked.
  EXPECT_TRUE(view.m_buildings.at(9)->flagShown(2));
  EXPECT_FALSE(view.m_buildings.at(9)->flagShown(1));
  EXPECT_FALSE(view.m_buildings.at(9)->fightShown());
  EXPECT_TRUE(view.m_buildings.at(7)->fireShown());
  EXPECT_TRUE(view.m_buildings.at(7)->fightShown());

  // Zoom in, then out to 1; each step centres on the avatar again.
  ASSERT_TRUE(j.press(kMap, 11));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_DOUBLE_EQ(camera.zoom(), 2.5);
  EXPECT_FLOAT_EQ(view.m_mapLayer->getScaleX(), 2.5f);
  for (double expected : {2.0, 1.5, 1.0, 1.0}) {
    ASSERT_TRUE(j.press(kMap, 10));
    for (int i = 0; i < 3; ++i) j.frame();
    EXPECT_DOUBLE_EQ(camera.zoom(), expected);
    EXPECT_TRUE(near(screenOfCity(9), {480, 320}));
  }

  // A drag moves the map with the finger.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 120, "no refresh pending"));
  const engine::Vec2 before = camera.position();
  j.drag({300, 300}, {500, 260}, 5);
  EXPECT_TRUE(near(camera.position(), before + engine::Vec2{200, -40}));
  EXPECT_EQ(view.m_mapLayer->getPosition(), camera.position());
  EXPECT_FALSE(j.hasPop("worldwar/worldpop")) << "a drag is no tap";

  // A pinch spreading the fingers from 100 to 120 apart raises the factor by 1.44; the zoom
  // level stays, and a zoom step shows it alone again while the factor is kept.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 120, "no refresh pending"));
  j.pinch({430, 320}, {530, 320}, {420, 320}, {540, 320}, 4);
  EXPECT_NEAR(camera.factor(), 1.44, 1e-4);
  EXPECT_NEAR(view.m_mapLayer->getScaleX(), 1.44, 1e-4);
  EXPECT_DOUBLE_EQ(camera.zoom(), 1);
  ASSERT_TRUE(j.press(kMap, 11));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_DOUBLE_EQ(camera.zoom(), 1.5);
  EXPECT_FLOAT_EQ(view.m_mapLayer->getScaleX(), 1.5f);
  EXPECT_NEAR(camera.factor(), 1.44, 1e-4);
  ASSERT_TRUE(j.press(kMap, 10));
  for (int i = 0; i < 3; ++i) j.frame();

  // Away and back: the locate button centres on the avatar.
  j.drag({600, 300}, {400, 300}, 4);
  EXPECT_FALSE(near(screenOfCity(9), {480, 320}));
  ASSERT_TRUE(j.press(kMap, 15));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_TRUE(near(screenOfCity(9), {480, 320}));

  // The enemy city 7 is brought on screen and tapped: the city pop opens.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 120, "no refresh pending"));
  j.drag({200, 320}, {700, 320}, 5);
  const engine::Vec2 city7 = screenOfCity(7);
  ASSERT_TRUE(city7.x > 40 && city7.x < 860 && city7.y > 80 && city7.y < 560) << city7.x << "," << city7.y;
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 120, "no refresh pending"));
  j.tapAt(city7 + engine::Vec2{3, -2});
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_TRUE(j.hasPop("worldwar/worldpop"));
  ASSERT_EQ(control->tappedCity, 7);
  EXPECT_FALSE(control->endflag) << "a city pop is up";
  j.tapAt(screenOfCity(8));
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_EQ(control->tappedCity, 7) << "a tap while the pop is up changes nothing";

  // The pop's march button: the route 9, 8, 7 goes to the server and leg 1 is walked at once.
  const long goes = nationCalls(j.realm(), "go");
  control->updateMsg("heroCanGo");
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "go") == goes + 1 && control->m_march->walking(); }, 300,
                        "the march"));
  const std::vector<realm::Request> requests = j.realm().requests();
  auto go = std::find_if(requests.rbegin(), requests.rend(), [](const realm::Request& r) { return r.method == "go"; });
  ASSERT_NE(go, requests.rend());
  EXPECT_EQ(go->param("city_list"), "9_8_7_");
  EXPECT_TRUE(control->endflag);
  EXPECT_FALSE(view.m_routeMarks.empty());
  ASSERT_TRUE(j.waitFor([&] { return control->m_march->waitingForConfirmation(); }, 900, "leg 1 walked"));
  EXPECT_EQ(state.currentid, 8);
  j.shootNow();

  // Leg 2 waits while the server still has the player in city 9: the poll asks every second.
  const long polls = nationCalls(j.realm(), "whole_map");
  for (int i = 0; i < 200; ++i) j.frame();
  EXPECT_TRUE(control->m_march->waitingForConfirmation());
  EXPECT_GE(nationCalls(j.realm(), "whole_map"), polls + 2);
  control->updateMsg("heroCanGo");
  for (int i = 0; i < 3; ++i) j.frame();
  EXPECT_EQ(nationCalls(j.realm(), "go"), goes + 1) << "no second march while walking";

  // The server's clock moves the player to city 8: the next poll confirms, and leg 2 is walked.
  std::map<std::string, engine::Vec2> markersBefore;
  for (const auto& [id, marker] : view.m_markers) markersBefore[id] = marker->getPosition();
  clock->move(4);
  ASSERT_TRUE(j.waitFor([&] { return !control->m_march->waitingForConfirmation(); }, 200, "leg 1 confirmed"));
  ASSERT_TRUE(j.waitFor([&] { return control->m_march->isarrive; }, 900, "leg 2 walked"));
  for (int i = 0; i < 3; ++i) j.frame();  // the last move ends with the leg's last wait
  EXPECT_EQ(state.currentid, 7);
  EXPECT_TRUE(near(camera.screenPointOf(view.m_avatar->getPosition()), screenOfCity(7)));
  EXPECT_TRUE(view.m_routeMarks.empty()) << "every mark walked over is gone";
  j.shootNow();

  // The server ends the march in the enemy city and queues the player fifth; the refresh shows
  // the others moved by the same clock.
  clock->move(4);
  const long refreshes = nationCalls(j.realm(), "whole_map");
  ASSERT_TRUE(j.waitFor([&] { return nationCalls(j.realm(), "whole_map") > refreshes + 1; }, 600, "two refreshes"));
  for (int i = 0; i < 300; ++i) j.frame();
  int moved = 0;
  for (const auto& [id, marker] : view.m_markers) {
    auto before = markersBefore.find(id);
    moved += before != markersBefore.end() && marker->getPosition() != before->second;
  }
  EXPECT_GT(moved, 0) << "other players walked as the realm's clock moved them";

  // Tag 8 asks the city's battle of the march's city and opens the battle pop; it closes again.
  ASSERT_TRUE(j.press(kMap, 8));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("worldwar/worldstage"); }, 300, "the battle pop"));
  EXPECT_EQ(nationCalls(j.realm(), "city_info"), 1);
  // The pop slides in from above within a second, then stands inside the screen: its panel and
  // buttons at their layout places, the two sides apart.
  for (int i = 0; i < 70; ++i) j.frame();
  {
    auto main = j.member("worldwar/worldstage", "main_node");
    auto buttons = j.member("worldwar/worldstage", "btn_node");
    auto left = j.member("worldwar/worldstage", "lunzi1_node");
    auto right = j.member("worldwar/worldstage", "lunzi2_node");
    ASSERT_TRUE(main && buttons && left && right);
    EXPECT_EQ(main->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(buttons->getPosition(), (engine::Vec2{0, 40}));
    EXPECT_EQ(left->getPosition(), (engine::Vec2{110, 200}));
    EXPECT_EQ(right->getPosition(), (engine::Vec2{490, 200}));
  }
  j.shootNow();
  ASSERT_TRUE(j.press("worldwar/worldstage", 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("worldwar/worldstage"); }, 60, "the battle pop closed"));

  // Back: the loops stop with the map and the hub is built again.
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 120, "no refresh pending"));
  ASSERT_TRUE(j.press(kMap, 1));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kHub; }, 300, "back at the hub"));
  const long after = nationCalls(j.realm(), "whole_map");
  for (int i = 0; i < 400; ++i) j.frame();
  EXPECT_EQ(nationCalls(j.realm(), "whole_map"), after) << "no refresh after the map went";

  const auto shotOf = [&](std::string_view part) {
    return std::any_of(j.shots().begin(), j.shots().end(),
                       [&](const std::filesystem::path& p) { return p.filename().string().find(part) != std::string::npos; });
  };
  EXPECT_TRUE(shotOf("_worldwar"));
  EXPECT_TRUE(shotOf("_game_zhengzhan"));
}

}  // namespace
