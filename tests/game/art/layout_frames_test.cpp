// Frames are there when a screen needs them: a full screen leaving drops every frame no node
// holds (controlBase::replaceScene), and a layout loaded on the next screen still finds the
// frames it names, their sheets loaded from the frame index the art generator writes from its
// manifests, whatever screen loaded (or did not load) those sheets before.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "game/context.h"
#include "host/anim/layout_desc.h"
#include "host/anim/layout_node.h"
#include "host/base/ndk_helper.h"
#include "host/ui/control_button.h"
#include "rc_paths.h"
#include "tests/game/game_fixture.h"
#include "tests/support/helpers.h"

namespace {

using game_test::Journal;
using game_test::ScreenSpec;

// A context over the process's file lookups and caches, as in the program (the layout loader
// uses those), with the shipped and generated resources on the search paths.
class LayoutFramesTest : public ::testing::Test {
 protected:
  LayoutFramesTest() {
    reset();
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setWritablePath(dir.file("writable") + "/");
    files.setResourcePaths({RC_RES_DIR, RC_GEN_RES_DIR});
    files.purgeCachedEntries();
    ctx = std::make_unique<game::AppContext>(game::EngineServices{
        director, files, prefs, settings, audio, engine::TextureCache::shared(), frames(), bridge});
    for (const char* name : {"scene_a", "scene_b"}) {
      Journal* j = &journal;
      ctx->framework.registry.add(
          name, game::ScreenFactory{[j] { return game::newObject<game_test::TestModel>(j, ScreenSpec{}); },
                                    [j] { return game::newObject<game_test::TestControl>(j, ScreenSpec{}); },
                                    [j]() -> std::shared_ptr<game::viewBase> {
                                      return game::newObject<game_test::TestSceneView>(j, ScreenSpec{});
                                    }});
    }
  }
  // The caches stay as they are until the next test: the director's scene, ended when the
  // director goes, still releases through them.
  ~LayoutFramesTest() override { ctx.reset(); }
  static void reset() {
    host::LayoutDescCache::shared().clear();
    engine::SpriteFrameCache::resetShared();
    engine::TextureCache::resetShared();
    engine::FileUtils::resetShared();
  }
  static engine::SpriteFrameCache& frames() { return engine::SpriteFrameCache::shared(); }
  void open(const char* name) { ctx->framework.openView(name, nullptr); }
  engine::NodePtr rootView() { return ctx->framework.static_rootControl->m_view->getRootView(); }

  rc_test::TempDir dir;
  engine::Director director;
  engine::UserDefault prefs{dir.file("prefs.json")};
  engine::Settings settings;
  engine::AudioEngine audio;
  host::NDKHelper bridge{&settings, &prefs};
  std::unique_ptr<game::AppContext> ctx;
  Journal journal;
};

TEST_F(LayoutFramesTest, ALayoutLoadedAfterAFullScreenLeftFindsItsFrames) {
  // The first screen loads the shared sheet and shows one of its frames.
  open("scene_a");
  ASSERT_TRUE(frames().addSpriteFramesWithFile("public_res/public_res.plist"));
  auto shown = engine::Sprite::createWithSpriteFrameName("bg_info_blue.png");
  ASSERT_TRUE(shown);
  rootView()->addChild(shown);
  ASSERT_TRUE(frames().hasSpriteFrame("btn_scroll_right.png"));

  // The next full screen replaces it: what no node holds is dropped.
  rc_test::LogCapture log;
  open("scene_b");
  ASSERT_EQ(log.count("---------------- remove resource"), 1);
  shown.reset();

  // The next screen's layouts name frames of that sheet (the dialogue's next button, a shop
  // cell's plate) and of sheets no screen loaded: each is there.
  auto dialogue = host::LayoutNode::create("ccb/ui_drama_dialog.ccbi");
  ASSERT_TRUE(dialogue);
  auto cell = host::LayoutNode::create("ccb/ui_game_shop_cell.ccbi");
  ASSERT_TRUE(cell);
  rootView()->addChild(dialogue);
  rootView()->addChild(cell);
  EXPECT_EQ(log.count("no frame"), 0) << "a frame the layouts name is missing";
  EXPECT_TRUE(frames().spriteFrameByName("btn_scroll_right.png"));
  EXPECT_TRUE(frames().spriteFrameByName("bg_info_blue.png"));
  // A frame of a sheet no screen loaded (the summons' layouts' pictures).
  EXPECT_TRUE(frames().spriteFrameByName("gacha_bg_single.png"));
}

TEST_F(LayoutFramesTest, TheFrameIndexNamesEachFramesSheetAndUnknownNamesStayMissing) {
  EXPECT_EQ(frames().sheetOf("btn_scroll_right.png"), "public_res/public_res.plist");
  EXPECT_EQ(frames().sheetOf("no_such_frame.png"), "");
  rc_test::LogCapture log;
  EXPECT_FALSE(frames().spriteFrameByName("no_such_frame.png"));
  EXPECT_FALSE(frames().hasSpriteFrame("no_such_frame.png"));
  EXPECT_EQ(log.lines().size(), 0u) << "a name no sheet has loads nothing";
}

}  // namespace
