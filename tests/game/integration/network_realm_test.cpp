// The request layer against the local realm over real HTTP: every row of the outcomes table,
// several requests under one tag, the overlays, the parameters as the server sees them, and
// the URL tables routing to the right server.
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/http_client.h"
#include "engine/platform/json.h"
#include "engine/platform/loose.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/shared/network.h"
#include "realm/realm.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using realm::Reply;
using realm::Script;
using realm::Server;

// What one callback received.
struct Result {
  std::string tag;
  int code = 0;
  std::string status, version;
  json reply;  // the reply root as the callback saw it; null when none was given
};

// Real HTTP requests run against a realm in the same process, with the frames stepped by hand.
// Callbacks made by recorder() fill `results`, while opening an address and leaving the game,
// which would reach outside the program, are caught by hooks and land in `opened` and `exits`.
class NetworkRealm : public GameFixture {
 protected:
  NetworkRealm() {
    realm.start();
    // Fixed device values that later tests look for at the server: the name has to arrive as "Pad
    // 中" with its non-ASCII letter whole, and the 512 shows up as device_mem=512 at the end of the
    // common parameters.
    ctx->game_url = std::make_shared<game::GameUrl>(
        eng.settings, game::DeviceInfo{[] { return std::string(R"({"device": "Pad 中"})"); },
                                       [] { return std::int64_t{512}; }});
    // Three address fields, three servers of one realm. KeysOfEachTableReachTheirServer needs this
    // split to tell where a key was sent.
    ctx->game_url->LOGIC_URL = realm.url(Server::game);
    ctx->game_url->MASTER_URL = realm.url(Server::master);
    ctx->game_url->WORLD_WAR_URL = realm.url(Server::nation);
    game::installNetwork(*ctx, &client);
    // The cast gives the tests game::Network's own calls, such as waitOutFrame and replyDataTexts.
    // It is unchecked, so it holds only while installNetwork puts a game::Network into the
    // context. It also makes `net` a second owner: resetting ctx->network alone does not destroy
    // the layer.
    net = std::static_pointer_cast<game::Network>(ctx->network);
    // Keeps the address and reports true; nothing is really opened.
    net->setOpenUrl([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
    eng.bridge.setExitHook([this] { ++exits; });

    // The alert stands in as a plain pop-up: the tests read what the layer asked it to show
    // and press its buttons through the callbacks it was given.
    addScreen("global_pop", popSpec());
    addScreen("town", {});
    open("town");
    frame();

    // Answers with the status and msg it is given, a player record and a config version; the
    // parameter "upgrade" adds a client_upgrade part with that address.
    realm.set_handler(Server::game, "test.status", [](const realm::Request& r, realm::Player&) {
      // Reply::error serves the successes too, because it takes any status: with "0" or "ok" the
      // layer treats the reply as a success. The player record goes along in both cases, which
      // lets the table show that a failed request still refreshes the state.
      Reply reply = Reply::error(r.param("status"), r.param("msg"));
      // The parameter comes out of the query as text, so a request sent with the number 7 gets the
      // string "7" back.
      reply.data = {{"n", r.param("n")}};
      // The level refreshed() looks for; the two must stay the same number.
      reply.user_status = {{"level", 33}};
      reply.all_config_version = "v77";
      // Asks whether the parameter is there, not whether it holds anything: an empty "upgrade"
      // still adds the part, with an empty url, and that is how the row with the cancel button
      // alone is made.
      if (r.has("upgrade")) reply.client_upgrade = {{"msg", "有新版本"}, {"url", r.param("upgrade")}};
      return reply;
    });
  }
  ~NetworkRealm() override {
    ctx->network.reset();  // before the HTTP client it polls goes
  }

  // Built anew on each call, so a USER_TOKEN set earlier in a test is part of the address. The
  // common parameters end in an ampersand, and GET parameters are appended straight after it.
  std::string statusUrl() const {
    return realm.url(Server::game) + "/api/?method=test.status&" +
           ctx->game_url->CommonQueryParams();
  }

  // The returned callback keeps the bare pointer, so a vector passed in has to outlive the
  // request. Without one, the results go to the fixture's own list.
  game::RequestLayer::Callback recorder(std::vector<Result>* into = nullptr) {
    if (!into) into = &results;
    return [into, this](const std::string& tag, const host::util_json& reply, int code,
                        const std::string& status, const std::string& version) {
      // The JSON is copied out here, while the callback runs, because the handle reads as nothing
      // once the layer has released the reply. A callback without a reply is stored as null.
      into->push_back({tag, code, status, version, reply ? reply.value() : json()});
      lastReply = reply;  // a handle kept past the call must read as nothing afterwards
    };
  }

  void send(const std::string& url, json params, int kind, bool notify, std::string tag = "t",
            std::string method = "GET") {
    // Method and params stand in another order here than in send(), where the method comes last
    // because nearly all callers leave it at GET.
    net->sendHttpRequest(recorder(), url, method, params, tag, kind, notify);
  }

  // Steps the director until the condition holds (10 s at most).
  bool until(const std::function<bool()>& done) {
    return rc_test::pumpUntil([this] { frame(); }, done);
  }
  // Counts callbacks still waited for, not replies on their way: clearAllCallbackFunc brings the
  // count to 0 at once. A test that clears callbacks therefore has to wait for something else,
  // such as a log line.
  bool answered() {
    return until([this] { return net->pendingCount() == 0; });
  }

  // The open alerts, oldest first.
  std::vector<game::ControlPtr> alerts() {
    return instances("global_pop");
  }
  // Presses a button of an alert the way the alert does: its callback with the message, then
  // the alert closes.
  void press(const game::ControlPtr& alert, const std::string& callback) {
    // Holds the parameters through a pointer of its own, so they stay alive whatever the callback
    // does to the alert.
    game::ScreenParamsPtr params = alert->m_model->m_params;
    params->call(callback, params->get("message"));
    alert->closeView();
  }
  // Means something only while the fixture's player starts at another level than 33; the rows that
  // expect no refresh depend on that.
  bool refreshed() {
    return engine::loose::field(*ctx->game_data->getUserStatusData(), "level") == 33;
  }
  bool overlay(const char* name) { return root()->hasChild(name); }

  realm::Realm realm;
  engine::HttpClient client;
  // Declared after `client` so that it is destroyed before it: members go in reverse order, and
  // after the destructor body has dropped the context's pointer this is the last one the fixture
  // holds.
  std::shared_ptr<game::Network> net;
  std::vector<Result> results;
  host::util_json lastReply;
  std::vector<std::string> opened;
  int exits = 0;
};

// ---- The outcomes table ---------------------------------------------------------------------

enum class Press { none, ok, cancel };

// One row of the table. The defaults describe the common request, with the full overlay and the
// notify flag on, and expect nothing to happen, so a row names just what differs. The rows use
// designated initializers, which must follow the order of the fields here; moving a field breaks
// the rows that name it.
struct Outcome {
  const char* name = "";
  json params = nullptr;                         // to test.status
  // Runs before the request is sent and replaces the handler's answer for it; params then play no
  // part in the reply.
  std::function<void(realm::Realm&)> script = {};  // a scripted reply, if any
  bool closedPort = false;                       // send to a port nobody listens on
  int kind = game::kLoadingFull;
  bool notify = true;
  bool defaults = false;  // sent without kind and notify flag (kind and notify then unused)
  // Expected:
  bool refreshed = false;
  // Compared as a whole with the alert's data, so a missing key fails the row and so does one too
  // many.
  json pop = nullptr;              // the alert's data; null: no alert
  // Kept apart from codesAfter because the moment matters: with an alert up, the callback waits
  // for the button, while a request without an overlay can get its code at once.
  std::vector<int> codes = {};     // callback codes before any press
  Press press = Press::none;
  std::vector<int> codesAfter = {};  // codes the press adds
  int exits = 0;
  std::vector<std::string> opened = {};
};

// Found by GoogleTest through the argument's namespace; without it a failing row would be printed
// as raw bytes instead of its name.
void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

auto httpError(int code) {
  return [code](realm::Realm& r) { r.script(Server::game, "test.status", Script::http_error(code)); };
}
auto scripted(Script s) {
  return [s](realm::Realm& r) { r.script(Server::game, "test.status", s); };
}

// The alert for statuses that end the game: its one button leaves, and the callback gets no code
// at all.
json exitPopData(const char* msg) {
  return {{"title", "提示"}, {"text", msg}, {"ok_text", "退出"}, {"cancel_btn", false}};
}
json failurePopData(const char* msg) {
  return {{"title", "提示"}, {"text", msg}, {"ok_text", "确定"}, {"cancel_btn", false}};
}
// Unlike the two alerts above, this one carries neither a title nor a button text, and it is shown
// even for requests sent without an overlay.
const json kNoDataPop = {{"text", "无网络数据!"}, {"cancel_btn", false}};

class Outcomes : public NetworkRealm, public ::testing::WithParamInterface<Outcome> {};

// Checks one row in the order things happen: overlay up on sending, overlay down and state
// refreshed on the reply, codes given by then, the alert, and last what its button adds.
TEST_P(Outcomes, PopUpCallbackAndRefreshAsTheTableSays) {
  const Outcome& c = GetParam();
  // Has to come before the request, or the plain handler would answer it.
  if (c.script) c.script(realm);
  std::string url = statusUrl();
  if (c.closedPort) {
    // A second realm is started just to get a port and stopped again before the request goes out,
    // so the address is well formed but the connection finds no listener. The common parameters
    // are left off, as no server will read them.
    realm::Realm gone;
    gone.start();
    url = gone.url(Server::game) + "/api/?method=test.status&";
    gone.stop();
  }
  if (c.defaults) {
    // Leaves kind and notify to the defaults of the call itself. The row's own kind stays
    // kLoadingFull, so the overlay checks below also prove that the default is the full overlay.
    ctx->network->sendHttpRequest(recorder(), url, "GET", c.params, "t");
  } else {
    send(url, c.params, c.kind, c.notify);
  }
  // No frame has been stepped since the request, so the overlay must be put up by the sending call
  // itself. For kLoadingNone both lines expect no overlay.
  EXPECT_EQ(overlay("loading_pop"), c.kind == game::kLoadingFull);
  EXPECT_EQ(overlay("small_loading_pop"), c.kind == game::kLoadingSmall);

  ASSERT_TRUE(answered());
  EXPECT_FALSE(overlay("loading_pop"));
  EXPECT_FALSE(overlay("small_loading_pop"));
  // Read before any button is pressed: the refresh must not wait for the player to close the
  // alert.
  EXPECT_EQ(refreshed(), c.refreshed);

  std::vector<int> codes;
  for (const Result& r : results) {
    codes.push_back(r.code);
    EXPECT_EQ(r.tag, "t") << "every code comes with the request's tag";
    // The successful rows send n = 7 for this check. Other codes must come without a reply, even
    // when the server did send a body, as with error_3.
    if (r.code == game::kNetOk) {
      EXPECT_EQ(r.reply["data"]["n"], "7");
      EXPECT_EQ(r.version, "v77");
    } else {
      EXPECT_TRUE(r.reply.is_null());
    }
  }
  EXPECT_EQ(codes, c.codes);
  EXPECT_FALSE(lastReply) << "the reply node is released once the callback returned";

  std::vector<game::ControlPtr> shown = alerts();
  if (c.pop.is_null()) {
    EXPECT_TRUE(shown.empty());
  } else {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->m_model->m_params->data, c.pop);
    if (c.press == Press::ok) press(shown[0], "onOkCall");
    if (c.press == Press::cancel) press(shown[0], "onCancelCall");
  }
  // The full list expected in the end. For http_403_cancel it is {} plus {-2}; for status_0, where
  // nothing is pressed, it stays {0}. Comparing whole lists also catches a code given twice.
  std::vector<int> after = c.codes;
  after.insert(after.end(), c.codesAfter.begin(), c.codesAfter.end());
  codes.clear();
  for (const Result& r : results) codes.push_back(r.code);
  EXPECT_EQ(codes, after);
  EXPECT_EQ(exits, c.exits);
  EXPECT_EQ(opened, c.opened);
}

// The codes the rows pin down: 0 for success, -1 for a transport error or an unreadable body, -2
// for a cancelled 403 alert, -3 for a failure status. Without notify no error code is given,
// though an alert may still show. A client_upgrade part wins over the rest of the reply: with
// status "0" and a player record beside it, there is neither a refresh nor a code. Row names
// become test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        Outcome{.name = "status_0",
                .params = {{"status", "0"}, {"n", 7}},
                .refreshed = true,
                .codes = {0}},
        Outcome{.name = "status_ok_without_overlay_or_notify",
                .params = {{"status", "ok"}, {"n", 7}},
                .kind = game::kLoadingNone,
                .notify = false,
                .refreshed = true,
                .codes = {0}},
        Outcome{.name = "http_500_kind_0_notify",
                .script = httpError(500),
                .kind = game::kLoadingNone,
                .codes = {-1}},
        Outcome{.name = "http_500_kind_0_silent",
                .script = httpError(500),
                .kind = game::kLoadingNone,
                .notify = false},
        Outcome{.name = "http_403_ok",
                .script = httpError(403),
                .pop = {{"text", "服务器拒绝访问"}},
                .press = Press::ok,
                .codesAfter = {-1}},
        Outcome{.name = "http_403_cancel",
                .script = httpError(403),
                .pop = {{"text", "服务器拒绝访问"}},
                .press = Press::cancel,
                .codesAfter = {-2}},
        Outcome{.name = "http_502_small",
                .script = httpError(502),
                .kind = game::kLoadingSmall,
                .pop = {{"text", "服务器出问题了，请稍后再试！"}},
                .press = Press::ok,
                .codesAfter = {-1}},
        Outcome{.name = "http_404_shown_without_notify",
                .script = httpError(404),
                .notify = false,
                .pop = {{"text", "当前网络不稳定,请稍后再试~"}},
                .press = Press::ok},
        Outcome{.name = "no_answer_at_all",
                .closedPort = true,
                .pop = {{"text", "请检查网络"}},
                .press = Press::ok,
                .codesAfter = {-1}},
        Outcome{.name = "status_9527_exits",
                .params = {{"status", "9527"}, {"msg", "账号在别处登录"}},
                .refreshed = true,
                .pop = exitPopData("账号在别处登录"),
                .press = Press::ok,
                .exits = 1},
        Outcome{.name = "status_error_21_exits",
                .params = {{"status", "error_21"}, {"msg", "停服维护"}},
                .kind = game::kLoadingNone,
                .refreshed = true,
                .pop = exitPopData("停服维护"),
                .press = Press::ok,
                .exits = 1},
        Outcome{.name = "status_error_1024_exits",
                .params = {{"status", "error_1024"}},
                .kind = game::kLoadingSmall,
                .refreshed = true,
                .pop = exitPopData(""),
                .press = Press::ok,
                .exits = 1},
        Outcome{.name = "failure_kind_0_notify",
                .params = {{"status", "error_3"}, {"msg", "体力不足"}},
                .kind = game::kLoadingNone,
                .refreshed = true,
                .codes = {-3}},
        Outcome{.name = "failure_kind_0_silent",
                .params = {{"status", "error_3"}, {"msg", "体力不足"}},
                .kind = game::kLoadingNone,
                .notify = false,
                .refreshed = true},
        Outcome{.name = "failure_shown_notify",
                .params = {{"status", "error_3"}, {"msg", "体力不足"}},
                .refreshed = true,
                .pop = failurePopData("体力不足"),
                .press = Press::ok,
                .codesAfter = {-3}},
        Outcome{.name = "failure_shown_silent",
                .params = {{"status", "error_3"}, {"msg", "体力不足"}},
                .kind = game::kLoadingSmall,
                .notify = false,
                .refreshed = true,
                .pop = failurePopData("体力不足"),
                .press = Press::ok},
        Outcome{.name = "reply_without_status",
                .script = scripted(Script::custom({{"msg", "坏了"}, {"data", json::object()}})),
                .pop = failurePopData("坏了"),
                .press = Press::ok,
                .codesAfter = {-3}},
        Outcome{.name = "client_upgrade",
                .params = {{"status", "0"}, {"upgrade", "https://dl.test/app.apk"}},
                .pop = {{"title", "提示"}, {"text", "有新版本"}, {"ok_text", "更新"},
                        {"cancel_text", "取消"}},
                .press = Press::ok,
                .opened = {"https://dl.test/app.apk"}},
        Outcome{.name = "no_kind_or_notify_given_means_the_full_overlay_and_no_codes",
                .params = {{"status", "error_3"}, {"msg", "体力不足"}},
                .defaults = true,
                .refreshed = true,
                .pop = failurePopData("体力不足"),
                .press = Press::ok},
        Outcome{.name = "client_upgrade_without_url_tells_why_with_cancel_only",
                .params = {{"status", "0"}, {"upgrade", ""}},
                .pop = {{"title", "提示"}, {"text", "有新版本"}, {"ok_btn", false},
                        {"cancel_text", "取消"}},
                .press = Press::cancel},
        Outcome{.name = "client_upgrade_cancelled",
                .params = {{"status", "0"}, {"upgrade", "https://dl.test/app.apk"}},
                .pop = {{"title", "提示"}, {"text", "有新版本"}, {"ok_text", "更新"},
                        {"cancel_text", "取消"}},
                .press = Press::cancel},
        Outcome{.name = "client_upgrade_to_a_non_web_address_opens_nothing",
                .params = {{"status", "0"}, {"upgrade", "file:///etc/passwd"}},
                .pop = {{"title", "提示"}, {"text", "有新版本"}, {"ok_text", "更新"},
                        {"cancel_text", "取消"}},
                .press = Press::ok},
        Outcome{.name = "empty_body",
                .script = scripted(Script::empty_body()),
                .pop = kNoDataPop,
                .press = Press::ok,
                .codesAfter = {-1}},
        Outcome{.name = "broken_body_kind_0",
                .script = scripted(Script::broken_body()),
                .kind = game::kLoadingNone,
                .pop = kNoDataPop,
                .press = Press::ok,
                .codesAfter = {-1}},
        Outcome{.name = "empty_body_silent",
                .script = scripted(Script::empty_body()),
                .kind = game::kLoadingNone,
                .notify = false,
                .pop = kNoDataPop,
                .press = Press::ok}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Tags, overlays, the pending table -----------------------------------------------------

