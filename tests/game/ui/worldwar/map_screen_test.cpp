// The nation-war map screen over the real framework with a request layer the test answers: the
// opening (a reply without the own record leaves the screen before), the top bar and the city
// icons, the buttons and the pops they open, taps and drags, the march to a tapped city, the
// assault selection with its queue check, the city-battle button, the refresh loop with one
// request in flight, and the other players' markers walking every step to their target.
//
// The fixture's seven cities (map units; the layer draws at a quarter):
//
//   4 (nation 1) — 5 (nation 2) — 6 (nation 3) — 7 (nation 3, 141 units from 6)
//   |              |              |
//   1 (nation 1) — 2 (nation 1, fighting) — 3 (nation 2, the avatar)
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/ui/worldwar/worldWarBuilding.h"
#include "game/ui/worldwar/worldwar.h"
#include "host/anim/layout_node.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

namespace ww = game::ui::worldwar;
using engine::Vec2;

json castle() {
  const int positions[7][2] = {{1000, 1000}, {2600, 1000}, {4200, 1000}, {1000, 3000},
                               {2600, 3000}, {4200, 3000}, {4300, 3100}};
  const std::vector<std::vector<int>> links = {{2, 4}, {1, 3, 5}, {2, 6}, {1, 5}, {4, 2, 6}, {5, 3, 7}, {6}};
  json table = json::object();
  for (int id = 1; id <= 7; ++id) {
    json row = {{"name", "城" + std::to_string(id)}, {"image", "guozhan_city1.png"},
                {"positionX", positions[id - 1][0]}, {"positionY", positions[id - 1][1]}};
    for (int slot = 1; slot <= 5; ++slot) {
      const std::size_t k = static_cast<std::size_t>(slot - 1);
      row["adjoinID" + std::to_string(slot)] = k < links[id - 1].size() ? links[id - 1][k] : 0;
      row["path" + std::to_string(slot)] = json::array();
    }
    table[std::to_string(id)] = row;
  }
  return table;
}

json queueOf(std::vector<std::string> ids) {
  json q = json::array();
  for (const std::string& id : ids) q.push_back({{"id", id}, {"name", "p" + id}, {"ctry", 1}});
  return q;
}

json player(const std::string& id, int ctry, int loc, int fc, json fcl = json::array()) {
  return {{"id", id}, {"ctry", ctry}, {"loc", loc}, {"fc", fc}, {"fcl", fcl}, {"hp", 10}, {"hp_x", 10}};
}

json cities(int status2 = 1) {
  const int nations[7] = {1, 1, 2, 1, 2, 3, 3};
  json out = json::object();
  for (int id = 1; id <= 7; ++id) {
    const bool fighting = id == 2 && status2 == 1;
    out[std::to_string(id)] = {{"id", id},
                               {"status", fighting ? 1 : 0},
                               {"country", nations[id - 1]},
                               {"players", {{"attacker", fighting ? queueOf({"40001", "10001"}) : json::array()},
                                            {"defender", fighting ? queueOf({"40002"}) : json::array()}}}};
  }
  return out;
}

json wholeMap(json players = nullptr, json c = nullptr) {
  if (players.is_null())
    players = json::array({player("10001", 2, 3, 3), player("30001", 1, 1, 1), player("30002", 3, 6, 6)});
  return {{"players", players}, {"cities", c.is_null() ? cities() : c}};
}

class MapScreen : public LoginRoadFixture {
 protected:
  MapScreen() {
    for (const char* pop : {"worldwar/worldpop", "worldwar/smallworldmap", "worldwar/worldstage", "worldwar/worldfeast",
                            "pops/game_chat_pop", "game_formation/formation_alignment_new"}) {
      addScreen(pop, popSpec());
    }
    addScreen("game_pvp_scene", {});
    addScreen("hub", {});
    writeConfigs({{"dynasty_castle", castle()}});
    ctx->game_data->setUserStatusDataByJsonData(
        {{"uid", "10001"}, {"show_name", "机甲新兵"}, {"level", 12}, {"coin", 520}, {"food", 7}, {"vip", 1}});
    ctx->game_url->USER_TOKEN = "tok-1";
  }

