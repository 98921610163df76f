// The older hero detail scene over the real framework with the sample player: the first tab by
// openType, the header against the preview rule, the level-up commit and its failure, the step-up
// reply's order over ticks, the picker's answer through the stand-in and the frames it fills.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/game_data.h"
#include "game/heroes/step_up_materials.h"
#include "game/shared/game_util.h"
#include "game/ui/hero/hero_info_scene/hero_info_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "tests/game/heroes/hero_screen_fixture.h"

namespace game_test {
namespace {

namespace hs = game::ui::hero_hero_info_scene;
namespace loose = engine::loose;
using game::CardEntry;
using loose::field;

constexpr const char* kScene = "hero.hero_info_scene";
constexpr const char* A = "1011-261201080000-a00000";  // position 1, level 10
constexpr const char* B = "1020-261202080001-a00001";  // position 2, step-up kind 22

class OldHeroScene : public HeroScreens {
 protected:
  void openScene(json params) {
    open(kScene, params.is_null() ? nullptr : game::makeParams(params));
    frames(2);
  }
  hs::heroInfoSceneView* view() {
    return root() ? dynamic_cast<hs::heroInfoSceneView*>(root()->m_view.get()) : nullptr;
  }
  hs::heroInfoSceneModel* model() {
    return root() ? dynamic_cast<hs::heroInfoSceneModel*>(root()->m_model.get()) : nullptr;
  }
  std::shared_ptr<host::LayoutNode> tabLayout() {
    auto v = view();
    return v ? v->tab(v->currentTab())->getContentNode() : nullptr;
  }
  std::string tabLabel(const std::string& name) {
    auto l = tabLayout() ? tabLayout()->getLabelTTF(name) : nullptr;
    return l ? l->getString() : "<none>";
  }
  engine::Vec2 tabCentre(const std::string& name) {
    auto n = tabLayout() ? tabLayout()->getMember(name) : nullptr;
    EXPECT_TRUE(n) << name;
    if (!n) return {};
    engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  void pressTab(int tag) {
    root()->updateMsg(tag);  // numbers are ignored by the scene's control
    view()->selectTab(tag);
    frames(2);
  }
  void commit() {
    view()->tab(hs::kTabLevelUp)->getContentNode();
    tapAt(tabCentre("commit_btn"));
    frames(3);
  }
};

TEST_F(OldHeroScene, TheFirstTabFollowsOpenTypeAndNoParametersShowTheFirstSortedCard) {
  struct Case {
    json params;
    int tab;
  };
  const std::vector<Case> cases = {
      {nullptr, hs::kTabCharacter},
      {{{"cardId", A}, {"openType", "card_details"}}, hs::kTabCharacter},
      {{{"cardId", A}, {"openType", "card_shengji"}}, hs::kTabLevelUp},
      {{{"cardId", A}, {"openType", "card_step_up"}}, hs::kTabStepUp},
      {{{"cardId", A}, {"openType", "whatever"}}, hs::kTabCharacter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    openScene(c.params);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->currentTab(), c.tab);
    auto holder = view()->m_layout->getMember("m_add_node");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren()[0]->getTag(), c.tab - 100 + 300);
    const std::string expected = c.params.is_null() ? store().getCardIdByIndex(1).value_or("") : std::string(A);
    EXPECT_EQ(model()->m_selHeroId, expected);
  }
}

TEST_F(OldHeroScene, TheHeaderShowsThePreviewRuleAndTheLevelUpRuleNeed) {
  openScene({{"cardId", B}});
  CardEntry card = store().getCardDataById(B);
  const bool inTeam = ctx->game_util->characteridIsInTeam(field(*card.card, "character_id")).first;
  EXPECT_TRUE(inTeam);
  const auto attrs = ctx->game_util->getCardPropertyByChainEquipStepSkin("1020", loose::toNumber(field(*card.card, "level")).value_or(0), inTeam);
  const std::array<double, 5> expected = {std::floor(attrs.get("hp")), std::floor(attrs.get("speed")), std::floor(attrs.get("atk")),
                                          std::floor(attrs.get("pdef")), std::floor(attrs.get("mdef"))};
  EXPECT_EQ(view()->shownAttributes(), expected);
  EXPECT_EQ(view()->m_layout->getLabelTTF("life_label_1")->getString(), loose::numberText(expected[0]));
  EXPECT_EQ(json(view()->shownNeed()), store().getMaxExpByLevel("1020", loose::numberText(loose::toNumber(field(*card.card, "level")).value_or(0))));
  // Tab 103 shows the step-up bonus, the others hide it.
  EXPECT_FALSE(view()->m_layout->getLabelTTF("life_add_label_1")->isVisible());
  pressTab(hs::kTabStepUp);
  EXPECT_TRUE(view()->m_layout->getLabelTTF("life_add_label_1")->isVisible());
  EXPECT_EQ(view()->m_layout->getLabelTTF("life_add_label_1")->getString().substr(0, 1), "+");
}

TEST_F(OldHeroScene, ACommitSendsTheConsumedCountsAndAFailureResetsTheTab) {
  setPlayer(80);
  openScene({{"cardId", A}, {"openType", "card_shengji"}});
  // Nothing fed: the tip, no request.
  commit();
  EXPECT_TRUE(isOpen("pops/tip_pop"));
  EXPECT_EQ(sent("cards.strengthen"), 0);
  screen("pops/tip_pop")->closeView();
  // A tap on item 1 feeds one item (the counts are summed over the stacks).
  const double owned = store().getItemCountByCid("7");
  EXPECT_EQ(model()->materials[0], owned);
  tapAt(tabCentre("m_material_node_1"));
  frames(12);
  EXPECT_EQ(tabLabel("mat_1"), loose::numberText(owned - 1));
  commit();
  ASSERT_EQ(sent("cards.strengthen"), 1);
  EXPECT_EQ(paramOf(0, "item_count"), "1_0_0_0");
  EXPECT_EQ(paramOf(0, "master"), A);
  // Refused: the tab is redrawn from the store, the preview's gain is gone.
  requests->answer(R"({"status": "1", "msg": "no"})");
  frames(3);
  EXPECT_EQ(tabLabel("mat_1"), loose::numberText(owned));
  EXPECT_EQ(tabLabel("lv_label_l"), "Lv." + loose::numberText(loose::toNumber(card(A)["level"]).value_or(0)));
}

TEST_F(OldHeroScene, ALeftTabWithAFeedPendingStopsFeeding) {
  setPlayer(80);
  openScene({{"cardId", A}, {"openType", "card_shengji"}});
  touches().touchBegan(1, tabCentre("m_material_node_1"));
  frames(3);
  pressTab(hs::kTabCharacter);  // the level-up tab goes while the finger still holds
  touches().touchEnded(1, {0, 0});
  frames(30);
  pressTab(hs::kTabLevelUp);
  EXPECT_EQ(tabLabel("mat_1"), loose::numberText(store().getItemCountByCid("7")));
  EXPECT_EQ(sent("cards.strengthen"), 0);
}

TEST_F(OldHeroScene, AStepUpRedrawsAtOnceRebuildsLaterAndOpensTheSuccessPopAfterTheEffect) {
  setPlayer(80);
  openScene({{"cardId", B}, {"openType", "card_step_up"}});
  // The picker answers the live step-up pop; this scene stands in for it.
  const std::string free = "1020-261208080016-a00016";
  tapAt(tabCentre("frame_holder_2"));
  frames(2);
  ASSERT_TRUE(isOpen("hero.hero_step_up_pop"));
  screen("hero.hero_step_up_pop")->updateMsg("selCard", {{"selMaterialId", free}});
  frames(4);
  EXPECT_FALSE(isOpen("hero.hero_step_up_pop"));
  // Confirm: the elite confirmation, then the request with the frames' cards, none twice.
  tapAt(tabCentre("btn_step_up"));
  frames(2);
  ASSERT_TRUE(isOpen("global_pop")) << "elite materials ask first";
  EXPECT_EQ(sent("cards.step_up"), 0) << "nothing goes before the confirmation";
  screen("global_pop")->updateMsg("pop_ok");
  frames(3);
  ASSERT_EQ(sent("cards.step_up"), 1);
  const std::string materials = paramOf(0, "materials");
  EXPECT_NE(materials.find(free), std::string::npos);
  // B's step takes two materials: two different cards.
  const auto cut = materials.find('_');
  ASSERT_NE(cut, std::string::npos) << materials;
  EXPECT_EQ(materials.find('_', cut + 1), std::string::npos) << materials;
  EXPECT_NE(materials.substr(0, cut), materials.substr(cut + 1));
  EXPECT_EQ(model()->pre_card_cid, "1020");
  answer(json::object());
  EXPECT_TRUE(sceneShows("进阶成功")) << "the tip shows with the reply";
  EXPECT_FALSE(isOpen("game_captain_new.captain_stepup_success_pop"));
  frames(600);
  EXPECT_TRUE(isOpen("game_captain_new.captain_stepup_success_pop")) << "after the effect's impact2";
}

}  // namespace
}  // namespace game_test
