// The tutorial's helpers and the forced-guide offers: the two-button alert and its closing, the
// player's own figure, the mask with its clear opening, and the offers' checks and alert.
#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "game/guide/guide_toolkit.h"
#include "tests/game/guide/guide_fixture.h"

namespace game_test {
namespace {

class GuideToolkitTest : public GuideFixture {};

TEST_F(GuideToolkitTest, AlertViewOpensATwoButtonAlertAndClosesIt) {
  int ok = 0, cancel = 0;
  // The counters are locals captured by reference, so both callbacks have to run before this test
  // body ends.
  game::AlertViewParams p;
  p.title = "";
  p.text = "开始吗？";
  p.okBtnText = "开始引导";
  p.cancelBtnText = "跳过引导";
  p.okBtnCallBack = [&ok] { ++ok; };
  p.cancelBtnCallBack = [&cancel] { ++cancel; };
  game::openAlertView(*ctx, p);
  frame();
  auto alerts = instances("global_pop");
  ASSERT_EQ(alerts.size(), 1u);
  // Reads the parameters from the opened screen's model, so the checks below see what the pop
  // received and not what was put into p.
  const game::ScreenParams& params = *alerts[0]->m_model->m_params;
  EXPECT_EQ(params.get("text"), "开始吗？");
  EXPECT_EQ(params.get("ok_text"), "开始引导");
  EXPECT_EQ(params.get("cancel_text"), "跳过引导");
  EXPECT_TRUE(params.get("cancel_btn").is_null()) << "both buttons";
  // Both callbacks are run by name on the pop's parameters, with no button tapped.
  params.call("onOkCall");
  params.call("onCancelCall");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 1);
  game::closeAlertView(*ctx);
  EXPECT_EQ(count("global_pop"), 0u);