  // Opens the hub, then the map, and answers its opening request.
  void openMap(const json& data = wholeMap()) {
    open("hub");
    open("worldwar");
    ASSERT_TRUE(pendingIs("whole_map"));
    reply(data);
    frames(2);
  }
  ww::Control& control() { return static_cast<ww::Control&>(*root()); }
  ww::View& view() { return *control().view(); }
  ww::MapState& state() { return control().model().state; }
  ww::MapCamera& camera() { return *view().m_camera; }
  Vec2 screenOf(int city) {
    const ww::MapPoint p = ww::MapState::layerPosition(state().graph.position(city));
    return camera().screenPointOf({static_cast<float>(p.x), static_cast<float>(p.y)});
  }
  // Centres the map on a city and taps it.
  void tapCity(int city, Vec2 offset = {}) {
    view().centreOn(state().graph.position(city));
    tapAt(screenOf(city) + offset);
    frames(2);
  }
  static bool near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }
  void press(int tag) {
    control().updateMsg(tag);
    frames(2);
  }
  bool sceneShows(const std::string& text) {
    std::function<bool(const engine::Node&)> walk = [&](const engine::Node& n) {
      if (auto* label = dynamic_cast<const engine::LabelTTF*>(&n); label && label->getString() == text) return true;
      for (const auto& child : n.getChildren()) {
        if (walk(*child)) return true;
      }
      return false;
    };
    engine::Scene* scene = eng.director.getRunningScene();
    return scene && walk(*scene);
  }
  // Answers every pending whole_map with this data.
  void answerRefreshes(const json& data) {
    while (pendingIs("whole_map")) reply(data);
  }
  json paramsOf(const std::string& pop) {
    auto open = instances(pop);
    return open.empty() || !open[0]->m_model->m_params ? json() : open[0]->m_model->m_params->data;
  }
};

TEST_F(MapScreen, OpensOnlyWithTheOwnRecordFoundByUidOrToken) {
  struct Case {
    const char* ownId;
    bool opens;
  };
  for (const Case& c : {Case{"99999", false}, Case{"10001", true}, Case{"tok-1", true}}) {
    SCOPED_TRACE(c.ownId);
    open("hub");
    ASSERT_EQ(rootName(), "hub");
    open("worldwar");
    ASSERT_TRUE(pendingIs("whole_map"));
    reply(wholeMap(json::array({player(c.ownId, 2, 3, 3), player("30001", 1, 1, 1)})));
    frames(2);
    EXPECT_EQ(rootName(), c.opens ? "worldwar" : "hub");
  }
}

