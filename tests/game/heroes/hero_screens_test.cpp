// The level-up pop and the hero hub over the real framework: the feed timer on a stepped clock,
// the counts sent on confirm, the effects by the reply's level, closing with a last tick
// pending; the hub's step-up buttons, its experience need and its way back.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "game/heroes/hero_screen_support.h"
#include "game/ui/hero_new/card_level_up/card_level_up.h"
#include "game/ui/hero_new/hero_info_scene/hero_info_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "tests/game/heroes/hero_screen_fixture.h"

namespace game_test {
namespace {

namespace lu = game::ui::hero_new_card_level_up;
namespace hub = game::ui::hero_new_hero_info_scene;

constexpr const char* kLevelUp = "hero_new.card_level_up";
constexpr const char* kHub = "hero_new.hero_info_scene";
constexpr const char* A = "1011-261201080000-a00000";  // level 10, quality 5, base_type 0
constexpr const char* K = "1150-261206080014-a00014";  // base_type 2
constexpr const char* Z = "1140-261205080013-a00013";  // step_max 0

// Opens the level-up pop above an opener screen and measures feeding by comparing the store with
// the view. Feeding changes only the view's counts and preview; the store keeps its numbers until
// a reply comes.
class LevelUpPop : public HeroScreens {
 protected:
  void openPop(const std::string& card = A) {
    addScreen("opener", popSpec());
    open("opener");
    open(kLevelUp, game::makeParams({{"card_id", card}, {"openType", "opener"}}));
    frames(2);
  }
  std::shared_ptr<lu::View> view() {
    auto c = screen(kLevelUp);
    return c ? std::dynamic_pointer_cast<lu::View>(c->m_view) : nullptr;
  }
  engine::Vec2 slot(int n) { return centreOf(kLevelUp, "m_material_node_" + std::to_string(n)); }
  // No frame runs between press and release, so the timer's first tick finds the touch already
  // ended.
  void tapSlot(int n) {
    hold(slot(n));
    release(slot(n));
  }
  // Slot n holds item 6 + n, so slot 1 is item "7" and slot 4 is item "10". The shown counts start
  // at index 0, hence n - 1. The result is what the pop has used up so far: store count less shown
  // count.
  double fed(int n) { return (*store().getItemsData())[std::to_string(6 + n)][0].get<double>() - view()->shownCounts()[n - 1]; }
  double requirementAt(double level) {
    return game::heroes::cardLevelRequirement(*ctx, *store().getCardDataById(A).detail, level);
  }
};

// A press starts a timer instead of feeding at once. A tick while held feeds and goes on, and the
// first tick after the release feeds once more and ends the timer. That is why a tap gives 1 and a
// hold over one tick gives 2.
TEST_F(LevelUpPop, TheFeedTimerOnASteppedClock) {
  struct Case {
    const char* name;
    std::function<void()> touches;
    double fed;
  } cases[] = {
      {"a tap feeds one, 0.1 s after the press",
       [this] {
         tapSlot(1);
         frames(5);
         EXPECT_EQ(fed(1), 0) << "nothing before 0.1 s";
         frames(3);
       },
       1},
      {"two taps within 0.1 s feed one: the second cancels the first's step",
       [this] {
         // Three frames are fewer than a tick needs, so the second press arrives while the first
         // tap's step is still waiting. It replaces that step, and the total stays 1.
         tapSlot(1);
         frames(3);
         tapSlot(1);
         frames(12);
       },
       1},
      {"one tick held feeds two",
       [this] {
         hold(slot(1));
         frames(7);
         release(slot(1));
         frames(12);
       },
       2},
      {"a drag of more than 20 points makes the next tick the last",
       [this] {
         // The one item comes from the tick before the drag. The tick after it ends the timer
         // without feeding, unlike the last tick after a release, and the late release starts
         // nothing new.
         hold(slot(1));
         frames(7);
         touches().touchMoved(1, {slot(1).x + 30, slot(1).y});
         frames(7);
         EXPECT_EQ(view()->feedTimer(), 0u);
         release(slot(1));
         frames(12);
       },
       1},
  };
  // Closing the pop drops its preview and the store was not changed, so each case starts again
  // from the same counts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openPop();
    c.touches();
    EXPECT_EQ(fed(1), c.fed);
    // Holds because the preview includes the card's own experience: card A must start at 0, and
    // the 20 of the longest case must stay within its level 10 requirement.
    EXPECT_EQ(view()->previewExp(), c.fed * 10) << "item 7 gives 10";
    EXPECT_EQ(view()->feedTimer(), 0u) << "the timer ended";
    screen(kLevelUp)->closeView();
    frames(2);
  }
}

// A level is passed only when the experience is greater than the requirement, not when it is
// equal. The card starts 10 short: the first item of 10 meets the requirement and stays at level
// 11, the second goes 10 over and gives level 12 with a rest of 10. Level 12 is the player's own,
// so the hold ends although the finger is still down.
TEST_F(LevelUpPop, TheTickPastThePlayersLevelAndEqualExperience) {
  card(A)["level"] = 11;
  card(A)["exp"] = requirementAt(11) - 10;
  openPop();
  hold(slot(1));
  frames(7);  // tick 1: exactly the requirement, the level stays
  EXPECT_EQ(view()->previewLevel(), 11);
  EXPECT_EQ(view()->previewExp(), requirementAt(11));
  frames(60);  // tick 5 passes level 12 (the player's); tick 6 is the last
  EXPECT_EQ(view()->previewLevel(), 12);
  EXPECT_EQ(view()->previewExp(), 10);
  EXPECT_EQ(view()->feedTimer(), 0u) << "the tick after the ceiling ended the hold";
  release(slot(1));
  frames(2);
  EXPECT_EQ(fed(1), 2);
  // The previewed level's gain: one level's growth, blinking (fading out and in without end).
  auto after = std::dynamic_pointer_cast<engine::LabelTTF>(member(kLevelUp, "after_atk_label"));
  ASSERT_TRUE(after);
  game::CardEntry entry = store().getCardDataById(A);
  ASSERT_TRUE(entry && entry.detail);
  // A missing growth value becomes -1, so the expected text would be "+-1" and the test would fail
  // instead of comparing two empty texts.
  EXPECT_EQ(after->getString(), "+" + engine::loose::numberText(engine::loose::toNumber((*entry.detail)["growth_atk"]).value_or(-1)));
  // Guards the line before it: with a growth of 0 the labels could agree without any gain being
  // shown.
  EXPECT_NE(after->getString(), "+0");
  EXPECT_TRUE(after->getActionByTag(7001)) << "the gain blinks";
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(member(kLevelUp, "lv_label_l"))->getString(), "Lv.12");
  // At the ceiling a press gives the tip and feeds nothing.
  tapSlot(2);
  frames(12);
  EXPECT_TRUE(isOpen("pops/tip_pop"));
  EXPECT_EQ(fed(2), 0);
  tap(member(kLevelUp, "commit_btn"));
  frames(4);
  ASSERT_EQ(sent("cards.strengthen"), 1);
  // The counts go out in slot order, joined by underscores, with a 0 for each slot not used.
  EXPECT_EQ(paramOf(0, "item_count"), "2_0_0_0");
}

