#include "host/base/ndk_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "temp_dir.h"

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60;

class DesktopBridgeTest : public ::testing::Test {
 protected:
  DesktopBridgeTest() { settings_.set("bridge_video_delay", 0.5); }

  // Ticks n frames of 1/60 s.
  void frames(NDKHelper& bridge, int n) {
    for (int i = 0; i < n; ++i) bridge.tick(kFrame);
  }

  host_test::TempDir dir_;
  engine::Settings settings_;
  engine::UserDefault prefs_{dir_.file("prefs.json")};
};

TEST_F(DesktopBridgeTest, LogInAnswersTheConfiguredAccountOnALaterTick) {
  settings_.set("bridge_account_id", "acc_42");
  NDKHelper bridge(&settings_, &prefs_);
  std::vector<std::string> replies;
  bridge.sendMessageToNative("logIn", "{}", [&](const std::string& r) { replies.push_back(r); });
  EXPECT_TRUE(replies.empty());  // never inside the send
  bridge.tick(kFrame);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(replies[0]), nlohmann::json({{"uid", "acc_42"}}));
  frames(bridge, 10);
  EXPECT_EQ(replies.size(), 1u);
}

TEST_F(DesktopBridgeTest, LogInWithoutSettingMakesOneAccountAndKeepsIt) {
  std::string first;
  {
    NDKHelper bridge(&settings_, &prefs_);
    std::vector<std::string> uids;
    for (int i = 0; i < 2; ++i)
      bridge.sendMessageToNative("logIn", "{}", [&](const std::string& r) {
        uids.push_back(nlohmann::json::parse(r).at("uid").get<std::string>());
      });
    bridge.tick(kFrame);
    ASSERT_EQ(uids.size(), 2u);
    EXPECT_FALSE(uids[0].empty());
    EXPECT_EQ(uids[0], uids[1]);
    first = uids[0];
  }
  // A later run reads the same account back from the stored preferences.
  engine::UserDefault reread(dir_.file("prefs.json"));
  EXPECT_EQ(reread.getStringForKey("bridge_account_id"), first);
  NDKHelper again(&settings_, &reread);
  EXPECT_EQ(again.accountId(), first);
  // A fresh preference store gets a fresh account.
  engine::UserDefault other(dir_.file("other.json"));
  NDKHelper fresh(&settings_, &other);
  EXPECT_NE(fresh.accountId(), first);
}

TEST_F(DesktopBridgeTest, LaunchVideoCompletesOnceAfterTheDelay) {
  NDKHelper bridge(&settings_, &prefs_);
  int completed = 0;
  bridge.listenNativeMessage("videoCompleted", [&](const std::string&) { ++completed; });
  frames(bridge, 27);  // 0.45 s
  EXPECT_EQ(completed, 0);
  frames(bridge, 4);  // 0.52 s
  EXPECT_EQ(completed, 1);
  frames(bridge, 120);
  EXPECT_EQ(completed, 1);
}

TEST_F(DesktopBridgeTest, EachStoryVideoBroadcastsVideoCompletedAgain) {
  NDKHelper bridge(&settings_, &prefs_);
  int completed = 0;
  bridge.listenNativeMessage("videoCompleted", [&](const std::string&) { ++completed; });
  frames(bridge, 60);
  ASSERT_EQ(completed, 1);
  for (int round = 2; round <= 3; ++round) {
    bridge.sendMessageToNative("playVelkorVideo", "{}");
    frames(bridge, 20);
    EXPECT_EQ(completed, round - 1);  // the "video" is still playing
    frames(bridge, 20);
    EXPECT_EQ(completed, round);
  }
}

TEST_F(DesktopBridgeTest, UserLogoutIsNeverAnsweredUntilThePlatformLogsOut) {
  NDKHelper bridge(&settings_, &prefs_);
  std::vector<std::string> answers;
  bridge.sendMessageToNative("userLogout", "{}",
                             [&](const std::string& r) { answers.push_back(r); });
  frames(bridge, 600);
  EXPECT_TRUE(answers.empty());

  bridge.triggerLogout(R"({"reason":"switch"})");
  EXPECT_TRUE(answers.empty());  // delivered by the frame loop, not inside the trigger
  bridge.tick(kFrame);
  EXPECT_EQ(answers, (std::vector<std::string>{R"({"reason":"switch"})"}));
}

TEST_F(DesktopBridgeTest, OtherMessagesAnswerAsWithoutNativeSide) {
  NDKHelper bridge(&settings_, &prefs_);
  bridge.tick(1.0f);  // past the launch video
  for (const char* name : {"resetUser", "init", "sdkInit", "getPlatformInfo", "logOut", "isLogined",
                           "buyProduct", "noSuchMessage"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> replies;
    bridge.sendMessageToNative(name, "{}", [&](const std::string& r) { replies.push_back(r); });
    bridge.tick(kFrame);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(replies[0]), "none");
    // Without a handler nothing is queued at all.
    bridge.sendMessageToNative(name, "{}");
    EXPECT_EQ(bridge.pendingCount(), 0u);
  }
}