TEST_F(MapScreen, OpensAtZoomTwoCentredOnTheAvatarWithTheTopBarAndTheCityIcons) {
  openMap();
  ASSERT_EQ(rootName(), "worldwar");
  EXPECT_DOUBLE_EQ(camera().zoom(), 2);
  EXPECT_EQ(screenOf(3), (Vec2{480, 320}));
  EXPECT_EQ(view().m_mapLayer->getPosition(), camera().position());
  const auto text = [&](const char* member) { return view().m_layout->getLabelTTF(member)->getString(); };
  EXPECT_EQ(text("m_money"), "520");
  EXPECT_EQ(text("m_pebble"), "7");
  EXPECT_EQ(text("m_level"), "Lv.12");
  EXPECT_EQ(text("m_vip_label"), "VIP1");
  EXPECT_EQ(text("m_player_name"), "机甲新兵");
  EXPECT_FALSE(view().m_layout->getMember("m_country_wei")->isVisible());
  EXPECT_TRUE(view().m_layout->getMember("m_country_shu")->isVisible());
  EXPECT_FALSE(view().m_layout->getMember("m_country_wu")->isVisible());
  EXPECT_EQ(view().m_layout->getMember("m_goback")->getOpacity(), 0);

  struct Icons {
    int city;
    int flag;
    bool fight;
    bool fire;
  };
  // Attackable: the cities of other nations beside own cities 3 and 5, never the avatar's own.
  for (const Icons& c : {Icons{1, 1, false, false}, Icons{2, 1, true, true}, Icons{3, 2, false, false},
                         Icons{4, 1, true, false}, Icons{5, 2, false, false}, Icons{6, 3, true, false},
                         Icons{7, 3, false, false}}) {
    SCOPED_TRACE(c.city);
    const ww::WorldWarBuilding& b = *view().m_buildings.at(c.city);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(b.flagShown(n), n == c.flag) << n;
    EXPECT_EQ(b.fightShown(), c.fight);
    EXPECT_EQ(b.fireShown(), c.fire);
    // The city's name reads over its flag, which reaches into it.
    const std::string shown = std::to_string(c.city) + " 城" + std::to_string(c.city);
    const engine::Node* name = nullptr;
    for (const auto& child : view().m_mapLayer->getChildren())
      if (auto* label = dynamic_cast<const engine::LabelTTF*>(child.get()); label && label->getString() == shown) name = label;
    ASSERT_TRUE(name) << shown;
    EXPECT_GT(name->getZOrder(), b.getZOrder());
  }
  EXPECT_EQ(view().m_markers.size(), 2u) << "the other players, not the own record";
  EXPECT_EQ(view().m_markers.at("30002")->getPosition(), (Vec2{1050, 750}));
}

TEST_F(MapScreen, TheButtonsOpenTheirPopsAndTheZoomStaysBetweenOneAndThree) {
  openMap();
  press(2);
  json mini = paramsOf("worldwar/smallworldmap")["table"];
  EXPECT_EQ(mini["country"], 2);
  EXPECT_EQ(mini["x"], 525);
  EXPECT_EQ(mini["y"], 125);
  EXPECT_EQ(mini["nation_wei_count"], 3);
  EXPECT_EQ(mini["nation_shu_count"], 2);
  EXPECT_EQ(mini["nation_wu_count"], 2);
  EXPECT_EQ(mini["mapInfoTable"]["2"]["status"], 1);
  EXPECT_EQ(mini["mapInfoTable"]["6"]["canFight"], true);
  press(20);
  EXPECT_EQ(instances("worldwar/worldfeast").size(), 1u);
  press(4);
  EXPECT_EQ(paramsOf("pops.game_chat_pop")["channel"], "world");
  press(5);
  EXPECT_EQ(instances("game_formation.formation_alignment_new").size(), 1u);
  control().updateMsg("callback_to_goback");
  frames(2);
  EXPECT_TRUE(instances("game_formation.formation_alignment_new").empty());
  press(3);
  EXPECT_TRUE(sceneShows("功能暂未开启"));

  struct Step {
    int tag;
    double zoom;
    float avatarY;  // at zoom 1 the clamp holds the map's bottom edge: the city stays low
  };
  for (const Step& s : {Step{11, 2.5, 320}, Step{11, 3, 320}, Step{11, 3, 320}, Step{10, 2.5, 320}, Step{10, 2, 320},
                        Step{10, 1.5, 320}, Step{10, 1, 250}, Step{10, 1, 250}}) {
    view().m_camera->pan({-300, 200});  // away from the avatar, so every step re-centres
    press(s.tag);
    EXPECT_DOUBLE_EQ(camera().zoom(), s.zoom);
    EXPECT_FLOAT_EQ(view().m_mapLayer->getScaleX(), static_cast<float>(s.zoom));
    EXPECT_EQ(screenOf(3), (Vec2{480, s.avatarY})) << s.tag << " " << s.zoom;
  }
  control().updateMsg("refreshPos", json::array({1000, 1000}));
  frames(2);
  EXPECT_EQ(camera().position(), (Vec2{0, 0})) << "a corner city stays off-centre";
}

