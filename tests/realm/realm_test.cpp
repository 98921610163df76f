// The realm over real HTTP on loopback: routing, parameters, players, envelope, scripted
// replies, the request log and running several realms.
#include "realm/realm.h"

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tests/realm/realm_client.h"
#include "rc_paths.h"
#include "tests/support/sample_tokens.h"

namespace {

using namespace realm_test;
using realm::Realm;
using realm::Reply;
using realm::Script;
using realm::Server;
using Clock = std::chrono::steady_clock;

// The alpha and beta players the tests expect by name come from here: a Realm built without a
// directory answers an empty name for the token alpha, as TwoRealmsOnEphemeralPortsAtOnce shows.
const std::string kDataDir = std::string(RC_TEST_DIR) + "/data";

// GoogleTest builds a new fixture object for each TEST_F, so handlers, scripts, players and the
// request log of one test never reach another, and the tests can run in any order.
class RealmTest : public ::testing::Test {
 protected:
  // No ports are given, so the tests must ask the realm for its address through url() or port()
  // and cannot assume a number.
  void SetUp() override { realm.start(); }

  // The extra text is appended as it stands and the client does not encode targets, so it must
  // begin with "&" and be percent-encoded already. envelope() expects HTTP 200, so tests of an
  // HTTP error call get() directly.
  json ping(Server server, const std::string& extra = "") {
    return envelope(get(realm, server, "/api/?method=ping" + extra));
  }

