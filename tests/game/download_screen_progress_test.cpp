// The config download's progress: the bar and its label at each step, a repeated request
// counted again, the read time-outs, the version check's and a table's failure alerts.
#include <gtest/gtest.h>

#include "tests/game/login_road_fixture.h"

namespace game_test {
namespace {

class DownloadProgress : public DownloadFixture {};

TEST_F(DownloadProgress, FourTablesMoveTheBarAndTheLabelAndARetryCountsAgain) {
  openDownload();
  EXPECT_EQ(bar().getCurValue(), 0);
  EXPECT_EQ(indexLabel(), "");
  answerVersions({{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}});
  EXPECT_EQ(timeouts, std::vector<int>{20});
  EXPECT_EQ(bar().getMaxValue(), 4);
  EXPECT_EQ(pendingTables(), std::vector<std::string>{"a"});

  // Each step: how the request was answered, then the bar's value, the label, the next table.
  struct Step {
    const char* table;
    bool fails;
    float bar;
    const char* label;
    const char* next;  // "" : the configs are done
  };
  const std::vector<Step> script = {
      {"a", false, 1, "50%", "b"},
      {"b", true, 2, "50%", "b"},  // fails; "继续下载" asks for b again
      {"b", false, 3, "75%", "c"},
      {"c", false, 4, "100%", "d"},
      {"d", false, 5, "100%", ""},
  };
  for (const Step& s : script) {
    SCOPED_TRACE(std::string(s.table) + (s.fails ? " failing" : ""));
    if (s.fails) {
      fake->fail(game::kNetTransportFailure);
      ASSERT_EQ(alerts().size(), 1u);
      EXPECT_EQ(alertData(alerts()[0]),
                json({{"text", "当前网络不稳定,请稍后再试~"}, {"ok_text", "继续下载"}}));
      EXPECT_TRUE(fake->pending.empty());
      EXPECT_EQ(bar().getCurValue(), s.bar);
      press(alerts()[0], "onOkCall");
    } else {
      answerTable(s.table, {{"1", {{"v", s.table}}}});
      EXPECT_EQ(bar().getCurValue(), s.bar);
      EXPECT_FALSE(bar().isAnimating());
    }
    EXPECT_EQ(indexLabel(), s.label);
    if (*s.next) {
      EXPECT_EQ(pendingTables(), std::vector<std::string>{s.next});
      EXPECT_TRUE(downloadNodeVisible());
    }
  }
  EXPECT_EQ(model().m_sent, 5);
  EXPECT_EQ(model().m_remaining, 0);
  EXPECT_FALSE(downloadNodeVisible());
  EXPECT_EQ(timeouts, (std::vector<int>{20, 10}));
  EXPECT_TRUE(pendingIs("cards_open"));
}

TEST_F(DownloadProgress, ASingleTableLeavesTheLabelEmpty) {
  openDownload();
  answerVersions({{"only", "1"}});
  answerTable("only", json::object());
  EXPECT_EQ(indexLabel(), "");
  EXPECT_EQ(bar().getCurValue(), 1);
  EXPECT_EQ(bar().getMaxValue(), 1);
  EXPECT_EQ(timeouts, (std::vector<int>{20, 10}));
  EXPECT_TRUE(pendingIs("cards_open"));
}

TEST_F(DownloadProgress, NothingToDownloadFillsTheBarAndKeepsTheTimeout) {
  eng.files.writeText("config/game_config_version.config", R"({"a": "1"})");
  eng.files.writeText("config/a.config", "{}");
  openDownload();
  answerVersions({{"a", "1"}});
  EXPECT_TRUE(fake->pending.empty()) << "only the version request";
  EXPECT_TRUE(bar().isAnimating());
  steps(3);
  EXPECT_GT(bar().getCurValue(), 0);
  EXPECT_LT(bar().getCurValue(), bar().getMaxValue()) << "an animated fill";
  EXPECT_TRUE(fake->pending.empty()) << "the player data waits for the full bar";
  // The fill of nothing to do is short: at most 0.2 s (12 frames at 60 a second).
  int frames = 3;
  for (; frames < 90 && fake->pending.empty(); ++frames) step();
  EXPECT_LE(frames, 12);
  EXPECT_EQ(bar().getCurValue(), bar().getMaxValue());
  EXPECT_TRUE(pendingIs("cards_open"));
  EXPECT_TRUE(timeouts.empty());
}

TEST_F(DownloadProgress, AFailedVersionCheckOffersToConnectAgain) {
  struct Case {
    const char* what;
    int code;
  };
  for (const Case& c : {Case{"transport failure", game::kNetTransportFailure},
                        Case{"refused status", game::kNetServerFailure}}) {
    SCOPED_TRACE(c.what);
    freshContext();
    openDownload();
    fake->fail(c.code);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alertData(alerts()[0]), json({{"text", "当前网络不稳定,请稍后再试~"}, {"ok_text", "重新连接"}}));
    // Cancel only closes: the player stays on the screen with its exit button.
    press(alerts()[0], "onCancelCall");
    EXPECT_TRUE(fake->pending.empty());
    EXPECT_EQ(rootName(), "game_resource_download");
    EXPECT_EQ(exits, 0);

    // Again, and OK checks the versions once more from the start.
    download().versionCheck();
    fake->fail(c.code);
    press(alerts()[0], "onOkCall");
    EXPECT_TRUE(pendingIs("loading_for_test"));
  }
}

TEST_F(DownloadProgress, CancellingAFailedTableEndsTheApplicationAndKeepsWhatWasWritten) {
  openDownload();
  answerVersions({{"a", "1"}, {"b", "1"}});
  answerTable("a", {{"1", 1}});
  fake->fail(game::kNetServerFailure);
  ASSERT_EQ(alerts().size(), 1u);
  press(alerts()[0], "onCancelCall");
  step();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(writtenJson("config/game_config_version.config"), json({{"a", "1"}}));
  engine::UserDefault reread(eng.prefs.path());
  EXPECT_EQ(reread.getStringForKey("a"), "1") << "written out before the player could quit";
}

TEST_F(DownloadProgress, TheExitButtonEndsTheApplication) {
  openDownload();
  auto exit = view().m_layout->getControlButton("m_exit_btn");
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->getTag(), 101);
  const engine::Size size = exit->getContentSize();
  const engine::Vec2 at = exit->convertToWorldSpace({size.width / 2, size.height / 2});
  eng.director.getTouchDispatcher().touchBegan(1, at);
  eng.director.getTouchDispatcher().touchEnded(1, at);
  steps(2);
  EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace game_test
