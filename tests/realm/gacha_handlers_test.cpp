// The realm's summon methods on the shipped sample realm: the offer, what each draw type
// charges (energy items, coin, the free single and its restart, the ticket of a ten when coin is
// short), the guaranteed draw at 100, draws repeating under a seed, and refusals that change
// nothing.
#include <gtest/gtest.h>

#include "realm/data.h"
#include "realm/handlers.h"
#include "realm/handlers_shop_state.h"
#include "rc_paths.h"
#include "tests/realm/hostile_client.h"

namespace {

using nlohmann::json;

// Calls the summon handlers straight from their table, with no server between. Each test gets its
// own tables, world and player, and state carries over between the calls within a test.
class GachaHandlers : public ::testing::Test {
 protected:
  GachaHandlers() : data(realm::load_data(RC_REALM_DATA_DIR)), table(realm::gacha_handlers()) {
    // This is a copy, so data.players keeps the untouched record and a test can go back to it.
    player = data.players.at("10001");
  }
  realm::Reply call(const std::string& method, realm::Params params = {}) {
    realm::Request r;
    r.method = method;
    r.params = std::move(params);
    // The request only points at the fixture's tables and world, which outlive the call. The world
    // is shared by all calls of a test, so its random generator moves on from draw to draw.
    r.configs = &data.configs;
    r.world = &world;
    return table.at(method)(r, player);
  }
  // Draws from the card summons unless the equipment method is named.
  realm::Reply draw(const std::string& type, const char* method = "gacha.get_gacha") {
    return call(method, {{"gacha_type", type}});
  }
  double status(const char* key) { return player.data["user_status"][key].get<double>(); }
  // Sums an item over its stacks, since items are stored as arrays of stack sizes.
  double owned(const std::string& item) { return realm::shop_state::owned_count(player, item); }
  std::size_t cards() { return player.data["cards_open"]["cards"].size(); }

