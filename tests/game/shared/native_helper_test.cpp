// The native message module: what each message carries to the bridge, how replies are decoded,
// the build without a bridge, and the callers that go through it (start-up's logout
// registration).
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/shared/native_helper.h"
#include "host/base/reload.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using game::NativeHelper;

class NativeHelperTest : public GameFixture {
 protected:
  NativeHelperTest() {
    // The observer sees the raw text handed to the bridge and parses it at once, so a message that
    // isn't valid JSON fails the test at the moment it is sent.
    eng.bridge.setSendObserver([this](std::string_view name, std::string_view text) {
      sent.emplace_back(std::string(name), json::parse(text));
    });
  }
  // The reloader is shared by the process, and the start-up test leaves a restart pending in it.
  // Without the reset, that state would carry over into the next test.
  ~NativeHelperTest() override { host::GameReloader::resetShared(); }

  NativeHelper& helper() { return ctx->native_helper; }
  std::vector<std::pair<std::string, json>> sent;
};

// The name in a row is also the message name expected at the bridge, which need not match the
// method: checkLogin sends "isLogined". onCharge builds a new object from chosen order fields and
// adds the payment type, so "extra" doesn't reach the bridge.
TEST_F(NativeHelperTest, EveryWrapperSendsItsMessageAndPayload) {
  const json order = {{"order", "o-1"},       {"productId", "p9"}, {"productPrice", 6},
                      {"currencyType", "CNY"}, {"extra", "left out"}};
  auto none = [](const json&) {};
  struct Case {
    const char* name;
    std::function<void(NativeHelper&)> send;
    json payload;
  };
  const std::vector<Case> cases = {
      {"init", [&](NativeHelper& n) { n.init(none); }, json::object()},
      {"sdkInit", [&](NativeHelper& n) { n.sdkInit(none); }, json::object()},
      {"getPlatformInfo", [&](NativeHelper& n) { n.getPlatformInfo(none); }, json::object()},
      {"logIn", [&](NativeHelper& n) { n.logIn(none); }, json::object()},
      {"sendInfoToPlatForm", [](NativeHelper& n) { n.sendInfoToPlatForm({{"role", "r"}, {"lv", 3}}); },
       {{"role", "r"}, {"lv", 3}}},
      {"logOut", [&](NativeHelper& n) { n.logOut(none); }, json::object()},
      {"isLogined", [&](NativeHelper& n) { n.checkLogin(none); }, json::object()},
      {"exitGame", [](NativeHelper& n) { n.exitGame(); }, json::object()},
      {"onUserLevelChanged", [](NativeHelper& n) { n.onUserLevelChanged(12); }, {{"level", 12}}},
      {"onCharge", [&](NativeHelper& n) { n.onCharge(order, "alipay"); },
       {{"order", "o-1"}, {"productId", "p9"}, {"productPrice", 6}, {"currencyType", "CNY"},
        {"paymentType", "alipay"}}},
      {"setGameServer", [](NativeHelper& n) { n.setGameServer("s1"); }, {{"server", "s1"}}},
      {"paySuccess", [](NativeHelper& n) { n.paySuccess("o-2"); }, {{"order", "o-2"}}},
      {"buyProduct", [&](NativeHelper& n) { n.buyProduct({{"productId", "p1"}}, none); },
       {{"productId", "p1"}}},
      {"biRecord", [](NativeHelper& n) { n.biRecord("open_shop", {{"tab", 2}}); },
       {{"event", "open_shop"}, {"data", {{"tab", 2}}}}},
  };
  // The exitGame row goes through to the bridge, so an empty exit hook has to be in place before
  // the loop starts.
  eng.bridge.setExitHook([] {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing per row makes the size check below mean exactly one message per wrapper, and keeps
    // index 0 pointing at the current one.
    sent.clear();
    c.send(helper());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, c.name);
    EXPECT_EQ(sent[0].second, c.payload);
  }
}

