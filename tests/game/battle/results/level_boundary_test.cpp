// The client's experience bars over the shared boundary table (tests/support/level_boundary_cases.h):
// fed the walk the realm sends, the win screen's walk and the sweep result's fills end on the
// level the realm leaves the player at, and the level-up pop opens only when the realm raised
// the level. Experience equal to a span fills its bar and goes no further.
#include <gtest/gtest.h>

#include "game/battle/results/battle_results.h"
#include "game/campaign/campaign_rules.h"
#include "tests/support/level_boundary_cases.h"

namespace {

using nlohmann::json;
namespace r = game::battle::results;

TEST(LevelBoundary, TheBarsEndOnTheLevelTheRealmLeaves) {
  for (const rc_test::LevelCase& c : rc_test::kLevelCases) {
    SCOPED_TRACE(c.name);
    const json walk = json::parse(c.walk);

    // The win screen: each report of the bar moves on while experience is left over.
    std::optional<r::ExpChain> chain = r::ExpChain::from(walk);
    ASSERT_TRUE(chain);
    r::LevelShow shown = chain->first();
    int rows = 1;
    while (std::optional<r::LevelShow> next = chain->onShown(shown.span)) {
      shown = *next;
      ++rows;
    }
    EXPECT_EQ(shown.level, c.levelAfter) << "the win screen's last level";
    // Its first row shows the experience before (the screen's rule); a later row shows the rest.
    if (rows > 1) EXPECT_EQ(shown.value, c.expAfter);
    EXPECT_EQ(chain->rowCount() > 1, c.levelAfter > c.level) << "the level-up pop opens only on a rise";
    if (c.levelAfter > c.level) EXPECT_EQ(chain->endLevel(), c.levelAfter) << "the pop's end level";

    // The sweep result: the fills from the old experience, the last one ending at what is left.
    const std::vector<game::campaign::ExpFill> fills = game::campaign::expFills(walk);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().level, c.levelAfter) << "the sweep bar's last level";
    EXPECT_EQ(fills.back().to, static_cast<double>(c.expAfter)) << "the sweep bar's last value";
  }
}

}  // namespace
