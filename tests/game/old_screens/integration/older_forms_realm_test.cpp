// The realm's older request forms over real HTTP, against the client's own rules on the sample
// player: `cards.level_up` {master, materials} levels the master by the feeding preview's
// experience and money and the level rule, answers {<master>: record} with the cards' delta, and
// refuses without changing anything; `combiner.set_combiner` {combiner_id} fields that combiner
// alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "game/heroes/level_up_rules.h"
#include "game/shared/game_util.h"
#include "realm/realm.h"
#include "tests/game/formation/formation_screen_fixture.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace game_test {
namespace {

using realm_test::envelope;
using realm_test::form;
using realm_test::Pairs;

constexpr const char* A = "1011-261201080000-a00000";  // position 1, level 10, quality 5
constexpr const char* M1 = "1130-261204080012-a00012";  // outside the team, level 14, quality 2
constexpr const char* M2 = "1150-261203080029-a00029";  // outside the team, level 13, base_type 2
constexpr const char* InTeam = "1020-261202080001-a00001";
constexpr const char* Assistant = "1080-261208080007-a00007";

class OlderForms : public FormationScreens {
 protected:
  OlderForms() { realm.start(); }
  json call(const std::string& method, Pairs params) {
    params.push_back({"user_token", rc_test::kSampleToken});
    return envelope(realm_test::get(realm, realm::Server::game, "/api/?method=" + method + "&" + form(params)));
  }
  json serverState() { return call("cards.open", {})["data"]; }
  json serverStatus() { return call("cards.open", {})["user_status"]; }
  // The experience the feeding preview gathers from the materials: fed to a card at a level the
  // level_up table has no row for, it all stays as that card's experience.
  double gathered(const json& materials) {
    return ctx->game_util->previewCardLevel({{"level", 100000}, {"exp", 0}, {"quality", 5}}, materials).exp;
  }
  realm::Realm realm{RC_REALM_DATA_DIR};
};

TEST_F(OlderForms, LevelUpFeedsCardsByThePreviewAndTheLevelRule) {
  const json before = serverState();
  const json status = serverStatus();
  const json master = before["cards"][A];
  const json materials = json::array({M1, M2});
  const double gain = gathered(materials);
  ASSERT_GT(gain, 0);
  const game::CardLevelPreview cost = ctx->game_util->previewCardLevel(master, materials);
  ASSERT_GT(cost.money, 0);
  const json& levels = *ctx->config.getConfigTable("level_up");
  const json& detail = (*ctx->config.getConfigTable("character_detail"))[engine::loose::idText(master["c_id"]).value_or("")];
  const double ceiling = engine::loose::toNumber(status["level"]).value_or(0);
  const game::heroes::ExpFeed want = game::heroes::feedExperience(
      engine::loose::toNumber(master["level"]).value_or(0), engine::loose::toNumber(master["exp"]).value_or(0), gain,
      [&](double l) { return game::heroes::levelRequirement(levels, detail, l); }, [&] { return ceiling; });

  json reply = call("cards.level_up", {{"master", A}, {"materials", std::string(M1) + "_" + M2}});
  ASSERT_EQ(reply["status"], "0") << reply.dump();
  const json after = serverState();
  EXPECT_EQ(after["cards"][A]["level"].get<double>(), want.level);
  EXPECT_EQ(after["cards"][A]["exp"].get<double>(), want.exp);
  EXPECT_GT(want.level, master["level"].get<double>()) << "the feed passes a level";
  EXPECT_EQ(reply["data"], json({{A, after["cards"][A]}}));
  EXPECT_FALSE(after["cards"].contains(M1));
  EXPECT_FALSE(after["cards"].contains(M2));
  EXPECT_EQ(reply["user_status"]["money"].get<double>(), status["money"].get<double>() - cost.money);
  const json& cards = reply["_client_cache_update"]["cards"]["cards"];
  EXPECT_EQ(cards["update"][0], after["cards"][A]);
  EXPECT_EQ(cards["remove"], materials);
  // The client's store takes the delta as the request layer applies it.
  ASSERT_TRUE(store().updateCardsOpenByJsonData(after));
  EXPECT_EQ((*store().getCardDataById(A).card)["level"], after["cards"][A]["level"]);
}

TEST_F(OlderForms, LevelUpRefusalsChangeNothing) {
  struct Case {
    const char* what;
    Pairs params;
  };
  const std::vector<Case> cases = {
      {"no materials", {{"master", A}, {"materials", ""}}},
      {"an unknown master", {{"master", "nope"}, {"materials", M1}}},
      {"an unknown material", {{"master", A}, {"materials", "nope"}}},
      {"the master fed to itself", {{"master", A}, {"materials", A}}},
      {"a material twice", {{"master", A}, {"materials", std::string(M1) + "_" + M1}}},
      {"a material in the team", {{"master", A}, {"materials", InTeam}}},
      {"a material among the assistants", {{"master", A}, {"materials", Assistant}}},
      {"a master at the player's level", {{"master", "1120-261203080011-a00011"}, {"materials", M1}}},
  };
  const json before = serverState();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json reply = call("cards.level_up", c.params);
    EXPECT_NE(reply["status"], "0");
    EXPECT_FALSE(reply.value("msg", "").empty()) << "a refusal says why";
    EXPECT_EQ(serverState()["cards"], before["cards"]);
  }
}

TEST_F(OlderForms, SetCombinerWithOneIdFieldsThatOneAlone) {
  EXPECT_EQ(serverState()["combiner_in_use"], json::array({"1"}));
  json reply = call("combiner.set_combiner", {{"combiner_id", "2"}});
  ASSERT_EQ(reply["status"], "0") << reply.dump();
  EXPECT_EQ(serverState()["combiner_in_use"], json::array({"2"}));
  EXPECT_EQ(reply["_client_cache_update"]["combiner"]["combiner_in_use"]["update"], json::array({"2"}));
  for (const char* refused : {"5", "1_2", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_NE(call("combiner.set_combiner", {{"combiner_id", refused}})["status"], "0");
    EXPECT_EQ(serverState()["combiner_in_use"], json::array({"2"}));
  }
  // The current form still takes its list.
  ASSERT_EQ(call("combiner.set_combiner", {{"combiner_ids", "1_2"}})["status"], "0");
  EXPECT_EQ(serverState()["combiner_in_use"], json::array({"1", "2"}));
}

}  // namespace
}  // namespace game_test