TEST_F(NetworkRealm, RequestsUnderOneTagEachGetTheirOwnReply) {
  // The first request is held at the server for a second (long enough on a loaded machine),
  // so the second one's reply comes first.
  realm.script(Server::game, "test.status", Script::delay(1000));
  // The tag is the same for both requests, so separate lists are needed to see which callback got
  // which reply.
  std::vector<Result> first, second;
  net->sendHttpRequest(recorder(&first), statusUrl(), "GET", {{"status", "0"}, {"n", 1}}, "dup",
                       game::kLoadingNone, true);
  // The second request may go out only once the first is at the server; otherwise it could arrive
  // first and take the scripted delay itself.
  ASSERT_TRUE(until([&] { return realm.requests().size() == 1; }));
  net->sendHttpRequest(recorder(&second), statusUrl(), "GET", {{"status", "0"}, {"n", 2}}, "dup",
                       game::kLoadingNone, true);
  ASSERT_TRUE(until([&] { return !second.empty(); }));
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second[0].reply["data"]["n"], "2");
  ASSERT_TRUE(until([&] { return !first.empty(); }));
  EXPECT_EQ(first[0].reply["data"]["n"], "1");
  // One reply each: a lookup by tag alone could have called one callback twice.
  EXPECT_EQ(first.size() + second.size(), 2u);
}