  Realm realm{kDataDir};
};

TEST_F(RealmTest, RoutesByServerAndMethodWhateverThePath) {
  struct Case {
    Server server;
    std::string target;
  };
  // The rows vary the path, the parameter order, an empty token and a trailing "&". None of these
  // may change which handler is reached; the server name in the reply proves where the request
  // landed.
  const Case cases[] = {
      {Server::master, "/login/?method=ping"},
      {Server::master, "/config/?method=ping"},
      {Server::game, "/api/?method=ping&user_token="},
      {Server::nation, "/?method=ping"},
      {Server::nation, "/api/?luaver=1.0.7&method=ping&"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    json reply = envelope(get(realm, c.server, c.target));
    EXPECT_EQ(reply["status"], "0");
    EXPECT_EQ(reply["msg"], "");
    EXPECT_EQ(reply["data"]["server"], realm::server_name(c.server));
    // The optional parts of the envelope are left out altogether when the handler gives none,
    // rather than sent as null or as an empty object.
    EXPECT_FALSE(reply.contains("user_status"));
    EXPECT_FALSE(reply.contains("_client_cache_update"));
  }
  // Each server has its own table: a method added to one is unknown on the others.
  realm.set_handler(Server::game, "user.main_page", [](const auto&, auto&) {
    return Reply::ok({{"page", "main"}});
  });
  // The handler was added while the realm was running, and the very next request must find it.
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=user.main_page"))["data"]["page"],
            "main");
  EXPECT_EQ(envelope(get(realm, Server::master, "/api/?method=user.main_page"))["status"],
            realm::kUnknownMethodStatus);
}

TEST_F(RealmTest, UnknownOrMissingMethodAnswersAFailureStatusNamingIt) {
  struct Case {
    Server server;
    std::string target;
    std::string msg;
  };
  // Names match by case, so "Ping" is not "ping", and a request without a method is treated as one
  // with an empty name. envelope() also checks that these failures travel as HTTP 200, with the
  // error in the status field.
  const Case cases[] = {
      {Server::game, "/api/?method=cards.nothing",
       "unknown method \"cards.nothing\" on the game server"},
      {Server::master, "/login/?method=Ping", "unknown method \"Ping\" on the master server"},
      {Server::nation, "/?user_token=alpha", "unknown method \"\" on the nation server"},
      {Server::game, "/", "unknown method \"\" on the game server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    json reply = envelope(get(realm, c.server, c.target));
    EXPECT_EQ(reply["status"], realm::kUnknownMethodStatus);
    // Guards the constant itself: were kUnknownMethodStatus "0", the line above would still pass
    // while a client took the answer for success.
    EXPECT_NE(reply["status"], "0");
    EXPECT_EQ(reply["msg"], c.msg);
    EXPECT_EQ(reply["data"], json::object());
  }
}

TEST_F(RealmTest, DecodesGetQueryAndPostFormParameters) {
  // The values hold the characters that break a careless decoder: "&" and "=" inside a value must
  // not split it, and "%" and "+" are sent as %25 and %2B, so "+1" must come back with its plus
  // and not as a blank.
  const Pairs query = {{"method", "ping"}, {"user_token", "alpha"}, {"name", "张三&李四=好"},
                       {"note", "100% 满意+1"}, {"device", "iPhone 5,2"}, {"empty", ""}};
  const std::string query_text = form(query) + "&";  // the game's URLs end in "&"
  // This only asserts that a reply arrived. What the server made of the parameters is read from
  // the request log below.
  ASSERT_TRUE(client(realm, Server::game).Get("/api/?" + query_text));

  const Pairs body = {{"text", "a=b&c=d"}, {"city", "北京"}, {"name", "second"}};
  const std::string body_text = form(body);
  // The name parameter is sent both in the query and in the form, to see how the two sources are
  // merged.
  ASSERT_TRUE(client(realm, Server::nation)
                  .Post("/?method=ping&name=first", body_text,
                        "application/x-www-form-urlencoded"));

  const auto log = realm.requests();
  // Fatal on purpose, since log[0] and log[1] are indexed next.
  ASSERT_EQ(log.size(), 2u);

  const realm::Request& got = log[0];
  EXPECT_EQ(got.verb, "GET");
  EXPECT_EQ(got.path, "/api/");
  EXPECT_EQ(got.method, "ping");
  // The log keeps the query raw: still percent-encoded, without the "?", and with its trailing
  // "&". Only params holds decoded text.
  EXPECT_EQ(got.query, query_text);
  EXPECT_EQ(got.body, "");
  // Six pairs go in and six must come out, so the trailing "&" may not add a parameter with an
  // empty name.
  EXPECT_EQ(got.params.size(), query.size());
  for (const auto& [name, value] : query) {
    // param() gives "" both for an absent name and for one sent empty, such as "empty" here, so
    // has() is the way to tell them apart.
    EXPECT_TRUE(got.has(name)) << name;
    EXPECT_EQ(got.param(name), value) << name;
  }
  EXPECT_FALSE(got.has("absent"));
  EXPECT_EQ(got.param("absent"), "");

  const realm::Request& posted = log[1];
  EXPECT_EQ(posted.verb, "POST");
  EXPECT_EQ(posted.method, "ping");
  EXPECT_EQ(posted.query, "method=ping&name=first");
  EXPECT_EQ(posted.body, body_text);
  EXPECT_EQ(posted.param("text"), "a=b&c=d");
  EXPECT_EQ(posted.param("city"), "北京");
  // A name in both keeps both values, the query's first.
  auto [first, last] = posted.params.equal_range("name");
  // Must be fatal: std::next(first) is dereferenced below, which is undefined when the range holds
  // fewer than two entries.
  ASSERT_EQ(std::distance(first, last), 2);
  EXPECT_EQ(first->second, "first");
  EXPECT_EQ(std::next(first)->second, "second");
}

TEST_F(RealmTest, PostRoutesByTheMethodInTheBody) {
  // The URL has no query at all, so both the method and the token can only come from the form
  // body.
  auto result = client(realm, Server::master)
                    .Post("/login/", form({{"method", "ping"}, {"user_token", "beta"}}),
                          "application/x-www-form-urlencoded");
  json reply = envelope(result);
  EXPECT_EQ(reply["status"], "0");
  EXPECT_EQ(reply["data"]["server"], "master");
  EXPECT_EQ(reply["data"]["name"], "Beta");
}

TEST_F(RealmTest, KeysPlayersByUserToken) {
  // The whole object is compared, so an additional key in the ping data would fail the test as
  // well.
  EXPECT_EQ(ping(Server::game, "&user_token=alpha")["data"],
            json({{"server", "game"}, {"user_token", "alpha"}, {"name", "阿尔法"}}));
  // To ping, an unknown token is no error: the name is just empty. A missing token reads the same
  // as an empty one.
  EXPECT_EQ(ping(Server::game, "&user_token=nobody")["data"]["name"], "");
  EXPECT_EQ(ping(Server::game)["data"]["user_token"], "");

  // State a handler leaves on a player is there at that player's next request, on any server,
  // and only for that player (a test's own handler is handed a player for any token).
  auto count = [](const realm::Request&, realm::Player& player) {
    // A player made for a new token starts as an empty object, so value() falls back to 0 and the
    // first count is 1.
    int n = player.data.value("count", 0) + 1;
    player.data["count"] = n;
    return Reply::ok({{"count", n}, {"name", player.data.value("name", "")}});
  };
  // One lambda serves both servers. It keeps no state of its own, so a count that carries over
  // from game to master can only live in the player.
  realm.set_handler(Server::game, "count", count);
  realm.set_handler(Server::master, "count", count);
  auto count_of = [&](Server server, const std::string& token) {
    return envelope(get(realm, server, "/api/?method=count&user_token=" + token))["data"];
  };
  // Alpha counts 1 and 2 on game and 3 on master. The tokens new and beta each start at 1 in
  // between, and alpha then goes on to 4, so their requests did not touch its count.
  EXPECT_EQ(count_of(Server::game, "alpha"), json({{"count", 1}, {"name", "阿尔法"}}));
  EXPECT_EQ(count_of(Server::game, "alpha")["count"], 2);
  EXPECT_EQ(count_of(Server::master, "alpha")["count"], 3);
  EXPECT_EQ(count_of(Server::game, "new")["count"], 1);
  EXPECT_EQ(count_of(Server::game, "beta")["count"], 1);
  EXPECT_EQ(count_of(Server::game, "alpha")["count"], 4);
}

// The realm's own methods act only for a player it holds: an unknown token is refused on the
// game and nation servers and leaves no player behind; ping and the master server's methods
// answer without one.
TEST(RealmTokens, AnUnknownTokenIsRefusedAndMakesNoPlayer) {
  // This test needs the realm's own methods with the data they run on, so it builds its own Realm
  // on RC_REALM_DATA_DIR and does not use the fixture.
  Realm realm{RC_REALM_DATA_DIR};
  realm.start();
  // A test's own handler reports the players the world holds.
  realm.set_handler(Server::master, "test.players", [](const realm::Request& r, realm::Player&) {
    return Reply::ok({{"players", r.world->players.size()}});
  });
  // The counting request itself must carry a token the realm already holds. A test handler is
  // handed a player for any token, so an unknown one would add a player and change the number
  // being measured.
  auto players = [&] {
    return envelope(get(realm, Server::master, std::string("/?method=test.players&user_token=") + rc_test::kSampleToken))["data"]["players"];
  };
  // The baseline is read from the realm, so the test does not depend on how many players the data
  // directory holds.
  const json held = players();
  struct Case {
    Server server;
    std::string target;
  };
  // The rows cover a token nobody has, an empty token and no token at all, on methods that read as
  // well as ones that change something, and on both servers that refuse.
  const Case cases[] = {
      {Server::game, "/api/?method=cards.open&user_token=ghost"},
      {Server::game, "/api/?method=user.guide&guide_team=1&guide_id=5&user_token=ghost"},
      {Server::game, "/api/?method=shop.shop_buy&shop_id=999&count=1&user_token="},
      {Server::game, "/api/?method=user.main_page"},
      {Server::nation, "/?method=whole_map&user_token=ghost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const json reply = envelope(get(realm, c.server, c.target));
    EXPECT_EQ(reply["status"], "error_token");
    EXPECT_EQ(reply["msg"], "登录已失效，请重新登录");
    // Counted again after each request, so that the trace names the method that left a player
    // behind.
    EXPECT_EQ(players(), held);
  }
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=ping&user_token=ghost"))["data"]["name"], "");
  EXPECT_EQ(envelope(get(realm, Server::master, "/?method=get_user_server_list&account=someone&user_token=ghost"))["status"],
            "0");
  EXPECT_EQ(players(), held) << "nor do ping and the master server";
  // The counterpart of the first row: the same method with a held token succeeds, so the refusals
  // above are due to the token and not to the method.
  EXPECT_EQ(envelope(get(realm, Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken))["status"], "0");
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=cards.open&user_token=10001"))["status"], "error_token")
      << "a public id is no token";
}

TEST_F(RealmTest, EnvelopeCarriesWhatTheHandlerGives) {
  // Fills each optional part of a Reply, to see under which key it is sent: client_cache_update
  // becomes "_client_cache_update", with a leading underscore.
  realm.set_handler(Server::game, "full", [](const realm::Request&, realm::Player&) {
    Reply reply = Reply::ok({{"cards", {1, 2}}});
    reply.user_status = {{"level", 3}};
    reply.client_cache_update = {{"cards", {{"update", json::array()}}}};
    return reply;
  });
  realm.set_handler(Server::game, "refuse", [](const realm::Request&, realm::Player&) {
    return Reply::error("error_3", "体力不足");
  });
  // Comparing the whole envelope also proves that it has no further keys.
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=full")),
            json({{"status", "0"},
                  {"msg", ""},
                  {"data", {{"cards", {1, 2}}}},
                  {"user_status", {{"level", 3}}},
                  {"_client_cache_update", {{"cards", {{"update", json::array()}}}}}}));
  // An error reply still carries "data" as an empty object, so a client can read that key without
  // checking the status first, while the two optional parts stay out.
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=refuse")),
            json({{"status", "error_3"}, {"msg", "体力不足"}, {"data", json::object()}}));
}

TEST_F(RealmTest, AHandlerThatThrowsAnswersHttp500AndTheRealmGoesOn) {
  // The return type has to be spelled out: a body that only throws would be deduced as void, which
  // does not fit a handler returning a Reply.
  realm.set_handler(Server::game, "boom", [](const realm::Request&, realm::Player&) -> Reply {
    throw std::runtime_error("no such card");
  });
  // Read with get(), because envelope() would fail the test on a status other than 200 and on a
  // body that is not JSON. The body here is the plain what() text.
  auto result = get(realm, Server::game, "/api/?method=boom");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 500);
  EXPECT_EQ(result->body, "no such card");
  EXPECT_EQ(ping(Server::game)["status"], "0");
}

