// The town's rename method over real HTTP: a name of one to ten code points becomes the
// player's `show_name` (outside text arrives decoded, whatever it holds); an empty or longer
// name is refused with a message and changes nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "realm/realm.h"
#include "tests/realm/hostile_rows.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using namespace realm_test;
using realm::Realm;
using realm::Server;

class TownHandlers : public ::testing::Test {
 protected:
  void SetUp() override { realm.start(); }
  json call(const std::string& method, Pairs params = {}) {
    params.push_back({"user_token", rc_test::kSampleToken});
    return envelope(get(realm, Server::game, "/api/?method=" + method + "&" + form(params)));
  }
  std::string shownName() { return call("cards.open")["user_status"].value("show_name", ""); }
  Realm realm{RC_REALM_DATA_DIR};
};

TEST_F(TownHandlers, RenameTakesOneToTenCodePointsAndRefusesTheRestUnchanged) {
  struct Case {
    const char* what;
    std::string name;
    std::string status;  // "0": taken
  };
  const std::vector<Case> cases = {
      {"ten code points", "一二三四五六七八九十", "0"},
      {"query characters arrive as text", "A&B=C%", "0"},
      {"empty", "", "error_name_empty"},
      {"eleven code points", "一二三四五六七八九十零", "error_name_long"},
  };
  std::string current = shownName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json reply = call("user.rename", {{"show_name", c.name}});
    EXPECT_EQ(reply["status"], c.status);
    if (c.status == "0") {
      EXPECT_EQ(reply["user_status"]["show_name"], c.name) << "the new name comes back in user_status";
      current = c.name;
    } else {
      EXPECT_FALSE(reply.value("msg", "").empty()) << "a refusal says why";
    }
    EXPECT_EQ(shownName(), current);
  }
}

}  // namespace

#include "realm/rules/clock.h"
#include "tests/realm/hostile_client.h"

namespace {

// The sample player is VIP 1: three purchases of action points a day, for 50, 100 and 200
// diamonds (it holds 520).
TEST(TownHostileClient, ActionPointPurchasesAreDaily) {
  realm_test::HostileClient client;
  client.refuses({
      {"a fourth purchase the same day", "user.buy_point", {}, "error_buy_limit", "今日购买体力次数已用完",
       [](realm::Player& p, realm::World&) { p.data["town"]["buy_ap_times"] = 3; }},
      {"a purchase without the diamonds", "user.buy_point", {}, "error_coin", "钻石不足",
       [](realm::Player& p, realm::World&) { p.data["user_status"]["coin"] = 49; }},
  });

  realm::Player& p = client.player();
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(client.call("user.buy_point", {}).data["buy_ap_times"], i);
  EXPECT_EQ(client.call("user.buy_point", {}).status, "error_buy_limit");
  const double coin = p.data["user_status"]["coin"].get<double>();
  realm::advance_clock(client.world(), 12 * 3600 - 1);  // 23:59:59
  EXPECT_EQ(client.call("user.buy_point", {}).status, "error_buy_limit");
  realm::advance_clock(client.world(), 1);  // midnight: a new day
  const realm::Reply next = client.call("user.buy_point", {});
  ASSERT_EQ(next.status, "0") << next.msg;
  EXPECT_EQ(next.data["buy_ap_times"], 1) << "the count starts again";
  EXPECT_EQ(p.data["user_status"]["coin"].get<double>(), coin - 50) << "at the first price";
}

}  // namespace

// What the town's pops never send: an empty or too long name, a name with characters no name
// box holds, a purchase of energy past the VIP
// level's limit or without the coin. The town's methods take no numbers of the request.
TEST(TownHostile, RequestsThePopsNeverSendAreRefusedWithThePlayerUnchanged) {
  rc_test::expect_hostile_rows({
      {"an empty name", nullptr, "user.rename", {{"show_name", ""}}, "error_name_empty", "名字不能为空"},
      {"a name of eleven", nullptr, "user.rename", {{"show_name", "一二三四五六七八九十一"}}, "error_name_long",
       "名字不能超过10个字"},
      // What no name box holds: control characters and text that is no UTF-8.
      {"a name with NUL", nullptr, "user.rename", {{"show_name", std::string("ab\0c", 4)}}, "error_name_char",
       "名字含有非法字符"},
      {"a name of NUL alone", nullptr, "user.rename", {{"show_name", std::string(1, '\0')}}, "error_name_char",
       "名字含有非法字符"},
      {"a name with a line end", nullptr, "user.rename", {{"show_name", "ab\ncd"}}, "error_name_char", "名字含有非法字符"},
      {"a name with a tab", nullptr, "user.rename", {{"show_name", "ab\tcd"}}, "error_name_char", "名字含有非法字符"},
      {"a name with an escape", nullptr, "user.rename", {{"show_name", "\x1b[31mred"}}, "error_name_char",
       "名字含有非法字符"},
      {"a name with DEL", nullptr, "user.rename", {{"show_name", "ab\x7f"}}, "error_name_char", "名字含有非法字符"},
      {"a name with a C1 control", nullptr, "user.rename", {{"show_name", "ab\xc2\x85"}}, "error_name_char",
       "名字含有非法字符"},
      {"a stray continuation byte", nullptr, "user.rename", {{"show_name", "ab\x80"}}, "error_name_char",
       "名字含有非法字符"},
      {"a cut sequence", nullptr, "user.rename", {{"show_name", "ab\xe4\xb8"}}, "error_name_char", "名字含有非法字符"},
      {"an overlong slash", nullptr, "user.rename", {{"show_name", "a\xc0\xaf" "b"}}, "error_name_char",
       "名字含有非法字符"},
      {"a surrogate", nullptr, "user.rename", {{"show_name", "a\xed\xa0\x80"}}, "error_name_char", "名字含有非法字符"},
      {"past U+10FFFF", nullptr, "user.rename", {{"show_name", "a\xf4\x90\x80\x80"}}, "error_name_char",
       "名字含有非法字符"},
      {"a byte no UTF-8 holds", nullptr, "user.rename", {{"show_name", "a\xff"}}, "error_name_char", "名字含有非法字符"},
      {"control: ten code points with a four-byte one", nullptr, "user.rename",
       {{"show_name", "一二三四五六七八九\xf0\x9f\x98\x80"}}, "0", ""},
      {"control: blanks and signs", nullptr, "user.rename", {{"show_name", "A b&C=%"}}, "0", ""},
      // A field sent twice with two values is refused, whichever field it is.
      {"a name sent twice with two names", nullptr, "user.rename", {{"show_name", "甲"}, {"show_name", "乙"}},
       "error_param", "参数错误：show_name"},
      {"another player's token beside the caller's", nullptr, "user.rename",
       {{"show_name", "甲"}, {"user_token", rc_test::kSampleToken10020}}, "error_param", "参数错误：user_token"},
      {"control: one name sent twice", nullptr, "user.rename", {{"show_name", "甲"}, {"show_name", "甲"}}, "0", ""},
      {"energy past the day's purchases",
       [](realm::Player& p, realm::World&) { p.data["town"]["buy_ap_times"] = 3; }, "user.buy_point", {},
       "error_buy_limit", "今日购买体力次数已用完"},
      {"energy without the coin", [](realm::Player& p, realm::World&) { p.data["user_status"]["coin"] = 49; },
       "user.buy_point", {}, "error_coin", "钻石不足"},
      {"control: a purchase with 50 coin", [](realm::Player& p, realm::World&) { p.data["user_status"]["coin"] = 50; },
       "user.buy_point", {}, "0", ""},
  });
}