TEST_F(NetworkRealm, AChainOfRequestsIsAnsweredInsideOneFrameWait) {
  // Each reply's callback sends the next request, as the config download does. The whole chain
  // is handled while one frame is waited out, without a frame stepped in between.
  using Clock = std::chrono::steady_clock;
  constexpr int kChain = 5;
  std::vector<std::string> seen;
  // A std::function, so that the lambda can call itself through the captured reference. The
  // callbacks refer to locals of this test, while `n` is copied, since each link needs its own
  // number.
  std::function<void(int)> sendFrom = [&](int n) {
    net->sendHttpRequest(
        [&, n](const std::string&, const host::util_json& reply, int, const std::string&, const std::string&) {
          seen.push_back(engine::loose::idText(reply.getNodeWithKey("data").value()["n"]).value_or(""));
          // Sends from inside a callback, so the layer must accept a new request while it is still
          // handing out a reply.
          if (n < kChain) sendFrom(n + 1);
        },
        statusUrl(), "GET", {{"status", "0"}, {"n", n}}, "chain", game::kLoadingNone, true);
  };
  sendFrom(1);
  const Clock::time_point frameEnd = Clock::now() + std::chrono::seconds(3);
  // The single wait has to carry all five round trips; frame() is not called here, so nothing else
  // drives the layer.
  net->waitOutFrame(frameEnd);
  EXPECT_GE(Clock::now(), frameEnd) << "the wait lasts the frame";
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(net->pendingCount(), 0u);
}

