// The older hero pops and the chain pop's second view over the real framework with the sample
// player: the skill-slot table the older screens share, the attribute pop on the preview rule,
// the step-up detail's formats, the card detail pop's buttons, and the chain pop's row of members.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/old_screens/skill_slots.h"
#include "game/shared/game_util_lookup.h"
#include "game/shared/game_util.h"
#include "game/ui/hero/hero_step_up_detail_pop/hero_step_up_detail_pop.h"
#include "game/ui/lianxie_trigger_pop/view_backup/view_backup.h"
#include "host/anim/layout_node.h"
#include "tests/game/heroes/hero_screen_fixture.h"

namespace game_test {
namespace {

namespace loose = engine::loose;
namespace os = game::old_screens;
using game::CardEntry;
using loose::field;

constexpr const char* A = "1011-261201080000-a00000";
constexpr const char* Outside = "1120-261203080011-a00011";  // a card outside the team

TEST(OldScreenSkillSlots, ShownSkillTintAndMessageByScreenAndState) {
  using Screen = os::SkillTouchScreen;
  struct Case {
    json list;
    Screen screen;
    std::string shown;      // "" for an empty slot
    bool grey;
    std::string message;    // "" for none
    json data;
  };
  const std::vector<Case> cases = {
      {json::array({11, 12, 0}), Screen::heroCharacterTab, "11", true, "skill_details_pop", {{"skill_id", "11"}, {"skill_open_type", 0}}},
      {json::array({11, 12, 1}), Screen::heroCharacterTab, "11", false, "skill_details_pop_2",
       {{"skill_id_1", "11"}, {"skill_id_2", "12"}, {"skill_open_type", 1}}},
      {json::array({11, 12, 2}), Screen::heroCharacterTab, "12", false, "skill_details_pop", {{"skill_id", "12"}, {"skill_open_type", 2}}},
      {json::array({11, 12, 0}), Screen::captainExchange, "11", true, "skill_details_pop_2",
       {{"skill_id_1", "11"}, {"skill_id_2", "12"}, {"skill_open_type", 0}}},
      {json::array({11, 12, 1}), Screen::captainExchange, "11", false, "skill_details_pop_2",
       {{"skill_id_1", "11"}, {"skill_id_2", "12"}, {"skill_open_type", 1}}},
      {json::array({11, 12, 2}), Screen::captainExchange, "12", false, "skill_details_pop", {{"skill_id", "12"}, {"skill_open_type", 2}}},
      {json::array({11, 12, 5}), Screen::heroCharacterTab, "11", false, "", nullptr},
      {json::array(), Screen::captainExchange, "", false, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.dump());
    const auto slot = game::formation::SkillSlot::read({{"skill1", c.list}}, 1);
    const auto shown = os::shownSkill(slot);
    ASSERT_EQ(shown.has_value(), !c.shown.empty());
    if (shown) {
      EXPECT_EQ(shown->id, c.shown);
      EXPECT_EQ(shown->tint, c.grey ? os::kLockedSkillTint : os::kOpenSkillTint);
    }
    const auto message = os::skillPopMessage(slot, c.screen);
    ASSERT_EQ(message.has_value(), !c.message.empty());
    if (message) {
      EXPECT_EQ(message->first, c.message);
      EXPECT_EQ(message->second, c.data);
    }
  }
}

TEST(OldScreenStepUpDetail, ValuesAreCutToTheirWholePartWithPercentWhereAsked) {
  namespace sd = game::ui::hero_hero_step_up_detail_pop;
  EXPECT_EQ(sd::detailText(12.7, true), "12%");
  EXPECT_EQ(sd::detailText(35, false), "35");
  EXPECT_EQ(sd::detailText(0.4, true), "0%");
  int percent = 0;
  for (const auto& r : sd::kDetailRows) percent += r.percent ? 1 : 0;
  EXPECT_EQ(percent, 9) << "every secondary value but hp_recovery";
}

class OldPops : public HeroScreens {
 protected:
  std::string label(const std::string& view, const std::string& name) {
    auto l = layoutOf(view) ? layoutOf(view)->getLabelTTF(name) : nullptr;
    return l ? l->getString() : "<none>";
  }
};

TEST_F(OldPops, TheAttributePopShowsThePreviewWithTheTeamFlagAndClosesOnlyByItsButton) {
  for (const char* id : {A, Outside}) {
    SCOPED_TRACE(id);
    open("hero.hero_property2nd_pop", game::makeParams({{"card_id", id}}));
    frames(2);
    ASSERT_TRUE(isOpen("hero.hero_property2nd_pop"));
    CardEntry card = store().getCardDataById(id);
    const bool inTeam = ctx->game_util->characteridIsInTeam(field(*card.card, "character_id")).first;
    EXPECT_EQ(inTeam, std::string(id) == A);
    const auto attrs = ctx->game_util->getCardPropertyByChainEquipStepSkin(
        loose::idText(field(*card.card, "c_id")).value_or(""), loose::toNumber(field(*card.card, "level")).value_or(0), inTeam);
    EXPECT_EQ(label("hero.hero_property2nd_pop", "atk_label"), loose::numberText(std::floor(attrs.get("atk"))));
    EXPECT_EQ(label("hero.hero_property2nd_pop", "crit_label"), loose::numberText(std::floor(attrs.get("crit"))) + "%");
    EXPECT_EQ(label("hero.hero_property2nd_pop", "hp_recovery_label"), loose::numberText(std::floor(attrs.get("hp_recovery"))));
    tapAt({20, 20});  // outside the panel: swallowed, the pop stays
    frames(3);
    EXPECT_TRUE(isOpen("hero.hero_property2nd_pop"));
    tap(member("hero.hero_property2nd_pop", "btn_close"));
    frames(3);
    EXPECT_FALSE(isOpen("hero.hero_property2nd_pop"));
  }
}

TEST_F(OldPops, TheCardDetailPopOpensTheHubAboveItAndItsOtherButtonsDoNothing) {
  open("pops/card_detail_pop", game::makeParams({{"cardId", A}}));
  frames(2);
  ASSERT_TRUE(isOpen("pops/card_detail_pop"));
  CardEntry card = store().getCardDataById(A);
  EXPECT_EQ(label("pops/card_detail_pop", "level_label"), "Lv." + loose::numberText(loose::toNumber(field(*card.card, "level")).value_or(0)));
  for (const char* b : {"btn_levelup", "btn_stepup"}) {
    tap(member("pops/card_detail_pop", b));
    frames(3);
  }
  EXPECT_EQ(root()->m_chilrenList.size(), 1u) << "102 and 103 lead nowhere";
  tap(member("pops/card_detail_pop", "btn_detail"));
  frames(3);
  EXPECT_TRUE(isOpen("hero_new/hero_info_scene"));
  EXPECT_TRUE(isOpen("pops/card_detail_pop"));
  tap(member("pops/card_detail_pop", "btn_close"));
  frames(3);
  EXPECT_FALSE(isOpen("pops/card_detail_pop"));
}

TEST_F(OldPops, TheChainPopsSecondViewShowsTheLastChainsMembersAndClosesAfterFixedTimes) {
  // Chains of one to five members; the first card of each member character is in the team.
  json chains = *ctx->config.getConfigTable("chain");
  chains["901"] = {{"name", "四"}, {"data", json::array({1, 2, 3, 4})}};
  chains["902"] = {{"name", "五"}, {"data", json::array({1, 2, 3, 4, 5})}};
  writeConfig("chain", chains);
  struct Case {
    json cardChains;
    int shown;
    std::string name;
  };
  const std::vector<Case> cases = {
      {json::array({"8"}), 1, "偏导"},
      {json::array({"1"}), 2, "双雄"},
      {json::array({"3"}), 3, "三杰"},
      {json::array({"1", "901"}), 4, "四"},
      {json::array({"902"}), 5, "五"},
  };
  constexpr const char* kView = "lianxie_trigger_pop.view_backup";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    int ended = 0;
    auto params = game::makeParams({{"card_chain_table", c.cardChains}, {"equip_chain_table", json::object()}});
    params->callbacks["endFunc"] = [&ended](const json&) { ++ended; };
    open(kView, params);
    frame();
    ASSERT_TRUE(isOpen(kView));
    EXPECT_FALSE(member(kView, "node_icon_parent")->isVisible());
    EXPECT_EQ(game::toolkit::labelText(member(kView, "chain_name").get()), c.name);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(member(kView, "node_icon_" + std::to_string(k))->isVisible(), k <= c.shown) << k;
    frames(18);  // 0.3 s
    EXPECT_TRUE(member(kView, "node_icon_parent")->isVisible());
    tapAt({480, 320});
    frames(150);  // 2.8 s
    EXPECT_TRUE(isOpen(kView)) << "touches do not close it";
    frames(40);
    EXPECT_FALSE(isOpen(kView));
    EXPECT_EQ(ended, 1);
  }
}

}  // namespace
}  // namespace game_test
