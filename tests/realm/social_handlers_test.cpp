// The game server's friend message, recommendation and search methods over real HTTP with the
// sample player: gifts within the limit raising the fuel, requests agreed (the sender becomes a
// friend) and refused, refusals that change nothing, the main page's friend alerts following
// the messages, recommendations without friends or players asked, a request filed at a realm
// player, and the search by uid.
#include <algorithm>

#include <gtest/gtest.h>

#include "realm/realm.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using namespace realm_test;
using realm::Realm;
using realm::Server;

// Drives the friend methods of a running realm through HTTP and compares the JSON replies with
// fixed ids and counts of the sample data. GoogleTest builds a new fixture, and so a new realm,
// for each TEST_F, and the calls inside one test build on each other: a message read early is gone
// later. Replies go through the helpers here, which cut out message ids, friendship and alerts.
// The two tests at the end use a HostileClient instead, whose clock they can move and whose rows
// pair a request with its expected outcome.
class SocialHandlers : public ::testing::Test {
 protected:
  void SetUp() override { realm.start(); }
  // Takes the parameters by value so the token can be appended without touching the caller's list.
  // The default token is the sample player's; passing another one makes the same call as another
  // player.
  json call(const std::string& method, Pairs params = {}, const std::string& token = rc_test::kSampleToken) {
    params.push_back({"user_token", token});
    return envelope(get(realm, Server::game, "/api/?method=" + method + "&" + form(params)));
  }
  // Without a sort it returns the ids of all messages, otherwise those of that sort. The reply's
  // order is kept, so comparing with a literal vector also checks the order of the list.
  std::vector<int> ids(const json& reply, const char* sort = nullptr) {
    std::vector<int> out;
    for (const json& m : reply["data"]["messages"]) {
      if (!sort || m["sort"] == sort) out.push_back(m["id"].get<int>());
    }
    return out;
  }
  // Asks the server again rather than trusting an earlier reply. The friends array is copied into
  // a local value because the reply it comes from is a temporary that ends with the statement; a
  // reference into it would dangle.
  bool isFriend(const std::string& uid, const std::string& token = rc_test::kSampleToken) {
    const json list = call("friend.friends", {}, token)["data"]["friends"];
    return std::any_of(list.begin(), list.end(), [&](const json& e) { return e["user"]["uid"] == uid; });
  }
  json alerts() { return call("user.main_page")["data"]["alerts"]; }
  Realm realm{RC_REALM_DATA_DIR};
};

// The sample player starts with 4 of 5 gifts accepted, so exactly one of gifts 1, 2 and 6 can
// still be taken: the first claim makes it 5 and the next ones meet the limit.
TEST_F(SocialHandlers, GiftsAreAcceptedWithinTheLimitAndRaiseTheFuel) {
  json start = call("friend.messages");
  ASSERT_EQ(start["status"], "0");
  EXPECT_EQ(ids(start, "action_point"), (std::vector<int>{1, 2, 6}));
  EXPECT_EQ(start["data"]["accept_action_point"], 4);
  EXPECT_EQ(start["data"]["accept_action_point_top"], 5);
  // is_friend follows the friend list: 10002 is one, 10005 is not.
  EXPECT_EQ(start["data"]["messages"][0]["is_friend"], true);
  EXPECT_EQ(start["data"]["messages"][1]["is_friend"], false);
  // The alert needs both a waiting gift and room under the limit. Here 4 is below 5; at the end of
  // the test two gifts still wait but the count is 5, and the alert is 0.
  EXPECT_EQ(alerts()["friend_action_point"], 1);
  // Read before the refused calls, so the later check for fuel + 1 also shows that none of them
  // added fuel.
  const double fuel = call("friend.messages")["user_status"]["cmdr_energy"].get<double>();

  // Refusals change nothing: an unknown id, a request's id as a gift, no parameter.
  for (const Pairs& params : {Pairs{{"message_id", "99"}}, Pairs{{"message_id", "3"}}, Pairs{}}) {
    // Message 3 exists but is a friend request, and without agree_friend the call asks for a gift,
    // so it ends in the same status as the unknown id 99.
    EXPECT_EQ(call("friend.read_message", params)["status"], "error_friend_message");
  }
  json one = call("friend.read_message", {{"message_id", "1"}});
  ASSERT_EQ(one["status"], "0");
  EXPECT_EQ(ids(one, "action_point"), (std::vector<int>{2, 6}));
  EXPECT_EQ(one["data"]["accept_action_point"], 5);
  EXPECT_EQ(one["user_status"]["cmdr_energy"], fuel + 1);
  // At the limit: one and all refused, the gifts stay, the alert goes.
  EXPECT_EQ(call("friend.read_message", {{"message_id", "2"}})["status"], "error_friend_gift_limit");
  // Accepting all with no room left is an error too, not a success that takes zero gifts.
  EXPECT_EQ(call("friend.read_message", {{"accept_all_point", "1"}})["status"], "error_friend_gift_limit");
  EXPECT_EQ(ids(call("friend.messages"), "action_point"), (std::vector<int>{2, 6}));
  EXPECT_EQ(alerts()["friend_action_point"], 0);
}

