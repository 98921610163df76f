// The realm's level-up methods on the sample player, checked against the client's own preview
// rule: around a requirement the server's level and rest equal the preview's, refusals change
// nothing, and each change comes back as its delta.
#include <gtest/gtest.h>

#include "game/heroes/level_up_rules.h"
#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/player_state.h"

namespace {

using nlohmann::json;

constexpr const char* A = "1011-261201080000-a00000";  // level 10, quality 5
constexpr const char* K = "1150-261206080014-a00014";  // base_type 2, level 28 (above the player)

// std::to_string on a double would give "10.000000", which matches no row key. The cast gives "10"
// and cuts off any fraction.
std::string engine_text(double level) { return std::to_string(static_cast<long long>(level)); }

// Calls the realm's handlers directly, without a connection. Each test gets its own fixture, so
// the data is loaded anew and player is a copy of the sample player: a test can change cards,
// items and money without touching the next one.
class HeroMethods : public ::testing::Test {
 protected:
  HeroMethods() : data(realm::load_data(RC_REALM_DATA_DIR)), player(data.players.at("10001")) {}

  // The method name must be registered, as at() throws otherwise. The handler works on the
  // fixture's player, so the effects of one call are there for the next.
  realm::Reply call(const std::string& method, realm::Params params) {
    realm::Request request;
    request.method = method;
    request.params = std::move(params);
    request.configs = &data.configs;
    return realm::game_handlers().at(method)(request, player);
  }
  json& state() { return realm::player_state(player); }
  // The [] operator adds a null entry when the id is unknown, which would spoil a later comparison
  // of the whole state. Use it with ids of existing cards.
  json& card(const std::string& id) { return state()["cards"][id]; }
  // The row is found by the card's present c_id, so the requirement follows a change of form.
  double need(const std::string& id, double level) {
    const json& detail = data.configs.at("character_detail")[std::to_string(card(id)["c_id"].get<int>())];
    return game::heroes::levelRequirement(data.configs.at("level_up"), detail, level);
  }
  // The client's preview of feeding `gained` experience to the card as it stands.
  game::heroes::ExpFeed preview(const std::string& id, double gained) {
    // The player's level is the ceiling, as in the client. The card is read as it stands now, so
    // the preview must be taken before the realm method changes it.
    const double ceiling = player.data["user_status"]["level"].get<double>();
    return game::heroes::feedExperience(
        card(id)["level"].get<double>(), card(id)["exp"].get<double>(), gained, [&](double l) { return need(id, l); },
        [&] { return ceiling; });
  }

