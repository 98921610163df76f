#include "host/base/reload.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "host/base/ndk_helper.h"
#include "temp_dir.h"

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60;

// A stand-in for the game's application context: what one run of the entry builds.
struct AppState {
  int run = 0;
  int coins = 0;
  std::vector<std::string> heard;  // broadcasts this run's listener received
  int nodeTicks = 0;
};

class ReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.set("bridge_video_delay", 0.5);
    GameReloader::resetShared();
    GameReloader::shared().setBridge(&bridge_);
    director_.runWithScene(engine::Scene::create());
    attachHostPump(director_);
    setGameEntry([this] { start(); });
  }
  void TearDown() override {
    engine::HttpClient::shared().cancelAll();
    GameReloader::resetShared();
  }

  // The entry: fresh state, a logout registration that restarts the game, a listener, a node
  // with a timer on the running scene.
  void start() {
    ++runs_;
    app_ = std::make_unique<AppState>();
    app_->run = runs_;
    AppState* app = app_.get();
    bridge_.sendMessageToNative("userLogout", "{}", [](const std::string&) { qxReloadGame(); });
    bridge_.listenNativeMessage("notice", [app](const std::string& p) { app->heard.push_back(p); });
    auto node = engine::Node::create();
    node->schedule([app](float) { ++app->nodeTicks; }, 0);
    director_.getRunningScene()->addChild(node);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) director_.step(kFrame);
  }

  host_test::TempDir dir_;
  engine::Settings settings_;
  engine::UserDefault prefs_{dir_.file("prefs.json")};
  NDKHelper bridge_{&settings_, &prefs_};
  engine::Director director_;
  std::unique_ptr<AppState> app_;
  int runs_ = 0;
};

TEST_F(ReloadTest, LogoutRestartsTheGameWithFreshState) {
  start();
  frames(3);
  app_->coins = 500;
  ASSERT_GT(app_->nodeTicks, 0);

  bridge_.triggerLogout();
  frames(1);  // the pump delivers the logout reply, then performs the restart it asked for
  ASSERT_EQ(runs_, 2);
  EXPECT_EQ(app_->run, 2);
  EXPECT_EQ(app_->coins, 0);
  EXPECT_TRUE(app_->heard.empty());
  // Only the new run's node is on the scene.
  EXPECT_EQ(director_.getRunningScene()->getChildrenCount(), 1u);

  // The old run's listener and logout registration are gone: one broadcast reaches one
  // listener, one logout gives one restart.
  bridge_.broadcast("notice", "hello");
  frames(1);
  EXPECT_EQ(app_->heard, (std::vector<std::string>{"hello"}));
  bridge_.triggerLogout();
  frames(1);
  EXPECT_EQ(runs_, 3);
  frames(2);
  EXPECT_EQ(runs_, 3);
}

TEST_F(ReloadTest, RestartWaitsForTheFrameLoopAndHappensOnce) {
  start();
  qxReloadGame();
  qxReloadGame();
  EXPECT_EQ(runs_, 1);  // not inside the caller's stack
  EXPECT_TRUE(GameReloader::shared().pending());
  frames(1);
  EXPECT_EQ(runs_, 2);
  EXPECT_FALSE(GameReloader::shared().pending());
  frames(5);
  EXPECT_EQ(runs_, 2);
}

TEST_F(ReloadTest, OldTimersRepliesAndRequestsNeverFireAfterTheRestart) {
  start();
  int oldTicks = 0;
  auto oldNode = engine::Node::create();
  oldNode->schedule([&oldTicks](float) { ++oldTicks; }, 0);
  director_.getRunningScene()->addChild(oldNode);
  bool oldHttp = false;
  engine::HttpClient::shared().get("http://127.0.0.1:9/", "old",
                                   [&](engine::HttpResponse) { oldHttp = true; });
  ASSERT_EQ(engine::HttpClient::shared().pendingCount(), 1u);
  // A handler of the old run sends a message and asks for the restart in the same frame: the
  // reply would come on the next frame, which belongs to the new run.
  bool oldReply = false;
  bridge_.listenNativeMessage("go", [&](const std::string&) {
    bridge_.sendMessageToNative("resetUser", "{}", [&](const std::string&) { oldReply = true; });
    qxReloadGame();
  });
  bridge_.broadcast("go");

  frames(1);
  ASSERT_EQ(runs_, 2);
  const int ticksAtRestart = oldTicks;
  frames(10);
  for (int i = 0; i < 10; ++i) engine::HttpClient::shared().poll();
  EXPECT_EQ(oldTicks, ticksAtRestart);
  EXPECT_FALSE(oldNode->isRunning());
  EXPECT_FALSE(oldReply);
  EXPECT_FALSE(oldHttp);
  EXPECT_EQ(engine::HttpClient::shared().pendingCount(), 0u);
  EXPECT_GT(app_->nodeTicks, 0);  // the new run's timer does run
}

TEST_F(ReloadTest, RestartArmsTheLaunchVideoAgainAndRunsCleanups) {
  int cleanups = 0;
  addReloadCleanup([&] { ++cleanups; });
  start();
  frames(60);  // the launch video is over
  qxReloadGame();
  frames(1);
  EXPECT_EQ(cleanups, 1);
  int completed = 0;
  bridge_.listenNativeMessage("videoCompleted", [&](const std::string&) { ++completed; });
  frames(40);
  EXPECT_EQ(completed, 1);
}

TEST_F(ReloadTest, PumpOfAGoneReloaderDoesNothing) {
  start();
  qxReloadGame();
  // The pump scheduled above belongs to the freed reloader (the sanitizer build catches any
  // use of it).
  GameReloader::resetShared();
  frames(2);
  EXPECT_EQ(runs_, 1);
}

TEST_F(ReloadTest, TheFrameLoopDeliversARepliedMessageAtTheEndOfTheFrameThatSentIt) {
  // A screen's update sends a message; its reply comes at that frame's end, before the next
  // frame's events. A message sent by that reply waits for the next tick (the next frame).
  int pumps = 0, updates = 0;
  std::vector<std::pair<int, int>> replies;  // (frames begun, updates run) when each reply came
  director_.getRunningScene()->schedule([&](float) {
    if (++updates != 1) return;
    bridge_.sendMessageToNative("logIn", "{}", [&](const std::string&) {
      replies.emplace_back(pumps, updates);
      bridge_.sendMessageToNative("logIn", "{}", [&](const std::string&) { replies.emplace_back(pumps, updates); });
    });
  });
  director_.setThrottled(false);
  director_.setEventPump([&] {
    if (++pumps == 4) director_.stop();
  });
  director_.mainLoop();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], std::make_pair(1, 1)) << "in the first frame, after its update";
  EXPECT_EQ(replies[1].first, 2) << "the reply's own message: the next frame";
}

}  // namespace
}  // namespace host