TEST_F(NetworkRealm, TheFirstReplyClosesEveryOverlay) {
  realm.script(Server::game, "test.status", Script::delay(1000));
  send(statusUrl(), {{"status", "0"}, {"n", 1}}, game::kLoadingFull, true, "slow");
  ASSERT_TRUE(until([&] { return realm.requests().size() == 1; }));
  send(statusUrl(), {{"status", "0"}, {"n", 2}}, game::kLoadingSmall, true, "fast");
  send(statusUrl(), {{"status", "0"}, {"n", 3}}, game::kLoadingFull, true, "fast2");
  // Either of the two quick requests may be answered first, so the test waits for any result and
  // then asks only that the slow one is still pending.
  ASSERT_TRUE(until([&] { return !results.empty(); }));
  EXPECT_FALSE(overlay("loading_pop"));
  EXPECT_FALSE(overlay("small_loading_pop"));
  EXPECT_GE(net->pendingCount(), 1u) << "the slow request is still out";
  ASSERT_TRUE(answered());
  EXPECT_EQ(results.size(), 3u);
}

TEST_F(NetworkRealm, ClearedCallbacksAreNotCalledAndTheReplyIsLogged) {
  // Keeps the reply away long enough for the callbacks to be listed and cleared first.
  realm.script(Server::game, "test.status", Script::delay(200));
  send(statusUrl(), {{"status", "0"}}, game::kLoadingFull, true, "forgotten");
  net->printAllCallbackFunc();
  EXPECT_EQ(log.count("forgotten\tfunction"), 1);
  net->clearAllCallbackFunc();
  EXPECT_FALSE(overlay("loading_pop"));
  // The table is empty although the reply is still to come, so answered() would return at once;
  // the log line below is what shows that the reply has arrived.
  EXPECT_EQ(net->pendingCount(), 0u);
  ASSERT_TRUE(until([&] { return log.count("NOBODY CARE ABOUT -->\tforgotten") == 1; }));
  EXPECT_TRUE(results.empty());
}