// A request applies whole or not at all: what a handler changed before it threw or refused (its
// own player's record, a player it reached by public id, a player it made) is put back, and the
// error output of the failure shows neither the token nor the password.
TEST_F(RealmTest, AFailedOrRefusedRequestChangesNothing) {
  const std::string token = "secret-token-1";
  // Gives the player a public id, the uid, and a known amount of money. The second player, set up
  // below as 77002, is the one that grant reaches by uid.
  realm.set_handler(Server::game, "setup", [](const realm::Request&, realm::Player& p) {
    p.data = {{"user_status", {{"uid", "77001"}, {"money", 5}}}};
    return Reply::ok();
  });
  // Returns the complete record, so that a before and after comparison notices added keys as well
  // as changed values.
  realm.set_handler(Server::game, "peek", [](const realm::Request&, realm::Player& p) { return Reply::ok(p.data); });
  // Grants itself and another player money, makes a player, then fails or refuses as asked.
  realm.set_handler(Server::game, "grant", [](const realm::Request& r, realm::Player& p) -> Reply {
    // Each kind of change is made here: an existing value is overwritten (5 to 10005), a new key
    // "town" is added, another player is altered and a new one is made. Undoing the caller's
    // record alone would not be enough.
    p.data["user_status"]["money"] = 10005;
    p.data["town"]["once_claimed"] = json::array({"1500"});
    if (realm::Player* other = r.world->by_uid("77002")) other->data["user_status"]["money"] = 1;
    r.world->player("made-by-grant").data = {{"x", 1}};
    // Thrown after all the changes, so that there is something to put back for every one of them.
    if (r.param("how") == "throw") throw std::runtime_error("town is no object");
    return r.param("how") == "refuse" ? Reply::error("error_state", "refused") : Reply::ok();
  });
  ASSERT_EQ(envelope(get(realm, Server::game, "/api/?method=setup&user_token=" + token))["status"], "0");
  realm.set_handler(Server::game, "setup2", [](const realm::Request&, realm::Player& p) {
    p.data = {{"user_status", {{"uid", "77002"}, {"money", 7}}}};
    return Reply::ok();
  });
  ASSERT_EQ(envelope(get(realm, Server::game, "/api/?method=setup2&user_token=other-token"))["status"], "0");
  // Snapshots taken before the first grant. Both failed attempts have to lead back to exactly
  // these.
  const json mine = envelope(get(realm, Server::game, "/api/?method=peek&user_token=" + token))["data"];
  const json theirs = envelope(get(realm, Server::game, "/api/?method=peek&user_token=other-token"))["data"];

  // The realm runs in this process, so its error output can be captured here. The capture is ended
  // before the first ASSERT below, since a failing ASSERT returns at once and would leave stderr
  // redirected.
  testing::internal::CaptureStderr();
  const auto thrown = get(realm, Server::game, "/api/?method=grant&how=throw&user_token=" + token + "&passwd=hunter2");
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->status, 500);
  // The parameter names, their order and the harmless value of "how" stay readable in the output;
  // only the values of user_token and passwd are replaced by "***".
  EXPECT_NE(logged.find("method=grant&how=throw&user_token=***&passwd=***"), std::string::npos) << logged;
  // Searches all of the captured text, not only the query, because the token could also slip out
  // through another part of the message.
  EXPECT_EQ(logged.find(token), std::string::npos) << logged;
  EXPECT_EQ(logged.find("hunter2"), std::string::npos) << logged;

  // This time the handler returns normally with an error status. It travels as HTTP 200, so the
  // undoing must depend on the reply's status as well as on exceptions.
  const json refused = envelope(get(realm, Server::game, "/api/?method=grant&how=refuse&user_token=" + token));
  EXPECT_EQ(refused["status"], "error_state");
  for (const char* who : {"after the throw", "after the refusal"}) {
    SCOPED_TRACE(who);
    EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=peek&user_token=" + token))["data"], mine);
    EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=peek&user_token=other-token"))["data"], theirs);
    EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=peek&user_token=made-by-grant"))["data"], json::object())
        << "the player it made is gone (the lenient test handler makes it anew, empty)";
  }
  // The same request that goes through keeps all of it.
  ASSERT_EQ(envelope(get(realm, Server::game, "/api/?method=grant&user_token=" + token))["status"], "0");
  // The same changes, now kept. This shows that the comparisons above did not pass merely because
  // grant has no effect: 77001 goes from 5 to 10005 and 77002 from 7 to 1.
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=peek&user_token=" + token))["data"]["user_status"]["money"], 10005);
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=peek&user_token=other-token"))["data"]["user_status"]["money"], 1);
}