TEST_F(MapScreen, TheMiniMapsPointCentresTheMapOnIt) {
  openMap();
  view().m_camera->pan({-300, 200});
  const ww::MapPoint p = state().graph.position(3);
  // The mini-map sends the list [x, y] in map units.
  control().updateMsg("refreshPos", json::array({p.x, p.y}));
  frames(2);
  EXPECT_TRUE(near(screenOf(3), {480, 320})) << screenOf(3).x << ", " << screenOf(3).y;
}

TEST_F(MapScreen, ATapOpensTheCityPopOnceAndADragIsNoTap) {
  openMap();
  const Vec2 city2 = screenOf(2);  // 800 units left of the avatar at zoom 2: off screen
  view().m_camera->pan({700, 0});
  view().resetMapPosition();
  const Vec2 at = screenOf(2);
  ASSERT_TRUE(near(at, city2 + Vec2{700, 0}));

  // A drag of 5 points in one axis is no tap; the map moves with the finger.
  touches().touchBegan(1, at);
  touches().touchMoved(1, at + Vec2{5, 0});
  touches().touchEnded(1, at + Vec2{5, 0});
  frames(2);
  EXPECT_TRUE(instances("worldwar/worldpop").empty());
  EXPECT_TRUE(near(screenOf(2), at + Vec2{5, 0}));

  tapAt({5, 300});  // empty ground
  frames(2);
  EXPECT_TRUE(instances("worldwar/worldpop").empty());
  EXPECT_FALSE(control().tappedCity);

  tapCity(2, {30, -30});  // within 40 layer units: 15 at zoom 2
  ASSERT_EQ(instances("worldwar/worldpop").size(), 1u);
  const json table = paramsOf("worldwar/worldpop")["table"];
  EXPECT_EQ(table["id"], 2);
  EXPECT_FLOAT_EQ(table["x"].get<float>(), screenOf(2).x);
  EXPECT_FLOAT_EQ(table["y"].get<float>(), screenOf(2).y);
  EXPECT_EQ(table["popVisible"], true);
  EXPECT_EQ(table["m_Scale"], 2);
  EXPECT_EQ(table["attacker"].size(), 2u);
  EXPECT_EQ(table["defender"].size(), 1u);
  EXPECT_FALSE(control().endflag);

  // Until the pop reports its end, taps change nothing.
  instances("worldwar/worldpop").at(0)->closeView();
  frames(2);
  tapCity(3);
  EXPECT_EQ(control().tappedCity, 2);
  EXPECT_TRUE(instances("worldwar/worldpop").empty());
  control().updateMsg("AnimationsEnd", {{"endflag", true}});
  frames(2);
  tapCity(3);
  EXPECT_EQ(control().tappedCity, 3);
  EXPECT_EQ(paramsOf("worldwar/worldpop")["table"]["popVisible"], false);
}