TEST_F(NetworkRealm, AReplyAfterTheLayerIsGoneDoesNothing) {
  realm.script(Server::game, "test.status", Script::delay(100));
  send(statusUrl(), {{"status", "0"}}, game::kLoadingFull, true);
  // Both owners have to let go, or the layer would live on and handle the reply as usual.
  ctx->network.reset();
  net.reset();
  ASSERT_TRUE(rc_test::pumpUntil(
      [this] {
        // The layer did the polling until now; with it gone the client has to be driven by hand,
        // or the reply would never be taken in.
        client.poll();
        frame();
      },
      [this] { return client.pendingCount() == 0; }));
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(overlay("loading_pop")) << "nobody is left to close it";
}

// ---- Parameters as the server sees them ----------------------------------------------------

TEST_F(NetworkRealm, ParameterNamesAndValuesArriveIntactByGetAndPost) {
  // Characters that mean something in a query, in both a value and a name. The "%20" is literal
  // text: escaped once too few times it would arrive as a space.
  const json params = {{"status", "0"}, {"name", "a&b=c 中文%20"}, {"k&=", "v"}};
  // The lower-case "post" is deliberate input: it still has to reach the server as POST.
  for (const char* method : {"GET", "post"}) {
    SCOPED_TRACE(method);
    realm.clear_requests();
    results.clear();
    send(statusUrl(), params, game::kLoadingNone, true, "t", method);
    ASSERT_TRUE(answered());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, 0);
    std::vector<realm::Request> seen = realm.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].param("name"), "a&b=c 中文%20");
    EXPECT_EQ(seen[0].param("k&="), "v");
    EXPECT_EQ(seen[0].param("device"), "Pad 中");
    // Unescaped, "a&b=c" would split after the "a" and leave a parameter of its own named b.
    EXPECT_FALSE(seen[0].has("b"));
    EXPECT_EQ(seen[0].verb, std::string(method) == "GET" ? "GET" : "POST");
  }
}

