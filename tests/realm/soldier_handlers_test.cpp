// The soldier workshop's shield (`commander.protect`) against a hostile client: one shield at a
// time, each paid with its item.
#include <gtest/gtest.h>

#include "realm/handlers_shop_state.h"
#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"

namespace {

using realm_test::HostileClient;
using realm_test::json;

void shieldFor(realm::Player& p, realm::World& w, double seconds) {
  p.data["commander"]["protect_until"] = w.clock.now() + seconds;
}

TEST(SoldierHandlers, OneShieldAtATime) {
  HostileClient client;
  client.refuses({
      {"a second shield while one runs", "commander.protect", {}, "1", "护盾已激活",
       [](realm::Player& p, realm::World& w) { shieldFor(p, w, 3600); }},
      {"a second shield with items to spare", "commander.protect", {}, "1", "护盾已激活",
       [](realm::Player& p, realm::World& w) {
         shieldFor(p, w, 10);
         p.data["cards_open"]["items"]["30"] = json::array({3});
       }},
      {"a shield without its item", "commander.protect", {}, "1", "护盾发生器不足",
       [](realm::Player& p, realm::World&) { p.data["cards_open"]["items"].erase("30"); }},
  });
  client.accepts({
      {"the first shield takes the item", "commander.protect", {}, nullptr,
       [](const realm::Reply& r, realm::Player& p) {
         EXPECT_EQ(r.data["protect_expire"], 7200);
         EXPECT_EQ(realm::shop_state::owned_count(p, "30"), 0);
         EXPECT_EQ(r.client_cache_update["item"]["items"]["remove"], json::array({"30"}));
       }},
      {"a new shield once the last has ended", "commander.protect", {},
       [](realm::Player& p, realm::World& w) { shieldFor(p, w, -1); }},
  });
}

TEST(SoldierHandlers, TheShieldEndsByTheRealmClock) {
  HostileClient client;
  client.player().data["cards_open"]["items"]["30"] = json::array({2});
  ASSERT_EQ(client.call("commander.protect", {}).status, "0");
  EXPECT_EQ(client.call("commander.index", {}).data["protect_expire"], 7200);
  EXPECT_EQ(client.call("commander.protect", {}).msg, "护盾已激活");
  realm::advance_clock(client.world(), 7200);
  EXPECT_EQ(client.call("commander.index", {}).data["protect_expire"], 0);
  EXPECT_EQ(client.call("commander.protect", {}).status, "0");
  EXPECT_EQ(realm::shop_state::owned_count(client.player(), "30"), 0);
}

}  // namespace
