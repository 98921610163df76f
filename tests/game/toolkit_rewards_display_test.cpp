// Reward tuples as screens show them, owned amounts, the legendary light, and the reward icons
// of a sweep run.
#include <gtest/gtest.h>

#include "game/game_list_helper.h"
#include "host/anim/qx_anim_node.h"
#include "host/base/util_json.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {
namespace {

using game::RewardDisplay;
using game::RewardOptions;

// Registers the pictures before any test body runs, because the tests recognise an icon by the
// frame it shows. The sweep tests below inherit this setup.
class ToolkitRewardsDisplayTest : public ToolkitCellsFixture {
 protected:
  ToolkitRewardsDisplayTest() {
    // The digit in the name is the quality: a reward of quality 5 is expected on frame1_5.png. All
    // six are registered, so a wrong frame shows up as a mismatch and not as a missing picture.
    for (int q = 1; q <= 6; ++q) addFrame("frame1_" + std::to_string(q) + ".png", 100, 100);
    for (const char* f : {"icon_quorath_money.png", "icon_taikongquan.png", "icon_tili_big.png", "icon_exp.png",
                          "icon_reward.png", "head_icon_zeta.png", "head_icon_kuro.png"})
      addFrame(f, 80, 80);
    // These two are image files on disk, while the pictures above are sprite frames looked up by
    // name.
    writePng("item/item_box.png", 64, 64);
    writePng("equip/equip_sword.png", 100, 100);
  }
  // The framed icon's content, or nothing.
  static engine::Node* inner(const RewardDisplay& r) {
    // Gives null for a missing icon, for a bare icon without a child and for one with several
    // children, so callers assert it before looking at the content.
    return r.icon && r.icon->getChildrenCount() == 1 ? r.icon->getChildren()[0].get() : nullptr;
  }
};

TEST_F(ToolkitRewardsDisplayTest, TuplesOfEveryType) {
  struct Case {
    // A tuple is [type, id, count]. The cases show 1 as card, 2 as equipment, 3 as item and 4 to 8
    // as fixed kinds such as money or experience, whose id is 0 here.
    json tuple;
    bool withCount;
    // No value means the tuple was not resolved. The count can still be set then: type 9 keeps its
    // 3, while a tuple of two elements gives 0.
    std::optional<std::string> name;
    double count;
    std::optional<double> quality;
    std::string frame;  // "" no icon
    std::string content;  // the framed frame, for the fixed types
  };
  // Ids work as numbers or as strings ("101" finds card 101). A negative count stays in the name,
  // as in ×-5. A null count reads as 0 and leaves the suffix off even though withCount is true, so
  // [3, 5, null] is named without ×0, whereas [3, 5] without a third element gives no name at all.
  const Case cases[] = {
      {{5, 0, 300}, true, "钻石×300", 300, 5, "frame1_5.png", "icon_taikongquan.png"},
      {{4, 0, 1000}, false, "Quorath币", 1000, 3, "frame1_3.png", "icon_quorath_money.png"},
      {{6, 0, 20}, true, "体力×20", 20, 4, "frame1_4.png", "icon_tili_big.png"},
      {{7, 0, -5}, true, "经验×-5", -5, 5, "frame1_5.png", "icon_exp.png"},
      {{8, 0, 3}, true, "荣誉×3", 3, 3, "frame1_3.png", "icon_reward.png"},
      {{1, 102, 1}, true, "黑钢×1", 1, 3, "frame1_3.png", "head_icon_kuro.png"},
      {{1, "101", 2}, false, "泽塔", 2, 5, "frame1_5.png", "head_icon_zeta.png"},
      {{2, 201, 1}, true, "光束剑×1", 1, 2, "frame1_2.png", ""},
      {{3, "5", 4}, true, "能量电池×4", 4, 4, "frame1_4.png", ""},
      {{3, 5, nullptr}, true, "能量电池", 0, 4, "frame1_4.png", ""},
      {{7, 0}, true, std::nullopt, 0, std::nullopt, "", ""},
      {{3, 5}, true, std::nullopt, 0, std::nullopt, "", ""},
      {{9, 0, 3}, true, std::nullopt, 3, std::nullopt, "", ""},
      {{1, 999, 1}, true, std::nullopt, 1, std::nullopt, "", ""},
      {json::array(), true, std::nullopt, 0, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tuple.dump());
    std::optional<RewardDisplay> r = util().getRewardByItemTable(c.tuple, c.withCount);
    // Unresolved tuples also pass here: they give a display with empty fields, not an empty
    // optional.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, c.name);
    EXPECT_EQ(r->count, c.count);
    EXPECT_EQ(r->quality, c.quality);
    if (c.frame.empty()) {
      EXPECT_FALSE(r->icon);
      continue;
    }
    ASSERT_TRUE(r->icon);
    EXPECT_TRUE(shows(r->icon.get(), c.frame));
    ASSERT_TRUE(inner(*r));
    // Equipment and plain items leave the content empty in the table. For them it is enough that
    // the frame holds exactly one child.
    if (!c.content.empty()) {
      EXPECT_TRUE(shows(inner(*r), c.content));
    }
  }
  // Null is the one input here that gives no display at all. An empty array, in the table above,
  // still gives one with empty fields.
  EXPECT_FALSE(util().getRewardByItemTable(nullptr));
  // Missing rows log for equipment and items, not for cards.
  util().getRewardByItemTable({2, 404, 1});
  util().getRewardByItemTable({3, 404, 1});
  // The loop's row that is not found is card 999, so the two messages come from the two calls just
  // above, one from each.
  EXPECT_EQ(log.count("equip cfg not found == 404"), 1);
  EXPECT_EQ(log.count("item cfg not found == 404"), 1);
}

TEST_F(ToolkitRewardsDisplayTest, OptionsReplaceTheQualityOrDropTheFrame) {
  RewardOptions green;
  // The override reaches both the reported quality and the frame: type 5 has quality 5 of its own,
  // yet the result is 2 on frame1_2.png.
  green.quality = 2;
  auto r = util().getRewardByItemTable({5, 0, 1}, false, green);
  EXPECT_EQ(r->quality, 2);
  EXPECT_TRUE(shows(r->icon.get(), "frame1_2.png"));

  RewardOptions bare;
  // Without the background the picture itself is the returned node, so it has no child and inner()
  // would give null.
  bare.quality_bg = false;
  r = util().getRewardByItemTable({5, 0, 1}, false, bare);
  EXPECT_TRUE(shows(r->icon.get(), "icon_taikongquan.png"));
  EXPECT_EQ(r->icon->getChildrenCount(), 0u);

  RewardOptions framed;
  // Asking for the background gives the same frame1_5.png as passing no options does in the table
  // of types.
  framed.quality_bg = true;
  r = util().getRewardByItemTable({5, 0, 1}, false, framed);
  EXPECT_TRUE(shows(r->icon.get(), "frame1_5.png"));
}

TEST_F(ToolkitRewardsDisplayTest, JsonNodesCarryTheCountTablesNever) {
  host::util_json node("[5, 0, 300]");
  // The same tuple and flag give two names: the JSON node honours withCount and gets ×300, while
  // the plain table ignores it.
  EXPECT_EQ(util().getRewardByItem(node, true)->name, "钻石×300");
  EXPECT_EQ(util().getRewardByItem(json{5, 0, 300}, true)->name, "钻石");
  // A default-constructed node and a null table both give an empty optional.
  EXPECT_FALSE(util().getRewardByItem(host::util_json(), true));
  EXPECT_FALSE(util().getRewardByItem(json(nullptr), true));
}

TEST_F(ToolkitRewardsDisplayTest, EquipmentBackgroundWhenItsFrameExists) {
  // Only the background for quality 5 is registered. Type 5 has quality 5 and gets it, while type
  // 4 has quality 3 and falls back to its bare picture.
  addFrame("gaishu_bg_equip_5.png", 120, 120);
  auto onBg = util().getRewardByItemTableByEquipBg({5, 0, 1});
  EXPECT_TRUE(shows(onBg->icon.get(), "gaishu_bg_equip_5.png"));
  ASSERT_TRUE(inner(*onBg));
  EXPECT_TRUE(shows(inner(*onBg), "icon_taikongquan.png"));
  // The picture sits in the middle of its 120 by 120 background, at 120 / 2 = 60 on both axes.
  EXPECT_EQ(inner(*onBg)->getPosition(), (engine::Vec2{60, 60}));
  auto bare = util().getRewardByItemTableByEquipBg({4, 0, 1});  // no gaishu_bg_equip_3.png
  EXPECT_TRUE(shows(bare->icon.get(), "icon_quorath_money.png"));
}

TEST_F(ToolkitRewardsDisplayTest, InfoLookupsByConfigId) {
  auto card = util().getCardRewardInfo(101);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->name, "泽塔");
  EXPECT_EQ(card->story, "先锋");
  EXPECT_EQ(card->quality, 5);
  // Unknown ids end differently by kind: a card gives an empty optional, while equipment below
  // gives a struct with no icon, no name, quality 0 and an empty story. Callers have to test the
  // icon or name there, not the result itself.
  EXPECT_FALSE(util().getCardRewardInfo(999));
  game::UnitRewardInfo equip = util().getEquipRewardInfo("201");
  EXPECT_TRUE(equip.icon);
  EXPECT_EQ(equip.name, "光束剑");
  EXPECT_EQ(equip.story, "锋利");
  game::UnitRewardInfo none = util().getEquipRewardInfo(999);
  EXPECT_FALSE(none.icon);
  EXPECT_FALSE(none.name);
  EXPECT_EQ(none.quality, 0);
  EXPECT_EQ(none.story, "");
  game::ItemRewardInfo item = util().getItemRewardInfo(5);
  EXPECT_EQ(item.name, "能量电池");
  EXPECT_EQ(item.quality, 4);
}

