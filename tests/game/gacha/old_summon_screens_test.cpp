// The older summon scene "game_gacha", its copy "equip_gacha" and the result pop over the real
// framework with the sample player: the labels on entering (configured prices, the whole energy
// count, the guarantee line, the countdown first written a second later), the buttons after a
// reply's keys change, the free single once the running countdown has reached 0, message 1000
// opening the pop, and the pop's single and ten reveals with their closing rules.
#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "game/gacha/old_summon_rules.h"
#include "game/ui/game_gacha/gacha_pop/old_result_pop.h"
#include "game/ui/game_gacha/old_summon_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "host/ui/rich_label.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

namespace scene = game::ui::old_summon;
namespace pop = game::ui::old_summon_result;
constexpr const char* kPop = "game_gacha.gacha_pop";

// Drives a summon scene without a server. openScene answers the scene's first request with a
// made-up offer, press hands a message to the screen's controller, and drawnType reads which draw
// was then requested. Results are checked on the labels and buttons of the live view.
class OldSummonScreens : public FormationScreens {
 protected:
  // The paths are added in the constructor, before a test body can open a screen, because the
  // frames the scene shows are looked up in these folders.
  OldSummonScreens() {
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);  // the generated sheets
  }
  // Builds a reply with four types, in which only 2001 has a free countdown. Sorted, the keys put
  // 1001 on button 300, 2001 on 301 and 3001 on 302; 4001 has no button.
  static json offer(double freeSeconds, double slot, json extra = json::object()) {
    json reply = {{"gacha_all", {{"1001", 1}, {"2001", 1}, {"3001", 1}, {"4001", 1}}},
                  {"gacha_freetimes", {{"2001", freeSeconds}}},
                  {"energy_slot", slot}};
    // The update replaces whole top-level keys and does not merge inside them: an extra gacha_all
    // would drop all four types above.
    reply.update(extra);
    return reply;
  }
  void setCoin(double coin) {
    // Starts from a copy of the sample player's full status, so that storing it changes the coins
    // and leaves the other fields as they were.
    json status = player["user_status"];
    status["coin"] = coin;
    store().setUserStatusDataByJsonData(status);
  }
  void openScene(const std::string& name, const json& reply) {
    open(name);
    // Exactly one list request must have gone out before it is answered. A failed ASSERT leaves
    // only this helper, not the calling test, so later failures in the test may merely follow from
    // this one.
    ASSERT_EQ(sent("gacha.get_all_gacha"), 1);
    answer(reply);
    frame();
    ASSERT_TRUE(isOpen(name));
  }
  std::string text(const std::string& view, const std::string& name) {
    engine::NodePtr n = member(view, name);
    if (auto b = std::dynamic_pointer_cast<engine::LabelBMFont>(n)) return b->getString();
    if (auto t = std::dynamic_pointer_cast<engine::LabelTTF>(n)) return t->getString();
    return "<none>";
  }
  // The cast is unchecked: the named screen has to be open, and has to be one of the two older
  // scenes.
  scene::SceneView& sceneView(const std::string& name) { return static_cast<scene::SceneView&>(*screen(name)->m_view); }
  // A button that is missing also reads as disabled.
  bool enabled(const std::string& view, const std::string& name) {
    auto b = std::dynamic_pointer_cast<host::ControlButton>(member(view, name));
    return b && b->isEnabled();
  }
  // Sends the message straight to the controller, past the touch handling, then runs two frames
  // for whatever it sets off.
  void press(const std::string& view, game::MsgKey msg, json data = json::object()) {
    screen(view)->updateMsg(std::move(msg), std::move(data));
    frames(2);
  }
  // Gives the type of the first draw request still pending, or an empty text when there is none.
  // The list request has another method name and does not match. An earlier unanswered draw would
  // be found first.
  std::string drawnType() {
    for (auto& p : requests->pending) {
      if (p.url.find("method=gacha.get_gacha") != std::string::npos) return engine::loose::idText(p.params["gacha_type"]).value_or("");
    }
    return "";
  }
  // Needs a sample player with at least one card; the key of an empty object's begin cannot be
  // read.
  std::string firstCard() { return player["cards_open"]["cards"].begin().key(); }
  std::vector<std::string> cardIds(size_t n) {
    std::vector<std::string> ids;
    for (auto it = player["cards_open"]["cards"].begin(); it != player["cards_open"]["cards"].end() && ids.size() < n; ++it)
      ids.push_back(it.key());
    return ids;
  }
};

