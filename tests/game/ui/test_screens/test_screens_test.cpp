// The developer screens over the real framework with the shipped layouts, map and generated
// art: the tab-bar demo "test" (the tab contract, the way back) and the town-map prototype
// "test_zhucheng" (the grid a tick after entering, taps to walks with real touches, the facing
// table, the repeat tap and the drag, blocked tiles, the NPCs, the clamp at the edges).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/render/sprite.h"
#include "game/ui/test/tab_bar_demo.h"
#include "game/ui/test_zhucheng/town_prototype.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

namespace demo = game::ui::test;
namespace proto_ui = game::ui::test_zhucheng;
using game::GridPath;
using game::PathStep;
namespace town = game::town;

class DeveloperScreens : public LoginRoadFixture {
 protected:
  DeveloperScreens() {
    addScreen("start", ScreenSpec{});
    writeConfigs({{"main_city", {{"1", {{"id", 1}, {"n3", {20, 10, 1, 10}}}},
                                 {"2", {{"npc_id", 9001}, {"npc_pos", {14, 15}}}},
                                 {"3", {{"npc_id", 9002}, {"npc_pos", {11, 21}}}},
                                 {"4", {{"npc_id", 9003}, {"npc_pos", {12, 21}}}}}},
                  {"city_npc", {{"1", {{"n3", {21, 8, 1}}}},
                                {"9001", {{"resource", "npc_trader.png"}}},
                                {"9002", {{"resource", "npc_guard.png"}}},
                                {"9003", {{"resource", "../npc_guard.png"}}}}}});
  }
  void openOver(const std::string& name) {
    open("start");
    open(name);
    frame();
    ASSERT_EQ(rootName(), name);
  }
};

// ---- The tab-bar demo -----------------------------------------------------------------------

class TabDemo : public DeveloperScreens {
 protected:
  demo::View& view() { return static_cast<demo::View&>(*root()->m_view); }
};