  // Must stay declared before player, which is initialised from it.
  realm::RealmData data;
  realm::Player player;
};

// The three starts lie on both sides of the limit. 11 short ends 1 below the requirement, and 10
// short meets it exactly, both at level 10; 9 short ends 1 above, which gives level 11 with a rest
// of 1.
TEST_F(HeroMethods, StrengthenLevelsExactlyAsThePreviewAroundARequirement) {
  // Item 7 gives 10: the card stands 11, 10 and 9 short of its requirement, then fed one item.
  for (double shortBy : {11.0, 10.0, 9.0}) {
    SCOPED_TRACE(shortBy);
    card(A)["level"] = 10;
    card(A)["exp"] = need(A, 10) - shortBy;
    const game::heroes::ExpFeed want = preview(A, 10);
    const double items = state()["items"]["7"][0].get<double>();
    realm::Reply reply = call("cards.strengthen", {{"master", A}, {"item_count", "1_0_0_0"}});
    ASSERT_EQ(reply.status, "0") << reply.msg;
    EXPECT_EQ(card(A)["level"].get<double>(), want.level);
    EXPECT_EQ(card(A)["exp"].get<double>(), want.exp);
    // The reply holds the whole card under its id, and the same card comes again in the cache
    // update. Items are updated by id as key, cards as a list, and the client's store relies on
    // these two shapes.
    EXPECT_EQ(reply.data[A], card(A));
    EXPECT_EQ(state()["items"]["7"][0].get<double>(), items - 1);
    EXPECT_EQ(reply.client_cache_update["item"]["items"]["update"]["7"], state()["items"]["7"]);
    EXPECT_EQ(reply.client_cache_update["cards"]["cards"]["update"][0], card(A));
  }
  EXPECT_EQ(card(A)["level"], 11) << "only the last one passed the level";
}

TEST_F(HeroMethods, StrengthenStopsAtThePlayersLevelAndKeepsTheRest) {
  // Exactly as many as the call uses, so the count reaches 0 and the entry itself must go.
  state()["items"]["10"] = json::array({3});
  card(A)["level"] = 11;
  card(A)["exp"] = need(A, 11) - 100;
  // Item 10 gives 500 each, 1500 in all. The first 100 fill level 11, and the remaining 1400 stay
  // on the card at level 12, the player's level, where no further level is taken.
  const game::heroes::ExpFeed want = preview(A, 3 * 500);
  realm::Reply reply = call("cards.strengthen", {{"master", A}, {"item_count", "0_0_0_3"}});
  ASSERT_EQ(reply.status, "0") << reply.msg;
  EXPECT_EQ(card(A)["level"], 12);
  EXPECT_EQ(card(A)["exp"].get<double>(), want.exp);
  EXPECT_EQ(card(A)["exp"], 1400) << "above the requirement, kept whole";
  EXPECT_FALSE(state()["items"].contains("10")) << "3 of 3 used: the item goes";
  EXPECT_EQ(reply.client_cache_update["item"]["items"]["remove"], json::array({"10"}));
}

TEST_F(HeroMethods, StrengthenRefusalsChangeNothing) {
  card(K)["level"] = 5;
  // A full copy, so any partial change shows up in the comparison. A refusal must therefore be
  // decided before the first write: for instance, no items may be taken before all four counts are
  // known to be valid.
  const json before = state();
  struct Case {
    const char* name;
    realm::Params params;
  } cases[] = {
      {"an unknown card", {{"master", "nope"}, {"item_count", "1_0_0_0"}}},
      {"three counts", {{"master", A}, {"item_count", "1_0_0"}}},
      {"five counts", {{"master", A}, {"item_count", "1_0_0_0_0"}}},
      {"a letter", {{"master", A}, {"item_count", "a_0_0_0"}}},
      {"a negative count", {{"master", A}, {"item_count", "-1_0_0_0"}}},
      {"an empty count", {{"master", A}, {"item_count", "1__0_0"}}},
      {"a huge count", {{"master", A}, {"item_count", "99999999999_0_0_0"}}},
      {"more than owned", {{"master", A}, {"item_count", "0_0_0_21"}}},
      {"nothing used", {{"master", A}, {"item_count", "0_0_0_0"}}},
  };
  for (const Case& c : cases) {
    realm::Reply reply = call("cards.strengthen", c.params);
    EXPECT_NE(reply.status, "0") << c.name;
    EXPECT_FALSE(reply.msg.empty()) << c.name;
    EXPECT_EQ(state(), before) << c.name;
  }
  card(A)["level"] = 12;  // at the player's level
  // A new copy is needed because the card's level was just changed by the test itself.
  const json atCeiling = state();
  EXPECT_NE(call("cards.strengthen", {{"master", A}, {"item_count", "1_0_0_0"}}).status, "0");
  EXPECT_NE(call("cards.auto_level_up", {{"card", A}}).status, "0");
  EXPECT_EQ(state(), atCeiling);
}

// The card is 25 short of its requirement. Two items of 10 leave it 5 short, the third goes 5 over
// and reaches level 12, the player's, where feeding stops. Items 7 thus fall from 30 to 27, and
// item 8 is not touched.
TEST_F(HeroMethods, AutoLevelUpUsesTheSmallestItemsFirstUntilThePlayersLevel) {
  card(A)["level"] = 11;
  card(A)["exp"] = need(A, 11) - 25;
  realm::Reply reply = call("cards.auto_level_up", {{"card", A}});
  ASSERT_EQ(reply.status, "0") << reply.msg;
  EXPECT_EQ(card(A)["level"], 12);
  EXPECT_EQ(card(A)["exp"], 5) << "three items of 10: 25 short, then 5 above";
  EXPECT_EQ(state()["items"]["7"][0], 27);
  EXPECT_EQ(state()["items"]["8"][0], 12) << "the larger items stay";
  EXPECT_EQ(reply.data[A]["level"], 12);
}

constexpr const char* B = "1020-261202080001-a00001";   // position 2: kind 22, level 17
constexpr const char* B2 = "1020-261208080016-a00016";  // the same character
constexpr const char* Q = "1030-261209080017-a00017";   // another character, quality 5

// The materials are card ids joined by underscores, and their order matters: the first must be of
// the master's character, the second another card of the required quality. B2 and Q in the reverse
// order are refused, though the same pair succeeds at the end.
TEST_F(HeroMethods, StepUpRefusalsChangeNothing) {
  card("1010-261207080015-a00015")["c_id"] = 1011;  // a form with a star and a step
  const json before = state();
  const json status = player.data["user_status"];
  struct Case {
    const char* name;
    std::string master, materials;
  } cases[] = {
      {"an unknown master", "nope", std::string(B2) + "_" + Q},
      {"one material short", B, B2},
      {"one too many", B, std::string(B2) + "_" + Q + "_1010-261207080015-a00015"},
      {"slot 1 not of the character", B, std::string(Q) + "_" + B2},
      {"an id twice", B, std::string(B2) + "_" + B2},
      {"the master itself", B, std::string(B2) + "_" + B},
      {"a card in the line-up", B, std::string(B2) + "_1030-261203080002-a00002"},
      {"a card with a star and a step", B, std::string(B2) + "_1010-261207080015-a00015"},
      {"another quality", B, std::string(B2) + "_1040-261201080018-a00018"},
      {"an unknown material", B, std::string(B2) + "_nope"},
      {"an empty list", B, ""},
      {"a top form", "1011-261201080000-a00000", std::string(B2) + "_" + Q},
  };
  for (const Case& c : cases) {
    realm::Reply reply = call("cards.step_up", {{"master", c.master}, {"materials", c.materials}});
    EXPECT_NE(reply.status, "0") << c.name;
    EXPECT_FALSE(reply.msg.empty()) << c.name;
    EXPECT_EQ(state(), before) << c.name;
  }
  card(B)["level"] = 9;
  // The materials are valid here, so the message can only come from the level. It is set back to
  // 17 before the money is tested.
  EXPECT_EQ(call("cards.step_up", {{"master", B}, {"materials", std::string(B2) + "_" + Q}}).msg, "等级不够，无法进阶!");
  card(B)["level"] = 17;
  // One below the price: 4999 is refused, 5000 is accepted and leaves exactly 0.
  player.data["user_status"]["money"] = 4999;
  EXPECT_NE(call("cards.step_up", {{"master", B}, {"materials", std::string(B2) + "_" + Q}}).status, "0");
  player.data["user_status"]["money"] = 5000;
  realm::Reply reply = call("cards.step_up", {{"master", B}, {"materials", std::string(B2) + "_" + Q}});
  ASSERT_EQ(reply.status, "0") << reply.msg;
  // The card keeps its id and only its c_id moves on to the next form, so whatever refers to the
  // card by id still finds it.
  EXPECT_EQ(card(B)["c_id"], 1021);
  EXPECT_FALSE(state()["cards"].contains(B2));
  EXPECT_FALSE(state()["cards"].contains(Q));
  EXPECT_EQ(player.data["user_status"]["money"], 0);
  EXPECT_EQ(reply.client_cache_update["cards"]["cards"]["remove"], json::array({B2, Q}));
  EXPECT_EQ(reply.client_cache_update["cards"]["cards"]["update"][0]["c_id"], 1021);
  // The materials' levels (42 and 49) come back as item 7.
  EXPECT_EQ(reply.data["reward"]["item"], json(std::vector<std::string>(91, "7")));
  EXPECT_EQ(reply.client_cache_update["item"]["items"]["update"]["7"], state()["items"]["7"]);
}

TEST_F(HeroMethods, CultivationRollsStayWithinTheCapsAndConfirmKeepsThem) {
  const double level = card(A)["level"].get<double>();
  // Caps depend on the card's level: one row per level, with columns such as atk_top.
  const json caps = data.configs.at("character_strengthen_top")[engine_text(level)];
  for (int i = 0; i < 20; ++i) {
    realm::Reply roll = call("strengthen.strengthen", {{"card_id", A}, {"count", "10"}, {"strengthen_id", "3"}});
    ASSERT_EQ(roll.status, "0") << roll.msg;
    for (const char* a : {"atk", "pdef", "mdef", "hp"}) {
      // The limits apply to kept plus pending, not to the change alone. A change may be negative,
      // but not by more than what is kept.
      const double total = roll.data["strengthen_attrs"][a].get<double>() + roll.data["strengthen_temp"][a].get<double>();
      EXPECT_GE(total, 0) << a;
      EXPECT_LE(total, caps[std::string(a) + "_top"].get<double>()) << a;
    }
    // Confirming every third roll lets later rolls start from changed kept values; the rolls
    // between replace a change that was not confirmed.
    if (i % 3 == 0) ASSERT_EQ(call("strengthen.confirm", {{"card_id", A}}).status, "0");
    // Ends the loop while items and coin still last, as a roll refused for a shortage would fail
    // the status check above.
    if (state()["items"]["35"][0].get<double>() < 2 || player.data["user_status"]["coin"].get<double>() < 500) break;
  }
  // Both are read before the confirm, which adds the pending change to the kept values and sets it
  // to 0. If the loop's last roll was already confirmed, pending is 0 and the sums below still
  // hold.
  const json pending = call("strengthen.index", {{"card_id", A}}).data["strengthen_temp"];
  const json kept = card(A)["strengthen_attrs"];
  realm::Reply done = call("strengthen.confirm", {{"card_id", A}});
  for (const char* a : {"atk", "pdef", "mdef", "hp"}) {
    EXPECT_EQ(done.data["strengthen_attrs"][a], kept[a].get<long long>() + pending[a].get<long long>()) << a;
    EXPECT_EQ(done.data["strengthen_temp"][a], 0) << a;
  }
  EXPECT_EQ(done.client_cache_update["cards"]["cards"]["update"][0]["strengthen_attrs"], done.data["strengthen_attrs"]);
  // Refusals: no card, a count or mode outside the choices, item 35 short.
  const json before = state();
  EXPECT_NE(call("strengthen.strengthen", {{"card_id", "nope"}, {"count", "1"}, {"strengthen_id", "1"}}).status, "0");
  EXPECT_NE(call("strengthen.strengthen", {{"card_id", A}, {"count", "2"}, {"strengthen_id", "1"}}).status, "0");
  EXPECT_NE(call("strengthen.strengthen", {{"card_id", A}, {"count", "1"}, {"strengthen_id", "4"}}).status, "0");
  state()["items"]["35"] = json::array({0});
  EXPECT_EQ(call("strengthen.strengthen", {{"card_id", A}, {"count", "1"}, {"strengthen_id", "1"}}).msg, "精炼能量体数量不足!");
  // Puts back the only thing the test changed itself, so the final comparison covers all four
  // refusals at once.
  state()["items"]["35"] = before["items"]["35"];
  EXPECT_EQ(state(), before);
}

}  // namespace
