// The summon journey: the sample realm's returning player goes from the town's shop button to
// the summon scene. On the card panel: the energy pop, a single draw, again, close, a ten draw
// whose ten cells show the drawn cards and a touch on the stage, the pool preview; the diamond pop, the free single and a ten paid
// with the ticket. Tab 102: the equipment panel's diamond single, and its energy pop with a
// single draw and the pool preview. Tab 103: the general shop,
// and its back button back to the town. Each screen leaves a screenshot; the owned labels match
// the state, each draw's records are the reply's new cards or pieces, coin and tickets fall by
// the price shown, and the guaranteed text follows `energy_slot`.
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/gacha/gacha_rules.h"
#include "game/ui/gacha/gacha_scene.h"
#include "game/ui/gacha/summon_result_pop.h"
#include "game/ui/gacha/summon_support.h"
#include "game/widget/vq_tab_bar.h"
#include "game/shop/layout_helpers.h"
#include "host/anim/layout_node.h"
#include "host/ui/rich_label.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kPopMenu = "game_main_scene.main_pop_menu";
constexpr const char* kScene = "gacha";
constexpr const char* kCardPanel = "gacha.card_gacha";
constexpr const char* kEquipPanel = "gacha.equip_gacha";
constexpr const char* kEnergy = "gacha.card_gacha.card_energy_gacha";
constexpr const char* kDiamond = "gacha.card_gacha.card_taikongquan_gacha";
constexpr const char* kEquipDiamond = "gacha.equip_gacha.equip_taikongquan_gacha";
constexpr const char* kResult = "gacha.card_gacha.gacha_pop";
constexpr const char* kEquipResult = "gacha.equip_gacha.equip_gacha_pop";
constexpr const char* kPreview = "gacha.card_gacha.card_gacha_yulan";
constexpr const char* kEquipEnergy = "gacha.equip_gacha.equip_energy_gacha";
constexpr const char* kEquipPreview = "gacha.equip_gacha.equip_gacha_yulan";
constexpr const char* kShop = "game_shop_scene.shop_general";

