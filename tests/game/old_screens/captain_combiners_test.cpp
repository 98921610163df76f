// The older combiner choice pop over the real framework with the sample player and its combiners:
// the piece row's rule (bare ids and tuples, summed counts, at most six), the slots and parts of
// three and six pieces, the buttons by ownership, the synthesis and fielding requests with their
// refusals and redraws, the touch blocker of the assembly, the piece pop, and the guides kept per
// account.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/old_screens/combiner_choice.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_captain/captain_combiners/captain_combiners.h"
#include "host/anim/layout_node.h"
#include "tests/game/combiners/combiner_screen_fixture.h"
#include "tests/support/sample_tokens.h"

namespace game_test {
namespace {

namespace os = game::old_screens;
namespace cc = game::ui::game_captain_captain_combiners;
using engine::loose::idText;

constexpr const char* kPop = cc::kViewName;

TEST(OldCombinerChoice, ThePieceRowCountsEachPieceBySummedStacks) {
  // Counts by item id; the row reads bare ids and [type, id, count] tuples alike.
  const std::map<std::string, double> counts = {{"416", 5}, {"417", 0}, {"418", 2}, {"601", 1}, {"602", 1}, {"603", 1}};
  auto countOf = [&](const json& tuple) {
    auto it = counts.find(idText(tuple[1]).value_or(""));
    return it == counts.end() ? 0.0 : it->second;
  };
  struct Case {
    const char* name;
    json numId;
    int count;
    std::vector<bool> held;
    int showType;
  } cases[] = {
      {"three bare ids, all held", json::array({416, 418, "601"}), 3, {true, true, true}, 1},
      {"the last one missing", json::array({416, 418, 417}), 3, {true, true, false}, 2},
      {"the first one missing", json::array({{3, 417, 5}, {3, 416, 5}, {3, 418, 5}}), 3, {false, true, true}, 2},
      {"six tuples", json::array({{3, 416, 5}, {3, 418, 5}, {3, 601, 1}, {3, 602, 1}, {3, 603, 1}, {3, 416, 1}}), 6,
       {true, true, true, true, true, true}, 1},
      {"a seventh entry is not shown", json::array({416, 416, 416, 416, 416, 416, 417}), 6, {true, true, true, true, true, true}, 1},
      {"an entry of neither form is a missing slot", json::array({416, json::object()}), 2, {true, false}, 2},
      {"no pieces", json::array(), 0, {}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const os::PieceRow row = os::pieceRow(k.numId, countOf);
    EXPECT_EQ(row.count, k.count);
    for (std::size_t i = 0; i < k.held.size(); ++i) EXPECT_EQ(row.held[i], k.held[i]) << "slot " << i + 1;
    EXPECT_EQ(row.showType, k.showType);
  }
  EXPECT_EQ(os::pieceItemId(json::array({3, 416, 5})), "416");
  EXPECT_EQ(os::pieceItemId(417), "417");
  EXPECT_EQ(os::pieceItemId(json::object()), "");
}

TEST(OldCombinerChoice, ButtonsFollowOwnershipAndBattle) {
  struct Case {
    bool owned, inBattle;
    os::ChoiceButtons shown;
  } cases[] = {
      {false, false, {true, false, false}},
      {false, true, {true, false, false}},  // a combiner not owned is never in battle for the pop
      {true, false, {false, true, false}},
      {true, true, {false, false, true}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.owned << k.inBattle);
    EXPECT_EQ(os::choiceButtons(k.owned, k.inBattle), k.shown);
  }
}

TEST(OldCombinerChoice, SlotsSitSideBySideCentredInTheRow) {
  // Three slots of 90 in a row of 540: 180, 270, 360; six fill it from 45.
  EXPECT_FLOAT_EQ(os::slotX(540, 90, 3, 1), 180);
  EXPECT_FLOAT_EQ(os::slotX(540, 90, 3, 3), 360);
  EXPECT_FLOAT_EQ(os::slotX(540, 90, 6, 1), 45);
  EXPECT_FLOAT_EQ(os::slotX(540, 90, 6, 6), 495);
}

class CaptainCombiners : public CombinerScreens {
 protected:
  // The sample account has seen both guides; the guide test takes an account that has not.
  CaptainCombiners() {
    ctx->game_url->USER_TOKEN = rc_test::kSampleToken;
    ctx->guidecfg.completedGuide(cc::kGuideMerge);
    ctx->guidecfg.completedGuide(cc::kGuideGo);
  }

  cc::game_captain_combiners_view* view() {
    auto c = screen(kPop);
    return c ? dynamic_cast<cc::game_captain_combiners_view*>(c->m_view.get()) : nullptr;
  }
  cc::game_captain_combiners_model* model() {
    auto c = screen(kPop);
    return c ? dynamic_cast<cc::game_captain_combiners_model*>(c->m_model.get()) : nullptr;
  }
  void openPop() {
    open(kPop);
    frames(2);
    ASSERT_TRUE(isOpen(kPop));
  }
  // Shows the page of a combiner (the gallery rebuilt on that page, as after a refresh).
  void showPage(const std::string& id) {
    const auto ids = model()->getAllCombinersId();
    const auto it = std::find(ids.begin(), ids.end(), id);
    ASSERT_NE(it, ids.end()) << id;
    model()->m_selIndex = static_cast<int>(it - ids.begin()) + 1;
    view()->refresh();
    frames(2);
    ASSERT_EQ(model()->m_selCombinersId, id);
  }
  bool shown(const std::string& name) {
    auto n = member(kPop, name);
    return n && n->isVisible();
  }
  bool showsFrame(const std::string& name, const std::string& frame) {
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(member(kPop, name));
    auto f = eng.frames.spriteFrameByName(frame);
    return sprite && f && sprite->isFrameDisplayed(f);
  }
  void waitTipGone(const char* tip) {
    for (int n = 0; n < 900 && sceneShows(tip); ++n) frame();
    ASSERT_FALSE(sceneShows(tip));
  }
  void pressButton(const char* name) {
    tap(member(kPop, name));
    frames(2);
  }
  json& combinerTable() { return *ctx->config.getConfigTable("combiner"); }
};

TEST_F(CaptainCombiners, PagesFollowTheTableKeysAndShowThreeOrSixSlotsCentred) {
  combinerTable()["7"] = {{"animation", "kelgranz"}, {"num_id", json::array({416, 417, 418})}};
  combinerTable()["8"] = {{"animation", "ibrevan"},
                          {"num_id", json::array({{3, 416, 5}, {3, 417, 5}, {3, 418, 5}, {3, 419, 5}, {3, 420, 5}, {3, 501, 1}})}};
  setItem("417", 0);  // an emptied stack: the store keeps the entry, the piece is missing
  openPop();
  EXPECT_EQ(model()->getAllCombinersId(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "201", "202"}));
  EXPECT_EQ(model()->m_selCombinersId, "1");
  struct Case {
    const char* id;
    int n;
    std::vector<bool> held;
  } cases[] = {{"7", 3, {true, false, true}}, {"8", 6, {true, false, true, true, true, true}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    showPage(k.id);
    const float rowWidth = member(kPop, "item_layer")->getContentSize().width;
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE(i);
      const std::string s = std::to_string(i);
      EXPECT_EQ(shown("item_node_" + s), i <= k.n);
      if (i > k.n) continue;
      auto slot = member(kPop, "item_node_" + s);
      EXPECT_FLOAT_EQ(slot->getPositionX(), os::slotX(rowWidth, slot->getContentSize().width, k.n, i));
      const bool held = k.held[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(member(kPop, "item_sprite_" + s)->isGrey(), !held);
      EXPECT_TRUE(showsFrame("item_exist_flag_" + s, held ? "combiner_complete_small.png" : "combiner_searching_small.png"));
      EXPECT_TRUE(showsFrame("item_icon_background_" + s, held ? "icon_slot_80px.png" : "combiner_icon_que.png"));
    }
    EXPECT_EQ(view()->m_show_type, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(member(kPop, "skill_name_label_2"))->getString(), "合体部件417");
    // The large parts follow after the fade and the wait.
    frames(45);
    for (int i = 1; i <= 6; ++i) {
      const std::string s = std::to_string(i);
      EXPECT_EQ(shown("sprite_node_" + s), i <= k.n) << i;
      if (i <= k.n) {
        EXPECT_TRUE(showsFrame("sprite_big_" + s, k.held[static_cast<std::size_t>(i - 1)] ? "combiner_complete_big.png"
                                                                                          : "combiner_searching_big.png"))
            << i;
      }
    }
  }
}

TEST_F(CaptainCombiners, ButtonsByOwnershipAndTheSkillOfEachPage) {
  openPop();
  struct Case {
    const char* id;
    bool synthesis, toFight, mark;
  } cases[] = {
      {"1", false, false, true},   // owned, in battle
      {"2", false, true, false},   // owned, not in battle
      {"5", true, false, false},   // not owned
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    showPage(k.id);
    EXPECT_EQ(shown("btn_synthesis"), k.synthesis);
    EXPECT_EQ(shown("btn_tofight"), k.toFight);
    EXPECT_EQ(shown("node_yichuzhan"), k.mark);
    // The sample rows name no skill: the advance table's first at the record's quality, 3 unowned.
    const json* record = store().getCombinersDataById(k.id).first;
    const double quality = record ? engine::loose::toNumber((*record)["quality"]).value_or(3) : 3;
    const json& advanced = *ctx->config.getConfigTable("combiner_advanced");
    const std::string key = std::string(k.id) + "-" + engine::loose::numberText(quality);
    ASSERT_TRUE(advanced.contains(key));
    const std::string skill = idText(advanced[key]["skill"][0]).value_or("");
    EXPECT_EQ(text(kPop, "name_label"), idText((*ctx->config.getConfigTable("skill_detail"))[skill]["skill_name"]).value_or("?"));
  }
  // A row's own skill wins.
  combinerTable()["2"]["skill"] = json::array({20101});
  showPage("2");
  EXPECT_EQ(text(kPop, "name_label"), idText((*ctx->config.getConfigTable("skill_detail"))["20101"]["skill_name"]).value_or("?"));
}

TEST_F(CaptainCombiners, ASynthesisNeedsEveryPieceHeldThenRedrawsIntoTheOwnedPage) {
  // All held but the last, or but the first: the tip, nothing sent.
  for (const char* missing : {"420", "416"}) {
    SCOPED_TRACE(missing);
    setItem("416", 5);
    setItem("420", 5);
    setItem(missing, 0);
    waitTipGone(cc::kMissingPiecesTip);
    openPop();
    showPage("5");
    pressButton("btn_synthesis");
    EXPECT_TRUE(sceneShows(cc::kMissingPiecesTip));
    EXPECT_EQ(sent("combiner.synthesis_combiner"), 0);
    root()->closeView(kPop);
    frames(2);
  }
  // One piece of each is enough for the pop; the server checks the amounts.
  for (const char* id : {"416", "417", "418", "419", "420"}) setItem(id, 1);
  (*store().getItemsData())["416"] = json::array({0, 1});  // two stacks, one emptied
  combinerTable()["5"]["combine_ani"] = "no_such_assembly";
  openPop();
  showPage("5");
  pressButton("btn_synthesis");
  ASSERT_EQ(sent("combiner.synthesis_combiner"), 1);
  EXPECT_EQ(paramOf(0, "combiner_id"), "5");
  // A refusal changes nothing.
  requests->fail(game::kNetServerFailure);
  frames(3);
  EXPECT_TRUE(shown("btn_synthesis"));
  pressButton("btn_synthesis");
  ASSERT_EQ(sent("combiner.synthesis_combiner"), 1);
  (*store().getCombinersData())["5"] = {{"quality", 3}, {"level", 1}, {"leaguer", json::object()}, {"attrs", json::object()}};
  answer();
  frames(3);
  EXPECT_FALSE(view()->blocked()) << "without the assembly the pop is not left locked";
  EXPECT_FALSE(shown("btn_synthesis"));
  EXPECT_TRUE(shown("btn_tofight"));
  EXPECT_EQ(model()->m_selCombinersId, "5");
  auto figure = view()->gallery()->getView()->cellAtIndex(0);
  ASSERT_TRUE(figure && !figure->getChildren().empty());
  EXPECT_FALSE(figure->getChildren().front()->isGrey()) << "the owned figure in colour";
}

TEST_F(CaptainCombiners, TheAssemblyBlocksThePopUntilItsEndAndATapReplaysItOnOwnedPagesOnly) {
  openPop();
  showPage("5");
  tap(member(kPop, "m_combiners_node"));
  frames(2);
  EXPECT_FALSE(view()->blocked()) << "a combiner not owned: nothing";
  showPage("2");
  tap(member(kPop, "m_combiners_node"));
  frames(2);
  ASSERT_TRUE(view()->blocked());
  // Touches do not reach the pop while it plays.
  tap(member(kPop, "btn_tofight"));
  frames(2);
  EXPECT_EQ(sent("combiner.set_combiner"), 0);
  int n = 0;
  while (view()->blocked() && n++ < 1200) frame();
  EXPECT_FALSE(view()->blocked()) << "the blocker goes at the assembly's end";
  tap(member(kPop, "btn_tofight"));
  frames(2);
  EXPECT_EQ(sent("combiner.set_combiner"), 1);
}

TEST_F(CaptainCombiners, FieldingSendsTheOneCombinerAndTheMarkReplacesTheButton) {
  openPop();
  showPage("2");
  pressButton("btn_tofight");
  ASSERT_EQ(sent("combiner.set_combiner"), 1);
  EXPECT_EQ(paramOf(0, "combiner_id"), "2");
  *store().getCombinersInUseData() = json::array({"1", "2"});
  answer();
  frames(3);
  EXPECT_TRUE(sceneShows(cc::kFieldedTip));
  EXPECT_TRUE(shown("node_yichuzhan"));
  EXPECT_FALSE(shown("btn_tofight"));
}

TEST_F(CaptainCombiners, APieceTouchOpensThatPiecesPopAndTheCloseButtonsClose) {
  combinerTable()["7"] = {{"num_id", json::array({416, {3, 417, 5}, 418})}};
  openPop();
  showPage("7");
  tap(member(kPop, "item_node_2"));
  frames(3);
  auto item = screen("pops/item_details_pop");
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->m_model->m_params);
  EXPECT_EQ(idText(item->m_model->m_params->get("item_id")).value_or(""), "417");
  item->closeView();
  frames(2);
  for (const char* b : {"btn_close", "btn_back"}) {
    SCOPED_TRACE(b);
    if (!isOpen(kPop)) openPop();
    pressButton(b);
    frames(2);
    EXPECT_FALSE(isOpen(kPop));
  }
}

TEST_F(CaptainCombiners, AGuideIsDueUntilRecordedForThatAccount) {
  game::GuideRegistry& guides = ctx->guidecfg;
  ctx->game_url->USER_TOKEN = "";
  EXPECT_FALSE(guides.needGuide(cc::kGuideMerge)) << "before login nothing is due";
  guides.completedGuide(cc::kGuideMerge);
  ctx->game_url->USER_TOKEN = rc_test::kSampleToken10605;
  EXPECT_TRUE(guides.needGuide(cc::kGuideMerge));
  guides.completedGuide(cc::kGuideMerge);
  guides.completedGuide(cc::kGuideMerge);
  EXPECT_FALSE(guides.needGuide(cc::kGuideMerge));
  EXPECT_TRUE(guides.needGuide(cc::kGuideGo));
  EXPECT_FALSE(guides.needGuide(""));
  ctx->game_url->USER_TOKEN = rc_test::kSampleToken10020;
  EXPECT_TRUE(guides.needGuide(cc::kGuideMerge)) << "another account sees it again";
  // The record is the local data entry of that account.
  ctx->game_url->USER_TOKEN = rc_test::kSampleToken10605;
  EXPECT_FALSE(guides.needGuide(cc::kGuideMerge));
  EXPECT_TRUE(store().getUserLocalDataByKey(guides.storeKey()).contains(cc::kGuideMerge));
}

TEST_F(CaptainCombiners, AGuidePointsOnlyWhileItsButtonShowsAndItsButtonRecordsIt) {
  ctx->game_url->USER_TOKEN = rc_test::kSampleToken10605;
  openPop();
  frames(2);
  EXPECT_FALSE(isOpen(game::kGuidePointerPop)) << "page 1 is owned: no synthesise button, no pointer";
  EXPECT_TRUE(ctx->guidecfg.needGuide(cc::kGuideMerge));
  root()->closeView(kPop);
  frames(2);
  // With the first page not owned (its pieces held) the pointer opens on it.
  const json record = (*store().getCombinersData())["1"];
  (*store().getCombinersData()).erase("1");
  *store().getCombinersInUseData() = json::array();
  for (const char* id : {"401", "402", "403", "404", "405"}) setItem(id, 10);
  openPop();
  frames(2);
  ASSERT_TRUE(isOpen(game::kGuidePointerPop));
  EXPECT_EQ(view()->guideShown(), cc::kGuideMerge);
  EXPECT_TRUE(ctx->guidecfg.needGuide(cc::kGuideMerge)) << "showing is not recording";
  // The pointer lets the touch through to its button; the press records the guide.
  combinerTable()["1"]["combine_ani"] = "no_such_assembly";
  pressButton("btn_synthesis");
  frames(2);
  EXPECT_FALSE(ctx->guidecfg.needGuide(cc::kGuideMerge));
  EXPECT_FALSE(isOpen(game::kGuidePointerPop));
  ASSERT_EQ(sent("combiner.synthesis_combiner"), 1);
  (*store().getCombinersData())["1"] = record;
  answer();
  frames(3);
  // The assembly's end points at the to-fight button.
  ASSERT_TRUE(isOpen(game::kGuidePointerPop));
  EXPECT_EQ(view()->guideShown(), cc::kGuideGo);
  pressButton("btn_tofight");
  frames(2);
  EXPECT_FALSE(ctx->guidecfg.needGuide(cc::kGuideGo));
  EXPECT_FALSE(isOpen(game::kGuidePointerPop));
  EXPECT_EQ(sent("combiner.set_combiner"), 1);
  answer();
  frames(2);
  root()->closeView(kPop);
  frames(2);
  // Both recorded: a new visit with the synthesise button on its first page shows none.
  (*store().getCombinersData()).erase("1");
  openPop();
  frames(2);
  EXPECT_TRUE(shown("btn_synthesis"));
  EXPECT_FALSE(isOpen(game::kGuidePointerPop));
}

}  // namespace
}  // namespace game_test
