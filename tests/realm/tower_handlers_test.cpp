// The expedition tower's reset against a hostile client: one reset a day, given again at the
// realm's day boundary.
#include <gtest/gtest.h>

#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"

namespace {

using realm_test::HostileClient;

// Resets the tower, finds the next reset refused, then moves the realm's clock one day on and
// resets again, with one client throughout.
TEST(TowerHandlers, OneResetADay) {
  HostileClient client;
  // The row's can_reset of 0 must not carry over, since the first reset after the table has to
  // succeed.
  client.refuses({
      {"a reset with none left today", "expedition.reset", {}, "error_reset", "重置次数已用完，今天不能再重置!",
       [](realm::Player& p, realm::World&) { p.data["tower"]["can_reset"] = 0; }},
  });

  ASSERT_EQ(client.call("expedition.reset", {}).status, "0");
  EXPECT_EQ(client.call("expedition.index", {}).data["can_reset"], 0);
  EXPECT_EQ(client.call("expedition.reset", {}).status, "error_reset") << "one reset a day, not one ever";
  // 86400 seconds cross one day boundary from whatever time the clock shows.
  realm::advance_clock(client.world(), 86400);
  const realm::Reply index = client.call("expedition.index", {});
  EXPECT_EQ(index.data["can_reset"], 1) << "the next day gives it again";
  EXPECT_FALSE(index.data.contains("reset_day")) << "the day stamp is the realm's own";
  EXPECT_EQ(client.call("expedition.reset", {}).status, "0");
  EXPECT_EQ(client.call("expedition.reset", {}).status, "error_reset");
}

}  // namespace