  // p is reused, so the texts and callbacks stay as they were and only the two flags differ. The
  // first alert is already closed, which is why index 0 below is the new one.
  p.onlyOneBtn = true;
  p.closeFlag = true;
  game::openAlertView(*ctx, p);
  frame();
  const game::ScreenParams& one = *instances("global_pop")[0]->m_model->m_params;
  // One button is an explicit false, while two buttons leave the key null. Code that reads
  // cancel_btn must therefore not treat null as false.
  EXPECT_EQ(one.get("cancel_btn"), false);
  EXPECT_EQ(one.get("can_close"), true);
}

TEST_F(GuideToolkitTest, OwnFigureComesFromTheRoleRow) {
  // Role 1 names a usable image, role 2 a path that climbs out of its directory, and role 3 a
  // plain name that gives no figure. Role 9 below has no row at all.
  writeConfig("role_detail", {{"1", {{"img", "role_1.png"}}}, {"2", {{"img", "../secret"}}}, {"3", {{"img", "nope"}}}});
  struct Case {
    json role;
    bool figure;
  };
  for (Case c : {Case{1, true}, Case{2, false}, Case{3, false}, Case{9, false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.role.dump());
    // The null case sends a record without a role key, not a role set to null.
    ctx->game_data->setUserStatusDataByJsonData(c.role.is_null() ? json::object() : json{{"role", c.role}});
    EXPECT_EQ(game::createOwnBigImgHalf(*ctx) != nullptr, c.figure);
  }
}

TEST_F(GuideToolkitTest, AnyRolesFigureComesFromItsRowWhateverThePlayersRole) {
  writeConfig("role_detail", {{"1", {{"img", "role_1.png"}}}, {"2", {{"img", "../secret"}}}});
  // The player's own role is the one whose image is refused, so a figure for role 1 can only come
  // from the argument.
  ctx->game_data->setUserStatusDataByJsonData({{"role", 2}});
  EXPECT_NE(game::createRoleBigImgHalf(*ctx, 1), nullptr);
  EXPECT_NE(game::createRoleBigImgHalf(*ctx, "1"), nullptr) << "a role as text";
  EXPECT_EQ(game::createRoleBigImgHalf(*ctx, 2), nullptr) << "an unsafe image name";
  EXPECT_EQ(game::createRoleBigImgHalf(*ctx, 7), nullptr) << "no row";
  // An array cannot name a row; the result has to be null and not an exception.
  EXPECT_EQ(game::createRoleBigImgHalf(*ctx, json::array()), nullptr);
}

TEST_F(GuideToolkitTest, MaskDarkensAllButTheOpening) {
  // The opening is 100 wide and 50 high with its lower left corner at (200, 300), so it spans x
  // 200 to 300 and y 300 to 350.
  engine::NodePtr mask = game::createMask(*ctx, 100, 50, {200, 300});
  ASSERT_TRUE(mask);
  // Points inside a band are dark; the opening is in none.
  auto dark = [&](engine::Vec2 p) {
    for (const auto& band : mask->getChildren()) {
      if (band->boundingBox().containsPoint(p)) return true;
    }
    return false;
  };
  EXPECT_FALSE(dark({250, 325}));
  EXPECT_FALSE(dark({201, 301}));
  // One point on each side of the opening (below, above, left, right) and one near each of two
  // opposite screen corners, so a missing or short band shows up.
  for (engine::Vec2 p : {engine::Vec2{10, 10}, engine::Vec2{250, 200}, engine::Vec2{250, 400}, engine::Vec2{150, 325},
                         engine::Vec2{350, 325}, engine::Vec2{950, 630}}) {
    EXPECT_TRUE(dark(p)) << p.x << "," << p.y;
  }
}

TEST_F(GuideToolkitTest, ForcedGuideOffers) {
  // Teams 10 and 14 share guide_sort 4 and differ in progress: 14 stands at 1400, one short of the
  // 1401 that brings its offer further down.
  writeConfig("guide_team", {{"10", {{"guide_sort", 4}}}, {"13", {{"guide_sort", 1}}}, {"14", {{"guide_sort", 4}}}});
  serverSteps({{"10", 1001}, {"13", 1301}, {"14", 1400}});
  EXPECT_EQ(guide().checkGuideType("game_main_scene"), "10");
  EXPECT_EQ(guide().checkGuideType("player_level_up_pop"), "10");
  EXPECT_FALSE(guide().checkGuideType("battle_over_scene")) << "team 17 is not reached";
  EXPECT_FALSE(guide().checkGuideType()) << "the default screen offers nothing";

  // The alert: skipping ends the offer for good.
  int started = 0, ended = 0;
  // started grows only when the entry handed over is team 10's, so an offer for another team would
  // not count as a start.
  EXPECT_TRUE(guide().guideHelper([&](const json& entry) { started += entry["team"] == "10"; }, "game_main_scene",
                                  [&] { ++ended; }));
  frame();
  auto alerts = instances("global_pop");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->m_model->m_params->get("ok_text"), "开始引导");
  // Puts a forced guide in place by hand, so that the skip has something to clear; the two null
  // checks below depend on it.
  ctx->game_data->setForceGuideInfo({{"team", "10"}, {"step", 1001}});
  alerts[0]->m_model->m_params->call("onCancelCall");
  frame();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(started, 0);
  // The skip is stored in the local data under the team's id. That mark keeps team 10 from being
  // offered again while its server step is still 1001.
  EXPECT_EQ(ctx->game_data->getUserLocalDataByKey("force_guide"), (json{{"10", true}}));
  EXPECT_TRUE(ctx->game_data->getForceGuideInfo().is_null());
  EXPECT_TRUE(ctx->game_data->getForceGuideInfoByTeam("10").is_null());
  EXPECT_EQ(count("global_pop"), 0u);
  EXPECT_FALSE(guide().checkGuideType("game_main_scene")) << "team 10 is marked; 14 has not reached its step";

  serverSteps({{"14", 1401}});
  // No end callback is passed this time; the offer must work without one.
  EXPECT_TRUE(guide().guideHelper([&](const json& entry) { started += entry["team"] == "14"; }, "game_main_scene"));
  frame();
  instances("global_pop")[0]->m_model->m_params->call("onOkCall");
  frame();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(count("global_pop"), 0u);
  // A screen name without an offer gives false, even with a null start callback.
  EXPECT_FALSE(guide().guideHelper(nullptr, "nnnnnllll"));
}

}  // namespace
}  // namespace game_test