TEST_F(NetworkRealm, GetUrlsEndInAmpersandWithOrWithoutParameters) {
  send(statusUrl(), nullptr, game::kLoadingNone, true);
  ASSERT_TRUE(answered());
  send(statusUrl(), {{"stage_info", 1}}, game::kLoadingNone, true);
  ASSERT_TRUE(answered());
  std::vector<realm::Request> seen = realm.requests();
  ASSERT_EQ(seen.size(), 2u);
  // With null params the query is just the common part. The next one shows the added pair closed
  // by an ampersand of its own, so more can be appended without looking at the end.
  EXPECT_TRUE(seen[0].query.ends_with("device_mem=512&")) << seen[0].query;
  EXPECT_TRUE(seen[1].query.ends_with("device_mem=512&stage_info=1&")) << seen[1].query;
}

TEST_F(NetworkRealm, SecretsReachTheServerButNeverTheLog) {
  // Set before statusUrl() runs, since the token gets into the address there.
  ctx->game_url->USER_TOKEN = "tok-secret-1";
  send(statusUrl(), {{"status", "0"}, {"passwd", "pw-secret-2"}}, game::kLoadingNone, true);
  ASSERT_TRUE(answered());
  send(statusUrl(), {{"status", "0"}, {"passwd", "pw-secret-3"}}, game::kLoadingNone, true, "p",
       "POST");
  ASSERT_TRUE(answered());
  std::vector<realm::Request> seen = realm.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].param("user_token"), "tok-secret-1");
  EXPECT_EQ(seen[0].param("passwd"), "pw-secret-2");
  EXPECT_EQ(seen[1].param("passwd"), "pw-secret-3");
  EXPECT_GE(log.count("user_token=***"), 2);
  EXPECT_GE(log.count("passwd=***"), 2);
  EXPECT_EQ(log.count("tok-secret-1"), 0);
  // The common start of both passwords, so this one count covers the GET and the POST request.
  EXPECT_EQ(log.count("pw-secret"), 0);
}