  realm::RealmData data;
  realm::HandlerTable table;
  realm::World world;
  realm::Player player;
};

TEST_F(GachaHandlers, TheOfferListsTheRegularTypesAndTheFreeCountdown) {
  realm::Reply r = call("gacha.get_all_gacha");
  ASSERT_EQ(r.status, "0");
  EXPECT_EQ(r.data["gacha_all"].size(), 4u);
  EXPECT_FALSE(r.data["gacha_all"].contains("999")) << "the sample player's tutorial is over";
  // A countdown of 0 means that the single of type 2001 is free right now.
  EXPECT_EQ(r.data["gacha_freetimes"]["2001"], 0.0);
  EXPECT_EQ(r.data["energy_slot"], 40.0);

  // Step 205 puts the player back before step 210, which brings the tutorial type into the offer.
  player.data["user_status"]["guide"]["1"] = 205;
  r = call("gacha.get_all_gacha");
  EXPECT_TRUE(r.data["gacha_all"].contains("999")) << "role 1 before step 210";
  // The role picks which tutorial type is offered: 999 for role 1, 9099 for role 2. The equipment
  // summons do not offer it even at this step.
  player.data["user_status"]["role"] = 2;
  EXPECT_TRUE(call("gacha.get_all_gacha").data["gacha_all"].contains("9099"));
  EXPECT_FALSE(call("equip_gacha.get_all_gacha").data["gacha_all"].contains("9099"));
}

// The cases share one player and run in order, with no reset between them. Type 2001 therefore
// appears twice for each summon: the first draw uses up the free single and the second pays. The
// equipment single is still free after the card single was used, so the two countdowns are
// separate.
TEST_F(GachaHandlers, EachTypeChargesItsPrice) {
  struct Case {
    const char* what;
    std::string type;
    const char* method;
    std::string item;  // "" for coin
    double charge;
    std::size_t drawn;
  };
  // The free single first, then the paid one: the free draw restarts the countdown.
  const Case cases[] = {
      {"energy single", "1001", "gacha.get_gacha", "21", 1, 1},
      {"energy ten", "4001", "gacha.get_gacha", "21", 10, 10},
      {"free diamond single", "2001", "gacha.get_gacha", "", 0, 1},
      {"paid diamond single", "2001", "gacha.get_gacha", "", 300, 1},
      {"equipment energy single", "1001", "equip_gacha.get_gacha", "22", 1, 1},
      {"equipment free single", "2001", "equip_gacha.get_gacha", "", 0, 1},
      {"equipment paid single", "2001", "equip_gacha.get_gacha", "", 150, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, because earlier draws have already spent coin and items.
    const double before = c.item.empty() ? status("coin") : owned(c.item);
    realm::Reply r = draw(c.type, c.method);
    ASSERT_EQ(r.status, "0") << r.msg;
    const double after = c.item.empty() ? status("coin") : owned(c.item);
    EXPECT_DOUBLE_EQ(before - after, c.charge);
    // The prefix test on the method name picks the reply list: equipment draws answer in
    // new_equip, card draws in new_card.
    const json& list = r.data[std::string(c.method).rfind("equip", 0) == 0 ? "new_equip" : "new_card"];
    EXPECT_EQ(list.size(), c.drawn);
    EXPECT_EQ(r.data["continue"], c.type);
    EXPECT_TRUE(r.client_cache_update.is_object());
  }
  // The bound lies below 86,400 so that some seconds may pass between the draw and this check.
  EXPECT_GT(call("gacha.get_all_gacha").data["gacha_freetimes"]["2001"].get<double>(), 86000) << "restarted at 86,400 s";
}

TEST_F(GachaHandlers, ATenWithShortCoinTakesTheTicketAndThenIsRefused) {
  // With 2680 coin or more the ten would be paid in coin and the ticket path would go untested.
  ASSERT_LT(status("coin"), 2680);
  const double coin = status("coin");
  realm::Reply r = draw("3001");
  ASSERT_EQ(r.status, "0");
  // The draw took the last ticket, item 5, and left the coin alone. The next ten then has neither
  // means of payment and must be refused.
  EXPECT_EQ(owned("5"), 0);
  EXPECT_EQ(status("coin"), coin);
  EXPECT_EQ(r.data["new_card"].size(), 10u);
  const std::size_t had = cards();
  r = draw("3001");
  EXPECT_NE(r.status, "0");
  EXPECT_EQ(cards(), had) << "a refusal changes nothing";
  // A type without a table entry is refused too.
  EXPECT_NE(draw("9999").status, "0");
}

TEST_F(GachaHandlers, ShortItemsAreRefused) {
  // One stack of 5 cannot pay the 10 that a ten costs.
  player.data["cards_open"]["items"]["21"] = json::array({5});
  const std::size_t had = cards();
  EXPECT_NE(draw("4001").status, "0");
  // The price must be checked in full before anything is taken, so the 5 are still there.
  EXPECT_EQ(owned("21"), 5);
  EXPECT_EQ(cards(), had);
}

TEST_F(GachaHandlers, TheDrawThatFillsTheSlotIsGuaranteed) {
  // The card slot stands at 40: the sixth draw of a ten reaches 100.
  realm::Reply r = draw("4001");
  ASSERT_EQ(r.status, "0");
  // This refers into r, so everything that reads it has to come before r is assigned again for the
  // equipment draw.
  const json& drawn = r.data["new_card"];
  ASSERT_EQ(drawn.size(), 10u);
  // Each draw adds 10 to the slot: from 40 the draws reach 50, 60, 70, 80, 90 and 100. The sixth,
  // at index 5, is the guaranteed one.
  const std::string sixth = drawn[5];
  const json& record = player.data["cards_open"]["cards"][sixth];
  // The reply names the new card's record; its c_id, turned into text, is the key of the kind in
  // the config table, where the quality is found.
  EXPECT_EQ(data.configs.at("character_detail")[std::to_string(record["c_id"].get<long long>())]["quality"], 5);
  EXPECT_EQ(r.data["energy_slot"], 40.0) << "0 after the guaranteed draw, then four more";
  EXPECT_EQ(r.client_cache_update["cards"]["cards"]["update"].size(), 10u) << "the delta tells every new card";
  EXPECT_EQ(r.client_cache_update["item"]["items"]["update"]["21"], json::array({20, 5}))
      << "the ten's 10 items come out of the first of the two stacks";
  for (const json& id : drawn) {
    const json& card = player.data["cards_open"]["cards"][id.get<std::string>()];
    EXPECT_EQ(card["level"], 1);
  }
  // The equipment slot stands at 90: its next draw is a purple piece.
  r = draw("1001", "equip_gacha.get_gacha");
  ASSERT_EQ(r.status, "0");
  // Unlike new_card, an entry of new_equip is itself a list, and its first element is the kind's
  // number, used directly as the config key.
  const std::string key = std::to_string(r.data["new_equip"][0][0].get<long long>());
  EXPECT_EQ(data.configs.at("equip")[key]["quality"], 4);
  // 90 + 10 fills the slot, and the guaranteed draw sets it back to 0. The equipment slot did not
  // move with the ten card draws above.
  EXPECT_EQ(r.data["energy_slot"], 0.0);
}

TEST_F(GachaHandlers, DrawsRepeatUnderASeed) {
  // Looks each drawn id up in the current player's records, so it has to run before the player is
  // replaced. It compares kinds and not record ids.
  auto kinds = [&](const realm::Reply& r) {
    std::vector<long long> out;
    for (const json& id : r.data["new_card"]) out.push_back(player.data["cards_open"]["cards"][id.get<std::string>()]["c_id"]);
    return out;
  };
  const auto first = kinds(draw("4001"));
  // The seed alone is not enough: the slot also decides the draws, through the guarantee, so the
  // player goes back to the starting record as well.
  player = data.players.at("10001");
  // The comparison holds because a new World starts from this same seed; changing one without the
  // other breaks the test.
  world.rng.seed(20261228u);
  EXPECT_EQ(kinds(draw("4001")), first);
}

// The tutorial draw gives kind 1040, costs neither coin nor item 21, and can be made once.
TEST_F(GachaHandlers, TheTutorialDrawIsFreeFixedAndOnce) {
  player.data["user_status"]["guide"]["1"] = 205;
  const double coin = status("coin");
  const double blocks = owned("21");
  realm::Reply r = draw("999");
  ASSERT_EQ(r.status, "0") << r.msg;
  ASSERT_EQ(r.data["new_card"].size(), 1u);
  EXPECT_EQ(player.data["cards_open"]["cards"][r.data["new_card"][0].get<std::string>()]["c_id"], 1040);
  EXPECT_EQ(status("coin"), coin);
  EXPECT_EQ(owned("21"), blocks);
  // The guide step is still 205 here, so the type leaves the offer because the draw was recorded,
  // not because the tutorial moved on.
  EXPECT_FALSE(r.data["gacha_all"].contains("999")) << "made: no longer offered";
  EXPECT_FALSE(call("gacha.get_all_gacha").data["gacha_all"].contains("999"));

  const std::size_t held = cards();
  realm::Reply again = draw("999");
  // A repeat gets the same answer as a type that does not exist, and no card is added.
  EXPECT_EQ(again.status, "error_gacha");
  EXPECT_EQ(again.msg, "召唤类型不存在");
  EXPECT_EQ(cards(), held);
}

}  // namespace

namespace {

using realm_test::HostileClient;

// Shaped as a setup hook for the rows below. It puts the player at step 205, where a tutorial draw
// is open.
void beforeTheDrawStep(realm::Player& p, realm::World&) { p.data["user_status"]["guide"]["1"] = 205; }

TEST(GachaHostileClient, TutorialDrawsOnlyAsOffered) {
  HostileClient client;
  // A draw is checked against what this player is offered now, not merely against the table. The
  // rows with the setup hook are at the right step, so they fail for another reason: the wrong
  // role, the equipment summons, or a draw already made.
  client.refuses({
      {"the tutorial draw once the tutorial is over", "gacha.get_gacha", {{"gacha_type", "999"}}, "error_gacha",
       "召唤类型不存在"},
      {"the other role's tutorial draw", "gacha.get_gacha", {{"gacha_type", "9099"}}, "error_gacha", "召唤类型不存在",
       beforeTheDrawStep},
      {"a tutorial draw of the equipment summons", "equip_gacha.get_gacha", {{"gacha_type", "999"}}, "error_gacha",
       "召唤类型不存在", beforeTheDrawStep},
      {"the tutorial draw made a second time", "gacha.get_gacha", {{"gacha_type", "999"}}, "error_gacha",
       "召唤类型不存在",
       [](realm::Player& p, realm::World& w) {
         beforeTheDrawStep(p, w);
         // With the step open and the role right, this flag alone causes the refusal.
         p.data["gacha"]["card"]["tutorial_drawn"] = true;
       }},
  });
  client.accepts({
      {"role 1 draws 999 before step 210", "gacha.get_gacha", {{"gacha_type", "999"}}, beforeTheDrawStep},
      {"role 2 draws 9099 before step 210", "gacha.get_gacha", {{"gacha_type", "9099"}},
       [](realm::Player& p, realm::World& w) {
         beforeTheDrawStep(p, w);
         // The role is changed as well, since 9099 is refused to role 1 in the rows above.
         p.data["user_status"]["role"] = 2;
       }},
  });
}

// The summon type is read by the request number rule, for both summons.
TEST(GachaHostileClient, SummonTypesAreStrictNumbers) {
  HostileClient client;
  // Text that is not a whole number in range is an error_param, and so is a missing type. 999.0 is
  // read as 999 and gets past that check, then fails with error_gacha because the offer is closed;
  // another spelling does not avoid the tutorial rule.
  client.refuses({
      {"a type in words", "gacha.get_gacha", {{"gacha_type", "ten"}}, "error_param", "参数错误：gacha_type"},
      {"a type 3001.5", "gacha.get_gacha", {{"gacha_type", "3001.5"}}, "error_param", "参数错误：gacha_type"},
      {"a type past every range", "gacha.get_gacha", {{"gacha_type", "9223372036854775807"}}, "error_param",
       "参数错误：gacha_type"},
      {"no type", "gacha.get_gacha", {}, "error_param", "参数错误：gacha_type"},
      {"an equipment type in words", "equip_gacha.get_gacha", {{"gacha_type", "ten"}}, "error_param",
       "参数错误：gacha_type"},
      {"the tutorial draw spelt 999.0 once the tutorial is over", "gacha.get_gacha", {{"gacha_type", "999.0"}},
       "error_gacha", "召唤类型不存在"},
  });
  // Spelt 999.0, the draw must still be recorded as the tutorial draw; if the type were compared
  // as text, the flag could stay unset and the draw could be repeated.
  client.accepts({
      {"role 1 draws 999 spelt 999.0 before step 210", "gacha.get_gacha", {{"gacha_type", "999.0"}}, beforeTheDrawStep,
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["gacha"]["card"]["tutorial_drawn"], true); }},
  });
}

}  // namespace
