// The story dialogue: what each line shows, advancing and jumping to the end, and the endings by
// "mission_board" with and without a tutorial step.
#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/ui/guide/drama_dialog_pop/drama_dialog_pop.h"
#include "host/anim/layout_node.h"
#include "tests/game/guide/guide_fixture.h"

namespace game_test {
namespace {

namespace drama = game::ui::guide_drama_dialog_pop;
using game::kGuideDramaPop;

// The tests share one counter: the continuation of a dialogue opened here raises `ended`, so a
// test reads from it both whether the ending ran and whether it ran more than once.
class DramaPopTest : public GuideFixture {
 protected:
  // Sets up the player's own speaker. A line whose portrait id is "-1" takes its name from
  // show_name, and its portrait comes from the role set here, which needs the role_detail row for
  // "1".
  DramaPopTest() {
    writeConfig("role_detail", {{"1", {{"img", "role_1.png"}}}});
    ctx->game_data->setUserStatusDataByJsonData({{"role", 1}, {"show_name", "指挥官"}});
  }
  // Opens a dialogue of these lines and board; the continuation counts into `ended`.
  void openDrama(json lines, json board = 0, json guideInfo = nullptr) {
    // A null board leaves "mission_board" out of the row, which differs from writing 0; the
    // "absent" case below depends on this.
    json row = {{"drama_detail", std::move(lines)}};
    if (!board.is_null()) row["mission_board"] = board;
    writeConfig("drama", {{"x", row}});
    auto params = game::guideThen([this] { ++ended; });
    params->data["dramaId"] = "x";
    if (!guideInfo.is_null()) params->data["guideInfo"] = guideInfo;
    open(kGuideDramaPop, params);
    frame();
  }
  // Gives the view of the last opened dialogue, or null when none is open. label and portraits
  // dereference the result unchecked, so call them only while a dialogue is open.
  std::shared_ptr<drama::View> view() {
    auto all = instances(kGuideDramaPop);
    return all.empty() ? nullptr : std::dynamic_pointer_cast<drama::View>(all.back()->m_view);
  }
  std::string label(const char* name) { return view()->m_layout->getLabelTTF(name)->getString(); }
  size_t portraits(const char* place) { return view()->m_layout->getMember(place)->getChildren().size(); }
  void touch() { tapAt({480, 320}); }

  int ended = 0;
};

TEST_F(DramaPopTest, EachLineShowsItsSpeaker) {
  // A line is [text, speaker, portrait id, place], with place 0 for m_node1 and 1 for m_node2. The
  // order of the rows matters for the panel: a line without a portrait leaves it where the line
  // before put it, so the third stays at 40 after the second, and the fifth stays at 260 after the
  // fourth.
  struct Line {
    json line;
    size_t first, second;   // portraits in the two places
    std::string name;
    engine::Vec2 panel;
  };
  // The layout puts the text panel at (260, 20).
  const Line lines[] = {
      {{"第一句", "雷娜", "1001", 0}, 1, 0, "雷娜", {260, 20}},
      {{"第二句", "士兵", "-1", 1}, 0, 1, "指挥官", {40, 20}},
      {{"第三句", "侦察兵", "9999", 0}, 0, 0, "侦察兵", {40, 20}},
      {{"第四句", "卡恩", 1002, 0}, 1, 0, "卡恩", {260, 20}},
      {{"第五句", "坏名", "../x", 1}, 0, 0, "坏名", {260, 20}},
  };
  json all = json::array();
  for (const Line& l : lines) all.push_back(l.line);
  openDrama(all);
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) touch();
    const Line& l = lines[i];
    EXPECT_EQ(label("detail_lb"), l.line[0]);
    EXPECT_EQ(label("name_lb"), l.name);
    EXPECT_EQ(portraits("m_node1"), l.first);
    EXPECT_EQ(portraits("m_node2"), l.second);
    EXPECT_EQ(view()->m_layout->getMember("content_layer")->getPosition(), l.panel);
  }
  EXPECT_EQ(ended, 0);
  touch();
  frames(2);
  EXPECT_EQ(ended, 1) << "the touch after the last line ends it";
  EXPECT_EQ(count(kGuideDramaPop), 0u);
}

