// The tower journey: the sample realm's returning player taps the image of the town's tower
// building (building 8) and walks to its entrance, whose arrival opens the tower; sees the fleet
// on the start with the start's two follow-ups open and the route drawn, taps an open stage for
// the tower stage pop and fights it for real to the tower's win screen, whose back button returns
// through the back stack (the fleet replays its step). The stages between are reported won to
// the realm as the battle reports them (three more fights would only lengthen the run), and the
// reply copied into the cached record; the final stage is fought for real, and the return from
// its win screen opens the summary, whose reset starts a new run, after which the tower's own
// reset only tips.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/shared/request_layer.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "game/ui/qiancengta/qiancengta.h"
#include "host/base/util_json.h"
#include "host/ui/scroll_view.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kTower = "qiancengta";
constexpr const char* kStagePop = "pops.qiancengta_stage_pop";
constexpr const char* kOver = "qiancengta.qiancengta_over_pop";
constexpr const char* kReset = "qiancengta.qiancengta_reset_pop";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

class TowerJourney : public ::testing::Test {
 protected:
  TowerJourney() : j({.shotDir = shotDir("tower"), .account = journey::kSampleAccount, .settings = {}}) {}

  game::ui::qiancengta::View& view() { return static_cast<game::ui::qiancengta::View&>(*j.control(kTower)->m_view); }
  json record() { return *j.ctx().game_data->getCacheNetData("qiancengta"); }
  void onTower() {
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTower && j.control(kTower) && view().m_scroll; }, 900, "the tower"));
    for (int i = 0; i < 40; ++i) j.frame();
  }
  game::ui::qiancengta::TowerBlock* block(const std::string& id) {
    for (auto& b : view().m_blocks)
      if (b.stageId == id) return &b;
    return nullptr;
  }
  // The tower battle's start and its report of a won stage, as the battle screen sends them,
  // and the report's copy into the cached record.
  void winStage(int stage) {
    bool started = false;
    const std::string start = *j.ctx().game_url->getUrlForKey("expedition_battle");
    j.ctx().network->sendHttpRequest(
        [&](const std::string&, const host::util_json&, int code, const std::string&, const std::string&) {
          started = code == 0;
        },
        start, "GET", {{"stage", stage}}, start);
    ASSERT_TRUE(j.waitFor([&] { return started; }, 600, "expedition_battle"));
    bool replied = false;
    json reply;
    const std::string url = *j.ctx().game_url->getUrlForKey("expedition_complete");
    j.ctx().network->sendHttpRequest(
        [&](const std::string&, const host::util_json& r, int code, const std::string&, const std::string&) {
          replied = true;
          if (code == 0) reply = r.getNodeWithKey("data").value();
        },
        url, "GET", {{"stage_info", 0}, {"is_win", 1}, {"stage", stage}}, url);
    ASSERT_TRUE(j.waitFor([&] { return replied; }, 600, "expedition_complete"));
    auto cached = j.ctx().game_data->getCacheNetData("qiancengta");
    for (const char* key : {"compelete_stages", "enemy_count", "reward_all", "show_attrs", "show_buff"})
      if (reply.contains(key)) (*cached)[key] = reply[key];
  }
  // Out to the formation screen and back through the back stack.
  void viaFormation() {
    ASSERT_TRUE(j.press(kTower, 45));
    ASSERT_TRUE(j.waitFor([&] { return j.screen() == "game_formation"; }, 600, "the formation"));
    for (int i = 0; i < 20; ++i) j.frame();
    j.ctx().framework.static_rootControl->goBack();
    onTower();
  }

  Journey j;
};