TEST_F(MapScreen, AOneLegMarchEndsWithoutConfirmationAndAnAssaultNeedsAPlacePastTwiceTheDefenders) {
  openMap();
  control().tappedCity = 2;
  control().updateMsg("heroCanGo");
  control().updateMsg("heroCanGo");
  frames(4);
  ASSERT_TRUE(pendingIs("nation_go"));
  EXPECT_EQ(fake->pending.size(), 1u) << "one march request at a time";
  EXPECT_EQ(param(pending(), "city_list"), "3_2_");
  reply({{"could_go", 0}});
  frames(2);
  ASSERT_TRUE(control().m_march->walking());
  control().updateMsg("heroCanGo");
  frames(2);
  EXPECT_TRUE(sceneShows("人物还没到达终点！"));
  for (int i = 0; i < 400 && !control().m_march->isarrive; ++i) {
    frame();
    EXPECT_FALSE(control().m_loops->polling()) << "one leg: no confirmation";
    answerRefreshes(wholeMap(json::array({player("10001", 2, 2, 2), player("30001", 1, 1, 1), player("30002", 3, 6, 6)})));
  }
  ASSERT_TRUE(control().m_march->isarrive);
  frames(3);  // the last move ends with the leg's last wait
  EXPECT_EQ(state().currentid, 2);
  EXPECT_EQ(control().m_march->endCtiy, 2);
  EXPECT_TRUE(near(camera().screenPointOf(view().m_avatar->getPosition()), screenOf(2)))
      << view().m_avatar->getPosition().x << "," << view().m_avatar->getPosition().y;

  // The battle pop hands the assault to the map: the enemy neighbours of city 2 are marked.
  control().updateMsg("pressGoCity");
  frames(2);
  EXPECT_EQ(control().canAssaultCity, std::vector<int>{1});
  EXPECT_EQ(view().m_selectionMarks.size(), 1u);
  fake->pending.clear();
  tapCity(3);
  EXPECT_TRUE(sceneShows("选择突进城市！"));
  EXPECT_TRUE(fake->pending.empty()) << "an unmarked city sends nothing";
  EXPECT_TRUE(instances("worldwar/worldpop").empty());

  struct Check {
    std::vector<std::string> attackers;
    std::size_t defenders;
    bool allowed;
  };
  for (const Check& c : {Check{{"1", "2", "10001", "4"}, 2, false}, Check{{"1", "2", "3", "4", "10001"}, 2, true}}) {
    SCOPED_TRACE(c.attackers.size());
    tapCity(1);
    ASSERT_TRUE(pendingIs("city_info"));
    EXPECT_EQ(param(pending(), "city"), "2");
    std::vector<std::string> defenders(c.defenders, "50001");
    reply({{"data", {{"city_info", {{"id", 2}, {"players", {{"attacker", queueOf(c.attackers)}, {"defender", queueOf(defenders)}}}}}}}});
    frames(2);
    if (!c.allowed) {
      EXPECT_TRUE(view().m_layout->getMember("return_btn")->isVisible());
      EXPECT_TRUE(sceneShows("队列不满足条件，不能突进"));
      EXPECT_FALSE(pendingIs("assault"));
      continue;
    }
    ASSERT_TRUE(pendingIs("assault"));
    EXPECT_EQ(param(pending(), "city_list"), "2_1_");
    reply(json::object());
    frames(2);
    EXPECT_TRUE(control().m_march->walking());
  }

  // The first refresh that finds city 2 idle ends the selection.
  frames(240);
  ASSERT_TRUE(pendingIs("whole_map"));
  reply(wholeMap(json::array({player("10001", 2, 1, 1), player("30001", 1, 1, 1)}), cities(0)));
  frames(2);
  EXPECT_TRUE(view().m_selectionMarks.empty());
  EXPECT_TRUE(control().canAssaultCity.empty());
  EXPECT_FALSE(view().m_layout->getMember("return_btn")->isVisible());
  EXPECT_FALSE(control().assaultStatus);
}

TEST_F(MapScreen, TheCityBattleButtonOpensThePopOnlyForACityWithBothQueues) {
  openMap();
  struct Case {
    json attackers;
    json defenders;
    bool opens;
  };
  for (const Case& c : {Case{queueOf({"1"}), json::array(), false}, Case{json::array(), queueOf({"1"}), false},
                        Case{queueOf({"1"}), queueOf({"2"}), true}}) {
    press(8);
    ASSERT_TRUE(pendingIs("city_info"));
    EXPECT_EQ(param(pending(), "city"), "1") << "the march's city, 1 before any march";
    reply({{"data", {{"city_info", {{"id", 1}, {"players", {{"attacker", c.attackers}, {"defender", c.defenders}}}}}}}});
    frames(2);
    EXPECT_EQ(instances("worldwar/worldstage").size(), c.opens ? 1u : 0u);
    if (!c.opens) EXPECT_TRUE(sceneShows("该城不在战斗中！"));
  }
  const json params = paramsOf("worldwar/worldstage");
  EXPECT_EQ(params["starCity"], 1);
  EXPECT_EQ(params["data"]["city_info"]["id"], 1);
}