TEST_F(SocialHandlers, AcceptAllTakesTheGiftsInOrderWhileTheLimitAllows) {
  // A method registered just for this test lets it change the player inside the running realm.
  // Registering alone changes nothing; the call that follows has to succeed before the gifts are
  // claimed.
  realm.set_handler(Server::game, "test.raise_limit", [](const realm::Request&, realm::Player& player) {
    player.data["social"]["accept_action_point_top"] = 6;
    return realm::Reply::ok();
  });
  ASSERT_EQ(call("test.raise_limit")["status"], "0");
  // With the limit at 6 and 4 already accepted there is room for two: gifts 1 and 2 go in list
  // order and 6 stays. A batch larger than the room is thus filled partly instead of being
  // refused.
  json all = call("friend.read_message", {{"accept_all_point", "1"}});
  ASSERT_EQ(all["status"], "0");
  EXPECT_EQ(ids(all, "action_point"), (std::vector<int>{6})) << "two of three within the limit";
  EXPECT_EQ(all["data"]["accept_action_point"], 6);
  // No sort is given, so this counts the whole list: gift 6, requests 3 and 5, and one message of
  // another sort.
  EXPECT_EQ(ids(all).size(), 4u) << "the requests and the other sort stay";
}

// Works through requests 3 (from 10006) and 5 (from 10007): the first is agreed singly, the second
// refused through all_friend, and the alert drops once both are gone.
TEST_F(SocialHandlers, RequestsAreAgreedOrRefusedAndTheAlertFollows) {
  EXPECT_EQ(alerts()["friend_apply"], 1);
  EXPECT_EQ(call("friend.read_message", {{"agree_friend", "1"}, {"message_id", "1"}})["status"], "error_friend_message")
      << "a gift is no request";
  // An answer other than 0 or 1 is a parameter error, distinct from the message error above,
  // although request 3 itself exists.
  EXPECT_EQ(call("friend.read_message", {{"agree_friend", "2"}, {"message_id", "3"}})["status"], "error_param");
  json agreed = call("friend.read_message", {{"agree_friend", "1"}, {"message_id", "3"}});
  ASSERT_EQ(agreed["status"], "0");
  // The reply to an answer carries the updated list, so no second friend.messages call is needed
  // to see that request 3 has left it.
  EXPECT_EQ(ids(agreed, "add_friend"), (std::vector<int>{5}));
  EXPECT_TRUE(isFriend("10006"));
  // all_friend replaces message_id, and agree_friend says what happens to all open requests. With
  // 0 they are removed without making friends, as the check on 10007 shows.
  json refused = call("friend.read_message", {{"agree_friend", "0"}, {"all_friend", "1"}});
  ASSERT_EQ(refused["status"], "0");
  EXPECT_TRUE(ids(refused, "add_friend").empty());
  EXPECT_FALSE(isFriend("10007"));
  EXPECT_EQ(call("friend.read_message", {{"agree_friend", "1"}, {"all_friend", "1"}})["status"], "error_friend_message")
      << "none left";
  EXPECT_EQ(alerts()["friend_apply"], 0);
}