TEST_F(OldSummonScreens, EnteringShowsConfiguredPricesTheWholeEnergyCountAndTheLine) {
  store().setItemsDataByJsonData({{"21", {1, 4}}});  // two stacks
  openScene("game_gacha", offer(3725, 40));
  EXPECT_EQ(text("game_gacha", "cost_energy_label"), "1");
  EXPECT_EQ(text("game_gacha", "cost_Mfire_label"), "300");
  EXPECT_EQ(text("game_gacha", "cost_Hfire_label"), "2680") << "the configured price, not 2880";
  EXPECT_EQ(text("game_gacha", "own_energy_label"), "5") << "both stacks";
  scene::SceneView& v = sceneView("game_gacha");
  ASSERT_TRUE(v.m_topLabel);
  // The slot of 40 leaves 160 up to 200: 16 draws of ten in the line, and half of 160, the 80
  // below, on the bar.
  EXPECT_EQ(v.m_topLabel->getString(), "再抽 [color=ff00ff00]16[/color] 次必得       卡");
  ASSERT_TRUE(v.m_bar);
  EXPECT_FLOAT_EQ(v.m_bar->getCurValue(), 80);
  ASSERT_TRUE(v.m_topIcon);
  ASSERT_TRUE(v.m_topIcon->displayFrame()) << "the badge frame exists";
  EXPECT_TRUE(v.m_topIcon->isFrameDisplayed(eng.frames.spriteFrameByName("icon_card_quality_5.png")));
  EXPECT_EQ(text("game_gacha", "time_label"), "--:--:--") << "first written one second after the start";
  // One frame more than a second at 60 frames, so the first write has surely happened: 3725 less
  // one second reads 1:2:4.
  frames(61);
  EXPECT_EQ(text("game_gacha", "time_label"), "1:2:4");
  EXPECT_TRUE(enabled("game_gacha", "gacha_btn_2"));
  EXPECT_TRUE(enabled("game_gacha", "gacha_btn_3"));
}

TEST_F(OldSummonScreens, ADrawOpensThePopRestartsTheCountdownAndKeepsAZeroCount) {
  store().setItemsDataByJsonData({{"21", {3}}});
  openScene("game_gacha", offer(100, 40));
  press("game_gacha", 300);
  ASSERT_EQ(drawnType(), "1001");
  const std::string card = firstCard();
  // A slot of 200 leaves a count of 0 and a bar of 0. The line must still say 16 from entering,
  // which proves that the count of 0 was not written, while the bar did move.
  answer(offer(3725, 200, {{"new_card", {card}}}));
  frames(2);
  game::ControlPtr p = screen(kPop);
  ASSERT_TRUE(p);
  // The pop receives the drawn type, the button pressed and the whole reply; it needs the button
  // again for its own draw-again action.
  const json& params = p->m_model->m_params->data;
  EXPECT_EQ(params["gacha_type"], "1001");
  EXPECT_EQ(params["btntag"], 300);
  EXPECT_EQ(params["data"]["new_card"][0], card);
  EXPECT_EQ(text("game_gacha", "time_label"), "1:2:5") << "at once after a draw";
  frames(60);
  EXPECT_EQ(text("game_gacha", "time_label"), "1:2:4");
  scene::SceneView& v = sceneView("game_gacha");
  EXPECT_EQ(v.m_topLabel->getString(), "再抽 [color=ff00ff00]16[/color] 次必得       卡") << "a count of 0 keeps the line";
  EXPECT_FLOAT_EQ(v.m_bar->getCurValue(), 0);
}

