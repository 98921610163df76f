// The smelting journey: the sample realm's returning player goes from the town's merge button to
// the smelting scene. Card recombination: auto-select, recombine, the warning's OK, the result
// sequence; a slot's picker; the tip pop. Equipment recombination: a slot's picker,
// auto-select, recombine. Reborn: the slot, the picker's equipment, module and card tabs, the
// card with history, reborn, the preview, confirm. Then close, back
// in the town. A screenshot each; a recombination leaves five fewer and one more and takes the
// money the row asks; the reborn gives back the preview's list.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_util.h"
#include "game/shared/table_view_helper.h"
#include "game/smelting/smelting_rules.h"
#include "game/ui/ronglian/reborn_screens.h"
#include "game/ui/ronglian/recombine_tab.h"
#include "game/ui/ronglian/ronglian_scene.h"
#include "game/widget/vq_tab_bar.h"
#include "host/ui/control_button.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

// Plays the smelting scene's tabs in turn and compares the client's store before and after the
// realm has answered. A step presses a tag, waits for a view or for the realm's call count, and
// then reads the tab's model or the store. Counts, money and cost have to be read before the press
// that spends them, because the reply changes the store and the result sequence empties the slots.
// The tabs run in one chain on one account, so a later leg starts from what the earlier ones left.
constexpr const char* kTown = "game_main_scene";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kScene = "ronglian";
constexpr const char* kCards = "ronglian.hero_split";
constexpr const char* kEquip = "ronglian.equip_split";
constexpr const char* kReborn = "ronglian.reborn";
constexpr const char* kCardPicker = "ronglian/hero_split_item";
constexpr const char* kEquipPicker = "ronglian/equip_split_item";
constexpr const char* kMergeTip = "hero_split_shop/hero_merge_tip_pop";
constexpr const char* kMaterials = "ronglian.reborn_material_pop";
constexpr const char* kMaterialCards = "ronglian.reborn_material_pop.material_card";
constexpr const char* kPreview = "ronglian.reborn_preview_pop";
constexpr const char* kHistory = "1010-261229080200-g00010";

namespace rc = game::ui::ronglian_recombine;
namespace rb = game::ui::ronglian_reborn_material_pop;