TEST_F(DesktopBridgeTest, ExitGameEndsTheFrameLoop) {
  NDKHelper bridge(&settings_, &prefs_);
  engine::Director::resetShared();
  bridge.sendMessageToNative("exitGame", "{}");
  EXPECT_TRUE(engine::Director::shared().isStopped());
  engine::Director::resetShared();

  int exits = 0;
  bridge.setExitHook([&] { ++exits; });
  bridge.sendMessageToNative("exitGame", "{}");
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(engine::Director::shared().isStopped());
  engine::Director::resetShared();
}

TEST_F(DesktopBridgeTest, HandlersOfAClosedOwnerNeverRun) {
  NDKHelper bridge(&settings_, &prefs_);
  auto screen = std::make_shared<int>(1);
  auto other = std::make_shared<int>(2);
  std::vector<std::string> calls;
  bridge.listenNativeMessage(
      "payDone", [&](const std::string&) { calls.push_back("closed"); }, screen);
  bridge.listenNativeMessage(
      "payDone", [&](const std::string&) { calls.push_back("open"); }, other);
  bridge.listenNativeMessage("payDone", [&](const std::string&) { calls.push_back("free"); });
  bridge.sendMessageToNative(
      "logIn", "{}", [&](const std::string&) { calls.push_back("reply"); }, screen);
  bridge.sendMessageToNative(
      "userLogout", "{}", [&](const std::string&) { calls.push_back("logout"); }, screen);
  bridge.broadcast("payDone", R"({"ok":1})");
  screen.reset();  // the screen closes before the frame delivers
  bridge.tick(kFrame);
  bridge.triggerLogout();
  bridge.tick(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "free"}));
}

TEST_F(DesktopBridgeTest, BroadcastsReachListenersOfTheirNameWithThePayload) {
  NDKHelper bridge(&settings_, &prefs_);
  std::vector<std::string> got;
  auto id = bridge.listenNativeMessage("a", [&](const std::string& p) { got.push_back("a" + p); });
  bridge.listenNativeMessage("b", [&](const std::string& p) { got.push_back("b" + p); });
  EXPECT_EQ(bridge.listenNativeMessage("", [&](const std::string&) { got.push_back("x"); }), 0u);
  bridge.broadcast("a", "1");
  bridge.broadcast("b", "2");
  bridge.broadcast("", "3");
  bridge.tick(kFrame);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b2"}));
  bridge.removeListener(id);
  bridge.broadcast("a", "4");
  bridge.tick(kFrame);
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(DesktopBridgeTest, ListenerRemovedByAnotherDuringABroadcastDoesNotRun) {
  NDKHelper bridge(&settings_, &prefs_);
  std::vector<std::string> got;
  NDKHelper::ListenerId second = 0;
  bridge.listenNativeMessage("ev", [&](const std::string&) {
    got.push_back("first");
    bridge.removeListener(second);
    // A listener added now waits for the next broadcast.
    bridge.listenNativeMessage("ev", [&](const std::string&) { got.push_back("late"); });
  });
  second = bridge.listenNativeMessage("ev", [&](const std::string&) { got.push_back("second"); });
  bridge.broadcast("ev");
  bridge.tick(kFrame);
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));
}

TEST_F(DesktopBridgeTest, WhatAHandlerQueuesWaitsForTheNextTick) {
  NDKHelper bridge(&settings_, &prefs_);
  std::vector<int> order;
  bridge.sendMessageToNative("logIn", "{}", [&](const std::string&) {
    order.push_back(1);
    bridge.sendMessageToNative("logIn", "{}", [&](const std::string&) { order.push_back(2); });
  });
  bridge.tick(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1}));
  bridge.tick(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(DesktopBridgeTest, ClearDropsListenersRegistrationsAndPendingReplies) {
  NDKHelper bridge(&settings_, &prefs_);
  std::vector<std::string> calls;
  bridge.listenNativeMessage("videoCompleted",
                             [&](const std::string&) { calls.push_back("video"); });
  bridge.sendMessageToNative("userLogout", "{}",
                             [&](const std::string&) { calls.push_back("out"); });
  bridge.sendMessageToNative("logIn", "{}", [&](const std::string&) {
    calls.push_back("login");
    bridge.clear();  // e.g. a restart requested from a handler
  });
  bridge.sendMessageToNative("resetUser", "{}",
                             [&](const std::string&) { calls.push_back("reset"); });
  bridge.tick(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"login"}));
  EXPECT_EQ(bridge.pendingCount(), 0u);
  bridge.triggerLogout();
  frames(bridge, 120);  // the launch video was dropped with the rest
  EXPECT_EQ(calls.size(), 1u);

  // A restart arms the launch video again for the listeners of the new run.
  bridge.restart();
  bridge.listenNativeMessage("videoCompleted",
                             [&](const std::string&) { calls.push_back("video"); });
  frames(bridge, 40);
  EXPECT_EQ(calls, (std::vector<std::string>{"login", "video"}));
}

}  // namespace
}  // namespace host
