// The smelting's older merge result pops over the real framework with the sample player and
// the generated effect: the opening effect before the result and the cancel button, the extra
// cards' "name x count", the two closings (at once; by the closing effect with 101 to the
// parent), and the card pop's cell.
#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/like_oo/screen_params.h"
#include "game/shop/layout_helpers.h"
#include "game/ui/ronglian/merge_reward_pops.h"
#include "host/anim/layout_node.h"
#include "host/anim/qx_anim_node.h"
#include "host/ui/control_button.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

// Plays two merge result pops through their effect, whose sections run from "kaishi" through
// "daiji" to "jieshu". Tests open a pop with the merge's result as parameters, step frames until a
// section is reached, then tap a button and check the nodes, the parent's messages and whether the
// pop is still open. The result appears with "daiji", and just the cancel button leads on to
// "jieshu".
constexpr const char* kEquipPop = "ronglian/equip_merge_reward_pop";
constexpr const char* kCardPop = "ronglian/hero_merge_reward_pop";

// Reads the pops' members by name, and takes real card ids from the sample player so that the
// store can resolve them.
class MergePops : public FormationScreens {
 protected:
  MergePops() {
    eng.files.addResourcePath(RC_RES_DIR);
    eng.files.addResourcePath(RC_GEN_RES_DIR);  // the generated effect
  }
  // Takes the first n ids in the player's key order, so repeated calls name the same cards. The
  // player must hold at least n, since the loop ends on the count alone.
  std::vector<std::string> cards(size_t n) {
    std::vector<std::string> ids;
    for (auto it = player["cards_open"]["cards"].begin(); ids.size() < n; ++it) ids.push_back(it.key());
    return ids;
  }
  // The pop must be open: the screen and its view are used without a check, and both pops are
  // taken to share PopView.
  game::ui::merge_reward::PopView& view(const char* name) {
    return static_cast<game::ui::merge_reward::PopView&>(*screen(name)->m_view);
  }
  std::shared_ptr<host::ControlButton> button(const char* pop, const char* name) {
    return std::dynamic_pointer_cast<host::ControlButton>(member(pop, name));
  }
  // Frames until the effect's current section is `section` (at most 10 s).
  bool waitFor(const char* pop, const std::string& section) {
    for (int i = 0; i < 600; ++i) {
      // Comes before view(), which needs an open pop. It also ends the wait early if the pop
      // closes before reaching the section.
      if (!isOpen(pop)) return false;
      if (view(pop).m_effect && view(pop).m_effect->getCurSectionName() == section) return true;
      frame();
    }
    return false;
  }
  // Gives the first text label under the reward node, or an empty string when there is none.
  std::string rewardText(const char* pop) {
    for (const auto& c : member(pop, "m_reward_node")->getChildren()) {
      if (auto l = std::dynamic_pointer_cast<engine::LabelTTF>(c)) return l->getString();
    }
    return "";
  }
};

// Follows the cancel button through the sections: disabled in "kaishi", enabled in "daiji", hidden
// once pressed.
TEST_F(MergePops, TheResultWaitsForTheOpeningAndTheCancelClosesThroughTheEffect) {
  const std::vector<std::string> extra = cards(3);
  open(kEquipPop, game::makeParams({{"equip", {"e0007"}}, {"reward", {{"cards", extra}}}}));
  frame();
  ASSERT_TRUE(isOpen(kEquipPop));
  ASSERT_TRUE(view(kEquipPop).m_effect) << "the effect builds";
  EXPECT_EQ(view(kEquipPop).m_effect->getCurSectionName(), "kaishi");
  EXPECT_FALSE(button(kEquipPop, "m_cancel_btn")->isEnabled());
  EXPECT_TRUE(member(kEquipPop, "m_hero_node")->getChildren().empty());
  // Tag 3 before "kaishi" ends does nothing.
  tap(button(kEquipPop, "m_cancel_btn"));
  frames(3);
  EXPECT_TRUE(got("town got 101").empty());
  ASSERT_TRUE(waitFor(kEquipPop, "daiji"));
  EXPECT_TRUE(button(kEquipPop, "m_cancel_btn")->isEnabled());
  EXPECT_EQ(member(kEquipPop, "m_hero_node")->getChildren().size(), 1u);
  EXPECT_FALSE(member(kEquipPop, "m_material_node")->isVisible());
  EXPECT_EQ(member(kEquipPop, "m_hero_node")->getPosition(), (engine::Vec2{480, 320}));
  game::CardEntry first = store().getCardDataById(extra.front());
  ASSERT_TRUE(first && first.info);
  // Three extra cards make one line: the first card's name and the count of the whole list, "x3".
  EXPECT_EQ(rewardText(kEquipPop), (*first.info)["name"].get<std::string>() + " x3");
  tap(button(kEquipPop, "m_cancel_btn"));
  frames(3);
  EXPECT_TRUE(member(kEquipPop, "m_hero_node")->getChildren().empty());
  EXPECT_FALSE(button(kEquipPop, "m_cancel_btn")->isVisible());
  // The parent hears 101 as soon as cancel is pressed, while "jieshu" is still playing and the pop
  // is still open.
  EXPECT_EQ(got("town got 101").size(), 1u);
  EXPECT_EQ(view(kEquipPop).m_effect->getCurSectionName(), "jieshu");
  // Runs at most 600 frames and stops as soon as the pop has gone, so an effect that doesn't end
  // fails the test instead of hanging it.
  for (int i = 0; i < 600 && isOpen(kEquipPop); ++i) frame();
  EXPECT_FALSE(isOpen(kEquipPop)) << "closed when the closing effect ended";
}

// Tag 2 skips "jieshu" and sends no 101, whether it is pressed while the opening plays or after
// the result is shown. The first pop stays open under the second, so both moments are covered.
TEST_F(MergePops, TagTwoClosesAtOnceAndNoExtraCardsLeaveTheRewardEmpty) {
  open(kCardPop, game::makeParams({{"cards", {cards(1)[0]}}}));
  frame();
  ASSERT_TRUE(isOpen(kCardPop));
  ASSERT_TRUE(waitFor(kCardPop, "daiji"));
  EXPECT_TRUE(member(kCardPop, "m_reward_node")->getChildren().empty());
  // The card pop shows its result as a layout cell, whose level text must match the card's own
  // level in the store.
  auto cell = std::dynamic_pointer_cast<host::LayoutNode>(member(kCardPop, "m_hero_node")->getChildren().front());
  ASSERT_TRUE(cell);
  game::CardEntry card = store().getCardDataById(cards(1)[0]);
  EXPECT_EQ(game::shop::textOf(*cell, "gacha_level"), "Lv. " + std::to_string((*card.card)["level"].get<int>()));
  // During the opening, tag 2 closes at once too.
  open(kEquipPop, game::makeParams({{"equip", {"e0007"}}}));
  frame();
  tap(button(kEquipPop, "m_ok_btn"));
  frames(3);
  EXPECT_FALSE(isOpen(kEquipPop));
  tap(button(kCardPop, "m_ok_btn"));
  frames(3);
  EXPECT_FALSE(isOpen(kCardPop));
  EXPECT_TRUE(got("town got 101").empty());
}

}  // namespace
}  // namespace game_test
