// The login screen: the platform road (launch video, logIn, server list, first record, player
// creation), the manual road's server choice, the enter and register buttons, the retries of
// failed requests, and the developer test login.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/director.h"
#include "engine/platform/settings.h"
#include "game/test_setting.h"
#include "game/ui/game_login_scene/login_scene_control.h"
#include "game/ui/game_login_scene/login_scene_model.h"
#include "game/ui/game_login_scene/login_scene_view.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

namespace login = game::ui::game_login_scene;

// One row of a server list reply. The domain becomes LOGIC_URL and the uid USER_TOKEN, so an empty
// uid means the account has no player on that server and one must be created. The server_name is
// the same in each row, which lets a test tell it from the server id: create_user must send the
// id, such as "3", and not "s".
json record(std::string server, std::string domain, std::string uid) {
  return {{"server", std::move(server)}, {"domain", std::move(domain)}, {"uid", std::move(uid)},
          {"server_name", "s"}};
}

class LoginSceneTest : public LoginRoadFixture {
 protected:
  LoginSceneTest() {
    eng.settings.set("bridge_account_id", "acc-7");
    addScreen("game_resource_download", {});
  }

  void openLogin() {
    open("game_login_scene");
    ASSERT_EQ(rootName(), "game_login_scene");
  }
  // Up to the server list request: the launch video ends (the bridge broadcasts it after its
  // video delay) and the login kit answers.
  void untilServerList() {
    // At 1/60 s a frame this waits two seconds at most and stops at the first request of whatever
    // kind, so a road that sends nothing fails the check below instead of hanging the test.
    for (int i = 0; i < 120 && fake->pending.empty(); ++i) step();
    ASSERT_TRUE(pendingIs("get_server_list"));
  }
  login::Model& model() { return static_cast<login::Model&>(*root()->m_model); }
  login::View& view() { return static_cast<login::View&>(*root()->m_view); }
  bool groupVisible(const char* name) { return view().m_layout->getMember(name)->isVisible(); }
  game::GameUrl& url() { return *ctx->game_url; }
};

// The first record's uid decides: "77" is not empty, so it becomes the token and the download
// opens at once. The second record's empty uid must not lead to a create_user.
TEST_F(LoginSceneTest, AFirstRecordWithAPlayerOpensTheDownloadWithoutCreatingOne) {
  openLogin();
  EXPECT_TRUE(groupVisible("denglu_node"));
  EXPECT_TRUE(groupVisible("reg_node"));
  untilServerList();
  // The platform login started: the manual groups are hidden, the flag and the uid are set.
  EXPECT_FALSE(groupVisible("denglu_node"));
  EXPECT_FALSE(groupVisible("reg_node"));
  EXPECT_TRUE(model().m_logined);
  EXPECT_EQ(param(pending(), "account"), "acc-7");
  EXPECT_EQ(url().USER_TOKEN, "") << "the master requests of the login carry no token";
  // The "&" right after "=" shows that the key is sent with an empty value, not left out.
  EXPECT_NE(pending().url.find("user_token=&"), std::string::npos);

  reply({{"server_list", {record("1", "http://first:1", "77"), record("2", "http://second:2", "")}}});
  steps(2);
  EXPECT_EQ(url().LOGIC_URL, "http://first:1");
  EXPECT_EQ(url().USER_TOKEN, "77");
  EXPECT_EQ(rootName(), "game_resource_download");
  EXPECT_TRUE(rootParams().is_null()) << "no parameters for an existing player";
  EXPECT_TRUE(fake->pending.empty()) << "no create_user";
  EXPECT_EQ(backStack(), std::vector<std::string>{"game_login_scene"});
}