TEST_F(LevelUpPop, ConfirmSendsTheUsedCountsAndTheEffectFollowsTheReply) {
  openPop();
  tap(member(kLevelUp, "commit_btn"));
  frames(4);
  EXPECT_EQ(requests->pending.size(), 0u) << "nothing fed: nothing sent";
  EXPECT_TRUE(isOpen("pops/tip_pop"));
  // Nine frames let each tap's timer finish. With a shorter wait the next tap would cancel the
  // step still pending, and fewer than three items would be fed.
  for (int i = 0; i < 3; ++i) {
    tapSlot(1);
    frames(9);
  }
  tapSlot(4);
  frames(9);
  tap(member(kLevelUp, "commit_btn"));
  frames(4);
  ASSERT_EQ(sent("cards.strengthen"), 1);
  EXPECT_EQ(paramOf(0, "master"), A);
  EXPECT_EQ(paramOf(0, "item_count"), "3_0_0_1");

  struct Case {
    int levels;
    bool effect;
  } cases[] = {{0, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    // The first case answers the confirm request still pending from above. For the second nothing
    // is pending any more, so the one-click button sends a new request; both replies go through
    // the same checks.
    if (requests->pending.empty()) {
      tap(member(kLevelUp, "yijian_btn"));
      frames(4);
      ASSERT_EQ(sent("cards.auto_level_up"), 1);
    }
    const double start = view()->startLevel();
    json record = card(A);
    record["level"] = start + c.levels;
    // The new level goes into the store as well as into the reply. The effect is decided from the
    // reply's level against the level the view started with, while the view's next start level is
    // read from the store. Start must be read before both, as the answer changes it.
    card(A)["level"] = start + c.levels;
    answer({{A, record}});
    frames(3);
    auto holder = member(kLevelUp, "renwu_node");
    EXPECT_EQ(holder->getChildByTag(lu::kLevelUpEffectTag) != nullptr, c.effect);
    EXPECT_EQ(view()->startLevel(), start + c.levels) << "refreshed from the store";
  }
}

TEST_F(LevelUpPop, ClosingWithALastTickPendingFeedsNothingAfterIt) {
  openPop();
  tapSlot(1);
  const engine::TimerId timer = view()->feedTimer();
  ASSERT_NE(timer, 0u);
  // A weak pointer, so that the test does not keep the view alive itself. If it expires, no screen
  // or scheduled callback owns the view any longer.
  std::weak_ptr<lu::View> weak = view();
  screen(kLevelUp)->updateMsg(lu::kTagBack);
  frames(3);  // the pop closes before the 0.1 s tick
  EXPECT_FALSE(isOpen(kLevelUp));
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(eng.director.getScheduler().isScheduled(timer));
  // Runs past the moment the tick was due. A timer left behind would fire here on a view that is
  // gone.
  frames(12);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "opener got showUI \"\""), journal.end());
}