TEST_F(RealmTest, ScriptedRepliesOfEveryKind) {
  struct Case {
    const char* name;
    Script script;
    int http_status;
    // Empty: the body must not be JSON at all; otherwise the exact body.
    std::optional<json> body;
    // Tells the two kinds of body without JSON apart: true wants no bytes at all, false wants
    // bytes that do not parse. It counts only when body is not set.
    bool empty_body = false;
  };
  // Has neither "msg" nor "data", to show that a custom body is sent as given and not completed
  // into a normal envelope.
  const json custom = {{"status", "ok"},
                       {"client_upgrade", {{"msg", "新版本"}, {"url", "http://x"}}}};
  const Case cases[] = {
      {"status", Script::with_status("9527", "服务器维护"), 200,
       json({{"status", "9527"}, {"msg", "服务器维护"}, {"data", json::object()}})},
      {"status without msg", Script::with_status("error_21"), 200,
       json({{"status", "error_21"}, {"msg", ""}, {"data", json::object()}})},
      {"http 500", Script::http_error(500), 500, std::nullopt, true},
      {"http 403", Script::http_error(403), 403, std::nullopt, true},
      {"empty body", Script::empty_body(), 200, std::nullopt, true},
      {"broken body", Script::broken_body(), 200, std::nullopt},
      {"custom", Script::custom(custom), 200, custom},
  };
  // The cases share one realm and one method. That works because each script is used up by the
  // request it answers, which the ping at the end of the loop confirms.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    realm.script(Server::game, "ping", c.script);
    // get() is used in place of envelope(), since several of the cases are meant to answer with
    // another status or without JSON.
    auto result = get(realm, Server::game, "/api/?method=ping");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.http_status);
    if (c.body) {
      EXPECT_EQ(json::parse(result->body), *c.body);
    } else if (c.empty_body) {
      EXPECT_EQ(result->body, "");
    } else {
      // An empty body would be refused by json::accept too, so it is ruled out first to keep
      // "broken body" distinct from "empty body".
      EXPECT_FALSE(result->body.empty());
      EXPECT_FALSE(json::accept(result->body)) << result->body;
    }
    // One-time: the next request gets the handler's reply again.
    EXPECT_EQ(ping(Server::game)["data"]["server"], "game");
  }
}

