// The realm's level rule over the shared boundary table (tests/support/level_boundary_cases.h):
// the walk it sends and the level and experience it leaves are those the client's bars end on.
#include "realm/rules/player_level.h"

#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/player_state.h"
#include "realm/types.h"
#include "tests/support/level_boundary_cases.h"

namespace {

using nlohmann::json;

TEST(PlayerLevel, ExperienceEqualToTheSpanStaysInTheLevelOnlyMoreRaisesIt) {
  const realm::RealmData data = realm::load_data(RC_REALM_DATA_DIR);
  for (const rc_test::LevelCase& c : rc_test::kLevelCases) {
    SCOPED_TRACE(c.name);
    realm::Request request;
    request.configs = &data.configs;
    realm::Player player;
    player.data["user_status"] = {{"level", c.level}, {"exp", c.exp}, {"action_point", 0}};
    realm::CacheDelta delta;
    EXPECT_EQ(realm::gain_player_experience(request, player, static_cast<double>(c.gain), delta), json::parse(c.walk));
    const json& status = player.data["user_status"];
    EXPECT_EQ(status["level"], c.levelAfter);
    EXPECT_EQ(status["exp"], c.expAfter);
    if (c.levelAfter > c.level)
      EXPECT_EQ(status["exp_max"], data.configs.at("role")[std::to_string(c.levelAfter)]["exp"]) << "the new level's span";
  }
}

}  // namespace