// Lowers the limit to the three friends the sample player already has, so there is no room for
// even one of the two requests.
TEST_F(SocialHandlers, AgreeingIsRefusedWhenTheListIsFull) {
  realm.set_handler(Server::game, "test.fill", [](const realm::Request&, realm::Player& player) {
    player.data["social"]["friend_top"] = 3;
    return realm::Reply::ok();
  });
  ASSERT_EQ(call("test.fill")["status"], "0");
  EXPECT_EQ(call("friend.read_message", {{"agree_friend", "1"}, {"all_friend", "1"}})["status"], "error_friend_full");
  // Both requests must still be there: a full list refuses the batch as a whole and drops none of
  // its messages.
  EXPECT_EQ(ids(call("friend.messages"), "add_friend"), (std::vector<int>{3, 5})) << "nothing changed";
  EXPECT_EQ(call("friend.read_message", {{"agree_friend", "0"}, {"message_id", "5"}})["status"], "0")
      << "a refusal needs no room";
}

TEST_F(SocialHandlers, RecommendationsLeaveOutFriendsAndPlayersAskedAndShowADuplicateTwice) {
  // Sorts the uids so the checks don't depend on the order of the reply, but keeps repeats, since
  // a duplicate row is part of what is expected.
  auto uids = [&](const json& reply) {
    std::vector<std::string> out;
    for (const json& e : reply["data"]["recommend_friends"]) out.push_back(e["user"]["uid"].get<std::string>());
    std::sort(out.begin(), out.end());
    return out;
  };
  json first = call("friend.recommend");
  ASSERT_EQ(first["status"], "0");
  // 10008 is listed twice and both entries are shown. 10006 is still recommended while its request
  // waits unanswered; it leaves the list after becoming a friend.
  EXPECT_EQ(uids(first), (std::vector<std::string>{"10005", "10006", "10008", "10008", "10009", "10010"}));
  ASSERT_EQ(call("friend.apply_friend", {{"target_id", "10008"}})["status"], "0");
  ASSERT_EQ(call("friend.read_message", {{"agree_friend", "1"}, {"message_id", "3"}})["status"], "0");  // 10006
  // Of the six entries three are left: asking 10008 once removes both of its rows, and agreeing to
  // message 3 removes 10006.
  EXPECT_EQ(uids(call("friend.recommend")), (std::vector<std::string>{"10005", "10009", "10010"}));
}