TEST_F(ToolkitRewardsDisplayTest, OwnedAmountsByKind) {
  store().setUserStatusDataByJsonData({{"money", 4200}, {"coin", 35}, {"action_point", 60}, {"exp", 900}});
  // An item's entry is an array with the owned amount first, so this stores three of item 5.
  store().setItemsDataByJsonData({{"5", {3}}});
  struct Case {
    json tuple;
    // 0 and no value mean different things: 0 is for a kind that is counted but not owned, or for
    // input that is not a usable tuple, and no value is for honour, cards and equipment, which
    // have no owned amount here.
    std::optional<double> owned;
  };
  // The tuple's own count plays no part: asking about 100 money gives the 4200 owned. Item 7 is
  // not in the store, so it gives 0.
  const Case cases[] = {
      {{4, 0, 100}, 4200}, {{5, 0, 1}, 35}, {{6, 0, 1}, 60}, {{7, 0, 1}, 900},
      {{3, "5", 2}, 3},    {{3, 7, 2}, 0},  {json::array(), 0}, {json::object(), 0}, {"text", 0},
      {{8, 0, 5}, std::nullopt}, {{1, 101, 1}, std::nullopt}, {{2, 201, 1}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(util().getUserGoodsCountByTab(c.tuple), c.owned) << c.tuple.dump();
}

TEST_F(ToolkitRewardsDisplayTest, LegendaryLightOnlyForLegendaryCardsAndTheirFragments) {
  writeAnim("anim_ui_kuang", {{"impact", 2}});
  struct Case {
    json tuple;
    bool light;
  };
  // A fragment is judged by the card it belongs to, which is why items 9 and 7 differ. The last
  // case names a legendary card but has no count, and that alone keeps the light off.
  const Case cases[] = {
      {{1, 101, 1}, true},   // card_type 3
      {{1, 102, 1}, false},  // elite
      {{3, 9, 1}, true},     // fragment of 104 (legendary)
      {{3, 7, 1}, false},    // fragment of 102
      {{3, 5, 1}, false},    // ordinary item (sort 0)
      {{4, 0, 10}, false},
      {{1, 101}, false},  // short tuple
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tuple.dump());
    auto parent = engine::Node::create();
    util().addRewardLight(c.tuple, parent.get());
    // An exact count, so a second light or a leftover child would fail as well.
    ASSERT_EQ(parent->getChildrenCount(), c.light ? 1u : 0u);
    if (!c.light) continue;
    auto light = std::dynamic_pointer_cast<host::qxAnimNode>(parent->getChildren()[0]);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_EQ(light->getCurSectionName(), "impact");
    // It loops.
    scene->addChild(parent);
    // Long enough for the short section to have ended if it were played once.
    run(0.5f);
    EXPECT_TRUE(light->isPlaying());
    // Takes the light out of the scene before the next case.
    parent->removeFromParent();
  }
}

TEST_F(ToolkitRewardsDisplayTest, MaterialFramesByQuality) {
  for (const char* f : {"icon_frame_head_white.png", "icon_frame_head_orange.png", "icon_frame_head_golden.png"})
    addFrame(f, 90, 90);
  auto sprite = engine::Sprite::create();
  // The same sprite is passed three times, and the order matters: quality 8 has no frame of its
  // own, so the last check sees the golden one left by "7".
  util().displayMaterialIcon(sprite.get(), 5);
  EXPECT_TRUE(shows(sprite.get(), "icon_frame_head_orange.png"));
  util().displayMaterialIcon(sprite.get(), "7");
  EXPECT_TRUE(shows(sprite.get(), "icon_frame_head_golden.png"));
  util().displayMaterialIcon(sprite.get(), 8);
  EXPECT_TRUE(shows(sprite.get(), "icon_frame_head_golden.png")) << "unchanged";
}

// ---- The sweep run's reward icons ----

class SweepRewardsTest : public ToolkitRewardsDisplayTest {
 protected:
  SweepRewardsTest() {
    // The store keys "a" and "b" are what a sweep reply lists. They stand for card configurations
    // 101 and 102, and the merge step turns them into those ids.
    store().setCardsByJsonData({{"a", card("a", 101, 1)}, {"b", card("b", 102, 2)}});
    writePng("item/item_gear.png", 64, 64);
  }
  // The icons (z 1, not labels) of a node, in child order (labelTexts reads its labels).
  static std::vector<engine::Node*> icons(const engine::Node& node) {
    std::vector<engine::Node*> out;
    // An icon is told apart by having exactly one child, its picture inside the frame. The blank
    // frame of a highlighted run has none and is therefore not counted.
    for (auto& c : node.getChildren())
      if (!dynamic_cast<engine::LabelTTF*>(c.get()) && c->getChildrenCount() == 1) out.push_back(c.get());
    return out;
  }
  game::GameListHelper helper{*ctx};
};

TEST_F(SweepRewardsTest, OneRunLaysOutCardsItemsMoneyAndExperience) {
  auto node = engine::Node::create();
  // Two entries for item 5 become one icon with x2, and ids may be strings or numbers. That leaves
  // two cards, two items, money and experience, six icons in all.
  helper.showRewardInfo(node.get(), {{"cards", {"a", "b"}}, {"item", {"5", "5", 9}}, {"money", 50}, {"exp", 20}}, false);
  auto placed = icons(*node);
  ASSERT_EQ(placed.size(), 6u);
  for (size_t i = 0; i < placed.size(); ++i) {
    // Icons stand 100 apart from x = 150, so the sixth (i = 5) is at 650.
    EXPECT_EQ(placed[i]->getPosition(), (engine::Vec2{150.f + 100 * i, 30})) << i;
    EXPECT_EQ(placed[i]->getZOrder(), 1);
    EXPECT_TRUE(placed[i]->isVisible());
  }
  // The order is fixed as cards, items, money, experience. These labels join the amount with a
  // space and the letter x, unlike the × of the tuple names.
  const std::vector<std::string> want = {"泽塔 x1", "黑钢 x1", "能量电池 x2", "泽塔碎片 x1", "Quorath币 x50", "经验 x20"};
  EXPECT_EQ(labelTexts(*node), want);
  for (auto& c : node->getChildren()) {
    if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) {
      EXPECT_EQ(l->getPositionY(), -30);
      EXPECT_EQ(l->getFontSize(), 16);
    }
  }
}

