// One combat value: the figure the realm keeps in user_status (and shows in the arena) equals
// the one the client's town bar computes over the records it downloaded, for one table of
// line-ups as the realm's own methods leave them: a new player, the sample player, after a
// realm level-up of a line-up card and after equipping a piece; and a profile's line-up view
// shows the same rule's attributes in whole numbers.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/game_data.h"
#include "game/shared/game_data_util.h"
#include "realm/data.h"
#include "realm/realm.h"
#include "tests/game/game_fixture.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace game_test {
namespace {

constexpr const char* kLevelled = "1011-261201080000-a00000";  // the sample's level-10 card at position 1

class OneCombatValue : public GameFixture {
 protected:
  OneCombatValue() {
    // The client reads the tables the realm serves.
    json tables = json::object();
    for (const auto& [name, table] : realm::load_data(RC_REALM_DATA_DIR).configs) tables[name] = table;
    writeConfigs(tables);
    realm.start();
  }

  json call(const std::string& token, const std::string& method, realm_test::Pairs params = {}) {
    params.push_back({"user_token", token});
    return realm_test::envelope(
        realm_test::get(realm, realm::Server::game, "/api/?method=" + method + "&" + realm_test::form(params)));
  }

  // The client's town figure over the line-up the realm sends, after the checks that the realm's
  // status and its arena carry that figure.
  long long townFigure(const std::string& token) {
    const json open = call(token, "cards.open");
    EXPECT_EQ(open["status"], "0");
    game::GameData& store = *ctx->game_data;
    store.setUserStatusDataByJsonData(open["user_status"]);
    EXPECT_TRUE(store.updateCardsOpenByJsonData(open["data"]));
    const long long town = game::GameDataUtil(*ctx).getTotalCombat();
    EXPECT_EQ(open["user_status"]["combat"], town) << "the realm's user_status";
    EXPECT_EQ(call(token, "arena.index")["data"]["combat"], town) << "the arena";
    return town;
  }

  std::string newPlayer() {
    const json made = realm_test::envelope(realm_test::get(
        realm, realm::Server::master,
        "/login/?method=new_user&" +
            realm_test::form({{"role", "1"}, {"account", "one-figure"}, {"server_name", "1"}, {"show_name", "一值"}})));
    EXPECT_EQ(made["status"], "0");
    return made["data"]["uid"];
  }

  realm::Realm realm{RC_REALM_DATA_DIR};
};

TEST_F(OneCombatValue, TheRealmKeepsTheTownsFigureAfterEveryChange) {
  struct Step {
    const char* what;
    std::function<std::string()> act;  // the token whose line-up is checked next
  };
  const std::string sample = rc_test::kSampleToken;
  const Step steps[] = {
      {"a new player", [&] { return newPlayer(); }},
      {"the sample player (the town's 139,000)", [&] { return sample; }},
      {"after a realm level-up of a line-up card",
       [&] {
         // Eleven chips of 500: past the 5,000 level 10 needs.
         const json up = call(sample, "cards.strengthen", {{"master", kLevelled}, {"item_count", "0_0_0_11"}});
         EXPECT_EQ(up["status"], "0") << up["msg"];
         EXPECT_EQ(up["data"][kLevelled]["level"], 11);
         return sample;
       }},
      {"after equipping a piece at position 5",
       [&] {
         const json on = call(sample, "equip.put_on", {{"equip_id", "e0007"}, {"pos", "4"}});
         EXPECT_EQ(on["status"], "0") << on["msg"];
         return sample;
       }},
  };
  long long before = -1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::string token = step.act();
    const long long figure = townFigure(token);
    EXPECT_GT(figure, 0);
    EXPECT_NE(figure, before) << "each step moves the figure";
    before = figure;
  }
}

// The line-up view of a profile (user.info) shows each card's attributes as the client's card
// pop computes them, in whole numbers.
TEST_F(OneCombatValue, AProfileShowsTheClientsAttributesInWholeNumbers) {
  const std::string sample = rc_test::kSampleToken;
  ASSERT_GT(townFigure(sample), 0);  // the client's store holds the sample's records
  const json info = call(sample, "user.info", {{"uid", "10001"}});
  ASSERT_EQ(info["status"], "0");
  const json& cards = info["data"]["cards"];
  ASSERT_FALSE(cards.empty());
  for (const auto& [id, card] : cards.items()) {
    SCOPED_TRACE(id);
    const game::AttrTable want = game::GameDataUtil(*ctx).getCardAttrsById(game::Id(id));
    for (const char* name : {"hp", "atk", "pdef", "mdef", "speed"}) {
      ASSERT_TRUE(card["attrs"][name].is_number_integer()) << name << " " << card["attrs"][name];
      EXPECT_EQ(card["attrs"][name].get<double>(), std::floor(want.get(name))) << name;
    }
  }
}

}  // namespace
}  // namespace game_test