// Tags are usually the whole URL, token and all: the lines that print a tag hide it too (a
// reply nobody waits for, the pending list, and the guard's name when a callback throws).
TEST_F(NetworkRealm, TagsThatHoldTheTokenAreLoggedWithItHidden) {
  ctx->game_url->USER_TOKEN = "tok-secret-4";
  const std::string url = statusUrl();
  // Makes sure the token really is in the tag; without it the checks for hidden tokens would prove
  // nothing.
  ASSERT_NE(url.find("user_token=tok-secret-4"), std::string::npos);

  // The pending list, then a reply whose callback was cleared.
  realm.script(Server::game, "test.status", Script::delay(200));
  // The address is passed a second time as the tag, which puts the token into the lines that print
  // tags.
  send(url, {{"status", "0"}}, game::kLoadingNone, true, url);
  // Lines that hold `part` and the token hidden.
  auto hidden = [&](std::string_view part) {
    int n = 0;
    for (const std::string& line : log.lines())
      n += line.find(part) != std::string::npos && line.find("user_token=***&") != std::string::npos;
    return n;
  };
  net->printAllCallbackFunc();
  EXPECT_EQ(hidden("\tfunction"), 1) << "the pending list";
  net->clearAllCallbackFunc();
  ASSERT_TRUE(until([&] { return log.count("NOBODY CARE ABOUT -->") == 1; }));
  EXPECT_EQ(hidden("NOBODY CARE ABOUT -->"), 1) << "the reply nobody waits for";

  // A callback that throws: the guard prints the error block under the request's name.
  net->sendHttpRequest(
      [](const std::string&, const host::util_json&, int, const std::string&, const std::string&) {
        throw std::runtime_error("a faulty screen");
      },
      url, "GET", json{{"status", "0"}}, url, game::kLoadingNone, true);
  // A throwing callback must not leave its entry in the pending table, or this wait would run out.
  ASSERT_TRUE(answered());
  EXPECT_EQ(log.count("a faulty screen"), 1) << "the error block was printed";
  EXPECT_GE(hidden("reply of "), 1) << "the guard's name";
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("tok-secret-4"), std::string::npos) << line;
}

// ---- Keys reach their server ---------------------------------------------------------------