TEST_F(SocialHandlers, ASearchFindsAKnownPlayerByUidOnly) {
  struct Case {
    const char* target;
    const char* found;  // "" for none
  };
  // Friends such as 10002 can be found as well, unlike in the recommendations. 10001 is the
  // caller, who doesn't find himself, and the text with a quote is looked up like an unknown uid.
  const Case cases[] = {{"10009", "10009"}, {"10005", "10005"}, {"10002", "10002"}, {"10020", "10020"},
                        {"12345", ""}, {"10001", ""}, {"10009' OR 1=1", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    json reply = call("friend.search", {{"target_id", c.target}});
    // Finding nobody is still a success with an empty user array, so the status alone does not
    // tell the two outcomes apart.
    ASSERT_EQ(reply["status"], "0");
    const json& users = reply["data"]["user"];
    if (*c.found == '\0') {
      EXPECT_TRUE(users.empty());
    } else {
      // Has to hold before users[0] is read, because indexing an empty const array is undefined
      // behaviour in the JSON library.
      ASSERT_EQ(users.size(), 1u);
      EXPECT_EQ(users[0]["user"]["uid"], c.found);
    }
  }
  EXPECT_EQ(call("friend.search", {{"target_id", ""}})["status"], "error_friend_search");
}

// Uses two tokens on one realm: the sample player 10001 asks, and player 10020 reads the inbox and
// answers.
TEST_F(SocialHandlers, ARequestToARealmPlayerIsFiledThereOnceAndAgreeingMakesFriendsBothWays) {
  ASSERT_EQ(call("friend.apply_friend", {{"target_id", "10020"}})["status"], "0");
  // Repeating the request succeeds as well, yet the inbox below holds a single message, so callers
  // may send it again without filling the other player's list.
  ASSERT_EQ(call("friend.apply_friend", {{"target_id", "10020"}})["status"], "0");
  json inbox = call("friend.messages", {}, rc_test::kSampleToken10020);
  ASSERT_EQ(inbox["status"], "0");
  ASSERT_EQ(ids(inbox, "add_friend").size(), 1u);
  // A reference into inbox, which must stay alive and unchanged while it is used. Index 0 is taken
  // from the unfiltered list, so the request has to be the first message there.
  const json& request = inbox["data"]["messages"][0];
  EXPECT_EQ(request["send_uid"], "10001");
  EXPECT_EQ(request["send_name"], "机甲新兵");
  EXPECT_EQ(request["is_friend"], false);
  // The id is a JSON number, while parameters are strings; dump() writes its digits, where
  // get<std::string>() would throw a type error.
  ASSERT_EQ(call("friend.read_message", {{"agree_friend", "1"}, {"message_id", request["id"].dump()}}, rc_test::kSampleToken10020)["status"], "0");
  EXPECT_TRUE(isFriend("10001", rc_test::kSampleToken10020));
  // Looks from the asking side: 10020's agreement must also have changed the list of 10001, who
  // made no further call.
  EXPECT_TRUE(isFriend("10020"));
}

}  // namespace

#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"

