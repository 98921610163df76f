// Reward tips of a reply's bundle, the legendary-card celebration, and the card reveal pop-up.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "game/ui/pops/reward_card_anim_pop/reward_card_anim_pop.h"
#include "host/anim/qx_anim_node.h"
#include "host/base/util_json.h"
#include "tests/game/toolkit_cells_fixture.h"

namespace game_test {
namespace {

namespace reveal = game::ui::pops_reward_card_anim_pop;

// Opens a screen first, because tips are pop-ups of the root and the legendary layer is added to
// the root's window. The tests then read back the pop-ups that were opened instead of waiting for
// them to move.
class ToolkitRewardsTipsTest : public ToolkitCellsFixture {
 protected:
  ToolkitRewardsTipsTest() {
    writePng("ccbResources/public_pop_bg.png", 60, 40);
    for (const char* f : {"icon_quorath_money.png", "icon_taikongquan.png", "icon_tili_big.png", "icon_exp.png",
                          "item_ranliao.png", "head_icon_zeta.png", "head_icon_kuro.png", "bg_info_blue.png",
                          "card_icon_chuanqi.png"})
      addFrame(f, 80, 40);
    writePng("item/item_box.png", 64, 64);
    writePng("equip/equip_sword.png", 100, 100);
    // "a" and "c" are the legendary cards here, "b" and "d" are not. The last argument is the
    // level, and since 101 and 104 have the same name, levels 5 and 9 are what tells "a" from "c"
    // on the name plate.
    store().setCardsByJsonData({{"a", card("a", 101, 1, 5)},
                                {"b", card("b", 102, 2)},
                                {"c", card("c", 104, 1, 9)},
                                {"d", card("d", 103, 3)}});
    store().setEquipDataByJsonData({{"e1", piece("e1", 201, 1)}});
    addScreen("scene_a", {});
    open("scene_a");
    frame();  // the screen's scene runs from the next frame
  }

  // What one opened tip was given, read from its parameters and from the children of its box.
  struct Tip {
    std::string text;  // "" without a label
    bool icon = false;
    double delay = 0;
    engine::NodePtr box;
  };
  // The tips opened so far, in order.
  std::vector<Tip> tips() {
    std::vector<Tip> out;
    // Collects the tips still open, those of earlier calls included, so a test that makes several
    // calls closes them in between.
    for (auto& pop : instances("pops/tip_node_pop")) {
      Tip tip;
      // This is the delay handed to the pop-up, so the tests can compare it without letting time
      // pass.
      tip.delay = pop->m_model->m_params->get("delayTime").get<double>();
      tip.box = pop->m_model->m_params->nodes.at("node");
      for (auto& child : tip.box->getChildren()) {
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child.get())) {
          tip.text = label->getString();
        } else {
          // A child that is not a label counts as the icon.
          tip.icon = true;
        }
      }
      out.push_back(tip);
    }
    return out;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (auto& t : tips()) out.push_back(t.text);
    return out;
  }

  // A legendary layer as the reward screens' layouts hold it, on the running screen.
  std::shared_ptr<engine::Layer> legendLayer() {
    auto layer = engine::Layer::create();
    // Covers the whole 960 by 640 window, which puts the staged parts around the centre (480,
    // 320).
    layer->setContentSize({960, 640});
    // The prompt is found by its tag. It pulses even when the layer ends up hidden.
    auto prompt = engine::Sprite::create();
    layer->addChild(prompt, 0, game::GameUtilRewards::kLegendPromptTag);
    root()->getRootWin()->addChild(layer);
    return layer;
  }
  void writeCelebration() {
    // The celebration plays "impact" once and then stays on "impact1". The hero's animation is
    // needed as well: without it nothing is staged on the layer.
    writeAnim("gongxinin", {{"impact", 3}, {"impact1", 3}});
    writeAnim("hero_zeta", {{"zaiju", 2}, {"bianxing", 2}, {"daiji", 2}});
  }
};