TEST_F(OldSummonScreens, ButtonsFollowTheNewKeysAndATutorialTypeOpensNothing) {
  setCoin(99999);
  openScene("game_gacha", offer(100, 40));
  press("game_gacha", 302);
  ASSERT_EQ(drawnType(), "3001");
  // The reply's keys: 999 joins, 1001 leaves; 302's position now holds 3001 still (999, 2001, 3001).
  answer({{"gacha_all", {{"999", 1}, {"2001", 1}, {"3001", 1}}}, {"gacha_freetimes", json::object()},
          {"energy_slot", 50}, {"new_card", cardIds(10)}});
  frames(2);
  EXPECT_TRUE(isOpen(kPop));
  EXPECT_FALSE(enabled("game_gacha", "gacha_btn_2"));
  EXPECT_FALSE(enabled("game_gacha", "gacha_btn_3"));
  EXPECT_EQ(text("game_gacha", "time_label"), "--:--:--");
  screen(kPop)->closeView();
  // 300 now draws 999: its reply opens no pop and leaves the scene as it was.
  press("game_gacha", 300);
  EXPECT_EQ(drawnType(), "") << "999's row costs diamonds: 300 does nothing";
  // Hands over a tutorial result directly. Its offer carries 5 free seconds, so the dashes still
  // standing afterwards show that the scene took nothing from the reply.
  press("game_gacha", scene::kShowResult, {{"gacha_type", "999"}, {"btntag", 300}, {"data", offer(5, 0, {{"new_card", {firstCard()}}})}});
  EXPECT_FALSE(isOpen(kPop));
  EXPECT_EQ(text("game_gacha", "time_label"), "--:--:--");
}

TEST_F(OldSummonScreens, TheSingleIsFreeOnceTheRunningCountdownReachesZero) {
  setCoin(0);
  openScene("game_gacha", offer(2, 40));
  press("game_gacha", 301);
  EXPECT_EQ(drawnType(), "") << "counting and no diamonds";
  EXPECT_TRUE(sceneShows("钻石不足，请充值!"));
  // 130 frames are a little over the two seconds offered. No new reply arrives in between, so the
  // second press can only be free because of the scene's own running countdown.
  frames(130);
  press("game_gacha", 301);
  EXPECT_EQ(drawnType(), "2001") << "the countdown on screen ran out: free";
}

TEST_F(OldSummonScreens, TheCopyTipsCarryThreeMarksAndItDrawsThroughTheSamePop) {
  // An empty list of stacks counts as 0 items, and 10 diamonds are below the ten's price, so both
  // presses end in a tip and send no draw.
  store().setItemsDataByJsonData({{"21", json::array()}});
  setCoin(10);
  openScene("equip_gacha", offer(100, 40));
  press("equip_gacha", 300);
  EXPECT_TRUE(sceneShows("道具不足，请购买道具!!!"));
  press("equip_gacha", 302);
  EXPECT_TRUE(sceneShows("钻石不足，请充值!!!"));
  EXPECT_EQ(drawnType(), "");
  press("equip_gacha", scene::kShowResult, {{"gacha_type", "2001"}, {"btntag", 301}, {"data", offer(5, 0, {{"new_card", {firstCard()}}})}});
  EXPECT_TRUE(isOpen(kPop));
  EXPECT_FALSE(isOpen("equip_gacha.equip_gacha_pop"));
  EXPECT_EQ(screen(kPop)->m_model->m_params->data["btntag"], 301);
}

// ---- The result pop ------------------------------------------------------------------------

class OldResultPop : public OldSummonScreens {
 protected:
  // The scene is opened first because the pop reports to the screen beneath it. The type is fixed
  // at 1001 for every test; only the cards and the button vary.
  void openPop(const std::vector<std::string>& cards, int btntag) {
    openScene("game_gacha", offer(100, 40));
    open(kPop, game::makeParams({{"data", {{"new_card", cards}}}, {"gacha_type", "1001"}, {"btntag", btntag}}));
    frame();
    ASSERT_TRUE(isOpen(kPop));
  }
  pop::PopView& view() { return static_cast<pop::PopView&>(*screen(kPop)->m_view); }
  bool shown(const std::string& name) {
    engine::NodePtr n = member(kPop, name);
    return n && n->isVisible();
  }
  // The layer that holds both the flying cells and the closing touch area, each found by its tag.
  engine::NodePtr stage() { return member(kPop, "gacha_pop_layer"); }
};

