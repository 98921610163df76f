// The step-up pop, its material picker and its success pop over the real framework: the
// step-up button's checks in order, the confirmation by class, the buttons through a success,
// a refusal and an empty reply, a pick into a slot; the success pop's sections and rises.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/ui/hero/hero_step_up_pop/hero_step_up_pop.h"
#include "game/ui/hero_new/card_step_up/card_step_up.h"
#include "game/ui/hero_new/card_step_up/card_step_up_success/card_step_up_success.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/heroes/hero_screen_fixture.h"

namespace game_test {
namespace {

namespace su = game::ui::hero_new_card_step_up;
namespace ok = game::ui::hero_new_card_step_up_card_step_up_success;
namespace h = game::heroes;

constexpr const char* kStepUp = "hero_new.card_step_up";
constexpr const char* kSuccess = "hero_new.card_step_up.card_step_up_success";
constexpr const char* kPicker = "hero.hero_step_up_pop";
constexpr const char* B = "1020-261202080001-a00001";   // position 2, kind 22, level 17
constexpr const char* B2 = "1020-261208080016-a00016";  // the same character, free
constexpr const char* F = "1060-261206080005-a00005";   // kind 4 with three qualifying cards

// The helpers drive the pop by messages and read its state back from the view and the layout
// members. Frames have to run after each message before its effect is checked.
class StepUpPop : public HeroScreens {
 protected:
  // The opener must be open first, because openType names it as the view the pop came from.
  void openPop(const std::string& card = B) {
    addScreen("opener", popSpec());
    open("opener");
    open(kStepUp, game::makeParams({{"card_id", card}, {"openType", "opener"}}));
    frames(2);
  }
  // Null when the pop is closed, so call it only after openPop.
  std::shared_ptr<su::View> view() {
    auto c = screen(kStepUp);
    return c ? std::dynamic_pointer_cast<su::View>(c->m_view) : nullptr;
  }
  // False for a disabled button but also for a name that is no control button, so an off check
  // means something only beside one that finds the same button on.
  bool buttonOn(const char* name) {
    auto b = std::dynamic_pointer_cast<host::ControlButton>(member(kStepUp, name));
    return b && b->isEnabled();
  }
  // Works on a copy of the player's status: the record keeps its own money, and only the store
  // sees the new amount.
  void setMoney(double money) {
    json status = player["user_status"];
    status["money"] = money;
    store().setUserStatusDataByJsonData(status);
  }
  // Sends the button's tag straight to the screen, so this does not depend on the button being
  // enabled.
  void press() {
    screen(kStepUp)->updateMsg(su::kTagStepUp);
    frames(3);
  }
};

// Each case breaks one check and, where it can, a later one too, so the answer shows which comes
// first: F with 10 money lacks both materials and money, and the material tip must win. No case
// may send the request, not even the last, which stops at the confirmation.
TEST_F(StepUpPop, TheChecksRunInOrder) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string card;
    const char* tip;      // the floating tip, or ""
    const char* opened;   // the view opened, or ""
  } cases[] = {
      {"a level below need_level: the level tip, whatever else holds", [this] { card(B)["level"] = 5; }, B, "等级不够，无法进阶!", ""},
      {"materials missing and money short: the material tip, no quick buy", [this] { setMoney(10); }, F, "材料不足，请添加材料!", ""},
      {"money short: the money quick buy", [this] { setMoney(10); }, B, "", "quick_to_buy.quick_buy_money"},
      {"all met, an elite material: the confirmation", [] {}, B, "", "global_pop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The change goes in before the pop opens, so that the pop is built on it.
    c.setUp();
    openPop(c.card);
    press();
    if (*c.tip) EXPECT_TRUE(sceneShows(c.tip));
    if (*c.opened) EXPECT_TRUE(isOpen(c.opened));
    EXPECT_EQ(sent("cards.step_up"), 0);
    // Which views are open depends on the case, so each name is tried and closed until none is
    // left for the next case.
    for (const char* v : {kStepUp, "global_pop", "quick_to_buy.quick_buy_money"}) {
      while (isOpen(v)) {
        screen(v)->closeView();
        frames(1);
      }
    }
    // A tip still on the scene could satisfy the next case's check. Level and money then go back
    // to values that pass, since the cases share one player.
    frames(200);  // the tips fade
    card(B)["level"] = 17;
    setMoney(30000);
  }
}

// A legend card among the materials decides the word even when there is an elite one too, as in 0
// with 1 and 1. Elite cards alone bring a word for types 0 and 2 but none for 3 and 4, while a
// legend card still does for those two.
TEST_F(StepUpPop, TheConfirmationByClass) {
  struct Case {
    double type;
    int elite, legend;
    const char* word;
  } cases[] = {
      {0, 1, 1, "传奇卡"}, {0, 1, 0, "精英卡"}, {1, 0, 0, ""},  {3, 2, 0, ""},
      {3, 0, 1, "传奇卡"}, {2, 1, 0, "精英卡"}, {4, 1, 0, ""},  {4, 0, 2, "传奇卡"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(su::confirmationWord(c.type, {c.elite, c.legend}), c.word) << c.type << " " << c.elite << " " << c.legend;
  }
}

// The success comes last because it opens another pop. The earlier rounds must leave the step-up
// ready for a new press with the same materials, which the unchanged parameters in the next round
// prove.
TEST_F(StepUpPop, ButtonsAfterSuccessRefusalAndEmptyReply) {
  openPop();
  ASSERT_EQ(view()->slots()[0], B2) << "slot 1 holds the same character";
  // Read from the view before the first press, so the expected parameter follows whatever card the
  // automatic fill chose for slot 2.
  const std::string other = view()->slots()[1];
  ASSERT_FALSE(other.empty());
  struct Case {
    const char* name;
    std::function<void()> reply;
    bool successPop;
  } cases[] = {
      {"a refusal", [this] { requests->fail(-3); }, false},
      {"an empty reply", [this] { requests->answer(R"({"status": "0", "msg": ""})"); }, false},
      {"a success", [this] { answer({{"reward", json::object()}}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    press();
    ASSERT_TRUE(isOpen("global_pop")) << "elite materials ask first";
    screen("global_pop")->updateMsg("pop_ok");
    frames(3);
    // One again in every round, so a request that was answered or refused must no longer count.
    ASSERT_EQ(sent("cards.step_up"), 1);
    EXPECT_EQ(paramOf(0, "master"), B);
    // The materials travel as one text, in slot order, joined by underscores.
    EXPECT_EQ(paramOf(0, "materials"), std::string(B2) + "_" + other);
    EXPECT_FALSE(buttonOn("commit_btn"));
    EXPECT_FALSE(buttonOn("back_btn"));
    EXPECT_FALSE(buttonOn("cailiao_btn_1"));
    c.reply();
    frames(120);  // a success plays its effects first
    EXPECT_TRUE(buttonOn("commit_btn"));
    EXPECT_TRUE(buttonOn("back_btn"));
    EXPECT_TRUE(buttonOn("cailiao_btn_1"));
    EXPECT_EQ(isOpen(kSuccess), c.successPop);
  }
  // The success pop got the old c_id; its close redraws the step-up.
  auto pop = screen(kSuccess);
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->m_model->m_params->get("cardId"), "1020");
  pop->updateMsg(ok::kTagClose);
  frames(4);
  EXPECT_FALSE(isOpen(kSuccess));
}

// While the tutorial is at 704 to 707 a finished step-up keeps its buttons off through the
// success pop; they come back when it closes. Outside those steps they are on at once (above).
TEST_F(StepUpPop, InTheTutorialTheButtonsStayOffThroughTheSuccessPop) {
  json status = player["user_status"];
  // The guide step has to be in the store before the pop opens and the request goes out.
  status["guide"] = {{"1", 706}};  // between the dialogue of 706 and the pointer of 707
  store().setUserStatusDataByJsonData(status);
  openPop();
  frames(10);
  press();
  ASSERT_TRUE(isOpen("global_pop")) << "elite materials ask first";
  screen("global_pop")->updateMsg("pop_ok");
  frames(3);
  ASSERT_EQ(sent("cards.step_up"), 1);
  answer({{"reward", json::object()}});
  // The same wait after which the buttons are on again outside the tutorial, so finding them off
  // here is due to the guide step and not to effects still playing.
  frames(120);
  ASSERT_TRUE(isOpen(kSuccess));
  EXPECT_FALSE(buttonOn("commit_btn")) << "held off during the success pop";
  EXPECT_FALSE(buttonOn("back_btn"));
  screen(kSuccess)->updateMsg(ok::kTagClose);
  frames(4);
  EXPECT_FALSE(isOpen(kSuccess));
  EXPECT_TRUE(buttonOn("commit_btn"));
  EXPECT_TRUE(buttonOn("back_btn"));
}

TEST_F(StepUpPop, APickFromThePickerFillsItsSlotAndSwapsAHeldCard) {
  openPop(F);  // kind 4: N[1], Q[1], Q[2] (the fourth slot stays empty)
  // A copy, because the pick below changes the view's slots.
  const h::MaterialSlots before = view()->slots();
  ASSERT_FALSE(before[0].empty());
  ASSERT_TRUE(before[3].empty());
  screen(kStepUp)->updateMsg(1001);  // slot 2: the other-character list
  frames(3);
  ASSERT_TRUE(isOpen(kPicker));
  auto picker = std::dynamic_pointer_cast<game::ui::hero_hero_step_up_pop::Model>(screen(kPicker)->m_model);
  // Both other-character cards are listed although slots 2 and 3 already hold them; without that a
  // swap could not be picked. Choosing the second turns N1, Q1, Q2 into N1, Q2, Q1.
  ASSERT_EQ(picker->m_showHeroTable.size(), 2u);
  // The picker's pick, as a tap on its second card sends it: slot 2 takes the card slot 3 held.
  screen(kPicker)->updateMsg("selCard", {{"selMaterialId", picker->m_showHeroTable[1]}});
  frames(4);
  EXPECT_FALSE(isOpen(kPicker));
  EXPECT_EQ(view()->slots()[1], before[2]);
  EXPECT_EQ(view()->slots()[2], before[1]) << "the two slots swapped";
  // The cell count is rounded up to a multiple of 8 and is never below 8, so an empty list still
  // gets 8 cells and a ninth card brings 16.
  EXPECT_EQ(game::ui::hero_hero_step_up_pop::materialPickerCells(0), 8);
  EXPECT_EQ(game::ui::hero_hero_step_up_pop::materialPickerCells(8), 8);
  EXPECT_EQ(game::ui::hero_hero_step_up_pop::materialPickerCells(9), 16);
}

// The old c_id alone selects the section, as id and level stay the same in every case. The two
// total nodes exclude each other: either the notice with its text, or the plain view with or
// without the info frames.
TEST_F(StepUpPop, TheSuccessPopSections) {
  struct Case {
    const char* oldCid;
    bool infoFrames, notice;
    const char* text;
  } cases[] = {
      {"1010", false, true, "属性提升"},
      {"1020", false, true, "新技能解锁"},
      {"1050", false, true, "技能升级"},
      {"1030", true, false, ""},
      {"1040", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldCid);
    open(kSuccess, game::makeParams({{"id", B}, {"cardId", c.oldCid}, {"level", 17}}));
    frames(2);
    EXPECT_EQ(member(kSuccess, "total_node_2")->isVisible(), c.notice);
    EXPECT_EQ(member(kSuccess, "total_node_1")->isVisible(), !c.notice);
    // Checked only without a notice, since the frames matter only while the plain view is shown.
    if (!c.notice) EXPECT_EQ(member(kSuccess, "before_info_node")->isVisible(), c.infoFrames);
    if (c.notice) {
      EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(member(kSuccess, "skill_describ"))->getString(), c.text);
    }
    // The quality label has to be filled in every case, also when the notice is up.
    EXPECT_NE(std::dynamic_pointer_cast<engine::LabelTTF>(member(kSuccess, "before_color_label"))->getString().find("品质"),
              std::string::npos);
    screen(kSuccess)->closeView();
    frames(2);
  }
}

// Only increases are reported, as pairs of attribute number and gain in rising number order: dodge
// from 5 to 7 gives 7 and 2, while a fall to 4 or an equal value gives nothing. An attribute
// missing before counts as 0, so hp_recovery 1 is a gain of 1. All four rises come back, so the
// function itself does not cut the list at two.
TEST(StepUpSuccessRises, NoneOneOrTwoAndMore) {
  game::AttrTable before = game::AttrTable::fromJson({{"accuracy", 5}, {"dodge", 5}, {"crit", 5}});
  struct Case {
    json after;
    std::vector<std::pair<int, double>> rises;
  } cases[] = {
      {{{"accuracy", 5}, {"dodge", 4}, {"crit", 5}}, {}},
      {{{"accuracy", 5}, {"dodge", 7}, {"crit", 5}}, {{7, 2}}},
      {{{"accuracy", 6}, {"dodge", 7}, {"crit", 9}, {"hp_recovery", 1}}, {{6, 1}, {7, 2}, {11, 4}, {15, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ok::secondaryRises(before, game::AttrTable::fromJson(c.after)), c.rises) << c.after.dump();
  }
}

}  // namespace
}  // namespace game_test