TEST_F(SweepRewardsTest, NothingForZeroAmountsAndNoPlaceForMissingIcons) {
  auto node = engine::Node::create();
  // "zz" is not in the store, "404" has no row and both amounts are 0, so item 5 alone remains. It
  // stands at the first place, x = 150, because a reward without an icon does not use up a place.
  helper.showRewardInfo(node.get(), {{"cards", {"zz"}}, {"item", {"404", "5"}}, {"money", 0}, {"exp", 0}}, false);
  auto placed = icons(*node);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->getPosition(), (engine::Vec2{150, 30}));

  json list = json::array();
  // The merge steps append to the same list, so the order of these calls is the order of the
  // result. Cards are not combined: "b" listed twice stays two tuples. Items are combined by id
  // with 7 and "7" taken as equal, the id becomes a string, and the first appearance decides the
  // place. A null bundle adds nothing.
  helper.__mergeRewardCards(list, {{"cards", {"b", "a", "b"}}});
  helper.__mergeRewardItems(list, {{"item", {7, "7", "5"}}});
  helper.__mergeRewardEquips(list, nullptr);
  EXPECT_EQ(list, (json{{1, 102, 1}, {1, 101, 1}, {1, 102, 1}, {3, "7", 2}, {3, "5", 1}}));
}

