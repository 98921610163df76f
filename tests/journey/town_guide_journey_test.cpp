// The new player's road from the first login to free play (tests/journey/new_player_steps.h),
// every step by real touches; then the campaign button leads to the chapter map again, with no
// tutorial left on it, the first stage won and the second current.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/campaign/campaign_rules.h"
#include "game/context.h"
#include "game/game_data.h"
#include "tests/journey/new_player_steps.h"

namespace {

using journey::Journey;
using namespace journey;

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

TEST(TownGuideJourney, ANewPlayerIsGuidedFromTheFirstLoginToFreePlay) {
  Journey j({.shotDir = shotDir("town_guide")});
  ASSERT_NO_FATAL_FAILURE(playToFreePlay(j));
  game::AppContext& ctx = j.ctx();
  const int reached = ctx.game_guide_controller.getIdByTeam(1);
  j.shootNow();
  ASSERT_TRUE(j.press(kTown, 200));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "chapter"; }, 900, "the chapter map in free play"));
  for (int i = 0; i < 60; ++i) j.frame();
  EXPECT_FALSE(j.hasPop(kPointer)) << "no tutorial on the chapter map at step " << reached;
  auto record = ctx.game_data->getCacheNetData("mapinfo");
  ASSERT_TRUE(record);
  EXPECT_EQ(game::campaign::chapterStatus(*record, "101"), game::campaign::kChapterCurrent);
  EXPECT_EQ(game::campaign::stageStatus(*record, "101", "10101"), game::campaign::kStageOpen);
  EXPECT_EQ(game::campaign::stageStatus(*record, "101", "10102"), game::campaign::kStageCurrent);
  j.shootNow();
}

}  // namespace