TEST_F(LoginSceneTest, AFirstRecordWithoutAPlayerCreatesOneAndEveryLaterRequestUsesIt) {
  openLogin();
  untilServerList();
  reply({{"server_list", {record("3", "http://game:9", "")}}});
  steps(2);
  ASSERT_TRUE(pendingIs("create_user"));
  // A reference into the fake's list of waiting requests. Read it only before the reply below,
  // which takes the request off that list.
  const auto& create = pending();
  EXPECT_EQ(param(create, "role"), "1");
  EXPECT_EQ(param(create, "account"), "acc-7");
  EXPECT_EQ(param(create, "server_name"), "3");
  EXPECT_EQ(param(create, "show_name"), "");
  EXPECT_EQ(url().LOGIC_URL, "http://game:9");

  reply({{"uid", "20001"}});
  EXPECT_EQ(rootName(), "game_resource_download");
  EXPECT_EQ(rootParams(), json({{"firstIn", true}}));
  // Every later game-server request goes to the record's domain with the new uid.
  std::string later = url().getUrlForKey("cards_open").value();
  // rfind() with position 0 can match only at the start, so this checks the prefix: the record's
  // domain, then the method.
  EXPECT_EQ(later.rfind("http://game:9/api/?method=cards.open&", 0), 0u) << later;
  EXPECT_NE(later.find("user_token=20001"), std::string::npos) << later;
}

TEST_F(LoginSceneTest, FailedOrEmptyServerListsAndFailedCreationsOfferARetry) {
  openLogin();
  untilServerList();

  // A transport failure, then an empty list: each time "重新连接" asks again.
  fake->fail(game::kNetTransportFailure);
  steps(2);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0]),
            json({{"text", "当前网络不稳定,请稍后再试~"}, {"ok_text", "重新连接"}}));
  press(alerts()[0], "onOkCall");
  ASSERT_TRUE(pendingIs("get_server_list"));
  EXPECT_EQ(param(pending(), "account"), "acc-7");

  reply({{"server_list", json::array()}});
  steps(2);
  // Still one and not two: press() closed the first alert, so this one was raised by the empty
  // list.
  ASSERT_EQ(alerts().size(), 1u);
  press(alerts()[0], "onOkCall");
  ASSERT_TRUE(pendingIs("get_server_list"));

  // The list comes; the creation fails and is offered again with the same parameters.
  reply({{"server_list", {record("1", "http://g:1", "")}}});
  steps(2);
  ASSERT_TRUE(pendingIs("create_user"));
  // A copy, because the failure removes the request; the retried one is compared with it as a
  // whole.
  json first = pending().params;
  fake->fail(game::kNetServerFailure);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(rootName(), "game_login_scene");
  press(alerts()[0], "onOkCall");
  ASSERT_TRUE(pendingIs("create_user"));
  EXPECT_EQ(pending().params, first);
  reply({{"uid", "5"}});
  EXPECT_EQ(rootName(), "game_resource_download");
}

