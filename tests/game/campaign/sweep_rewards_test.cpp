// A sweep bundle's rewards over the player's state: the new cards and pieces are named by their
// config ids (`c_id`), which the reward icons and names are looked up by.
#include <gtest/gtest.h>

#include "game/campaign/campaign_screens.h"
#include "tests/game/game_data_fixture.h"

namespace game_test {
namespace {

class SweepRewards : public StoreFixture {};

TEST_F(SweepRewards, NewCardsAndPiecesAreNamedByTheirConfigIds) {
  store().setCardsByJsonData({{"K", card("K", 101)}});
  // A weapon of kind 202 in family 1: the kind is the config id, the family is not.
  store().setEquipDataByJsonData({{"w5", piece("w5", 202, 1)}});
  const json bundle = {{"cards", {"K", "gone"}}, {"equip", {"w5", "gone"}}, {"item", {"11"}}};
  EXPECT_EQ(game::campaign::sweepRowRewards(*ctx, bundle), json::parse(R"([[1, "101", 1], [2, "202", 1], [3, "11", 1]])"));
}

}  // namespace
}  // namespace game_test