TEST_F(ToolkitRewardsTipsTest, MoneyAndItemsOneTipEachHalfASecondApart) {
  // The three entries for item 5 are merged into one tip with ×3. The result is the number of
  // tips, 2, and not the number of rewards.
  EXPECT_EQ(util().rewardTipsByDataTable({{"money", 100}, {"item", {"5", "5", "5"}}}), 2);
  auto shown = tips();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Quorath币×100");
  EXPECT_EQ(shown[0].delay, 0);
  EXPECT_EQ(shown[1].text, "能量电池×3");
  EXPECT_EQ(shown[1].delay, 0.5);
  // The box: half the window wide, a tenth high; icon at 40 %, text at 60 %.
  const engine::NodePtr& box = shown[0].box;
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::Scale9Sprite>(box));
  // The window is 960 by 640, so the box is 480 by 64. The icon is at 0.4 × 480 = 192, the text at
  // 0.6 × 480 = 288, and both are at half the height, 32.
  EXPECT_EQ(box->getContentSize(), (engine::Size{480, 64}));
  ASSERT_EQ(box->getChildrenCount(), 2u);
  EXPECT_EQ(box->getChildren()[0]->getPosition(), (engine::Vec2{192, 32}));
  auto* label = dynamic_cast<engine::LabelTTF*>(box->getChildren()[1].get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getPosition(), (engine::Vec2{288, 32}));
  EXPECT_EQ(label->getFontSize(), 22);
  EXPECT_EQ(label->getColor(), engine::colors::white);
}

TEST_F(ToolkitRewardsTipsTest, ARewardListGivesOneTipPerTupleInItsOrder) {
  // [3, 5] has no count and item 404 has no row, so three of the five tuples give a tip. Unlike
  // the items of a bundle, tuples of one kind are not added up here.
  const json list = json::parse(R"([[3, "5", 3], [4, 0, 100], [4, 0, 50], [3, 5], [3, "404", 1]])");
  EXPECT_EQ(util().rewardTipsByRewardTable(list), 3);
  auto shown = tips();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "能量电池×3");
  EXPECT_EQ(shown[1].text, "Quorath币×100");
  EXPECT_EQ(shown[2].text, "Quorath币×50") << "two tuples of one kind are two tips";
  // Delays count the tips shown, 0, 0.5 and 1.0 s.
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_DOUBLE_EQ(shown[i].delay, 0.5 * i);
  // An object is not a list and gives an empty optional, which is not the same as a count of 0.
  EXPECT_FALSE(util().rewardTipsByRewardTable(json::object()));
}