TEST_F(RealmTest, ScriptsAreOnceOrPersistentPerServerAndMethod) {
  // Scripted only for the game server's ping.
  realm.script(Server::game, "ping", Script::with_status("A"));
  // Queued behind A. The persistent script added next must wait until both have been used.
  realm.script(Server::game, "ping", Script::with_status("B"));
  realm.script(Server::game, "ping", Script::with_status("P").always());
  // The requests to other servers and to another method come before the game pings on purpose: had
  // one of them used up a script, A or B would be missing from the list below.
  EXPECT_EQ(ping(Server::master)["status"], "0");
  EXPECT_EQ(ping(Server::nation)["status"], "0");
  EXPECT_EQ(envelope(get(realm, Server::game, "/api/?method=other"))["status"],
            realm::kUnknownMethodStatus);

  // One-time scripts first, oldest first; then the persistent one, for as long as it stays.
  std::vector<std::string> statuses;
  // Five pings against two one-time scripts: A, then B, then P for the remaining three, which
  // shows that P is not used up.
  for (int i = 0; i < 5; ++i) statuses.push_back(ping(Server::game)["status"]);
  EXPECT_EQ(statuses, (std::vector<std::string>{"A", "B", "P", "P", "P"}));

  // A new persistent script replaces the last; a one-time one still goes first.
  realm.script(Server::game, "ping", Script::http_error(502).always());
  // Added after the persistent 502, yet answered before it: being one-time decides, not the order
  // of adding.
  realm.script(Server::game, "ping", Script::with_status("C"));
  EXPECT_EQ(ping(Server::game)["status"], "C");
  // Asked twice to see that the 502 stays. The P script set earlier must not come back once it has
  // been replaced.
  EXPECT_EQ(get(realm, Server::game, "/api/?method=ping")->status, 502);
  EXPECT_EQ(get(realm, Server::game, "/api/?method=ping")->status, 502);

  // Removes the persistent script as well, but not the handlers, so ping answers normally again.
  realm.clear_scripts();
  EXPECT_EQ(ping(Server::game)["status"], "0");

  // A method without a handler can be scripted too.
  realm.script(Server::master, "get_user_server_list",
               Script::custom({{"status", "0"}, {"data", {{"server_list", json::array()}}}}));
  EXPECT_EQ(envelope(get(realm, Server::master, "/login/?method=get_user_server_list"))["data"],
            json({{"server_list", json::array()}}));
}