TEST_F(LoginSceneTest, TheManualRoadTakesTheRecordOfTheCurrentServer) {
  struct Case {
    const char* what;
    json currentServer;
    std::string logicUrl;  // "" : nothing happens
    std::string token;
    bool creates = false;
  };
  const json list = {record("1", "http://one", "11"), record("2", "http://two", "22"),
                     record("3", "http://three", "")};
  const std::vector<Case> cases = {
      {"the second record", "2", "http://two", "22"},
      {"a record without a player", "3", "http://three", "", true},
      {"an empty current server", "", ""},
      {"a server no record names", "9", ""},
      {"no current server", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshContext();
    addScreen("game_resource_download", {});
    openLogin();
    // Held as a shared pointer because a successful case replaces the root; the model must still
    // be readable after that.
    auto loginModel = std::static_pointer_cast<login::Model>(root()->m_model);
    json data = {{"server_list", list}};
    // A null case leaves the key out altogether, which differs from the case that sends it as an
    // empty string.
    if (!c.currentServer.is_null()) data["current_server"] = c.currentServer;
    // "bob" differs from the stored "acc-7", so the checks show which account is used from here
    // on. The "&" in the password would split a URL query, and it must arrive unchanged as a
    // parameter.
    root()->updateMsg("login_user", {{"data", data}, {"account", "bob"}, {"passwd", "pw&1"}});
    steps(2);
    if (c.logicUrl.empty()) {
      EXPECT_EQ(rootName(), "game_login_scene");
      EXPECT_TRUE(fake->pending.empty());
      EXPECT_TRUE(alerts().empty());
      EXPECT_FALSE(loginModel->m_selectedIndex.has_value());
      continue;
    }
    EXPECT_EQ(url().LOGIC_URL, c.logicUrl);
    EXPECT_EQ(loginModel->m_platformUid, "bob");
    if (c.creates) {
      ASSERT_TRUE(pendingIs("create_user"));
      EXPECT_EQ(param(pending(), "account"), "bob");
      EXPECT_EQ(param(pending(), "server_name"), "3");
      // The account's player is made only for its password, which travels in the body.
      EXPECT_EQ(param(pending(), "passwd"), "pw&1");
      EXPECT_EQ(pending().method, "POST");
      EXPECT_EQ(pending().url.find("passwd"), std::string::npos);
    } else {
      EXPECT_EQ(url().USER_TOKEN, c.token);
      EXPECT_EQ(rootName(), "game_resource_download");
    }
  }
}

TEST_F(LoginSceneTest, EnterBeforeThePlatformLoginAnsweredShowsTheFailureAndTheLoginPop) {
  openLogin();
  // The enter button, pressed through the layout's callback.
  auto enter = view().m_layout->getControlButton("m_enter_btn");
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->getTag(), 1);
  // Half the content size is the button's centre in its own coordinates. The dispatcher is given
  // world coordinates, so the point is converted first; beginning and ending the touch there with
  // the same id makes one press.
  const engine::Vec2 at = enter->convertToWorldSpace({enter->getContentSize().width / 2,
                                                      enter->getContentSize().height / 2});
  eng.director.getTouchDispatcher().touchBegan(1, at);
  eng.director.getTouchDispatcher().touchEnded(1, at);
  step();
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0]), json({{"title", "提示"},
                                          {"text", "平台登录失败!"},
                                          {"ok_text", "确定"},
                                          {"can_touch", true}}));
  EXPECT_EQ(instances("game_login_scene.login_pop").size(), 1u) << "the login pop opens beside the alert";
  EXPECT_TRUE(fake->pending.empty());
}

TEST_F(LoginSceneTest, EnterAfterTheLoginTakesTheSelectedRecordOrNamesANewPlayer) {
  openLogin();
  // The message 1 is the enter button's tag, so this stands for a press of it.
  untilServerList();
  // Without server data yet, enter only opens the login pop.
  root()->updateMsg(1);
  step();
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(instances("game_login_scene.login_pop").size(), 1u);

  // A manual login whose current server has no player: generateNewUser asks with the account
  // and the server only; the reply's uid becomes the token before the naming pop.
  model().m_serverData = {{"server_list", {record("4", "http://four", "")}}};
  // Positions count from 1: with a single record in the list, 1 selects that record.
  model().m_selectedIndex = 1;
  // The platform road's server list request is still waiting. pendingIs() and reply() look at the
  // oldest request, so it has to go before create_user can be seen there.
  fake->pending.clear();
  root()->updateMsg(1);
  step();
  ASSERT_TRUE(pendingIs("create_user"));
  // Compared as a whole, so a role, show_name or passwd added here would fail the test, unlike on
  // the platform road, which sends role and show_name too.
  EXPECT_EQ(pending().params, json({{"account", "acc-7"}, {"server_name", "4"}}));
  reply({{"uid", "31"}});
  steps(2);
  EXPECT_EQ(url().USER_TOKEN, "31");
  EXPECT_EQ(instances("game_login_scene.user_rename").size(), 1u);
  // The naming pop's answer, sent by hand; only then does the download open, marked as a first
  // entry.
  root()->updateMsg("hasName");
  steps(2);
  EXPECT_EQ(rootName(), "game_resource_download");
  EXPECT_EQ(rootParams(), json({{"firstIn", true}}));
}

TEST_F(LoginSceneTest, TheRegisterButtonOpensTheRegisterPop) {
  openLogin();
  root()->updateMsg(2);
  step();
  EXPECT_EQ(instances("game_login_scene.register_pop").size(), 1u);
}