TEST_F(ToolkitRewardsTipsTest, TipCountsAndOrderPerBundle) {
  struct Case {
    const char* name;
    json bundle;
    std::vector<std::string> texts;
  };
  // The order comes from the code and not from the bundle: money, diamonds, action points,
  // experience, commander energy, then cards, equipment and items. Amounts and items use ×, cards
  // and equipment the letter x. Zero amounts and ids that are not found give no tip.
  const Case cases[] = {
      {"zero amounts", {{"money", 0}, {"exp", 0}}, {}},
      {"amounts in their order",
       {{"cmdr_energy", 4}, {"exp", 30}, {"action_point", 10}, {"coin", 5}, {"money", 7}},
       {"Quorath币×7", "钻石×5", "体力×10", "经验×30", "燃料×4"}},
      {"cards with the letter x, unknown ones skipped", {{"cards", {"a", "zz", "b"}}}, {"泽塔x1", "黑钢x1"}},
      {"cards before equipment before items",
       {{"item", {"9"}}, {"equip", {"e1", "e404"}}, {"cards", {"d"}}, {"coin", 1}},
       {"钻石×1", "铁卫x1", "光束剑x1", "泽塔碎片×1"}},
      {"items without a row give no tip", {{"item", {"404", 5}}, {"other", 3}}, {"能量电池×1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes the tips of the case before, which tips() would otherwise count again.
    root()->closeView("pops/tip_node_pop");
    std::optional<int> n = util().rewardTipsByDataTable(c.bundle);
    // A bundle with nothing to show still gives a count, 0. An empty optional is kept for null
    // input, as checked after the loop.
    EXPECT_EQ(n, static_cast<int>(c.texts.size()));
    EXPECT_EQ(texts(), c.texts);
    auto shown = tips();
    // The half-second steps run on across the kinds, so the first card after one amount waits 0.5
    // s.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_DOUBLE_EQ(shown[i].delay, 0.5 * i);
  }
  EXPECT_FALSE(util().rewardTipsByDataTable(nullptr));
}

TEST_F(ToolkitRewardsTipsTest, JsonNodesShowWithoutTheLegendaryLayer) {
  writeCelebration();
  auto layer = legendLayer();
  // Hidden beforehand, so the check after the call would notice if the JSON node version had shown
  // it.
  layer->setVisible(false);
  EXPECT_EQ(util().rewardTipsByJsonData(host::util_json(R"({"cards": ["a"], "money": 3})")), 2);
  EXPECT_FALSE(layer->isVisible());
  // A table with a layer behaves as the table function with both.
  EXPECT_EQ(util().rewardTipsByJsonData(json{{"cards", {"a"}}}, layer), 1);
  EXPECT_TRUE(layer->isVisible());
  EXPECT_TRUE(layer->getChildByTag(game::GameUtilRewards::kCelebrationTag));
  EXPECT_FALSE(util().rewardTipsByJsonData(host::util_json()));
  EXPECT_FALSE(util().rewardTipsByJsonData(json(nullptr), layer));
}

TEST_F(ToolkitRewardsTipsTest, WithoutALegendaryCardTheLayerHidesAndItsPromptStillPulses) {
  writeCelebration();
  auto layer = legendLayer();
  // The layer starts out visible here, so the call itself must hide it when no card is legendary.
  util().rewardTipsByDataTable({{"cards", {"b", "d"}}}, layer);
  EXPECT_FALSE(layer->isVisible());
  engine::NodePtr prompt = layer->getChildByTag(game::GameUtilRewards::kLegendPromptTag);
  EXPECT_EQ(prompt->numberOfRunningActions(), 1u);
  EXPECT_FALSE(layer->getChildByTag(game::GameUtilRewards::kCelebrationTag));
  tick();
  run(1.0f);
  EXPECT_NEAR(prompt->getOpacity(), 150, 3) << "faded to 150 in 1 s";
}

TEST_F(ToolkitRewardsTipsTest, TheLastOfTwoLegendaryCardsIsStaged) {
  writeCelebration();
  auto layer = legendLayer();
  // All three cards get a tip, but a single celebration is staged, for the last legendary card in
  // the list.
  EXPECT_EQ(util().rewardTipsByDataTable({{"cards", {"a", "b", "c"}}}, layer), 3);
  EXPECT_TRUE(layer->isVisible());
  using R = game::GameUtilRewards;
  auto celebration = std::dynamic_pointer_cast<host::qxAnimNode>(layer->getChildByTag(R::kCelebrationTag));
  ASSERT_TRUE(celebration);
  EXPECT_EQ(celebration->getPosition(), (engine::Vec2{480, 320}));
  auto hero = layer->getChildByTag(R::kHeroAnimTag);
  ASSERT_TRUE(hero);
  EXPECT_FLOAT_EQ(hero->getScale(), 1.5f);
  auto plate = layer->getChildByTag(R::kNamePlateTag);
  ASSERT_TRUE(plate);
  // The plate is 120 above the centre: 320 + 120 = 440. The badge is at the same height and 100 to
  // the right, 480 + 100 = 580.
  EXPECT_EQ(plate->getPosition(), (engine::Vec2{480, 440}));
  std::vector<std::string> plateTexts;
  for (auto& c : plate->getChildren())
    if (auto* l = dynamic_cast<engine::LabelTTF*>(c.get())) plateTexts.push_back(l->getString());
  EXPECT_EQ(plateTexts, (std::vector<std::string>{"lv9", "泽塔"})) << "card c (level 9), the last legendary one";
  auto badge = layer->getChildByTag(R::kBadgeTag);
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->getPosition(), (engine::Vec2{580, 440}));
  // The badge starts at five times its final size and has shrunk to 0.6 within 0.3 s.
  EXPECT_FLOAT_EQ(badge->getScale(), 3);
  tick();
  run(0.3f);
  EXPECT_FLOAT_EQ(badge->getScale(), 0.6f);

  // The next celebration replaces the four children.
  util().rewardTipsByDataTable({{"cards", {"a"}}}, layer);
  int celebrations = 0;
  // Counts the children by tag, since a lookup by tag would succeed just as well with two
  // celebrations on the layer.
  for (auto& c : layer->getChildren()) celebrations += c->getTag() == R::kCelebrationTag;
  EXPECT_EQ(celebrations, 1);
}

TEST_F(ToolkitRewardsTipsTest, WithoutTheHeroAnimationTheLayerShowsWithoutTheCelebration) {
  // The hero's animation is left out on purpose. The layer still appears, but the celebration and
  // the badge are both withheld, not just the hero.
  writeAnim("gongxinin", {{"impact", 3}, {"impact1", 3}});
  auto layer = legendLayer();
  util().rewardTipsByDataTable({{"cards", {"a"}}}, layer);
  EXPECT_TRUE(layer->isVisible());
  EXPECT_FALSE(layer->getChildByTag(game::GameUtilRewards::kCelebrationTag));
  EXPECT_FALSE(layer->getChildByTag(game::GameUtilRewards::kBadgeTag));
}

TEST_F(ToolkitRewardsTipsTest, ATouchInsideTheLegendaryLayerHidesItAtItsEnd) {
  writeCelebration();
  auto layer = legendLayer();
  // Smaller than the window and moved, so it covers x from 100 to 500 and y from 100 to 400. That
  // makes (800, 600) a point outside and (200, 200) one inside.
  layer->setContentSize({400, 300});
  layer->setPosition(100, 100);
  int below = 0;
  root()->getRootWin()->addChild(touchCountingLayer(below, 50));
  util().rewardTipsByDataTable({{"cards", {"a"}}}, layer);
  ASSERT_TRUE(layer->isVisible());
  // The layer takes touches only while it is staged: this is switched on with the celebration and
  // off again when the layer hides.
  EXPECT_TRUE(layer->isTouchEnabled());

  auto& touches = eng.director.getTouchDispatcher();
  touches.touchBegan(1, {800, 600});  // outside: the screen below gets it
  touches.touchEnded(1, {800, 600});
  // One press and release outside counts once for the screen below, and the count must stay at 1
  // after the touch inside.
  EXPECT_EQ(below, 1);
  EXPECT_TRUE(layer->isVisible());
  touches.touchBegan(2, {200, 200});
  EXPECT_TRUE(layer->isVisible()) << "hidden only when the touch ends";
  touches.touchEnded(2, {200, 200});
  EXPECT_FALSE(layer->isVisible());
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_EQ(below, 1) << "the layer swallowed it";
}

TEST_F(ToolkitRewardsTipsTest, TheCelebrationOpensOnceThenLoops) {
  // This half has to run before the animation is written below. With no animation the call gives
  // null and leaves the layer hidden and without touches.
  auto none = legendLayer();
  none->setVisible(false);
  EXPECT_FALSE(util().playAnimGetChuanQiCard(none)) << "no animation";
  EXPECT_FALSE(none->isVisible());
  EXPECT_FALSE(none->isTouchEnabled());

  writeAnim("gongxinin", {{"impact", 3}, {"impact1", 3}});
  // Called without a layer, it hands back a node with no parent, and the caller has to add it to a
  // screen.
  auto node = util().playAnimGetChuanQiCard();
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->getParent());
  EXPECT_EQ(node->getCurSectionName(), "impact");
  root()->getRootWin()->addChild(node);
  // The opening section is over within 0.2 s. The later check, half a second on, shows that
  // "impact1" repeats and does not stop.
  run(0.2f);
  EXPECT_EQ(node->getCurSectionName(), "impact1");
  run(0.5f);
  EXPECT_EQ(node->getCurSectionName(), "impact1");
  EXPECT_TRUE(node->isPlaying());
}