TEST_F(RealmTest, DelayedReplies) {
  auto timed = [&](const std::string& target) {
    // The clock is steady, so a change of the system time cannot distort the result. The measured
    // span includes connecting, which only adds to it; the lower bounds below therefore hold
    // without a margin.
    const auto begin = Clock::now();
    auto result = get(realm, Server::game, target);
    return std::make_pair(std::move(result), Clock::now() - begin);
  };
  using std::chrono::milliseconds;

  realm.script(Server::game, "ping", Script::delay(300));
  auto [late, late_time] = timed("/api/?method=ping&user_token=alpha");
  EXPECT_GE(late_time, milliseconds(300));
  EXPECT_EQ(envelope(late)["data"]["name"], "阿尔法");  // the handler's reply, late

  // A delay can be added to another kind of script as well: the scripted status is sent late in
  // place of the handler's reply.
  realm.script(Server::game, "ping", Script::with_status("9527").delayed(200));
  auto [status, status_time] = timed("/api/?method=ping");
  EXPECT_GE(status_time, milliseconds(200));
  EXPECT_EQ(envelope(status)["status"], "9527");

  // Both delays were one-time, so this request must not wait. It is compared with 200 ms, the
  // shorter of the two.
  auto [prompt, prompt_time] = timed("/api/?method=ping");
  EXPECT_LT(prompt_time, milliseconds(200));
  EXPECT_EQ(envelope(prompt)["status"], "0");

  // A slow request does not hold up the others, nor does it hold the realm's lock.
  realm.script(Server::game, "ping", Script::delay(1500));
  // std::launch::async is needed: a deferred task would not start before slow.get(), and the loop
  // below would wait for its request forever. Three requests were logged before, so a fourth entry
  // means that the slow one has arrived.
  auto slow = std::async(std::launch::async, [&] { return timed("/api/?method=ping"); });
  while (realm.requests().size() < 4) std::this_thread::sleep_for(milliseconds(1));
  // Sent while the slow reply is still pending. If requests were served one at a time it would
  // take about 1500 ms, hence the limit of 1000.
  auto [quick, quick_time] = timed("/api/?method=ping");
  EXPECT_LT(quick_time, milliseconds(1000));
  EXPECT_EQ(envelope(quick)["status"], "0");
  EXPECT_GE(slow.get().second, milliseconds(1500));
}