TEST_F(SweepRewardsTest, AHighlightedRunFlipsEachIconIn) {
  auto node = engine::Node::create();
  scene->addChild(node);
  helper.showRewardInfo(node.get(), {{"money", 50}}, true);
  // The icon, the blank frame at its place, and the label.
  ASSERT_EQ(node->getChildrenCount(), 3u);
  auto placed = icons(*node);
  ASSERT_EQ(placed.size(), 1u);
  engine::Node* icon = placed[0];
  engine::Node* blank = nullptr;
  // The blank is recognised by the frame of quality 1 together with having no child, as the icon
  // is a framed node too.
  for (auto& c : node->getChildren())
    if (c.get() != icon && shows(c.get(), "frame1_1.png") && c->getChildrenCount() == 0) blank = c.get();
  ASSERT_TRUE(blank);
  // The icon is placed at once but stays hidden behind the blank until the flip swaps them.
  EXPECT_FALSE(icon->isVisible());
  EXPECT_EQ(blank->getPosition(), icon->getPosition());
  EXPECT_EQ(blank->getZOrder(), 1);
  tick();
  run(0.25f);
  EXPECT_TRUE(icon->isVisible());
  // The blank is held here by a plain pointer, so this check relies on the flip hiding it and not
  // removing it from the node.
  EXPECT_FALSE(blank->isVisible());
}

}  // namespace
}  // namespace game_test