TEST_F(LevelUpPop, OneClickRefusesAtThePlayersLevelAndWithoutItems) {
  // Level 10 is card A's own level, so one more level would put the card above the player. It is
  // set before the pop opens.
  setPlayer(10);
  openPop();
  tap(member(kLevelUp, "yijian_btn"));
  frames(4);
  EXPECT_TRUE(sceneShows("等级不能超过玩家的等级！"));
  EXPECT_EQ(requests->pending.size(), 0u);
}

class HeroHub : public HeroScreens {
 protected:
  // The hub takes its card as "cardId", while the level-up pop takes "card_id". An empty openType
  // leaves the parameter out altogether, which is not the same as passing an empty text: back then
  // has no screen to return to.
  void openHub(const std::string& card, const std::string& openType = "opener") {
    addScreen("opener", popSpec());
    open("opener");
    json params = {{"cardId", card}};
    if (!openType.empty()) params["openType"] = openType;
    open(kHub, game::makeParams(params));
    frames(2);
  }
  std::shared_ptr<hub::View> view() {
    auto c = screen(kHub);
    return c ? std::dynamic_pointer_cast<hub::View>(c->m_view) : nullptr;
  }
  std::shared_ptr<host::ControlButton> button(const char* name) {
    return std::dynamic_pointer_cast<host::ControlButton>(member(kHub, name));
  }
  // Compares whole journal lines, so the empty argument's quotes must be part of the text.
  bool journalHas(const std::string& line) { return std::find(journal.begin(), journal.end(), line) != journal.end(); }
};