class RonglianJourney : public ::testing::Test {
 protected:
  RonglianJourney() : j({.shotDir = journey::shotDir("ronglian"), .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  // A field that is missing or not a number reads as -1.
  double status(const char* key) { return engine::loose::toNumber(store().getUserStatusDataByKey(key)).value_or(-1); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  // One wait for both directions: with open = false it succeeds once the view is gone. The message
  // passed on names the direction and the view.
  bool pop(const std::string& view, bool open = true) {
    return j.waitFor([&] { return j.hasPop(view) == open; }, 400, (open ? "open " : "closed ") + view);
  }
  // count is the realm's total for the method since the start, not the calls since the last step.
  // The realm counts a call on its own side, so six more frames let the client take in the reply
  // before the store is read.
  bool answered(const char* method, long count) {
    const bool ok = j.waitFor([&] { return journey::gameCalls(j.realm(), method) >= count; }, 400, method);
    frames(6);
    return ok;
  }
  // Serves the card and the equipment tab, whose models share this type. It gives null when the
  // view is not open or has another model.
  std::shared_ptr<rc::TabModel> tab(const char* view) {
    auto c = j.control(view);
    return c ? std::dynamic_pointer_cast<rc::TabModel>(c->m_model) : nullptr;
  }
  // A view that is missing or of another type counts as still running, so the wait cannot succeed
  // merely because the tab is gone.
  bool rested(const char* view) {
    return j.waitFor([&] {
      auto c = j.control(view);
      auto v = c ? std::dynamic_pointer_cast<rc::TabView>(c->m_view) : nullptr;
      return v && !v->sequenceRunning();
    }, 900, "the result sequence");
  }
  // The tab buttons are children of tagContrNode, found by their tag: 102 for equipment, 103 for
  // reborn.
  bool pressTab(int tag) {
    auto c = j.control(kScene);
    auto v = c ? std::dynamic_pointer_cast<game::ui::ronglian::View>(c->m_view) : nullptr;
    return v && v->tagContrNode && j.tap(v->tagContrNode->getChildByTag(tag));
  }
  // Turns the picker's gallery to the page of the index and taps its cell.
  bool tapCell(const char* view, int index) {
    auto c = j.control(view);
    auto v = c ? std::dynamic_pointer_cast<rb::TabView>(c->m_view) : nullptr;
    auto g = v ? v->m_grid.gallery() : nullptr;
    if (!g) return false;
    auto& touches = j.ctx().engine.director.getTouchDispatcher();
    // A page holds eight cells and pages count from 1. Index 19 gives page 19 / 8 + 1 = 3, and
    // there the cell 19 % 8 = 3.
    const int page = index / 8 + 1;
    // One drag to the left per round, at most twelve, so a gallery that does not turn cannot hang
    // the test.
    for (int guard = 0; g && g->getPage() < page && guard < 12; ++guard) {
      auto tv = g->getView();
      engine::Vec2 at = tv->convertToWorldSpace({tv->getContentSize().width / 2, tv->getContentSize().height / 2});
      touches.touchBegan(2, at);
      // Five moves of 40 with a frame after each, so the gallery sees a drag and not a jump. The
      // last move and the release share one point, 200 to the left and 15 down.
      for (int s = 1; s <= 5; ++s) {
        touches.touchMoved(2, {at.x - 40.0f * s, at.y - 3.0f * s});  // past the grid's vertical drag threshold
        j.frame();
      }
      touches.touchEnded(2, {at.x - 200, at.y - 15});
      frames(60);
      // Asked for again after the turn instead of keeping the old pointer, so the page test and
      // the cell search below use the grid's current gallery.
      g = v->m_grid.gallery();
    }
    if (!g) return false;
    auto tv = g->getView();
    for (const auto& child : tv->getContainer()->getChildren()) {
      auto cell = std::dynamic_pointer_cast<host::TableViewCell>(child);
      if (!cell || cell->getIdx() != index % 8) continue;
      // The middle of a cell that is a quarter of the view wide and half of it high, that is four
      // columns by two rows: an eighth of the width and a quarter of the height.
      engine::Vec2 at = cell->convertToWorldSpace({tv->getContentSize().width / 8, tv->getContentSize().height / 4});
      touches.touchBegan(1, at);
      touches.touchEnded(1, at);
      frames(4);
      // True means only that the touch was sent; whether the right card was chosen is checked
      // later through the reborn model's materialId.
      return true;
    }
    return false;
  }

  Journey j;
};

TEST_F(RonglianJourney, FromTheMergeButtonThroughRecombinationAndReborn) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  frames(30);
  ASSERT_TRUE(j.press(kTown, 204));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kScene && j.hasPop(kCards); }, 400, "the smelting scene"));
  frames(20);

  // Card recombination: auto-select, recombine, the warning's OK.
  ASSERT_TRUE(j.press(kCards, 2));
  frames(10);
  auto model = tab(kCards);
  ASSERT_TRUE(model);
  ASSERT_TRUE(game::smelting::allFilled(model->m_material_id_table));
  // A copy, not a reference: the model's slots are empty after the result sequence, yet the ids
  // are needed to check that these cards left the store.
  const game::smelting::SlotList used = model->m_material_id_table;
  const double cost = model->cost();
  EXPECT_GT(cost, 0);
  const std::size_t had = store().getCardsIdTable()->size();
  const double money = status("money");
  ASSERT_TRUE(j.press(kCards, 4));
  ASSERT_TRUE(pop("global_pop")) << "elite materials warn first";
  frames(10);
  ASSERT_TRUE(j.press("global_pop", 2));
  ASSERT_TRUE(answered("cards.merge", 1));
  // Five materials go and one result comes, so 40 cards would become 36.
  EXPECT_EQ(store().getCardsIdTable()->size(), had - 4) << "five fewer and one more";
  for (const auto& id : used) EXPECT_FALSE(store().getCardDataById(id)) << id;
  EXPECT_TRUE(store().getCardDataById(model->newhero));
  EXPECT_EQ(money - status("money"), cost);
  frames(20);
  j.shootNow();
  // The slots are cleared by the end of the sequence, so the check for empty slots has to wait for
  // it.
  ASSERT_TRUE(rested(kCards));
  frames(10);
  EXPECT_FALSE(game::smelting::anyFilled(model->m_material_id_table));

  // A slot's picker, closed again.
  ASSERT_TRUE(j.press(kCards, 11));
  ASSERT_TRUE(pop(kCardPicker));
  frames(10);
  ASSERT_TRUE(j.press(kCardPicker, 1));
  ASSERT_TRUE(pop(kCardPicker, false));

  // The recombination's tip pop, closed again.
  ASSERT_TRUE(j.press(kCards, 23));
  ASSERT_TRUE(pop(kMergeTip));
  frames(10);
  ASSERT_TRUE(j.press(kMergeTip, 99999));
  ASSERT_TRUE(pop(kMergeTip, false));

  // Equipment recombination: no warning.
  ASSERT_TRUE(pressTab(102));
  // Waits for the old tab to be gone as well as for the new one, as pressing a tag goes by view
  // name.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEquip) && !j.hasPop(kCards); }, 400, "the equipment tab"));
  frames(20);
  // A slot's picker, closed again; then the automatic choice.
  ASSERT_TRUE(j.press(kEquip, 11));
  ASSERT_TRUE(pop(kEquipPicker));
  frames(10);
  ASSERT_TRUE(j.press(kEquipPicker, 1));
  ASSERT_TRUE(pop(kEquipPicker, false));
  ASSERT_TRUE(j.press(kEquip, 2));
  frames(10);
  auto equip = tab(kEquip);
  ASSERT_TRUE(equip && game::smelting::allFilled(equip->m_material_id_table));
  const double equipCost = equip->cost();
  const std::size_t pieces = store().getEquipIdTable()->size();
  const double before = status("money");
  ASSERT_TRUE(j.press(kEquip, 4));
  ASSERT_TRUE(answered("equip.mix", 1));
  // Checked after the answer has come, when a warning would already have held up the request.
  EXPECT_FALSE(j.hasPop("global_pop"));
  EXPECT_EQ(store().getEquipIdTable()->size(), pieces - 4);
  EXPECT_EQ(before - status("money"), equipCost);
  ASSERT_TRUE(rested(kEquip));
  frames(10);

  // Reborn: the slot, the picker, the card with history.
  ASSERT_TRUE(pressTab(103));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kReborn) && !j.hasPop(kEquip); }, 400, "the reborn tab"));
  frames(20);
  ASSERT_TRUE(j.press(kReborn, 11));
  frames(10);
  EXPECT_FALSE(j.hasPop(kPreview)) << "nothing chosen: the tip only";
  ASSERT_TRUE(j.touch(kReborn, "material_layer"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMaterials) && j.hasPop(kMaterialCards); }, 400, "the picker"));
  frames(20);
  {
    // The picker's equipment and module tabs by their buttons, then back to the cards.
    engine::NodePtr title = j.member(kMaterials, "title_node");
    auto bar = title ? std::dynamic_pointer_cast<game::VQTabBar>(title->getChildByTag(1)) : nullptr;
    ASSERT_TRUE(bar && bar->m_btnTable.size() == 3u);
    // The cards come last because tapCell below works on the cards' view, which must be the open
    // one again.
    const std::pair<size_t, const char*> tabs[] = {{1, "ronglian.reborn_material_pop.material_equip"},
                                                   {2, "ronglian.reborn_material_pop.material_mozu"},
                                                   {0, kMaterialCards}};
    for (const auto& [button, view] : tabs) {
      ASSERT_TRUE(j.tap(bar->m_btnTable[button]));
      ASSERT_TRUE(j.waitFor([&, v = view] { return j.hasPop(v); }, 400, view));
      frames(20);
    }
  }
  // The index to tap is looked up in the list instead of being fixed, so it follows the card's
  // place after the recombination has changed the owned cards.
  const auto list = rb::materialList(j.ctx(), 1);
  const auto at = std::find(list.begin(), list.end(), kHistory);
  ASSERT_NE(at, list.end());
  ASSERT_TRUE(tapCell(kMaterialCards, static_cast<int>(at - list.begin())));
  ASSERT_TRUE(pop(kMaterials, false));
  frames(20);
  {
    // Inside this block rc is the control and hides the namespace alias of the same name.
    auto rc = j.control(kReborn);
    auto rm = rc ? std::dynamic_pointer_cast<game::ui::ronglian_reborn::Model>(rc->m_model) : nullptr;
    ASSERT_TRUE(rm);
    EXPECT_EQ(rm->materialId, kHistory) << "index " << (at - list.begin()) << " of " << list.size();
  }
  // The same button that gave only a tip with an empty slot now opens the preview.
  ASSERT_TRUE(j.press(kReborn, 11));
  ASSERT_TRUE(pop(kPreview));
  frames(10);
  auto preview = j.control(kPreview);
  auto pm = preview ? std::dynamic_pointer_cast<game::ui::ronglian_reborn_preview_pop::Model>(preview->m_model) : nullptr;
  ASSERT_TRUE(pm);
  // Worked out from the card as it is now. It must stay ahead of the confirmation, since the
  // reborn puts this very card back to level 1.
  const json expected = game::smelting::rebornReturns(1, *store().getCardDataById(kHistory).card,
                                                      j.ctx().game_util->disposeExpToItems(765));
  EXPECT_EQ(pm->m_list, expected);
  const double coin = status("coin"), moneyBefore = status("money");
  const double item10 = store().getItemCountByCid("10");
  ASSERT_TRUE(j.press(kPreview, 12));
  ASSERT_TRUE(answered("cards.reborn", 1));
  ASSERT_TRUE(pop(kPreview, false));
  // Relies on the money entry being the last of the list, with its amount as the third element.
  EXPECT_EQ(status("money") - moneyBefore, expected.back()[2].get<double>()) << "the money entry";
  EXPECT_EQ(store().getItemCountByCid("10") - item10, 1);
  // Only that coins were spent is checked, not how many.
  EXPECT_LT(status("coin"), coin);
  // The card is not replaced: it stays in the store under the same id.
  EXPECT_EQ(store().getCardDataById(kHistory).card->at("level"), 1);
  frames(60);

  ASSERT_TRUE(j.press(kScene, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "back in the town"));
}

}  // namespace
