// The map camera: the clamp that keeps the map over the screen at the scale shown, centring,
// the zoom steps and their limits, the pinch factor held in [1, 2] and kept across pinches, the
// tap's slop and the city hit range.
#include <gtest/gtest.h>

#include "game/ui/worldwar/map_camera.h"

namespace {

using engine::Vec2;
namespace ww = game::ui::worldwar;

constexpr engine::Size kScreen{960, 640};
constexpr engine::Size kMap{2048, 2048};

TEST(MapCamera, TheClampKeepsTheMapOverTheScreenAtTheScaleShown) {
  struct Case {
    double zoomSteps;  // from 2, in steps of 0.5
    Vec2 asked;
    Vec2 placed;
  };
  // At zoom 2 the map is 4096 wide: x in [960 - 4096, 0]; at zoom 1 it is 2048: x in [-1088, 0].
  for (const Case& c : {Case{0, {-100, -200}, {-100, -200}}, Case{0, {50, 10}, {0, 0}},
                        Case{0, {-5000, -5000}, {-3136, -3456}}, Case{-2, {-1500, -1500}, {-1088, -1408}},
                        Case{2, {-6000, -6000}, {-5184, -5504}}}) {
    SCOPED_TRACE(c.zoomSteps);
    ww::MapCamera camera(kScreen, kMap);
    for (int i = 0; i < std::abs(c.zoomSteps); ++i) camera.zoomStep(c.zoomSteps > 0 ? 1 : -1);
    camera.place(c.asked);
    EXPECT_EQ(camera.position(), c.placed);
  }
  // A map narrower than the screen at the scale shown stays at the origin.
  ww::MapCamera small(kScreen, {400, 300});
  small.zoomStep(-1);
  small.zoomStep(-1);
  small.place({-50, -50});
  EXPECT_EQ(small.position(), (Vec2{0, 0}));
}

TEST(MapCamera, CentringPutsThePointUnderTheScreenCentreUnlessTheClampHoldsTheMap) {
  ww::MapCamera camera(kScreen, kMap);
  camera.centreOn({5650, 3000});  // layer (1412.5, 750)
  EXPECT_EQ(camera.position(), (Vec2{480 - 2825, 320 - 1500}));
  EXPECT_EQ(camera.screenPointOf({1412.5f, 750}), (Vec2{480, 320}));
  camera.centreOn({200, 200});  // near the bottom-left corner: the map keeps covering the screen
  EXPECT_EQ(camera.position(), (Vec2{0, 0}));
  EXPECT_EQ(camera.screenPointOf({50, 50}), (Vec2{100, 100}));
}

TEST(MapCamera, ZoomStepsStayBetweenOneAndThree) {
  ww::MapCamera camera(kScreen, kMap);
  EXPECT_DOUBLE_EQ(camera.zoom(), 2);
  const double in[] = {2.5, 3, 3, 3};
  for (double expected : in) {
    camera.zoomStep(1);
    EXPECT_DOUBLE_EQ(camera.zoom(), expected);
  }
  const double out[] = {2.5, 2, 1.5, 1, 1};
  for (double expected : out) {
    camera.zoomStep(-1);
    EXPECT_DOUBLE_EQ(camera.zoom(), expected);
    EXPECT_DOUBLE_EQ(camera.scale(), expected);
  }
}

TEST(MapCamera, ThePinchFactorFollowsTheSquaredDistancesWithinOneAndTwoAndIsKept) {
  ww::MapCamera camera(kScreen, kMap);
  camera.place({-1000, -1000});
  camera.pinchBegin(100 * 100);
  camera.pinchMove(110 * 110, {480, 320});
  EXPECT_NEAR(camera.factor(), 1.21, 1e-9);
  EXPECT_NEAR(camera.scale(), 2.42, 1e-9);
  camera.pinchMove(100 * 100, {480, 320});
  EXPECT_NEAR(camera.factor(), 1, 1e-9) << "the ratio is taken from the last move";
  camera.pinchMove(50 * 50, {480, 320});
  EXPECT_DOUBLE_EQ(camera.factor(), 1) << "held at 1";
  camera.pinchMove(500 * 500, {480, 320});
  EXPECT_DOUBLE_EQ(camera.factor(), 2) << "held at 2";
  EXPECT_DOUBLE_EQ(camera.scale(), 4);

  // A zoom step shows the zoom level alone; the next pinch starts from the factor reached.
  camera.zoomStep(-1);
  EXPECT_DOUBLE_EQ(camera.scale(), 1.5);
  EXPECT_DOUBLE_EQ(camera.factor(), 2);
  camera.pinchBegin(200 * 200);
  camera.pinchMove(100 * 100, {480, 320});
  EXPECT_DOUBLE_EQ(camera.factor(), 1);
  camera.pinchBegin(100 * 100);
  camera.pinchMove(120 * 120, {480, 320});
  EXPECT_NEAR(camera.factor(), 1.44, 1e-9);
  EXPECT_NEAR(camera.scale(), 1.5 * 1.44, 1e-9);
}

TEST(MapCamera, APinchKeepsTheLayerPointUnderTheFocusAndIsClampedAndHitTestedAsShown) {
  ww::MapCamera camera(kScreen, kMap);
  camera.place({-1000, -800});
  const Vec2 focus{300, 200};
  const Vec2 under = camera.layerPointAt(focus);
  camera.pinchBegin(10000);
  camera.pinchMove(15000, focus);
  const Vec2 now = camera.layerPointAt(focus);
  EXPECT_NEAR(now.x, under.x, 1e-3);
  EXPECT_NEAR(now.y, under.y, 1e-3);
  // The clamp uses the scale shown: at 3 the map is 6144 wide.
  camera.place({-6000, -6000});
  EXPECT_EQ(camera.position(), (Vec2{960 - 6144, 640 - 6144}));
  // The tap's layer point divides by the scale shown.
  camera.place({-300, -600});
  EXPECT_EQ(camera.layerPointAt({0, 0}), (Vec2{100, 200}));
}

TEST(MapCamera, ATouchIsATapWhenItEndsLessThanFivePointsAwayInBothAxes) {
  struct Case {
    Vec2 end;
    bool tap;
  };
  for (const Case& c : {Case{{100, 100}, true}, Case{{104.9f, 95.1f}, true}, Case{{105, 100}, false},
                        Case{{100, 95}, false}, Case{{96, 104}, true}, Case{{140, 100}, false}}) {
    EXPECT_EQ(ww::MapCamera::isTap({100, 100}, c.end), c.tap) << c.end.x << "," << c.end.y;
  }
}

TEST(MapCamera, ACityIsHitWithinFortyLayerUnitsInBothAxesTheNearestWinning) {
  nlohmann::json table = nlohmann::json::object();
  const int positions[3][2] = {{400, 400}, {680, 400}, {400, 760}};  // layer (100,100), (170,100), (100,190)
  for (int id = 1; id <= 3; ++id) {
    nlohmann::json row = {{"positionX", positions[id - 1][0]}, {"positionY", positions[id - 1][1]}};
    for (int slot = 1; slot <= 5; ++slot) {
      row["adjoinID" + std::to_string(slot)] = 0;
      row["path" + std::to_string(slot)] = nlohmann::json::array();
    }
    table[std::to_string(id)] = row;
  }
  ww::WorldWarData graph;
  graph.initConfig(&table);
  struct Case {
    Vec2 at;
    std::optional<int> city;
  };
  for (const Case& c : {Case{{100, 100}, 1}, Case{{60.1f, 60.1f}, 1}, Case{{140, 100}, 2}, Case{{134, 100}, 1},
                        Case{{136, 100}, 2}, Case{{60, 100}, std::nullopt}, Case{{100, 151}, 3},
                        Case{{100, 145}, std::nullopt}, Case{{300, 300}, std::nullopt}}) {
    EXPECT_EQ(ww::cityAt(graph, c.at), c.city) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