TEST_F(MapScreen, TheRefreshKeepsOneRequestInFlightStopsOnItsMessagesAndMarkersWalkEveryStep) {
  openMap();
  frames(230);
  EXPECT_FALSE(pendingIs("whole_map"));
  frames(15);
  ASSERT_EQ(fake->pending.size(), 1u);
  ASSERT_TRUE(pendingIs("whole_map"));
  frames(480);
  EXPECT_EQ(fake->pending.size(), 1u) << "one refresh in flight";

  // Player 30002 walks from 6 to 7 (a short road of two points), 30001 from 1 to 4 (21 points);
  // 30003 is new. Every step moves, so each walker stands on its target after the 4 s walk.
  reply(wholeMap(json::array({player("10001", 2, 3, 3), player("30001", 1, 1, 4, {1, 4}), player("30002", 3, 6, 7, {6, 7}),
                              player("30003", 1, 4, 4)})));
  frames(2);
  EXPECT_EQ(view().m_markers.size(), 3u);
  frames(250);
  EXPECT_TRUE(near(view().m_markers.at("30002")->getPosition(), {1075, 775}));
  EXPECT_TRUE(near(view().m_markers.at("30001")->getPosition(), {250, 750}));
  EXPECT_EQ(view().m_markers.at("30003")->getPosition(), (Vec2{250, 750}));
  answerRefreshes(wholeMap(json::array({player("10001", 2, 3, 3), player("30003", 1, 4, 4)})));
  frames(2);
  EXPECT_EQ(view().m_markers.size(), 1u) << "gone players lose their markers";

  // While an alert is open nothing is sent; "closetimer" stops the loop, "opentimer" restarts it.
  open("global_pop");
  frames(300);
  EXPECT_FALSE(pendingIs("whole_map"));
  instances("global_pop").at(0)->closeView();
  frames(300);
  ASSERT_TRUE(pendingIs("whole_map"));
  answerRefreshes(wholeMap());
  control().updateMsg("closetimer");
  frames(600);
  EXPECT_FALSE(pendingIs("whole_map"));
  control().updateMsg("opentimer");
  frames(250);
  ASSERT_TRUE(pendingIs("whole_map"));

  // Back: the loops stop, and the reply still on its way finds nothing to do.
  press(1);
  frames(2);
  EXPECT_EQ(rootName(), "hub");
  answerRefreshes(wholeMap());
  frames(600);
  EXPECT_FALSE(pendingIs("whole_map"));
}

TEST_F(MapScreen, AMarchUnderWayIsResumedWithoutAGoRequest) {
  // The server has the player on its way from 5 through 3 to 2, standing in 3.
  openMap(wholeMap(json::array({player("10001", 2, 3, 2, {5, 3, 2}), player("30001", 1, 1, 1)})));
  ASSERT_EQ(rootName(), "worldwar");
  ASSERT_TRUE(control().m_march->walking());
  EXPECT_EQ(control().m_march->endCtiy, 2);
  EXPECT_FALSE(pendingIs("nation_go"));
  EXPECT_FALSE(view().m_routeMarks.empty());
}

TEST_F(MapScreen, TheArenaButtonStopsTheRefreshAndTheMapGoesWithIt) {
  openMap();
  press(7);
  frames(2);
  EXPECT_EQ(rootName(), "game_pvp_scene");
  fake->pending.clear();
  frames(600);
  EXPECT_FALSE(pendingIs("whole_map"));
}

}  // namespace
}  // namespace game_test