TEST_F(ToolkitRewardsTipsTest, RevealOpenersNameTheirPops) {
  util().addRewardCardAnim("zz");
  // The pop-up closes itself a little after it was opened, so frames have to pass before it is
  // gone from the root's list.
  frames(2);
  EXPECT_EQ(root()->m_chilrenList.count("pops/reward_card_anim_pop"), 0u) << "an unknown card closes the pop";
  util().addRewardEquipAnim("e1");
  // The log entry shows which pop-up the call asked for.
  EXPECT_EQ(log.count("not find pops/reward_equip_anim_pop"), 1);
}

// ---- The card reveal pop-up ----

class RewardCardRevealTest : public ToolkitRewardsTipsTest {
 protected:
  RewardCardRevealTest() {
    // The three sections are played in this order: "daiji" while waiting, "fanpai" for the turn,
    // and "xunhuan" as the loop behind the card.
    for (const char* name : {"gacha_anim_2", "gacha_anim_3"})
      writeAnim(name, {{"daiji", 2}, {"fanpai", 3}, {"xunhuan", 3}});
  }
  // Takes the store key of a card, not its configuration id, and passes it as "tempid". Gives null
  // when the pop-up is not in the root's list after opening.
  std::shared_ptr<reveal::View> openReveal(const std::string& id) {
    open("pops/reward_card_anim_pop", game::makeParams({{"tempid", id}}));
    auto it = root()->m_chilrenList.find("pops/reward_card_anim_pop");
    if (it == root()->m_chilrenList.end()) return nullptr;
    return std::dynamic_pointer_cast<reveal::View>(std::get<game::ControlPtr>(it->second)->m_view);
  }
  bool revealOpen() { return root()->m_chilrenList.count("pops/reward_card_anim_pop") != 0; }
};

