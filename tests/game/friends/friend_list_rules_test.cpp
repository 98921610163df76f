// The friend list's rules: removal by uid as text (a duplicate goes too, no uid keeps all),
// the gift still due to some friend, and the count text.
#include <gtest/gtest.h>

#include "game/friends/friend_list_rules.h"

namespace {

using nlohmann::json;
namespace rules = game::friends;

json friendsOf(std::initializer_list<json> uids, bool given = false) {
  json list = json::array();
  for (const json& uid : uids) list.push_back({{"user", {{"uid", uid}}}, {"has_send_gift", given}});
  return list;
}

TEST(FriendListRules, RemovalComparesUidsAsTextAndDropsEveryCopy) {
  struct Case {
    const char* name;
    json uid;
    std::size_t left;
  };
  const Case cases[] = {
      {"text uid", "10002", 2},
      {"number uid matches the text", 10002, 2},
      {"numbers in the list match a text", "10003", 3},
      {"no uid keeps every entry", nullptr, 4},
      {"an unknown uid keeps every entry", "99999", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json list = friendsOf({"10002", 10003, "10002", "10004"});
    EXPECT_EQ(rules::removeFriend(list, c.uid), c.left);
    EXPECT_EQ(list.size(), c.left);
    for (const json& entry : list) {
      if (!c.uid.is_null()) EXPECT_NE(entry["user"]["uid"].dump(), json(c.uid).dump());
    }
  }
}

TEST(FriendListRules, AGiftIsDueWhileSomeFriendHasNoneAndTheCountShowsBothNumbers) {
  EXPECT_FALSE(rules::giftDue(json::array()));
  EXPECT_FALSE(rules::giftDue(friendsOf({"1", "2"}, true)));
  json list = friendsOf({"1", "2"}, true);
  list[1].erase("has_send_gift");  // absent counts as not given
  EXPECT_TRUE(rules::giftDue(list));
  EXPECT_EQ(rules::countText(3, 30), "3/30");
  EXPECT_EQ(rules::countText(2, "30"), "2/30");
  EXPECT_EQ(rules::countText(0, nullptr), "0/0");
}

}  // namespace