namespace {

// The sample player has three friends (10003 given a gift today) and has accepted 4 gifts of 5
// today; messages 1, 2 and 6 are gifts.
TEST(SocialHostileClient, GiftsAreDaily) {
  realm_test::HostileClient client;
  // The preparation of a row must not reach the calls after the table: one sets the accepted count
  // to 5 and another marks all friends as given, yet the next two calls succeed.
  client.refuses({
      {"a second gift to a friend the same day", "friend.send_gift", {{"target_id", "10003"}}, "error_friend_gift",
       "今天已经赠送过了"},
      {"a gift to a stranger", "friend.send_gift", {{"target_id", "99999"}}, "error_friend_target",
       "该玩家不是你的好友"},
      {"a gift to every friend when all have one", "friend.send_gift_toall", {}, "error_friend_gift", "已赠送完毕!",
       [](realm::Player& p, realm::World&) {
         // Marks all friends, so sending to everybody has nobody left and is refused. With at
         // least one friend still open the same method succeeds, as the first call after the table
         // shows.
         for (auto& f : p.data["social"]["friends"]) f["has_send_gift"] = true;
       }},
      {"a sixth gift accepted the same day", "friend.read_message", {{"message_id", "1"}}, "error_friend_gift_limit",
       "领取次数已达到上限!", [](realm::Player& p, realm::World&) { p.data["social"]["accept_action_point"] = 5; }},
  });

  ASSERT_EQ(client.call("friend.send_gift_toall", {}).status, "0");
  // Uses the last place of the day, 4 + 1 = 5, so message 2 is refused next.
  ASSERT_EQ(client.call("friend.read_message", {{"message_id", "1"}}).status, "0");
  EXPECT_EQ(client.call("friend.read_message", {{"message_id", "2"}}).status, "error_friend_gift_limit");
  // 10002 had no gift at the start of the day; the sending to all friends above gave it one, and
  // this single gift counts as the second.
  EXPECT_EQ(client.call("friend.send_gift", {{"target_id", "10002"}}).status, "error_friend_gift");

  // A step of 86400 seconds lands on the next day whatever the time of day, so the daily marks and
  // the count must start again.
  realm::advance_clock(client.world(), 86400);
  const realm::Reply list = client.call("friend.friends", {});
  for (const auto& f : list.data["friends"]) EXPECT_EQ(f["has_send_gift"], false) << f;
  EXPECT_EQ(client.call("friend.messages", {}).data["accept_action_point"], 0);
  EXPECT_EQ(client.call("friend.send_gift", {{"target_id", "10003"}}).status, "0") << "a new day, a new gift";
  // Message 2 was refused yesterday and is still there: the day change resets the count but keeps
  // gifts not yet accepted.
  EXPECT_EQ(client.call("friend.read_message", {{"message_id", "2"}}).status, "0");
  EXPECT_EQ(client.call("friend.messages", {}).data["accept_action_point"], 1);
}

// The numbers of `friend.read_message` are read by the request number rule: `agree_friend`,
// `all_friend` and `accept_all_point` are 0 or 1, `message_id` a whole message id.
TEST(SocialHostileClient, MessageNumbersAreStrict) {
  realm_test::HostileClient client;
  // Rows with a bad answer also send the valid message 3, so the refusal can only come from the
  // answer, and the message must name that field.
  client.refuses({
      {"a message id in words", "friend.read_message", {{"message_id", "first"}}, "error_param",
       "参数错误：message_id"},
      {"a message id 1.5", "friend.read_message", {{"message_id", "1.5"}}, "error_param", "参数错误：message_id"},
      {"a message id past every range", "friend.read_message", {{"message_id", "9223372036854775807"}},
       "error_param", "参数错误：message_id"},
      {"an answer in words", "friend.read_message", {{"agree_friend", "yes"}, {"message_id", "3"}}, "error_param",
       "参数错误：agree_friend"},
      {"an answer 1.5", "friend.read_message", {{"agree_friend", "1.5"}, {"message_id", "3"}}, "error_param",
       "参数错误：agree_friend"},
      {"an answer past every range", "friend.read_message", {{"agree_friend", "9223372036854775807"}, {"message_id", "3"}},
       "error_param", "参数错误：agree_friend"},
      {"an answer sent empty", "friend.read_message", {{"agree_friend", ""}, {"message_id", "3"}}, "error_param",
       "参数错误：agree_friend"},
      {"all requests in words", "friend.read_message", {{"agree_friend", "1"}, {"all_friend", "all"}}, "error_param",
       "参数错误：all_friend"},
      {"all gifts 1.5", "friend.read_message", {{"accept_all_point", "1.5"}}, "error_param",
       "参数错误：accept_all_point"},
      {"all gifts past every range", "friend.read_message", {{"accept_all_point", "9223372036854775807"}},
       "error_param", "参数错误：accept_all_point"},
  });
  // The rule looks at the value, not the spelling: 1.0 is the whole number 1 and passes, while 1.5
  // above does not. Accepting gift 1 moves the count from 4 to 5.
  client.accepts({
      {"gift 1 spelt 1.0", "friend.read_message", {{"message_id", "1.0"}}, nullptr,
       [](const realm::Reply&, realm::Player& p) { EXPECT_EQ(p.data["social"]["accept_action_point"], 5); }},
      {"request 3 agreed, spelt 3.0 with the answer 1.0", "friend.read_message", {{"agree_friend", "1.0"}, {"message_id", "3.0"}},
       nullptr, [](const realm::Reply& r, realm::Player&) {
         // The request is answered: it leaves the list.
         ASSERT_TRUE(r.data.contains("messages")) << r.data.dump();
         // A message without an id would read as 0 and pass, so this checks solely that number 3
         // is gone.
         for (const auto& m : r.data.at("messages")) EXPECT_NE(m.value("id", 0), 3);
       }},
  });
}

}  // namespace