class GachaJourney : public ::testing::Test {
 protected:
  GachaJourney() : j({.shotDir = journey::shotDir("gacha"), .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  double status(const char* key) { return engine::loose::toNumber(store().getUserStatusDataByKey(key)).value_or(-1); }
  double owned(const std::string& item) { return store().getItemCountByCid(item); }
  std::string label(const char* view, const char* name) {
    auto l = j.member<engine::LabelTTF>(view, name);
    return l ? l->getString() : "<none>";
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  bool pop(const std::string& view, bool open = true) {
    return j.waitFor([&] { return j.hasPop(view) == open; }, 400, (open ? "open " : "closed ") + view);
  }
  bool answered(const char* method, long count) {
    const bool ok = j.waitFor([&] { return journey::gameCalls(j.realm(), method) >= count; }, 400, method);
    frames(6);
    return ok;
  }
  std::shared_ptr<game::ui::gacha_result::ResultView> result(const char* view) {
    auto c = j.control(view);
    return c ? std::dynamic_pointer_cast<game::ui::gacha_result::ResultView>(c->m_view) : nullptr;
  }
  bool revealed(const char* view) {
    return j.waitFor([&] { auto r = result(view); return r && r->controlsShown(); }, 900, "the reveal");
  }
  json cached(const char* key) { return game::ui::gacha_support::cachedReply(j.ctx(), key); }
  bool pressTab(int tag) {
    auto c = j.control(kScene);
    auto v = c ? std::dynamic_pointer_cast<game::ui::gacha::View>(c->m_view) : nullptr;
    return v && v->tagContrNode && j.tap(v->tagContrNode->getChildByTag(tag));
  }
  std::string slotText(const char* view, const char* holder) {
    auto h = j.member(view, holder);
    auto l = h ? std::dynamic_pointer_cast<host::RichLabelTTF>(h->getChildByTag(100)) : nullptr;
    return l ? l->getString() : "<none>";
  }
  // Each new card of a draw reply is in the store.
  void expectCardsStored(const json& reply, std::size_t n) {
    ASSERT_EQ(reply["new_card"].size(), n);
    for (const json& id : reply["new_card"]) EXPECT_TRUE(store().getCardDataById(id.get<std::string>())) << id;
  }

  Journey j;
};

TEST_F(GachaJourney, FromTheShopButtonThroughEveryDraw) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop(kPopMenu); }, 1500, "the town"));
  frames(30);

  ASSERT_TRUE(j.press(kTown, 110));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kScene && j.hasPop(kCardPanel); }, 400, "the summon scene"));
  frames(30);
  EXPECT_EQ(label(kCardPanel, "own_energy_label"), engine::loose::numberText(owned("21")));
  EXPECT_EQ(label(kCardPanel, "cost_one_energy_label"), "1");
  EXPECT_EQ(label(kCardPanel, "own_taikongquan_label"), engine::loose::numberText(status("coin")));
  EXPECT_EQ(label(kCardPanel, "cost_card_quan_label"), "1/1") << "one ticket stands for the diamond price";
  EXPECT_NE(slotText(kCardPanel, "count_node").find("[color=ff00ff00]6[/color]"), std::string::npos)
      << "energy_slot 40: six more draws";

  // The energy pop: a single, again, close.
  ASSERT_TRUE(j.press(kCardPanel, 300));
  ASSERT_TRUE(pop(kEnergy));
  frames(10);
  double blocks = owned("21");
  ASSERT_TRUE(j.press(kEnergy, 400));
  ASSERT_TRUE(answered("gacha.get_gacha", 1));
  ASSERT_TRUE(pop(kResult));
  expectCardsStored(cached("card_gacha_energy"), 1);
  EXPECT_EQ(blocks - owned("21"), 1);
  ASSERT_TRUE(revealed(kResult));
  EXPECT_EQ(label(kResult, "item_count"), "x1");
  frames(10);
  blocks = owned("21");
  ASSERT_TRUE(j.press(kResult, 11));
  ASSERT_TRUE(answered("gacha.get_gacha", 2));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kResult); }, 400, "the second result"));
  EXPECT_EQ(blocks - owned("21"), 1) << "again draws the continue type";
  ASSERT_TRUE(revealed(kResult));
  frames(10);
  ASSERT_TRUE(j.press(kResult, 12));
  ASSERT_TRUE(pop(kResult, false));
  EXPECT_EQ(label(kEnergy, "own_energy_label"), engine::loose::numberText(owned("21")));

  // A ten, then a touch on the stage.
  blocks = owned("21");
  ASSERT_TRUE(j.press(kEnergy, 401));
  ASSERT_TRUE(answered("gacha.get_gacha", 3));
  ASSERT_TRUE(pop(kResult));
  expectCardsStored(cached("card_gacha_energy"), 10);
  EXPECT_EQ(blocks - owned("21"), 10);
  ASSERT_TRUE(revealed(kResult));
  frames(60);
  j.shootNow();
  {
    // The ten cells on the stage show the drawn cards, in the order drawn: names and levels.
    const json drawn = cached("card_gacha_energy")["new_card"];
    auto stage = j.member(kResult, "gacha_pop_layer");
    ASSERT_TRUE(stage);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      SCOPED_TRACE(i);
      auto cell = std::dynamic_pointer_cast<host::LayoutNode>(
          stage->getChildByTag(game::ui::gacha_result::kCardCellTagBase + static_cast<int>(i)));
      ASSERT_TRUE(cell);
      game::CardEntry card = store().getCardDataById(drawn[i].get<std::string>());
      ASSERT_TRUE(card && card.info);
      const std::string name = game::shop::textOf(*cell, "gacha_name");
      EXPECT_EQ(name, engine::loose::idText((*card.info)["name"]).value_or("<none>"));
      EXPECT_FALSE(name.empty());
      EXPECT_EQ(game::shop::textOf(*cell, "gacha_level"), engine::loose::numberText(engine::loose::toNumber((*card.card)["level"]).value_or(-1)));
    }
  }
  ASSERT_TRUE(j.tap(j.member(kResult, "gacha_pop_layer")));
  ASSERT_TRUE(pop(kResult, false));

  // The preview.
  ASSERT_TRUE(j.press(kEnergy, 1));
  ASSERT_TRUE(pop(kPreview));
  frames(10);
  ASSERT_TRUE(j.press(kPreview, 99999));
  ASSERT_TRUE(pop(kPreview, false));
  ASSERT_TRUE(j.press(kEnergy, 99999));
  ASSERT_TRUE(pop(kEnergy, false));
  frames(30);

  // The diamond pop: the free single, then a ten with the ticket.
  ASSERT_TRUE(j.press(kCardPanel, 301));
  ASSERT_TRUE(pop(kDiamond));
  frames(10);
  const double coin = status("coin");
  EXPECT_EQ(label(kDiamond, "cost_one_taikongquan_label"), "300");
  EXPECT_EQ(label(kDiamond, "cost_card_quan_label"), "1/1");
  ASSERT_TRUE(j.press(kDiamond, 200));
  ASSERT_TRUE(answered("gacha.get_gacha", 4));
  ASSERT_TRUE(pop(kResult));
  expectCardsStored(cached("card_gacha_taikongquan"), 1);
  EXPECT_EQ(status("coin"), coin) << "the single was free";
  EXPECT_GT(game::ui::gacha_support::cachedCountdown(j.ctx(), game::gacha::twinInfo(game::gacha::Twin::Card)).value_or(0),
            86000);
  ASSERT_TRUE(revealed(kResult));
  EXPECT_EQ(label(kResult, "item_count"), "x300");
  ASSERT_TRUE(j.press(kResult, 12));
  ASSERT_TRUE(pop(kResult, false));
  frames(10);
  ASSERT_TRUE(j.press(kDiamond, 300));
  ASSERT_TRUE(answered("gacha.get_gacha", 5));
  ASSERT_TRUE(pop(kResult));
  EXPECT_EQ(owned("5"), 0) << "the ticket paid the ten";
  EXPECT_EQ(status("coin"), coin);
  expectCardsStored(cached("card_gacha_taikongquan"), 10);
  ASSERT_TRUE(revealed(kResult));
  ASSERT_TRUE(j.press(kResult, 12));
  ASSERT_TRUE(pop(kResult, false));
  frames(10);
  const double slot = engine::loose::toNumber(cached("card_gacha_taikongquan")["energy_slot"]).value_or(-1);
  EXPECT_NE(slotText(kDiamond, "top_info_node").find("[color=ff00ff00]" + std::to_string(game::gacha::drawsLeft(slot))),
            std::string::npos);
  ASSERT_TRUE(j.press(kDiamond, 99999));
  ASSERT_TRUE(pop(kDiamond, false));
  frames(30);
  EXPECT_EQ(label(kCardPanel, "own_taikongquan_label"), engine::loose::numberText(status("coin")));

  // Tab 102: a paid diamond single of equipment (its free draw first).
  ASSERT_TRUE(pressTab(102));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kEquipPanel) && !j.hasPop(kCardPanel); }, 400, "the equipment panel"));
  frames(30);
  ASSERT_TRUE(j.press(kEquipPanel, 301));
  ASSERT_TRUE(pop(kEquipDiamond));
  frames(10);
  for (int draw = 0; draw < 2; ++draw) {
    const double before = status("coin");
    const long sent = journey::gameCalls(j.realm(), "equip_gacha.get_gacha");
    ASSERT_TRUE(j.press(kEquipDiamond, 200));
    ASSERT_TRUE(answered("equip_gacha.get_gacha", sent + 1));
    ASSERT_TRUE(pop(kEquipResult));
    const json reply = cached("equip_gacha_taikongquan");
    ASSERT_EQ(reply["new_equip"].size(), 1u);
    EXPECT_TRUE(store().getEquipDataById(reply["new_equip"][0][1].get<std::string>()));
    EXPECT_EQ(before - status("coin"), draw == 0 ? 0 : 150);
    ASSERT_TRUE(revealed(kEquipResult));
    frames(10);
    ASSERT_TRUE(j.press(kEquipResult, 12));
    ASSERT_TRUE(pop(kEquipResult, false));
    frames(10);
  }
  ASSERT_TRUE(j.press(kEquipDiamond, 99999));
  ASSERT_TRUE(pop(kEquipDiamond, false));

  // The equipment energy pop: a single draw, the pool preview, close.
  ASSERT_TRUE(j.press(kEquipPanel, 300));
  ASSERT_TRUE(pop(kEquipEnergy));
  frames(10);
  {
    const long sent = journey::gameCalls(j.realm(), "equip_gacha.get_gacha");
    ASSERT_TRUE(j.press(kEquipEnergy, 400));
    ASSERT_TRUE(answered("equip_gacha.get_gacha", sent + 1));
    ASSERT_TRUE(pop(kEquipResult));
    ASSERT_TRUE(revealed(kEquipResult));
    frames(10);
    ASSERT_TRUE(j.press(kEquipResult, 12));
    ASSERT_TRUE(pop(kEquipResult, false));
  }
  ASSERT_TRUE(j.press(kEquipEnergy, 1));
  ASSERT_TRUE(pop(kEquipPreview));
  frames(10);
  ASSERT_TRUE(j.press(kEquipPreview, 99999));
  ASSERT_TRUE(pop(kEquipPreview, false));
  ASSERT_TRUE(j.press(kEquipEnergy, 99999));
  ASSERT_TRUE(pop(kEquipEnergy, false));

  // Tab 103, the shop; its back button leaves the scene.
  ASSERT_TRUE(pressTab(103));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kShop) && !j.hasPop(kEquipPanel); }, 400, "the shop panel"));
  frames(20);
  ASSERT_TRUE(j.press(kShop, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "back in the town"));
}

}  // namespace
