// Start-up: the first-run preferences, the login screen as the first full screen, the logout
// registration, exit.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/platform/disk_sync.h"
#include "host/base/reload.h"
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

// Each test runs the real gameMain or exit on the fixture's context. The reloader is shared by the
// whole process, so the destructor resets it. Otherwise the restart left pending by the logout
// test would still be pending in a later one.
class StartupTest : public GameFixture {
 protected:
  ~StartupTest() override { host::GameReloader::resetShared(); }
};

TEST_F(StartupTest, StartUpOpensTheLoginScreenAndWritesTheFirstRunDefaults) {
  // The sync counter is global and may already have counted earlier work, so the test compares it
  // with its value before start-up and not with zero.
  const std::uint64_t syncsBefore = engine::diskSyncCount();
  game::gameMain(*ctx);
  EXPECT_EQ(engine::diskSyncCount(), syncsBefore) << "no disk wait before the login screen";
  EXPECT_EQ(log.count("-------------- not find game_login_scene"), 0);
  ASSERT_TRUE(root());
  EXPECT_EQ(root()->m_model->getName(), "game_login_scene");
  EXPECT_EQ(fw().static_homeName, "game_main_scene");
  EXPECT_EQ(eng.prefs.getStringForKey("INIT"), "completed");
  // The fallback here is false, so true can only come from a stored value. The later-run test uses
  // the opposite fallback for the same reason.
  EXPECT_TRUE(eng.prefs.getBoolForKey("soundFlag", false));
  EXPECT_TRUE(eng.prefs.getBoolForKey("musicFlag", false));
  EXPECT_EQ(ctx->device_platform, ctx->game.platform);
  // The defaults were written out.
  engine::UserDefault reread(eng.prefs.path());
  EXPECT_EQ(reread.getStringForKey("INIT"), "completed");
}

TEST_F(StartupTest, ALaterRunKeepsTheSwitches) {
  // INIT set to "completed" marks a run that is not the first, so start-up must leave the stored
  // switch alone.
  eng.prefs.setStringForKey("INIT", "completed");
  eng.prefs.setBoolForKey("soundFlag", false);
  game::gameMain(*ctx);
  EXPECT_FALSE(eng.prefs.getBoolForKey("soundFlag", true));
}

TEST_F(StartupTest, TheLoginScreenIsTheFirstFullScreen) {
  addScreen("game_login_scene", {});
  game::gameMain(*ctx);
  ASSERT_TRUE(root());
  EXPECT_EQ(root()->m_model->getName(), "game_login_scene");
  EXPECT_EQ(eng.director.getRunningScene(), fw().static_scene.get());
  EXPECT_EQ(fw().static_scene->getChildrenCount(), 2u);
  EXPECT_TRUE(backStack().empty());
}

TEST_F(StartupTest, APlatformLogoutRestartsTheGame) {
  game::gameMain(*ctx);
  eng.bridge.tick(1);
  EXPECT_FALSE(host::GameReloader::shared().pending()) << "nothing answers by itself";
  eng.bridge.triggerLogout();
  // The bridge needs a tick after the logout is triggered before the restart is checked.
  eng.bridge.tick(0.1f);
  EXPECT_TRUE(host::GameReloader::shared().pending());
}

TEST_F(StartupTest, AnErrorDuringStartUpIsPrintedAndEndsStartUp) {
  ctx->framework.registry.add(
      "game_login_scene",
      game::ScreenFactory{[]() -> std::shared_ptr<game::dataBase> {
                            throw std::runtime_error("broken login");
                          },
                          nullptr, nullptr});
  // The exception is caught inside gameMain, which logs it and returns. INIT is still empty
  // afterwards, so it is written after the login screen has been opened.
  game::gameMain(*ctx);
  EXPECT_EQ(log.count("ERROR: std::runtime_error: broken login"), 1);
  EXPECT_EQ(eng.prefs.getStringForKey("INIT"), "") << "the rest of start-up was abandoned";
}

TEST_F(StartupTest, ExitReleasesConfigsAndAsksTheNativeSideToEnd) {
  eng.files.writeText("config/item.config", R"({"1":{"v":1}})");
  auto before = ctx->config.getConfigTable("item");
  bool exited = false;
  eng.bridge.setExitHook([&] { exited = true; });
  ctx->game.exit();
  eng.bridge.tick(0.1f);
  EXPECT_TRUE(exited);
  // The config file is unchanged, so only a different table object can show that the second call
  // loaded it again.
  EXPECT_NE(ctx->config.getConfigTable("item"), before) << "the cache was emptied";
}

}  // namespace
}  // namespace game_test