TEST_F(TowerJourney, FromTheTownsTowerBuildingToTheSummaryAndANewRun) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  for (int i = 0; i < 30; ++i) j.frame();
  {
    auto& map = static_cast<game::ui::game_main_scene::MapView&>(*j.control(kTown)->m_view);
    ASSERT_TRUE(map.m_map && map.m_mapLayer);
    // The building's image stands two cells above its entrance (16, 14).
    j.tapAt(map.m_mapLayer->getPosition() + map.cellCentre(17, 13));
  }
  onTower();
  EXPECT_EQ(j.ctx().game_data->getHeroPos(), (std::pair<int, int>{17, 15})) << "the walk ended at the entrance";

  // A fresh run: the fleet on the start, stages 2 and 3 open, the route to both drawn.
  ASSERT_TRUE(view().m_fleet);
  EXPECT_EQ(view().m_fleet->getPosition(), view().stagePos("1"));
  ASSERT_EQ(view().m_blocks.size(), 8u);
  EXPECT_EQ(block("2")->m_status, 3);
  EXPECT_EQ(block("3")->m_status, 3);
  EXPECT_EQ(block("4")->m_status, 2);
  EXPECT_GT(view().m_route->dotCount(), 10u);
  EXPECT_EQ(j.member<engine::LabelTTF>(kTower, "shengyu_count")->getString(), "1");

  // A closed stage opens nothing; an open one opens its pop.
  auto tapBlock = [&](const std::string& id) {
    j.tapAt(view().m_scroll->getContainer()->convertToWorldSpace(view().stagePos(id)));
    for (int i = 0; i < 10; ++i) j.frame();
  };
  tapBlock("4");
  EXPECT_FALSE(j.hasPop(kStagePop));
  tapBlock("3");
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStagePop); }, 120, "the stage pop"));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_EQ(j.member<engine::LabelTTF>(kStagePop, "name_label")->getString(), "星环游骑");
  EXPECT_FALSE(j.member<engine::LabelTTF>(kStagePop, "first_label")->getString().empty());
  ASSERT_TRUE(j.press(kStagePop, 6000));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 120, "the tower's battle"));

  // Stage 3 fought and won; the win screen's back button returns through the back stack, where
  // the fleet replays the step from the start.
  ASSERT_EQ(journey::fightToResult(j, {"battle_over.qiancengta_win", "battle_over.battle_lose"}),
            "battle_over.qiancengta_win");
  for (int i = 0; i < 120; ++i) j.frame();
  ASSERT_TRUE(j.closeFromTop({{"pops/hetisuipian_pop", 999}}));
  ASSERT_TRUE(j.press("battle_over.qiancengta_win", 500));
  onTower();
  EXPECT_EQ(block("4")->m_status, 3);
  EXPECT_EQ(block("5")->m_status, 3);
  EXPECT_NE(view().m_fleet->getPosition(), view().stagePos("1")) << "the fleet moved off the start";
  for (int i = 0; i < 150; ++i) j.frame();
  EXPECT_EQ(view().m_fleet->getPosition(), view().stagePos("3"));
  EXPECT_FALSE(j.hasPop(kOver));

  // On to the final stage, which is fought for real: the return from its win screen opens the
  // summary and the fleet is gone.
  for (int stage : {4, 6, 7}) winStage(stage);
  viaFormation();
  EXPECT_FALSE(j.hasPop(kOver)) << "not before the final stage";
  EXPECT_EQ(block("9")->m_status, 3) << "the final stage is open";
  tapBlock("9");
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStagePop); }, 120, "the final stage's pop"));
  for (int i = 0; i < 20; ++i) j.frame();
  ASSERT_TRUE(j.press(kStagePop, 6000));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 120, "the final stage's battle"));
  ASSERT_EQ(journey::fightToResult(j, {"battle_over.qiancengta_win", "battle_over.battle_lose"}),
            "battle_over.qiancengta_win");
  for (int i = 0; i < 120; ++i) j.frame();
  ASSERT_TRUE(j.closeFromTop({{"pops/hetisuipian_pop", 999}}));
  ASSERT_TRUE(j.press("battle_over.qiancengta_win", 500));
  onTower();
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kOver); }, 300, "the summary"));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_FALSE(view().m_fleet);
  EXPECT_EQ(j.member<engine::LabelTTF>(kOver, "own_plant_count")->getString(), "5");
  EXPECT_EQ(j.member(kOver, "total_reward_node")->getChildrenCount(), 10u) << "ten rewards in two rows";

  // The summary's reset: a new run around the start, the summary closed.
  ASSERT_TRUE(j.press(kOver, 3));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kReset); }, 120, "the reset pop"));
  for (int i = 0; i < 15; ++i) j.frame();
  ASSERT_TRUE(j.press(kReset, 5));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kReset) && !j.hasPop(kOver); }, 600, "the run reset"));
  for (int i = 0; i < 30; ++i) j.frame();
  EXPECT_EQ(record()["compelete_stages"], json::array());
  EXPECT_EQ(block("2")->m_status, 3);
  EXPECT_EQ(view().m_fleet->getPosition(), view().stagePos("1"));
  EXPECT_EQ(j.member<engine::LabelTTF>(kTower, "shengyu_count")->getString(), "0");

  // No resets left: the tower's button only tips.
  ASSERT_TRUE(j.press(kTower, 44));
  for (int i = 0; i < 20; ++i) j.frame();
  EXPECT_FALSE(j.hasPop(kReset));

  ASSERT_TRUE(j.press(kTower, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 900, "the town again"));
}

}  // namespace