TEST_F(OldResultPop, ASingleShowsBothButtonNodesAndAgainReportsBeforeClosing) {
  openPop({firstCard()}, 301);
  EXPECT_TRUE(shown("once_node"));
  EXPECT_TRUE(shown("cut_node"));
  EXPECT_TRUE(shown("bg_sprite"));
  // The touch area exists for a single too but stays hidden, so a single is closed by its buttons
  // and not by a touch anywhere.
  ASSERT_TRUE(stage()->getChildByTag(pop::kTouchCloseTag));
  EXPECT_FALSE(stage()->getChildByTag(pop::kTouchCloseTag)->isVisible());
  ASSERT_TRUE(view().m_single);
  tap(member(kPop, "btn_again"));
  frames(3);
  // The pop was opened with type 1001, yet 2001 is drawn: the scene takes the button 301 and looks
  // up the second of its own sorted types.
  EXPECT_EQ(drawnType(), "2001") << "gacha_again {btnIndex 301} drew 301's type unchecked";
  EXPECT_FALSE(isOpen(kPop)) << "12 followed a tick later";
}

TEST_F(OldResultPop, TenCellsFlyOneAfterAnotherAndOnlyThenATouchCloses) {
  std::vector<std::string> cards = cardIds(9);
  cards.push_back("no-such-card");  // an empty cell still flies
  openPop(cards, 300);
  EXPECT_FALSE(shown("once_node"));
  EXPECT_FALSE(shown("cut_node"));
  EXPECT_TRUE(stage()->getChildByTag(pop::kTouchCloseTag)->isVisible());
  EXPECT_TRUE(stage()->getChildByTag(pop::kCellTagBase + 1));
  EXPECT_FALSE(stage()->getChildByTag(pop::kCellTagBase + 2)) << "the second waits for the first's arrival";
  // A touch during the flight closes nothing.
  const engine::Size s = stage()->getContentSize();
  tapAt({s.width / 2, s.height * 0.9f});
  frames(3);
  EXPECT_TRUE(isOpen(kPop));
  // Three frames are too few for the whole flight, so this makes sure the touch above really fell
  // into the time when closing is refused.
  EXPECT_LT(view().m_arrived, 10);
  // Five seconds give all ten cells time to arrive one after another.
  frames(60 * 5);
  EXPECT_EQ(view().m_arrived, 10);
  for (int i = 1; i <= 10; ++i) {
    engine::NodePtr cell = stage()->getChildByTag(pop::kCellTagBase + i);
    ASSERT_TRUE(cell) << i;
    // Slots are numbered from 1. The first five cells lie at a quarter of the height and cells 6
    // to 10 at three quarters.
    EXPECT_EQ(cell->getPosition(), pop::PopView::slotOf(s, i)) << i;
    EXPECT_FLOAT_EQ(cell->getPositionY(), i <= 5 ? s.height / 4 : s.height * 3 / 4);
    auto holder = std::dynamic_pointer_cast<host::LayoutNode>(cell)->getMember("gacha_item");
    EXPECT_EQ(holder->getChildren().size(), i < 10 ? 1u : 0u) << "the quality's card slot; none for the unknown card";
  }
  // The same point as before: now that all ten have arrived, it closes the pop.
  tapAt({s.width / 2, s.height * 0.9f});
  frames(3);
  EXPECT_FALSE(isOpen(kPop));
}

// Only one card or ten have a reveal. Three give neither the single nor any cell, but the pop must
// not be left without a way out.
TEST_F(OldResultPop, OtherCountsShowNoRevealAndTheButtonsStillClose) {
  openPop(cardIds(3), 300);
  EXPECT_FALSE(view().m_single);
  EXPECT_FALSE(stage()->getChildByTag(pop::kCellTagBase + 1));
  tap(member(kPop, "btn_cut"));
  frames(3);
  EXPECT_FALSE(isOpen(kPop));
}

}  // namespace
}  // namespace game_test