// The receiving side can count on getting an object: a missing payload goes out as {} and not as
// null, and an event without data still carries an empty "data". For a charge, absent order fields
// and a null payment type are left out instead of being sent as nulls.
TEST_F(NativeHelperTest, MissingPayloadsAndDataAreSentAsEmptyObjects) {
  eng.bridge.setExitHook([] {});
  helper().sendMessage("exitGame");
  helper().sendMessage("exitGame", json::object());
  helper().biRecord("login");
  helper().onCharge(json::object(), nullptr);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].second.dump(), "{}");
  EXPECT_EQ(sent[1].second.dump(), "{}");
  EXPECT_EQ(sent[2].second, json({{"event", "login"}, {"data", json::object()}}));
  EXPECT_EQ(sent[3].second, json::object()) << "an order without fields copies nothing";
}

TEST_F(NativeHelperTest, RepliesAreDecodedAndOnlyValidJsonReachesTheHandler) {
  std::vector<json> got;
  helper().logIn([&](const json& reply) { got.push_back(reply); });
  // A handler runs during a later tick of the bridge, not inside logIn, so code after the call
  // can't yet rely on the reply.
  EXPECT_TRUE(got.empty()) << "the bridge answers on its next tick";
  eng.bridge.tick(0.1f);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], json({{"uid", eng.bridge.accountId()}}));

  // "userLogout" stays registered until the platform answers; a broken answer is dropped.
  helper().sendMessage("userLogout", nullptr, [&](const json& reply) { got.push_back(reply); });
  eng.bridge.triggerLogout("{not json");
  eng.bridge.tick(0.1f);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_EQ(log.count("is not JSON"), 1);
  // This reply arrives through the registration made once above, which shows that the broken one
  // neither used it up nor removed it.
  eng.bridge.triggerLogout(R"({"reason":"kicked"})");
  eng.bridge.tick(0.1f);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], json({{"reason", "kicked"}}));
}

// Without a bridge the handler runs before logIn returns, and it gets the JSON string "none"
// instead of an object. Handlers therefore have to check the type before reading fields. An id of
// 0 means that no listener was registered. The empty list at the end shows that the fixture's own
// bridge was not used.
TEST_F(NativeHelperTest, WithoutABridgeAWaitingHandlerGetsNoneAtOnceAndNothingRegisters) {
  NativeHelper alone(nullptr);
  std::vector<json> got;
  alone.logIn([&](const json& reply) { got.push_back(reply); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], json("none"));
  alone.exitGame();  // goes nowhere
  EXPECT_EQ(alone.listenBroadCast("videoCompleted", [](const std::string&) {}), 0u);
  EXPECT_TRUE(sent.empty());
}

// Broadcasts differ from replies: the payload is passed on as plain text, so "raw text" arrives
// although it is not JSON. An empty name is refused with id 0, and the broadcast sent under an
// empty name is heard by neither handler.
TEST_F(NativeHelperTest, ABroadcastNeedsANameAndGetsThePayloadUndecoded) {
  std::vector<std::string> heard;
  EXPECT_EQ(helper().listenBroadCast("", [&](const std::string& p) { heard.push_back(p); }), 0u);
  const auto id = helper().listenBroadCast("videoCompleted",
                                           [&](const std::string& p) { heard.push_back(p); });
  EXPECT_NE(id, 0u);
  eng.bridge.broadcast("", "x");
  eng.bridge.broadcast("videoCompleted", "raw text");
  eng.bridge.tick(0.1f);
  EXPECT_EQ(heard, std::vector<std::string>{"raw text"});
  helper().removeListener(id);
  eng.bridge.broadcast("videoCompleted", "again");
  eng.bridge.tick(0.1f);
  EXPECT_EQ(heard.size(), 1u);
}

// gameMain registers for the logout before it sends anything else, hence the check on the first
// message. The content of the reply doesn't matter as long as it decodes: {} is enough to request
// a restart, while "<html>" is dropped before the handler. The test sees the request as a pending
// flag and doesn't carry out the reload.
TEST_F(NativeHelperTest, StartUpRestartsOnADecodedLogoutReplyOnly) {
  game::gameMain(*ctx);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], (std::pair<std::string, json>{"userLogout", json::object()}));
  eng.bridge.triggerLogout("<html>");
  eng.bridge.tick(0.1f);
  EXPECT_FALSE(host::GameReloader::shared().pending());
  eng.bridge.triggerLogout("{}");
  eng.bridge.tick(0.1f);
  EXPECT_TRUE(host::GameReloader::shared().pending());
}

}  // namespace
}  // namespace game_test
