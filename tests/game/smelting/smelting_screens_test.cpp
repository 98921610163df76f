// The smelting scene and its tabs over the real framework with the sample player: the first
// tab by `btnID` (digits or a number), a tab switch starting the tab afresh, the red dots a
// recombination and closing clear, and the reborn tab's refusals.
#include <gtest/gtest.h>

#include "game/game_mark_data.h"
#include "game/like_oo/screen_params.h"
#include "game/ui/ronglian/recombine_tab.h"
#include "game/ui/ronglian/ronglian_scene.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

namespace rc = game::ui::ronglian_recombine;

// Sends messages to the smelting scene and its tabs and checks which screens are open and what
// they hold. The scene switches tabs on messages 101 and 102, and each tab is a screen of its own
// that can be messaged by name. Since a tab's model goes with it, tests fetch the screen again
// after a switch.
class SmeltingScreens : public FormationScreens {
 protected:
  void send(const char* view, game::MsgKey msg, json data = json::object()) {
    auto c = screen(view);
    ASSERT_TRUE(c) << view;
    c->updateMsg(std::move(msg), std::move(data));
    frames(3);
  }
  // Null when the card tab is not open, so tests assert it before reading the materials.
  std::shared_ptr<rc::TabModel> cards() {
    auto c = screen("ronglian.hero_split");
    return c ? std::dynamic_pointer_cast<rc::TabModel>(c->m_model) : nullptr;
  }
};

TEST_F(SmeltingScreens, TheFirstTabAndASwitchStartAfresh) {
  // The same button id arrives as text or as a number, and both must open the reborn tab first.
  for (const json& tab : {json("103"), json(103)}) {
    open("ronglian", game::makeParams({{"btnID", tab}}));
    frames(3);
    EXPECT_TRUE(isOpen("ronglian.reborn"));
    EXPECT_FALSE(isOpen("ronglian.hero_split"));
    send("ronglian", 101);
    EXPECT_TRUE(isOpen("ronglian.hero_split"));
    EXPECT_FALSE(isOpen("ronglian.reborn"));
  }
  // Message 2 fills slots from the sample player's cards, which gives the tab something to lose
  // when it is left.
  send("ronglian.hero_split", 2);
  ASSERT_TRUE(cards());
  EXPECT_TRUE(game::smelting::anyFilled(cards()->m_material_id_table));
  send("ronglian", 102);
  send("ronglian", 101);
  ASSERT_TRUE(cards());
  EXPECT_FALSE(game::smelting::anyFilled(cards()->m_material_id_table)) << "the tab opens with no materials";
}

TEST_F(SmeltingScreens, ARecombinationClearsItsDotAndClosingClearsBoth) {
  open("ronglian");
  frames(3);
  auto& marks = *ctx->game_mark_data;
  // Both marks are set by hand after opening, so the checks don't depend on what the sample player
  // would light.
  marks.updateTipsStatus("ronglian", "card", json(true));
  marks.updateTipsStatus("ronglian", "equip", json(true));
  send("ronglian", "card_split_over");
  EXPECT_FALSE(marks.getTipsStatus("ronglian", "card"));
  EXPECT_TRUE(marks.getTipsStatus("ronglian", "equip"));
  // "card" is already cleared but "equip" is still lit, so this shows the clearing done by closing
  // itself.
  send("ronglian", 99999);
  EXPECT_FALSE(marks.getTipsStatus("ronglian", "equip"));
}

// An empty slot and a team card are each refused before the preview opens, so its absence and the
// text on the scene are checked together.
TEST_F(SmeltingScreens, TheRebornButtonRefusesNothingChosenAndATeamCard) {
  open("ronglian", game::makeParams({{"btnID", 103}}));
  frames(3);
  send("ronglian.reborn", "btn_reborn");
  EXPECT_FALSE(isOpen("ronglian.reborn_preview_pop"));
  EXPECT_TRUE(sceneShows("请添加材料"));
  send("ronglian.reborn", "material_select_callback", {{"materialId", (*store().getTeamData())[0]}, {"sort", 1}});
  send("ronglian.reborn", "btn_reborn");
  EXPECT_FALSE(isOpen("ronglian.reborn_preview_pop"));
  EXPECT_TRUE(sceneShows("请先下阵后再重生"));
  EXPECT_EQ(requests->pending.size(), 0u) << "the tab sends nothing of its own";
}

}  // namespace
}  // namespace game_test