TEST_F(RealmTest, StopCutsAScriptedDelayShort) {
  realm.script(Server::game, "ping", Script::delay(20000));
  // The request runs on its own thread, because this one has to call stop() while the reply is
  // being held back.
  auto pending = std::async(std::launch::async, [&] {
    return get(realm, Server::game, "/api/?method=ping");
  });
  while (realm.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The clock starts after the request has appeared in the log, so stop() is timed with a delay of
  // 20 seconds pending. Five seconds leave room for a slow machine and are still far from waiting
  // it out.
  const auto begin = Clock::now();
  realm.stop();
  EXPECT_LT(Clock::now() - begin, std::chrono::seconds(5));
  // What the interrupted client receives is left open; the test only needs its call to end before
  // the realm goes away.
  pending.wait();
  EXPECT_FALSE(realm.running());
}

TEST(RealmLifecycle, StopIsPromptAfterAKeepAliveClient) {
  Realm r;
  r.start();
  // One client is kept for all three requests, and it is still alive when stop() is called, so its
  // idle connection may be open at that moment. stop() must not sit out the keep-alive timeout for
  // it.
  auto cli = client(r, Server::game);
  cli.set_keep_alive(true);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(cli.Get("/api/?method=ping"));
  const auto begin = Clock::now();
  r.stop();
  EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(300));
}

TEST_F(RealmTest, LogsEveryRequestInArrivalOrder) {
  // A scripted failure is a request like any other and must show up in the log too.
  realm.script(Server::nation, "whole_map", Script::http_error(500));
  get(realm, Server::master, "/login/?method=get_user_server_list&account=a");
  get(realm, Server::game, "/api/?method=ping&user_token=alpha");
  get(realm, Server::nation, "/?method=whole_map");
  // The method is in the query and "x" in the form body, so the entry must keep the two apart in
  // query and body but offer both through the parameters.
  client(realm, Server::game).Post("/api/?method=cards.open", "x=1",
                                   "application/x-www-form-urlencoded");

  struct Seen {
    Server server;
    std::string verb, path, method, query;
  };
  const Seen want[] = {
      {Server::master, "GET", "/login/", "get_user_server_list",
       "method=get_user_server_list&account=a"},
      {Server::game, "GET", "/api/", "ping", "method=ping&user_token=alpha"},
      {Server::nation, "GET", "/", "whole_map", "method=whole_map"},
      {Server::game, "POST", "/api/", "cards.open", "method=cards.open"},
  };
  auto log = realm.requests();
  // Fatal, because the loop below indexes want by the positions of the log.
  ASSERT_EQ(log.size(), std::size(want));
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].server, want[i].server);
    EXPECT_EQ(log[i].verb, want[i].verb);
    EXPECT_EQ(log[i].path, want[i].path);
    EXPECT_EQ(log[i].method, want[i].method);
    EXPECT_EQ(log[i].query, want[i].query);
  }
  EXPECT_EQ(log[3].body, "x=1");
  EXPECT_EQ(log[3].param("x"), "1");
  EXPECT_EQ(log[0].param("account"), "a");

  // Clearing drops the old entries but does not end the recording: the next ping is logged as the
  // first entry again.
  realm.clear_requests();
  EXPECT_TRUE(realm.requests().empty());
  ping(Server::game);
  ASSERT_EQ(realm.requests().size(), 1u);
  EXPECT_EQ(realm.requests()[0].method, "ping");
}