TEST_F(RewardCardRevealTest, TheAnimationFollowsTheQuality) {
  struct Case {
    std::string id;
    std::string anim;  // "" closes
  };
  // Card "b" gets gacha_anim_2, while "a" and "c" share gacha_anim_3. Card "d" exists but has no
  // animation for its quality and closes the pop-up just as an unknown card does.
  const Case cases[] = {{"b", "gacha_anim_2"}, {"a", "gacha_anim_3"}, {"c", "gacha_anim_3"}, {"d", ""}, {"zz", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto view = openReveal(c.id);
    ASSERT_TRUE(view);
    if (c.anim.empty()) {
      // The view exists right after opening but has built no layer. Closing follows within two
      // frames, so it cannot be checked at once.
      EXPECT_FALSE(view->m_layer);
      frames(2);
      EXPECT_FALSE(revealOpen());
      continue;
    }
    ASSERT_TRUE(view->m_layer);
    EXPECT_EQ(view->m_layer->getOpacity(), 100);
    auto anim = std::dynamic_pointer_cast<host::qxAnimNode>(view->m_layer->getChildByTag(reveal::kAnimTag));
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->data().path.find(c.anim) != std::string::npos, true);
    // The cases share one pop-up name, so this one is closed before the next is opened.
    root()->closeView("pops/reward_card_anim_pop");
  }
}

TEST_F(RewardCardRevealTest, IdleMoveTurnThenTheCardLoops) {
  auto view = openReveal("b");
  ASSERT_TRUE(view && view->m_layer);
  auto anim = std::dynamic_pointer_cast<host::qxAnimNode>(view->m_layer->getChildByTag(reveal::kAnimTag));
  // The tag value serves as the drawing order too.
  EXPECT_EQ(anim->getZOrder(), reveal::kAnimTag);
  // Starts 160 above the centre and moves down to (480, 320), which it has reached by 0.15 s, when
  // the turn has begun.
  EXPECT_EQ(anim->getPosition(), (engine::Vec2{480, 480}));
  EXPECT_EQ(anim->getCurSectionName(), "daiji");
  tick();
  run(0.15f);
  EXPECT_EQ(anim->getPosition(), (engine::Vec2{480, 320}));
  EXPECT_EQ(anim->getCurSectionName(), "fanpai");
  // The card is added only when the turn is over, so it must not be there yet.
  EXPECT_FALSE(view->m_layer->getChildByTag(reveal::kCardCellTag));
  run(0.2f);
  EXPECT_EQ(anim->getCurSectionName(), "xunhuan");
  auto cell = std::dynamic_pointer_cast<host::LayoutNode>(view->m_layer->getChildByTag(reveal::kCardCellTag));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->getPath().find("ui_hero_list_item.json") != std::string::npos, true);
  EXPECT_EQ(cell->getPosition(), (engine::Vec2{480, 320}));
  // Half a second more is longer than the short section, so still playing means that it repeats.
  run(0.5f);
  EXPECT_EQ(anim->getCurSectionName(), "xunhuan");
  EXPECT_TRUE(anim->isPlaying());

  // Any touch closes it, and the screen below gets none.
  auto& touches = eng.director.getTouchDispatcher();
  // A point in the corner, far from the card, to show that the place of the touch does not matter.
  touches.touchBegan(1, {10, 10});
  touches.touchEnded(1, {10, 10});
  frames(2);
  EXPECT_FALSE(revealOpen());
}

}  // namespace
}  // namespace game_test