TEST_F(HeroHub, CanStepUpForStepMaxOneAndTwoNotZero) {
  // The table is edited in place, before the hub opens, so the screen finds a step_max of 2 for
  // character 1020. The sample cards A and Z supply the other two values.
  auto details = ctx->config.getConfigTable("character_detail");
  (*details)["1020"]["step_max"] = 2;
  struct Case {
    const char* card;
    bool can;
  } cases[] = {{A, true}, {"1020-261202080001-a00001", true}, {Z, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    openHub(c.card);
    EXPECT_EQ(button("btn_jinjie")->isTouchEnabled(), c.can);
    EXPECT_EQ(button("btn_step_overview")->isTouchEnabled(), c.can);
    // The grey state sits on the button's parent, while touch is switched on the button itself.
    // The two must change together.
    EXPECT_EQ(button("btn_jinjie")->getParent()->isGrey(), !c.can);
    EXPECT_FALSE(button("btn_step_overview")->isGrey()) << "the overview button is never greyed";
    screen(kHub)->closeView();
    frames(2);
  }
}

TEST_F(HeroHub, TheExperienceNeedIsTheLevelUpRequirementInBothScreens) {
  for (const char* id : {A, K}) {
    SCOPED_TRACE(id);
    game::CardEntry c = store().getCardDataById(id);
    const double level = c.card->at("level").get<double>();
    openHub(id);
    const double need = game::heroes::cardLevelRequirement(*ctx, *c.detail, level);
    EXPECT_EQ(view()->shownNeed(), need);
    if (std::string(id) == K) {
      // Card K has base_type 2, so its need comes from the need_exp_type2 column, in the row whose
      // key is the level as text. Card A takes the same path with base_type 0.
      EXPECT_EQ(need, (*ctx->config.getConfigTable("level_up"))[engine::loose::numberText(level)]["need_exp_type2"].get<double>());
    }
    // Level-up from the hub: the hub hides; the pop's bar uses the same need.
    screen(kHub)->updateMsg(1002);
    frames(3);
    // The hub is hidden, not closed, so the same view is still there to be shown again afterwards.
    EXPECT_FALSE(view()->m_layout->isVisible());
    auto pop = std::dynamic_pointer_cast<game::ui::hero_new_card_level_up::View>(screen(kLevelUp)->m_view);
    auto bar = std::dynamic_pointer_cast<host::ExtProgressTime>(
        member(kLevelUp, "m_lightning_bar_bg")->getChildByTag(game::ui::hero_new_card_level_up::kBarTag));
    ASSERT_TRUE(bar);
    // The bar keeps its maximum as a float, so the need is cast before the exact comparison.
    EXPECT_EQ(bar->getMaxValue(), static_cast<float>(need));
    screen(kLevelUp)->updateMsg(99999);
    frames(4);
    EXPECT_TRUE(view()->m_layout->isVisible()) << "showUI showed the hub again";
    // One bar and one model after several redraws.
    view()->refresh();
    view()->refresh();
    // A redraw has to replace the bar instead of adding another. The model is checked with "at
    // most one", which also allows for none.
    EXPECT_EQ(member(kHub, "exp_node")->getChildren().size(), 1u);
    EXPECT_LE(member(kHub, "node_role_anim")->getChildren().size(), 1u);
    screen(kHub)->closeView();
    frames(2);
  }
}

TEST_F(HeroHub, BackAtSteps407408409) {
  struct Case {
    int step;
    bool town;
  } cases[] = {{407, false}, {408, true}, {409, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Without this the updateUI line written at step 407 would still be found at step 408, where
    // none is expected.
    journal.clear();
    setPlayer(12, c.step);
    openHub(A);
    // Drops what opening the hub has sent, so the count below holds only requests caused by going
    // back.
    requests->pending.clear();
    screen(kHub)->updateMsg(hub::kTagBack);
    frames(4);
    EXPECT_EQ(journalHas("opener got updateUI \"\""), !c.town);
    EXPECT_EQ(isOpen(kHub), c.town) << "at 408 the home screen replaces the root, which closes the hub";
    EXPECT_EQ(sent("user.npc_info") > 0, c.town) << "the home screen asks for its data";
    if (isOpen(kHub)) screen(kHub)->closeView();
    frames(2);
  }
  // Without openType back closes and sends nothing.
  journal.clear();
  setPlayer(12, 12);
  openHub(A, "");
  screen(kHub)->updateMsg(hub::kTagBack);
  frames(4);
  EXPECT_FALSE(isOpen(kHub));
  EXPECT_FALSE(journalHas("opener got updateUI \"\""));
}

}  // namespace
}  // namespace game_test