TEST_F(RealmTest, ConcurrentRequestsAreEachServedAndLogged) {
  // Reads, adds and writes back without a lock of its own, so the final count is right only if the
  // realm runs handlers one at a time for the same player.
  realm.set_handler(Server::game, "count", [](const realm::Request&, realm::Player& player) {
    int n = player.data.value("count", 0) + 1;
    player.data["count"] = n;
    return Reply::ok({{"count", n}});
  });
  constexpr int kThreads = 6;
  constexpr int kEach = 20;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Odd threads count for alpha on the game server and even ones ping the master, so three
      // threads compete for one player while three others keep another server busy.
      auto cli = client(realm, t % 2 ? Server::game : Server::master);
      for (int i = 0; i < kEach; ++i) {
        auto result = cli.Get(t % 2 ? "/api/?method=count&user_token=alpha" : "/?method=ping");
        // Failures are gathered in an atomic counter and judged once, after all threads have been
        // joined.
        if (!result || result->status != 200) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  // 6 threads with 20 requests each make 120 entries, across both servers in one log.
  EXPECT_EQ(realm.requests().size(), std::size_t{kThreads * kEach});
  // Three threads counted for alpha: no increment was lost.
  json last = envelope(get(realm, Server::game, "/api/?method=count&user_token=alpha"));
  // Evaluated from left to right: 6 / 2 * 20 is 60 for the three counting threads, and the request
  // made just above adds the 1.
  EXPECT_EQ(last["data"]["count"], kThreads / 2 * kEach + 1);
}

TEST(RealmLifecycle, TwoRealmsOnEphemeralPortsAtOnce) {
  // Only a has the test data, so the two realms can be told apart by the name they give for alpha.
  Realm a(kDataDir), b;
  a.start();
  b.start();
  // A set drops duplicates, so six entries at the end prove that no two of the six servers share a
  // port.
  std::set<int> ports;
  for (const Realm* r : {&a, &b}) {
    for (Server server : realm::kServers) {
      const int port = r->port(server);
      EXPECT_GT(port, 0);
      EXPECT_EQ(r->url(server), fmt::format("http://127.0.0.1:{}", port));
      ports.insert(port);
    }
  }
  EXPECT_EQ(ports.size(), 6u);

  // Scripted on b alone; a must go on answering from its handler.
  b.script(Server::game, "ping", Script::with_status("B").always());
  EXPECT_EQ(envelope(get(a, Server::game, "/api/?method=ping&user_token=alpha"))["data"]["name"],
            "阿尔法");
  EXPECT_EQ(envelope(get(b, Server::game, "/api/?method=ping&user_token=alpha"))["status"], "B");
  EXPECT_EQ(envelope(get(b, Server::master, "/?method=ping&user_token=alpha"))["data"]["name"], "");
  // One request went to a and two to b, so neither log contains the other's traffic.
  EXPECT_EQ(a.requests().size(), 1u);
  EXPECT_EQ(b.requests().size(), 2u);
}

TEST(RealmLifecycle, AFixedPortInUseFailsToStartWithoutStealingIt) {
  Realm a;
  a.start();
  Realm b;
  const auto taken = static_cast<std::uint16_t>(a.port(Server::nation));
  // Port 0 lets the system choose, so master and game could start and only nation clashes. The
  // failure must therefore also take back whatever had been opened already, which the port 0 and
  // the empty url below show.
  EXPECT_THROW(b.start({.master = 0, .game = 0, .nation = taken}), std::runtime_error);
  EXPECT_FALSE(b.running());
  EXPECT_EQ(b.port(Server::master), 0);
  EXPECT_EQ(b.url(Server::game), "");

  // Every request to the port still reaches the first realm.
  for (int i = 0; i < 20; ++i) {
    // Asked twenty times because a single answer could be luck: where two sockets share a port, as
    // SO_REUSEPORT allows, new connections are spread between them.
    EXPECT_EQ(envelope(get(a, Server::nation, "/?method=ping"))["status"], "0");
  }
  EXPECT_EQ(a.requests().size(), 20u);
  EXPECT_TRUE(b.requests().empty());
}

TEST(RealmLifecycle, StartsOnGivenPortsStopsAndStartsAgain) {
  // Started just to let the system pick three free ports, which r then uses as fixed ones.
  Realm probe;
  probe.start();
  const realm::Ports ports{static_cast<std::uint16_t>(probe.port(Server::master)),
                                  static_cast<std::uint16_t>(probe.port(Server::game)),
                                  static_cast<std::uint16_t>(probe.port(Server::nation))};
  probe.stop();  // frees three ports known to be bindable

  Realm r;
  r.start(ports);
  // Starting a running realm is a misuse and throws std::logic_error, unlike a port in use, which
  // is a std::runtime_error. The ports checked next show that the refused call left the running
  // servers alone.
  EXPECT_THROW(r.start(), std::logic_error);
  EXPECT_EQ(r.port(Server::master), ports.master);
  EXPECT_EQ(r.port(Server::game), ports.game);
  EXPECT_EQ(r.port(Server::nation), ports.nation);
  // Copied while the realm is running, so that the old address can still be tried after the stop.
  const std::string game_url = r.url(Server::game);
  EXPECT_EQ(envelope(get(r, Server::game, "/api/?method=ping"))["status"], "0");

  r.stop();
  EXPECT_FALSE(r.running());
  // A Result without a response converts to false, so this expects that nobody answers at the old
  // address any more.
  EXPECT_FALSE(httplib::Client(game_url).Get("/api/?method=ping"));

  // Set while the realm is stopped, and it must still apply after the next start.
  r.script(Server::game, "ping", Script::with_status("kept").always());
  r.start(ports);
  EXPECT_EQ(envelope(get(r, Server::game, "/api/?method=ping"))["status"], "kept");
  // One ping before the stop and one after the restart. The attempt in between reached no server
  // and is not counted.
  EXPECT_EQ(r.requests().size(), 2u);  // the log outlives a restart
  r.stop();
  r.stop();  // stopping twice is harmless
}

}  // namespace
