// The message pages' rules: each page keeps its own sort in order, the gift limit for one and
// for all, the card a gift opens, the removal of every message of a sender, and the texts.
#include <gtest/gtest.h>

#include "game/friends/friend_messages_rules.h"

namespace {

using nlohmann::json;
namespace rules = game::friends;

// The uid is json so that one sender can appear as text in one message and as a number in another;
// the name comes from the id, so id 4 gives "p4".
json message(int id, const char* sort, json uid) {
  return {{"id", id}, {"sort", sort}, {"send_uid", std::move(uid)}, {"send_name", "p" + std::to_string(id)}};
}

// Ids run 1 to 5 in list order, and the expected ids in the tests below rest on that. Sender 10002
// has three messages, one of each sort, two with the uid as text and one as a number; sender 10005
// has a number only.
json sample() {
  return {{"messages", json::array({message(1, "action_point", "10002"), message(2, "add_friend", "10006"),
                                    message(3, "system", "10002"), message(4, "action_point", 10005),
                                    message(5, "add_friend", 10002)})},
          {"accept_action_point", 1},
          {"accept_action_point_top", 2}};
}

TEST(FriendMessagesRules, EachPageKeepsItsSortInOrderAndOtherSortsStayInTheData) {
  const json data = sample();
  const json gifts = rules::messagesOf(data, rules::kGiftSort);
  ASSERT_EQ(gifts.size(), 2u);
  EXPECT_EQ(gifts[0]["id"], 1);
  EXPECT_EQ(gifts[1]["id"], 4);
  const json requests = rules::messagesOf(data, rules::kRequestSort);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["id"], 2);
  EXPECT_EQ(requests[1]["id"], 5);
  EXPECT_EQ(data["messages"].size(), 5u);
  EXPECT_TRUE(rules::messagesOf(json::object(), rules::kGiftSort).empty());
  EXPECT_TRUE(rules::messagesOf({{"messages", "none"}}, rules::kGiftSort).empty());
  // An entry whose sort is a number and an entry that is null are both passed over without an
  // exception.
  EXPECT_TRUE(rules::messagesOf({{"messages", json::array({{{"sort", 7}}, nullptr})}}, rules::kGiftSort).empty());
}

// The limit is looked at before the gifts: at 2 of 2 the answer is limitTip even with no gift in
// the list, and nothing comes up only below the limit.
TEST(FriendMessagesRules, TheGiftLimitDecidesOneAndAll) {
  struct Case {
    const char* name;
    json accepted, top;
    bool gifts;
    bool one;
    rules::AcceptAll all;
  };
  // Text counts are compared as numbers, so "1" against "2" is below the limit. A null top counts
  // as 0, and 0 accepted is not below 0, so that row gives limitTip.
  const Case cases[] = {
      {"below the limit with gifts", 1, 2, true, true, rules::AcceptAll::send},
      {"at the limit with gifts", 2, 2, true, false, rules::AcceptAll::limitTip},
      {"over the limit with gifts", 3, 2, true, false, rules::AcceptAll::limitTip},
      {"at the limit without gifts", 2, 2, false, false, rules::AcceptAll::limitTip},
      {"below the limit without gifts", 0, 2, false, true, rules::AcceptAll::nothing},
      {"numbers as text", "1", "2", true, true, rules::AcceptAll::send},
      {"no limit given", 0, nullptr, true, false, rules::AcceptAll::limitTip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without gifts the list still holds one add_friend message, so acceptAllOf has to look for
    // the gift sort and not just for a list with entries.
    json data = {{"accept_action_point", c.accepted}, {"accept_action_point_top", c.top},
                 {"messages", c.gifts ? json::array({message(1, "action_point", "1")}) : json::array({message(2, "add_friend", "2")})}};
    EXPECT_EQ(rules::belowGiftLimit(data), c.one);
    EXPECT_EQ(rules::acceptAllOf(data), c.all);
  }
  EXPECT_EQ(rules::acceptedText(sample()), "1/2");
  // The two counts may differ in type: the text "4" and the floating 5.0 come out as "4/5", with
  // no decimals.
  EXPECT_EQ(rules::acceptedText({{"accept_action_point", "4"}, {"accept_action_point_top", 5.0}}), "4/5");
  EXPECT_EQ(rules::acceptedText(json::object()), "0/0");
}

TEST(FriendMessagesRules, AGiftOpensTheCardItsIsFriendSays) {
  EXPECT_EQ(rules::cardOf({{"is_friend", true}}), rules::CardKind::friendCard);
  EXPECT_EQ(rules::cardOf({{"is_friend", false}}), rules::CardKind::strangerCard);
  EXPECT_EQ(rules::cardOf(json::object()), rules::CardKind::none);
  // Only a real boolean picks a card; the number 1 is not read as true.
  EXPECT_EQ(rules::cardOf({{"is_friend", 1}}), rules::CardKind::none);
}

TEST(FriendMessagesRules, ARemovalDropsEveryMessageOfTheSenderWhateverItsSort) {
  struct Case {
    const char* name;
    json uid;
    std::size_t dropped;
    std::vector<int> left;
  };
  // For "10002" the messages 1 and 3 match as text and 5 as a number, so three go and 2 and 4
  // stay, in their old order.
  const Case cases[] = {
      {"text uid over text and number uids", "10002", 3, {2, 4}},
      {"number uid matches a text uid", 10006, 1, {1, 3, 4, 5}},
      {"text uid matches a number uid", "10005", 1, {1, 2, 3, 5}},
      {"no uid drops nothing", nullptr, 0, {1, 2, 3, 4, 5}},
      {"unknown uid drops nothing", "99", 0, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // dropSender changes the data it is given, so each case starts from a fresh sample.
    json data = sample();
    EXPECT_EQ(rules::dropSender(data, c.uid), c.dropped);
    std::vector<int> ids;
    for (const json& m : data["messages"]) ids.push_back(m["id"].get<int>());
    EXPECT_EQ(ids, c.left);
    EXPECT_EQ(data["accept_action_point"], 1) << "the count stays";
  }
}

TEST(FriendMessagesRules, AnAgreementNamesTheSender) {
  EXPECT_EQ(rules::friendAddedText({{"send_name", "钢铁之心"}}), "您已成功添加钢铁之心为好友!");
  EXPECT_EQ(rules::friendAddedText(json::object()), "您已成功添加为好友!");
  // A name that is not text is treated like a missing one, and the fixed parts of the sentence
  // then join with nothing between them.
  EXPECT_EQ(rules::friendAddedText({{"send_name", json::array()}}), "您已成功添加为好友!");
}

}  // namespace