TEST_F(LoginSceneTest, TheTestLoginNeedsTheSwitchAndAnAccount) {
  struct Case {
    const char* what;
    bool autoLogin;
    std::string account;
    bool sends;
  };
  const std::vector<Case> cases = {
      {"switch off", false, "tester", false},
      {"switch on, no account", true, "", false},
      {"switch on with an account", true, "tester", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshContext();
    addScreen("game_resource_download", {});
    eng.bridge.restart();  // the launch video again
    // The switches are set on the new context before the screen opens, since the road starts on
    // its own in the frames that follow.
    ctx->test_setting.AUTO_LOGIN = c.autoLogin;
    ctx->test_setting.USER_ACCOUNT = c.account;
    ctx->test_setting.USER_PASSWORD = "pw 1";
    openLogin();
    for (int i = 0; i < 120 && fake->pending.empty(); ++i) step();
    std::vector<std::string> urls;
    for (auto& p : fake->pending) urls.push_back(p.url);
    // Searched for and not taken from the front, because the platform road's server list request
    // may be waiting as well. The "&" after the method name keeps a longer name that begins with
    // "login" from matching.
    const auto login = std::find_if(fake->pending.begin(), fake->pending.end(), [](auto& p) {
      return p.url.find("method=login&") != std::string::npos;
    });
    if (!c.sends) {
      EXPECT_EQ(login, fake->pending.end());
      continue;
    }
    ASSERT_NE(login, fake->pending.end());
    EXPECT_EQ(login->params, json({{"passwd", "pw 1"}, {"account", "tester"}}));
    EXPECT_EQ(login->method, "POST") << "the password travels in the body, never in the URL";
    EXPECT_EQ(login->url.find("pw"), std::string::npos);
    // Its reply goes through the manual road's choice.
    auto answer = std::move(*login);
    // reply() would answer the oldest request, which may be another one. So this entry is moved
    // out and erased before its callback runs, as the callback may add requests to the same list.
    fake->pending.erase(login);
    host::util_json node(json{{"status", "0"},
                              {"data", {{"server_list", {record("1", "http://t", "8")}},
                                        {"current_server", "1"}}}}
                             .dump());
    answer.callback(answer.tag, node, game::kNetOk, "0", "");
    steps(2);
    EXPECT_EQ(url().USER_TOKEN, "8");
    EXPECT_EQ(rootName(), "game_resource_download");
  }
}

TEST_F(LoginSceneTest, CancellingTheRetryOffersItAgain) {
  openLogin();
  untilServerList();
  fake->fail(game::kNetTransportFailure);
  steps(2);
  ASSERT_EQ(alerts().size(), 1u);
  const json offer = alertData(alerts()[0]);
  press(alerts()[0], "onCancelCall");
  steps(2);
  ASSERT_EQ(alerts().size(), 1u) << "the screen has nothing else to press on this road";
  EXPECT_EQ(alertData(alerts()[0]), offer);
  EXPECT_TRUE(fake->pending.empty()) << "cancel itself asks for nothing";
  press(alerts()[0], "onOkCall");
  ASSERT_TRUE(pendingIs("get_server_list"));
}

// Records requests and the resetUser message in one list, so that their order is checked too. A
// successful clear_user gives clear_user, resetUser, login_user; a failed one skips the message
// but must still go on to the login.
TEST_F(LoginSceneTest, TheResetSwitchDeletesTheTestAccountAndResetsThePlatformUserFirst) {
  struct Case {
    const char* what;
    bool reset;
    bool cleared;  // clear_user answered with success
    std::vector<std::string> road;
  };
  const std::vector<Case> cases = {
      {"switch off", false, true, {"login_user"}},
      {"switch on", true, true, {"clear_user", "message resetUser", "login_user"}},
      {"switch on, account already gone", true, false, {"clear_user", "login_user"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshContext();
    addScreen("game_resource_download", {});
    eng.bridge.restart();
    std::vector<std::string> road;
    eng.bridge.setSendObserver([&](std::string_view name, std::string_view) {
      if (name == "resetUser") road.push_back("message resetUser");
    });
    ctx->test_setting.AUTO_LOGIN = true;
    ctx->test_setting.USER_ACCOUNT = "tester";
    ctx->test_setting.USER_PASSWORD = "pw";
    ctx->test_setting.RESET_USER = c.reset;
    openLogin();
    // Answers the test road's requests as they come (the platform road's are left waiting).
    for (int i = 0; i < 200; ++i) {
      step();
      // Handles one request a frame. Erasing ends the use of the iterator, so the loop is left
      // right after it, and a request added by the callback is met in a later frame.
      for (auto it = fake->pending.begin(); it != fake->pending.end(); ++it) {
        const bool clear = it->url.find("method=clear_user&") != std::string::npos;
        const bool login = it->url.find("method=login&") != std::string::npos;
        if (!clear && !login) continue;
        road.push_back(clear ? "clear_user" : "login_user");
        if (clear) {
          EXPECT_EQ(it->params, json({{"account", "tester"}, {"passwd", "pw"}}));
          EXPECT_EQ(it->method, "POST") << "the password travels in the body";
        }
        // The login is only recorded and taken off the list, never answered: the road under test
        // ends with it, and the outer loop stops there.
        auto answer = std::move(*it);
        fake->pending.erase(it);
        if (clear && !c.cleared) {
          answer.callback(answer.tag, host::util_json(), game::kNetServerFailure, "", "");
        } else if (clear) {
          host::util_json node(json{{"status", "0"}, {"data", json::object()}}.dump());
          answer.callback(answer.tag, node, game::kNetOk, "0", "");
        }
        break;
      }
      if (!road.empty() && road.back() == "login_user") break;
    }
    EXPECT_EQ(road, c.road);
  }
}

// The late record has an empty uid, so a screen that still handled it would show up twice: in
// LOGIC_URL and in a create_user request.
TEST_F(LoginSceneTest, RepliesAfterTheScreenClosedAreDropped) {
  openLogin();
  untilServerList();
  open("game_resource_download");  // the other road won
  const std::string before = url().LOGIC_URL;
  reply({{"server_list", {record("1", "http://late", "")}}});
  steps(3);
  EXPECT_EQ(url().LOGIC_URL, before);
  EXPECT_TRUE(fake->pending.empty());
}

TEST(TestSettingTest, ComesFromTheSettingsAndIsOffByDefault) {
  engine::Settings none;
  game::TestSetting off = game::TestSetting::fromSettings(none);
  EXPECT_FALSE(off.AUTO_LOGIN);
  EXPECT_EQ(off.USER_ACCOUNT, "");
  EXPECT_EQ(off.USER_PASSWORD, "");
  EXPECT_FALSE(off.RESET_USER);
  EXPECT_TRUE(off.DIRECTION.empty());

  engine::Settings set;
  set.set("test_auto_login", true);
  set.set("test_user_account", "tester");
  set.set("test_user_password", "secret");
  set.set("test_reset_user", true);
  game::TestSetting on = game::TestSetting::fromSettings(set);
  EXPECT_TRUE(on.AUTO_LOGIN);
  EXPECT_EQ(on.USER_ACCOUNT, "tester");
  EXPECT_EQ(on.USER_PASSWORD, "secret");
  EXPECT_TRUE(on.RESET_USER);
  // The seed is an optional, so "not set" stays distinct from the valid seed 0 in the table below.
  EXPECT_FALSE(off.BATTLE_SEED);

  // The fight seed is a whole number of 32 bits; anything else leaves the clock's seed.
  const struct {
    // The bounds are tried from both sides: 4294967295 is the largest 32-bit value and fits, while
    // 4294967296 does not. A fraction is dropped, so 7.6 gives 7. Converting a double such as
    // 1e300 straight to 32 bits is undefined in C++, so the range must be checked before the cast.
    nlohmann::json value;
    std::optional<std::uint32_t> seed;
  } seeds[] = {{7, 7u}, {0, 0u}, {4294967295.0, 4294967295u}, {7.6, 7u},
               {-1, std::nullopt}, {4294967296.0, std::nullopt}, {"seven", std::nullopt}, {1e300, std::nullopt}};
  for (const auto& c : seeds) {
    engine::Settings s;
    s.set("test_battle_seed", c.value);
    EXPECT_EQ(game::TestSetting::fromSettings(s).BATTLE_SEED, c.seed) << c.value.dump();
  }
}

}  // namespace
}  // namespace game_test