TEST_F(NetworkRealm, KeysOfEachTableReachTheirServer) {
  struct Case {
    const char* key;
    Server server;
    const char* method;
  };
  for (const Case& c : {Case{"chapter_info", Server::game, "forward.get_record"},
                        Case{"get_server_list", Server::master, "get_user_server_list"},
                        Case{"whole_map", Server::nation, "whole_map"}}) {
    SCOPED_TRACE(c.key);
    // The answer names the server that took the request, so the check below compares where the
    // request really went with where the key belongs.
    realm.set_handler(c.server, c.method, [](const realm::Request& r, realm::Player&) {
      return Reply::ok({{"server", realm::server_name(r.server)}});
    });
    results.clear();
    std::optional<std::string> url = ctx->game_url->getUrlForKey(c.key);
    ASSERT_TRUE(url);
    send(*url, {{"x", 1}}, game::kLoadingNone, true, c.key);
    ASSERT_TRUE(answered());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, 0);
    EXPECT_EQ(results[0].reply["data"]["server"], realm::server_name(c.server));
  }
}

// Sends the same request through both calls. Keeping data, the callback finds large members as
// text in replyDataTexts and as null in the reply; otherwise the reply is decoded whole and there
// are no texts. The state refresh must work either way.
TEST_F(NetworkRealm, ARequestKeepingDataGetsItsTablesAsTextFromTheOneDecodeAndTheStateStillRefreshes) {
  const json table = {{"1", {{"id", 1}, {"name", "钢拳"}}}, {"2", {{"id", 2}, {"reward", {{3, 10, 0}}}}}};
  realm.set_handler(Server::game, "test.tables", [&table](const realm::Request&, realm::Player&) {
    Reply reply = Reply::ok({{"t_cards", table}, {"t_list", {1, 2}}, {"inreview", {"s77"}}, {"n", 4}});
    reply.user_status = {{"level", 33}};
    return reply;
  });
  const std::string url = realm.url(Server::game) + "/api/?method=test.tables&" + ctx->game_url->CommonQueryParams();
  // The keeping pass goes first, while the player's level is not yet 33, so its refresh is a real
  // change and not one left over from the other pass.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keeping data" : "decoded whole");
    results.clear();
    std::map<std::string, json> texts;  // each kept member's text, decoded here
    bool cut = false;
    auto record = recorder();
    auto callback = [&](const std::string& tag, const host::util_json& reply, int code, const std::string& status,
                        const std::string& version) {
      // The texts can be read only while the callback runs, so they are decoded into `texts` here;
      // the pointer must not be kept.
      if (const engine::JsonMemberTexts* kept = net->replyDataTexts()) {
        cut = true;
        for (const auto& [name, text] : *kept) texts[name] = *engine::jsonDecode(text);
      }
      record(tag, reply, code, status, version);
    };
    if (keep) {
      net->sendHttpRequestKeepingData(callback, url, "GET", json(), "t", game::kLoadingNone, true);
    } else {
      net->sendHttpRequest(callback, url, "GET", json(), "t", game::kLoadingNone, true);
    }
    ASSERT_TRUE(answered());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, 0);
    EXPECT_TRUE(refreshed());
    // The refresh reads "inreview" from the same data, so that member must be decoded in the reply
    // even when the rest is kept as text.
    EXPECT_FALSE(ctx->game_data->isViewOpenByID("s77")) << "the refresh's own member decoded";
    const json& data = results[0].reply["data"];
    EXPECT_EQ(data["n"], 4);
    EXPECT_EQ(data["inreview"], json({"s77"}));
    EXPECT_EQ(cut, keep);
    if (keep) {
      EXPECT_TRUE(data["t_cards"].is_null() && data["t_list"].is_null()) << data.dump();
      // The kept members stay in the reply as keys with null values: t_cards, t_list, inreview and
      // n make four. The texts below hold all four too, including the two that were also decoded.
      EXPECT_EQ(data.size(), 4u);
      EXPECT_EQ(texts, (std::map<std::string, json>{{"t_cards", table}, {"t_list", {1, 2}}, {"inreview", {"s77"}}, {"n", 4}}));
    } else {
      EXPECT_EQ(data["t_cards"], table);
    }
    EXPECT_EQ(net->replyDataTexts(), nullptr) << "only during the callback";
  }
}

}  // namespace
}  // namespace game_test