TEST_F(DramaPopTest, OwnPortraitIsShownLarger) {
  openDrama({{"我来了", "", "-1", 1}});
  auto place = view()->m_layout->getMember("m_node2");
  // Must stop the test on failure, since front() on an empty child list is undefined.
  ASSERT_EQ(place->getChildren().size(), 1u);
  EXPECT_FLOAT_EQ(place->getChildren().front()->getScaleX(), drama::kOwnPortraitScale);
  EXPECT_EQ(view()->m_layout->getMember("m_colorlayer_black")->isVisible(), true);
}

TEST_F(DramaPopTest, EmptyLinesAndJumpToTheEndEndAtOnce) {
  openDrama(json::array());
  frames(2);
  EXPECT_EQ(ended, 1) << "no line: the ending runs at once";
  EXPECT_EQ(count(kGuideDramaPop), 0u);

  // The counter is not reset in this test, so the three endings read 1, 2 and 3.
  openDrama({{"一", "a", "1001", 0}, {"二", "b", "1001", 0}, {"三", "c", "1001", 0}});
  EXPECT_EQ(label("detail_lb"), "一");
  root()->updateMsg(drama::kTagToEnd, nullptr, kGuideDramaPop);
  frames(3);
  EXPECT_EQ(ended, 2) << "tag 1 skips the remaining lines";

  // A drama id without a row.
  auto params = game::guideThen([this] { ++ended; });
  // openDrama writes the one row "x" and opens that, so the missing id has to be opened by hand.
  params->data["dramaId"] = "nope";
  open(kGuideDramaPop, params);
  frames(3);
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(count(kGuideDramaPop), 0u);
}

TEST_F(DramaPopTest, EndingsByBoardAndTutorialStep) {
  // endsAtOnce and pop exclude each other in these cases: where a pop opens at the end, the
  // continuation waits until that pop is dismissed.
  struct Case {
    const char* name;
    json board;
    bool withStep;
    bool endsAtOnce;
    const char* pop;     // the pop opened at the end (nullptr: none)
    bool reports;
  };
  const Case cases[] = {
      {"absent", nullptr, true, true, nullptr, false},
      {"0", 0, true, true, nullptr, false},
      {"1", 1, false, false, game::kTaskStartPop, false},
      {"3 from a step", 3, true, false, game::kTaskStartPop, false},
      {"2 from a step", 2, true, false, game::kTaskCompletePop, true},
      {"2 in a battle or quest", 2, false, true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ended = 0;
    // A null guideInfo keeps the key out of the parameters. With board 2 this decides the ending:
    // with a step it reports and opens the completion pop, without one it just continues.
    openDrama({{"一", "a", "1001", 0}}, c.board, c.withStep ? json{{"guideId", 40}, {"guideTeam", "1"}} : json());
    touch();
    frames(2);
    EXPECT_EQ(count(kGuideDramaPop), 0u);
    EXPECT_EQ(ended, c.endsAtOnce ? 1 : 0);
    EXPECT_EQ(requests->pending.size(), c.reports ? 1u : 0u);
    if (c.reports) {
      EXPECT_EQ(requests->pending[0].params, (json{{"guide_team", "1"}, {"guide_id", 40}}));
      // The completion pop waits for this reply, and the reward in it, coin 5, is what the pop's
      // data must hold below.
      requests->answer(R"({"status":"0","data":{"reward":{"coin":5},"drama_mission_reward":[[5,0,5]]}})");
      frame();
    }
    if (!c.pop) continue;
    auto pops = instances(c.pop);
    ASSERT_EQ(pops.size(), 1u);
    // Wrapping c.pop in std::string compares the text of the names rather than the address of a
    // char pointer.
    if (std::string(c.pop) == game::kTaskStartPop) {
      EXPECT_EQ(pops[0]->m_model->m_params->get("missionid"), "x");
      EXPECT_EQ(pops[0]->m_model->m_params->get("data")["mission_board"], c.board);
    } else {
      EXPECT_EQ(pops[0]->m_model->m_params->get("data")["reward"], (json{{"coin", 5}}));
    }
    touch();
    frames(2);
    EXPECT_EQ(ended, 1) << "the continuation runs when the pop is dismissed";
    EXPECT_EQ(count(c.pop), 0u);
  }
}

}  // namespace
}  // namespace game_test
