// The game server's portrait methods over real HTTP, and the master server's password
// keeping (a salted hash, never the password).
#include <gtest/gtest.h>

#include "realm/passwords.h"
#include "realm/realm.h"
#include "tests/realm/hostile_rows.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using namespace realm_test;
using realm::Realm;
using realm::Server;

// Hashing one password twice shows that a fresh salt is drawn per call. A check therefore has to
// use the salt stored beside the hash, which is why both `a` and `b` accept the same text.
TEST(Passwords, OnlyASaltedHashIsKept) {
  const realm::PasswordHash a = realm::hash_password("p&=1");
  const realm::PasswordHash b = realm::hash_password("p&=1");
  EXPECT_NE(a.salt, b.salt);
  EXPECT_NE(a.hash, b.hash) << "the same password hashes differently under another salt";
  EXPECT_EQ(a.hash.find("p&=1"), std::string::npos);
  EXPECT_TRUE(realm::check_password(a, "p&=1"));
  EXPECT_TRUE(realm::check_password(b, "p&=1"));
  EXPECT_FALSE(realm::check_password(a, "p&=2"));
  EXPECT_FALSE(realm::check_password(a, ""));
  // Blank fields against a blank password is the case a bare equality test could let through, so
  // it is checked apart from the empty guess against a real hash.
  EXPECT_FALSE(realm::check_password(realm::PasswordHash{}, "")) << "no password matches nothing";
}

// GoogleTest builds a new fixture, and so a new realm, for each test. Calls within one test share
// that realm, so their order matters.
class AccountHandlers : public ::testing::Test {
 protected:
  void SetUp() override { realm.start(); }
  // `params` is taken by value, so adding the token leaves the caller's list alone. The result is
  // the whole envelope, with `status`, `data` and `user_status`.
  json call(const std::string& method, Pairs params = {}) {
    params.push_back({"user_token", rc_test::kSampleToken});
    return envelope(get(realm, Server::game, "/api/?method=" + method + "&" + form(params)));
  }
  Realm realm{RC_REALM_DATA_DIR};
};

TEST_F(AccountHandlers, PortraitsMoveFromActivatableToActivatedToChosen) {
  const json& table = realm.configs().at("role_head_icon");
  json status = call("user.get_head_status");
  ASSERT_EQ(status["status"], "0");
  // `states` refers into `status`, so `status` must stay alive and unassigned while the loop reads
  // it.
  const json& states = status["data"]["head_status"];
  ASSERT_EQ(states.size(), table.size()) << "a state for every portrait";
  for (const auto& [id, state] : states.items()) {
    // 0 is locked, 1 can be activated, 2 is activated: portrait 3 expects 0, portrait 5 expects 1.
    const int expected = id == "1" ? 2 : (id == "2" || id == "5" || id == "9") ? 1 : 0;
    EXPECT_EQ(state, expected) << id;
  }

  struct Case {
    const char* what;
    const char* method;
    const char* id;
    std::string status;
  };
  // These rows must run before portrait 2 is activated below, since choosing it is accepted from
  // then on. Id 11 gets `error_head`, which tells a missing portrait from one in the wrong state.
  const std::vector<Case> refused = {
      {"activating a locked one", "user.active_head", "3", "error_head_state"},
      {"activating an activated one", "user.active_head", "1", "error_head_state"},
      {"activating no portrait", "user.active_head", "11", "error_head"},
      {"choosing one not activated", "user.set_head", "2", "error_head_state"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(call(c.method, {{"icon_id", c.id}})["status"], c.status);
  }

  json active = call("user.active_head", {{"icon_id", "2"}});
  ASSERT_EQ(active["status"], "0");
  EXPECT_EQ(active["data"]["head_status"]["2"], 2);
  EXPECT_EQ(active["user_status"]["actived_head_icon"], json({1, 2}));
  // A second request reads the state again, so the change is seen to outlast the reply that
  // announced it.
  EXPECT_EQ(call("user.get_head_status")["data"]["head_status"]["2"], 2) << "kept";
  EXPECT_EQ(call("user.active_head", {{"icon_id", "2"}})["status"], "error_head_state") << "only once";

  json chosen = call("user.set_head", {{"icon_id", "2"}});
  ASSERT_EQ(chosen["status"], "0");
  EXPECT_EQ(chosen["user_status"]["head_icon"], 2);
}

}  // namespace

// Portrait ids the portrait page never sends, and states it never offers.
TEST(AccountHostile, RequestsThePortraitPageNeverSendsAreRefusedWithThePlayerUnchanged) {
  // The control row shows that the value counts, not its spelling: 2.0 passes as 2 while 2.5 is
  // refused. It also relies on the refused choice of portrait 2 leaving that portrait activatable.
  rc_test::expect_hostile_rows({
      {"a portrait id of words", nullptr, "user.active_head", {{"icon_id", "two"}}, "error_param", "参数错误：icon_id"},
      {"a portrait id of 2.5", nullptr, "user.set_head", {{"icon_id", "2.5"}}, "error_param", "参数错误：icon_id"},
      {"a portrait id below 0", nullptr, "user.set_head", {{"icon_id", "-1"}}, "error_param", "参数错误：icon_id"},
      {"no portrait id", nullptr, "user.active_head", {}, "error_param", "参数错误：icon_id"},
      {"a locked portrait activated", nullptr, "user.active_head", {{"icon_id", "3"}}, "error_head_state",
       "头像还不能激活"},
      {"a portrait chosen before its activation", nullptr, "user.set_head", {{"icon_id", "2"}}, "error_head_state",
       "头像未激活"},
      {"control: portrait 2 spelt 2.0", nullptr, "user.active_head", {{"icon_id", "2.0"}}, "0", ""},
  });
}