TEST_F(TabDemo, ThreeTabsInTheContentNodeWithNoneSelected) {
  openOver("test");
  ASSERT_TRUE(view().m_layout);
  auto bar = view().tagContrNode;
  ASSERT_TRUE(bar);
  engine::NodePtr content = view().m_layout->getMember("content_node");
  ASSERT_TRUE(content);
  EXPECT_EQ(bar->getParent(), content.get());
  EXPECT_EQ(bar->getZOrder(), demo::kTabBarZ);
  EXPECT_EQ(bar->getPosition(), (engine::Vec2{0, content->getContentSize().height / 2}));
  ASSERT_EQ(bar->m_btnTable.size(), 3u);
  const std::vector<std::pair<int, std::string>> tabs{{100, "first"}, {200, "second"}, {300, "third"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(bar->m_btnTable[i]->getTag(), tabs[i].first);
    EXPECT_EQ(bar->m_params[i].title, tabs[i].second);
    EXPECT_TRUE(bar->m_btnTable[i]->isEnabled());
  }
  EXPECT_EQ(bar->getCurrentTag(), game::VQTabBarController::kNoTag);
}

TEST_F(TabDemo, APressedTabIsSelectedAndPressingItAgainChangesNothing) {
  openOver("test");
  auto bar = view().tagContrNode;
  ASSERT_TRUE(bar);
  auto second = bar->m_btnTable[1];
  tap(second);
  frame();
  EXPECT_EQ(bar->getCurrentTag(), 200);
  EXPECT_FALSE(second->isEnabled());
  EXPECT_FLOAT_EQ(second->getScale(), game::VQTabBarController::kSelectedScale);
  tap(second);
  frame();
  EXPECT_EQ(bar->getCurrentTag(), 200);
  EXPECT_FLOAT_EQ(second->getScale(), game::VQTabBarController::kSelectedScale);
  tap(bar->m_btnTable[0]);
  frame();
  EXPECT_EQ(bar->getCurrentTag(), 100);
  EXPECT_TRUE(second->isEnabled());
  EXPECT_FLOAT_EQ(second->getScale(), 1.0f);
  EXPECT_EQ(rootName(), "test") << "a tab opens nothing";
}

TEST_F(TabDemo, NineNineNineGoesBackAndWithAnEmptyStackDoesNothing) {
  openOver("test");
  tap(view().m_layout->getMember("btn_back"));
  frames(3);
  EXPECT_EQ(rootName(), "start");
  // Opened with nothing beneath it, the button leaves it where it is.
  freshContext();
  open("test");
  frame();
  ASSERT_EQ(rootName(), "test");
  ASSERT_TRUE(backStack().empty());
  tap(view().m_layout->getMember("btn_back"));
  frames(3);
  EXPECT_EQ(rootName(), "test");
}

// ---- The town-map prototype ----------------------------------------------------------------

class Prototype : public DeveloperScreens {
 protected:
  proto_ui::View& view() { return static_cast<proto_ui::View&>(*root()->m_view); }
  proto_ui::Model& model() { return static_cast<proto_ui::Model&>(*root()->m_model); }
  // The screen point of a tile's centre (tiles from 0).
  engine::Vec2 screenOf(int x, int y) {
    return view().m_mapLayer->getPosition() + view().m_geometry.cellPoint({x + 1, y + 1});
  }
  void tapTile(int x, int y) { tapAt(screenOf(x, y)); }
  void walkFor(float seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }
  std::string section() { return view().m_character->getCurSectionName(); }
};

TEST_F(Prototype, BuiltCentredOnTheCharacterWithTheGridATickLater) {
  open("start");
  open("test_zhucheng");
  ASSERT_EQ(rootName(), "test_zhucheng");
  ASSERT_TRUE(view().m_map) << "the shipped map loads";
  ASSERT_TRUE(view().m_character) << "the character's animation builds";
  EXPECT_EQ(model().mapW, 40);
  EXPECT_EQ(model().mapH, 24);
  EXPECT_FALSE(model().m_ways.ready()) << "the grid waits for the control's message";
  EXPECT_EQ(view().m_mapLayer->getZOrder(), -1);
  EXPECT_EQ(view().m_characterLayer->getZOrder(), proto_ui::kCharacterLayerZ);
  EXPECT_EQ(view().m_character->getPosition(), town::prototype::kCharacterStart);
  EXPECT_EQ(view().m_character->getAnchorPoint(), town::prototype::kCharacterAnchor);
  EXPECT_EQ(section(), "daiji1");
  EXPECT_EQ(view().m_mapLayer->getPosition(), (engine::Vec2{-900 + 480, -600 + 320}));
  frames(2);
  EXPECT_TRUE(model().m_ways.ready());
  EXPECT_FALSE(model().blockTable.empty());
  // NPCs of main_city with a safe image, at the tile-width points, under the character.
  ASSERT_EQ(view().m_npcs.size(), 2u);
  EXPECT_EQ(view().m_npcs[0]->getPosition(), (engine::Vec2{14 * 80 - 40, (24 - 15) * 80 + 40}));
  EXPECT_EQ(view().m_npcs[1]->getPosition(), (engine::Vec2{11 * 80 - 40, (24 - 21) * 80 + 40}));
  for (const auto& npc : view().m_npcs) EXPECT_LT(npc->getZOrder(), proto_ui::kCharacterLayerZ);
}

TEST_F(Prototype, ATapFourTilesEastWalksThereAndStandsFacingEast) {
  openOver("test_zhucheng");
  frame();
  EXPECT_EQ(view().heroTile(), (town::Cell{11, 16}));
  tapTile(15, 16);
  frame();
  EXPECT_EQ(section(), "pao3");
  EXPECT_GT(view().m_character->getScaleX(), 0) << "east is not mirrored";
  walkFor(4 * 0.15f + 0.1f);
  EXPECT_EQ(view().heroTile(), (town::Cell{15, 16}));
  EXPECT_EQ(view().m_character->getPosition(), view().m_geometry.cellPoint({16, 17}));
  EXPECT_EQ(section(), "daiji3");
  EXPECT_EQ(view().m_mapLayer->getPosition(), view().m_geometry.cellCamera({16, 17})) << "the map followed";
  // One tile back west: mirrored.
  tapTile(14, 16);
  frame();
  EXPECT_EQ(section(), "pao3");
  EXPECT_LT(view().m_character->getScaleX(), 0);
  walkFor(0.3f);
  EXPECT_EQ(view().heroTile(), (town::Cell{14, 16}));
}

TEST_F(Prototype, BlockedTilesAndTheOwnTileStartNothing) {
  openOver("test_zhucheng");
  frame();
  tapTile(30, 16);  // a long walk east
  walkFor(0.2f);
  ASSERT_EQ(view().m_walks, 1);
  const engine::Vec2 before = view().m_character->getPosition();
  // 'T' scenery (84) and ',' ground behind scenery (2) block here: the walk goes on.
  for (town::Cell blocked : {town::Cell{7, 17}, town::Cell{7, 19}, town::Cell{8, 16}}) {
    SCOPED_TRACE(testing::Message() << blocked.x << "," << blocked.y);
    EXPECT_FALSE(town::prototype::canWalk(view().eventAt(blocked)));
    tapTile(blocked.x, blocked.y);
    frame();
    EXPECT_EQ(view().m_walks, 1);
    EXPECT_EQ(section(), "pao3");
  }
  EXPECT_NE(view().m_character->getPosition(), before) << "still walking";
  // A tap on its own tile stops it where it is, starting nothing; its run section stays.
  const town::Cell own = view().heroTile();
  tapTile(own.x, own.y);
  const engine::Vec2 stopped = view().m_character->getPosition();
  walkFor(0.5f);
  EXPECT_EQ(view().m_character->getPosition(), stopped);
  EXPECT_EQ(view().m_walks, 1);
  EXPECT_EQ(section(), "pao3");
}

TEST_F(Prototype, ARepeatTapWaitsForTheThirdTileAndADragIsNoTap) {
  openOver("test_zhucheng");
  frame();
  const engine::Vec2 p = screenOf(30, 16);
  tapAt(p);
  frame();
  ASSERT_EQ(view().m_walks, 1);
  walkFor(0.35f);  // two tiles walked
  tapAt(p + engine::Vec2{3, 3});
  frame();
  EXPECT_EQ(view().m_walks, 1) << "within 10 points before three tiles: ignored";
  walkFor(0.15f);  // three tiles walked: released
  tapAt(p);
  frame();
  EXPECT_EQ(view().m_walks, 2) << "the same point counts again";
  // A drag of more than 10 points along either axis walks nothing.
  walkFor(3);
  const int walks = view().m_walks;
  for (engine::Vec2 move : {engine::Vec2{11, 0}, engine::Vec2{0, -11}}) {
    const engine::Vec2 start = screenOf(12, 20);
    touches().touchBegan(1, start);
    touches().touchMoved(1, start + move);
    touches().touchEnded(1, start + move);
    frame();
    EXPECT_EQ(view().m_walks, walks);
  }
  // The walk's last tile releases the gate too: on a two-tile walk the second step call
  // (beginning the last tile) lets the same point count again.
  const town::Cell hero = view().heroTile();
  const engine::Vec2 q = screenOf(hero.x + 2, hero.y);
  tapAt(q);
  frame();
  ASSERT_EQ(view().m_walks, walks + 1);
  tapAt(q);
  frame();
  EXPECT_EQ(view().m_walks, walks + 1) << "before the last tile: ignored";
  walkFor(0.2f);
  tapAt(q);
  frame();
  EXPECT_EQ(view().m_walks, walks + 2);
}

TEST_F(Prototype, FacingByAngle) {
  openOver("test_zhucheng");
  struct Case {
    double degrees;
    int direction;
    const char* run;
    bool mirrored;
  };
  const engine::Vec2 c = view().m_character->getPosition();
  for (const Case& k : {Case{0, 2, "pao3", false}, Case{30, 3, "pao1", true}, Case{45, 3, "pao1", true},
                        Case{90, 4, "pao2", false}, Case{135, 5, "pao1", false}, Case{180, 6, "pao3", true},
                        Case{225, 7, "pao4", true}, Case{-90, 8, "pao5", false}, Case{-45, 1, "pao4", false}}) {
    SCOPED_TRACE(k.degrees);
    view().playAnime(town::kNoDirection);  // nothing plays for no direction
    const double r = k.degrees * 3.14159265358979323846 / 180.0;
    view().m_direction = town::kNoDirection;
    EXPECT_EQ(view().characterMove(c.x + float(100 * std::cos(r)), c.y + float(100 * std::sin(r))), k.direction);
    EXPECT_EQ(section(), k.run);
    EXPECT_EQ(view().m_character->getScaleX() < 0, k.mirrored);
  }
  // The same facing again plays nothing new.
  view().m_character->playSection("daiji2");
  view().playAnime(1);
  EXPECT_EQ(section(), "daiji2");
  // Boundaries (odd multiples of 22.5) open the sector counter-clockwise of them.
  struct Edge {
    double degrees;
    int direction;
  };
  for (const Edge& e : {Edge{22.5, 3}, Edge{67.5, 4}, Edge{112.5, 5}, Edge{157.5, 6}, Edge{202.5, 7},
                        Edge{247.5, 8}, Edge{-67.5, 1}, Edge{-22.5, 2}, Edge{0, 2}, Edge{180, 6}}) {
    EXPECT_EQ(town::directionOfAngle(e.degrees), e.direction) << e.degrees;
  }
}

TEST_F(Prototype, PathsOnTheShippedMap) {
  openOver("test_zhucheng");
  frame();
  // A diagonal from the start tile.
  std::optional<GridPath> path = model().findWay({11, 16}, {14, 13});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (GridPath{{12, 17}, {13, 16}, {14, 15}, {15, 14}}));
  // Round the scenery and the ground behind it (id 2 blocks here), no corner cut.
  path = model().findWay({9, 19}, {3, 19});
  ASSERT_TRUE(path);
  EXPECT_EQ(path->front(), (PathStep{10, 20}));
  EXPECT_EQ(path->back(), (PathStep{4, 20}));
  auto walks = [this](PathStep s) { return town::prototype::canWalk(view().eventAt({s.x - 1, s.y - 1})); };
  for (size_t i = 0; i < path->size(); ++i) {
    EXPECT_TRUE(walks((*path)[i]));
    if (i == 0) continue;
    const PathStep a = (*path)[i - 1], b = (*path)[i];
    if (a.x != b.x && a.y != b.y) EXPECT_TRUE(walks({a.x, b.y}) && walks({b.x, a.y}));
  }
}

TEST_F(Prototype, NearTheEdgesTheMapStopsAtItsBorder) {
  openOver("test_zhucheng");
  frame();
  view().resetMapPosition(500, 500);
  EXPECT_EQ(view().m_mapLayer->getPosition(), (engine::Vec2{0, 0}));
  view().resetMapPosition(-9000, -9000);
  EXPECT_EQ(view().m_mapLayer->getPosition(), (engine::Vec2{-(3200 - 960), -(1920 - 640)}));
  // A walk to the top-left corner ends with the map at its border, not centred.
  view().resetMapPosition(-420, -280);
  tapTile(2, 2);
  walkFor(4);
  EXPECT_EQ(view().heroTile(), (town::Cell{2, 2}));
  EXPECT_EQ(view().m_mapLayer->getPosition(), (engine::Vec2{0, -(1920 - 640)}));
}

TEST_F(Prototype, NineNineNineNineNineGoesBack) {
  openOver("test_zhucheng");
  tap(view().m_layout->getMember("btn_back"));
  frames(3);
  EXPECT_EQ(rootName(), "start");
}

}  // namespace
}  // namespace game_test
