// The config download's road: the first login (story pop, then the player data, then the
// scripted first battle), the second pass to the town, the end of the configs reached once,
// the player data's retry, and the story pop's own behaviour.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/label_ttf.h"
#include "game/ui/pops/quorath_story/quorath_story.h"
#include "host/anim/layout_node.h"
#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

constexpr const char* kStory = "pops/quorath_story";
namespace story = game::ui::pops_quorath_story;

class DownloadRoad : public DownloadFixture {
 protected:
  bool storyOpen() { return root() && root()->hasChild(kStory); }
  // Steps until the condition holds (at most n frames).
  bool stepUntil(const std::function<bool()>& done, int n = 120) {
    for (int i = 0; i < n && !done(); ++i) step();
    return done();
  }
  void currentConfigs() {
    eng.files.writeText("config/game_config_version.config", R"({"a": "1"})");
    eng.files.writeText("config/a.config", "{}");
  }
};

TEST_F(DownloadRoad, AFirstLoginShowsTheStoryThenLoadsThePlayerThenOpensTheFirstBattle) {
  openDownload(/*firstIn=*/true);
  answerVersions({{"a", "1"}});
  answerTable("a", json::object());

  // The story comes before any player data is asked for.
  ASSERT_TRUE(storyOpen());
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_EQ(eng.bridge.pendingCount(), 0u);
  step();  // the view's 999 reaches the control: the video starts
  EXPECT_EQ(eng.bridge.pendingCount(), 1u) << "\"playVelkorVideo\" sent once; its end is on the way";
  steps(5);
  EXPECT_TRUE(storyOpen());
  EXPECT_TRUE(fake->pending.empty());
  {
    // Without a native video the story is told in text over the dark page.
    auto shown = instances(kStory);
    ASSERT_EQ(shown.size(), 1u);
    auto view = std::dynamic_pointer_cast<story::View>(shown[0]->m_view);
    ASSERT_TRUE(view && view->m_layout);
    auto title = view->m_layout->getLabelTTF("m_story_title");
    auto text = view->m_layout->getLabelTTF("m_story_label");
    ASSERT_TRUE(title && text);
    EXPECT_EQ(title->getString(), story::kStoryTitle);
    EXPECT_EQ(text->getString(),
              "很久以前，Quorath星球上的机器人们一直和平地生活在一起。\n\n"
              "直到一场战争打破了宁静，两大阵营从此势不两立。\n\n指挥官，Quorath的命运\n就交给你了！");
    EXPECT_TRUE(title->isVisible() && text->isVisible());
  }

  // The video ends: the download screen is told, the pop closes on the next tick.
  ASSERT_TRUE(stepUntil([&] { return !fake->pending.empty(); }));
  EXPECT_FALSE(storyOpen());
  EXPECT_TRUE(pendingIs("cards_open"));
  EXPECT_EQ(pending().tag, "cards_open");

  answerCardsOpen();
  EXPECT_EQ(rootName(), "battle");
  EXPECT_EQ(rootParams(), json({{"battle_type", 1}, {"stage_name", "短兵相接"}}));

  // The battle's end opens the download again without parameters: nothing to download, the
  // player data again, then the town.
  open("game_resource_download");
  download().m_setReadTimeout = [this](int seconds) { timeouts.push_back(seconds); };
  answerVersions({{"a", "1"}});
  ASSERT_TRUE(stepUntil([&] { return !fake->pending.empty(); }));
  EXPECT_FALSE(storyOpen());
  answerCardsOpen();
  EXPECT_EQ(rootName(), "game_main_scene");
  EXPECT_TRUE(rootParams().is_null());
  EXPECT_EQ(timeouts, (std::vector<int>{20, 10})) << "only the first pass downloaded";
}

TEST_F(DownloadRoad, TheEndOfTheConfigsIsReachedOnce) {
  for (bool nothingToDownload : {true, false}) {
    SCOPED_TRACE(nothingToDownload ? "through the full bar" : "through the last table");
    freshContext(/*purgeFileCache=*/true);
    addScreen("game_main_scene", {});
    if (nothingToDownload) currentConfigs();
    openDownload();
    answerVersions({{"a", nothingToDownload ? "1" : "2"}});
    if (!nothingToDownload) answerTable("a", json::object());
    ASSERT_TRUE(stepUntil([&] { return !fake->pending.empty(); }));
    // Fill the bar to its maximum on purpose: the configs do not end a second time.
    bar().setCurValue(bar().getMaxValue(), true);
    steps(120);
    ASSERT_EQ(fake->pending.size(), 1u);
    EXPECT_TRUE(pendingIs("cards_open"));
    EXPECT_EQ(log.count("new ================== gameResourceDownloadModel"), nothingToDownload ? 1 : 2);
  }
}

TEST_F(DownloadRoad, AFailedPlayerDownloadOffersToDownloadAgain) {
  currentConfigs();
  openDownload();
  answerVersions({{"a", "1"}});
  ASSERT_TRUE(stepUntil([&] { return pendingIs("cards_open"); }));
  fake->fail(game::kNetTransportFailure);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alertData(alerts()[0]), json({{"text", "数据下载失败，请重新下载！"}, {"ok_text", "重新下载"}}));
  press(alerts()[0], "onCancelCall");
  EXPECT_TRUE(fake->pending.empty());
  EXPECT_EQ(rootName(), "game_resource_download") << "cancel leaves the player on the screen";

  download().startDataDownload();
  // A reply without the members the store needs is a failure too.
  reply({{"cards", json::object()}});
  ASSERT_EQ(alerts().size(), 1u);
  press(alerts()[0], "onOkCall");
  answerCardsOpen();
  EXPECT_EQ(rootName(), "game_main_scene");
}

TEST_F(DownloadRoad, TheStoryPopTakesEveryTouchUntilItCloses) {
  openDownload(/*firstIn=*/true);
  answerVersions({{"a", "1"}});
  answerTable("a", json::object());
  ASSERT_TRUE(storyOpen());
  step();
  // The exit button below the pop does not get the touch.
  auto exit = view().m_layout->getControlButton("m_exit_btn");
  const engine::Size size = exit->getContentSize();
  const engine::Vec2 at = exit->convertToWorldSpace({size.width / 2, size.height / 2});
  auto& touches = eng.director.getTouchDispatcher();
  touches.touchBegan(1, at);
  touches.touchEnded(1, at);
  steps(2);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(storyOpen()) << "a touch does not close it";

  ASSERT_TRUE(stepUntil([&] { return !storyOpen(); }));
  touches.touchBegan(2, at);
  touches.touchEnded(2, at);
  steps(2);
  EXPECT_EQ(exits, 1) << "after the pop the button works again";
}

TEST_F(DownloadRoad, TheStoryReportsOnceToTheScreenItSitsOn) {
  // A full screen that is not the opener's: the story reports to the screen it sits on.
  addScreen("host_scene", {});
  open("host_scene");
  fw().openView(kStory);
  ASSERT_TRUE(root()->hasChild(kStory));
  step();
  ASSERT_TRUE(stepUntil([&] { return !root()->hasChild(kStory); }));
  // A second broadcast of the same name after the pop closed reaches nobody.
  eng.bridge.broadcast("videoCompleted");
  steps(3);
  EXPECT_EQ(got("host_scene got story_completed").size(), 1u);
  EXPECT_EQ(got("host_scene got story_completed \"\"").size(), 1u) << "data \"\"";
}

}  // namespace
}  // namespace game_test
