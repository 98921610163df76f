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
#include "game/ui/game_captain/captain_exchange/captain_exchange.h"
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

// Two functions are checked on one slot: shownSkill picks the id and its tint, skillPopMessage
// picks the pop to open and the data it gets. Both work on plain values, so no fixture is needed.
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
  // A list holds the first skill, the second skill and a state. State 2 shows the second id, the
  // other states here show the first, and state 0 adds the locked tint. The two screens differ in
  // this table only at state 0: the hero tab opens skill_details_pop with 11 alone, the captain
  // exchange opens skill_details_pop_2 with both ids. State 5 still shows 11 but gives no message,
  // and an empty list gives neither.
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
    // The index 1 makes the reader look under the key "skill1".
    const auto slot = game::formation::SkillSlot::read({{"skill1", c.list}}, 1);
    const auto shown = os::shownSkill(slot);
    // An empty expected string stands for no value, so presence is asserted first and the content
    // is compared only when there is some.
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
  // 12.7 loses its fraction and is not rounded up to 13, and 0.4 becomes a plain 0. The flag
  // decides only whether the percent sign follows.
  EXPECT_EQ(sd::detailText(12.7, true), "12%");
  EXPECT_EQ(sd::detailText(35, false), "35");
  EXPECT_EQ(sd::detailText(0.4, true), "0%");
  int percent = 0;
  // Adds up the flags of the whole table, so a row whose flag changes, or a new percent row, shows
  // up here as a count other than 9.
  for (const auto& r : sd::kDetailRows) percent += r.percent ? 1 : 0;
  EXPECT_EQ(percent, 9) << "every secondary value but hp_recovery";
}

class OldPops : public HeroScreens {
 protected:
  // When the pop has no layout or the layout has no such label, a fixed placeholder text comes
  // back, so a comparison fails with a readable value and no null pointer is followed.
  std::string label(const std::string& view, const std::string& name) {
    auto l = layoutOf(view) ? layoutOf(view)->getLabelTTF(name) : nullptr;
    return l ? l->getString() : "<none>";
  }
};

TEST_F(OldPops, TheAttributePopShowsThePreviewWithTheTeamFlagAndClosesOnlyByItsButton) {
  // The team flag is an input of the preview, so the same checks run once for a card in the
  // line-up and once for one outside it.
  for (const char* id : {A, Outside}) {
    SCOPED_TRACE(id);
    open("hero.hero_property2nd_pop", game::makeParams({{"card_id", id}}));
    frames(2);
    ASSERT_TRUE(isOpen("hero.hero_property2nd_pop"));
    CardEntry card = store().getCardDataById(id);
    const bool inTeam = ctx->game_util->characteridIsInTeam(field(*card.card, "character_id")).first;
    // Pins the sample data: if both cards had the same flag, the loop would test only one side of
    // the rule.
    EXPECT_EQ(inTeam, std::string(id) == A);
    // The expectation is worked out from the c_id, the level and the flag, and the labels must
    // show its whole part. A preview of 12.7 would read 12, with a percent sign for crit and none
    // for hp_recovery.
    const auto attrs = ctx->game_util->getCardPropertyByChainEquipStepSkin(
        loose::idText(field(*card.card, "c_id")).value_or(""), loose::toNumber(field(*card.card, "level")).value_or(0), inTeam);
    EXPECT_EQ(label("hero.hero_property2nd_pop", "atk_label"), loose::numberText(std::floor(attrs.get("atk"))));
    EXPECT_EQ(label("hero.hero_property2nd_pop", "crit_label"), loose::numberText(std::floor(attrs.get("crit"))) + "%");
    EXPECT_EQ(label("hero.hero_property2nd_pop", "hp_recovery_label"), loose::numberText(std::floor(attrs.get("hp_recovery"))));
    tapAt({20, 20});  // outside the panel: swallowed, the pop stays
    frames(3);
    EXPECT_TRUE(isOpen("hero.hero_property2nd_pop"));
    // Closing matters for the loop too, as the next card opens a pop of the same name.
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
  // Counted after both taps, so the single child left under the root is the card pop itself.
  EXPECT_EQ(root()->m_chilrenList.size(), 1u) << "102 and 103 lead nowhere";
  tap(member("pops/card_detail_pop", "btn_detail"));
  frames(3);
  EXPECT_TRUE(isOpen("hero_new/hero_info_scene"));
  EXPECT_TRUE(isOpen("pops/card_detail_pop"));
  // The hub lies above the card pop and takes every touch: it closes first.
  root()->closeView("hero_new/hero_info_scene");
  // This tap reaches the button only because the hub is gone; before that the hub would have taken
  // it.
  tap(member("pops/card_detail_pop", "btn_close"));
  frames(3);
  EXPECT_FALSE(isOpen("pops/card_detail_pop"));
}

TEST_F(OldPops, TheChainPopsSecondViewShowsTheLastChainsMembersAndClosesAfterFixedTimes) {
  // Chains of one to five members; the first card of each member character is in the team.
  json chains = *ctx->config.getConfigTable("chain");
  // The two longer chains go into a copy of the table, which is written back before the first pop
  // opens, because the last two cases refer to them by id.
  chains["901"] = {{"name", "四"}, {"data", json::array({1, 2, 3, 4})}};
  chains["902"] = {{"name", "五"}, {"data", json::array({1, 2, 3, 4, 5})}};
  writeConfig("chain", chains);
  struct Case {
    json cardChains;
    int shown;
    std::string name;
  };
  // The fourth case names two chains, "1" with two members and "901" with four. The last one
  // counts, so four icons and the name of 901 are expected.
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
    // Declared inside the loop so each case counts its own calls. The callback holds it by
    // reference, so the pop has to be closed before the iteration ends.
    int ended = 0;
    auto params = game::makeParams({{"card_chain_table", c.cardChains}, {"equip_chain_table", json::object()}});
    params->callbacks["endFunc"] = [&ended](const json&) { ++ended; };
    open(kView, params);
    // One frame only: the icon parent must still be hidden now, and a longer wait could run past
    // the moment it appears.
    frame();
    ASSERT_TRUE(isOpen(kView));
    EXPECT_FALSE(member(kView, "node_icon_parent")->isVisible());
    EXPECT_EQ(game::toolkit::labelText(member(kView, "chain_name").get()), c.name);
    // The icons' own flags are checked while the parent is still hidden, so the choice of icons is
    // already made when the row appears.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(member(kView, "node_icon_" + std::to_string(k))->isVisible(), k <= c.shown) << k;
    frames(18);  // 0.3 s
    EXPECT_TRUE(member(kView, "node_icon_parent")->isVisible());
    tapAt({480, 320});
    // At 60 frames a second, 1 + 18 + 150 frames make about 2.8 s, and the 40 below bring it to
    // about 3.5 s. The pop must close by itself between these two points.
    frames(150);  // 2.8 s
    EXPECT_TRUE(isOpen(kView)) << "touches do not close it";
    frames(40);
    EXPECT_FALSE(isOpen(kView));
    // Exactly one call: the tap in between neither triggers the callback early nor repeats it.
    EXPECT_EQ(ended, 1);
  }
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

namespace cx = game::ui::game_captain_captain_exchange;

TEST(OldCaptainExchange, TheExchangeReplacesOnlyTheCurrentLeadersPosition) {
  // The exchange leaves the "0" and "-1" entries as they stand, while alignParam below writes both
  // as -1.
  const json team = json::array({"L", "a", "0", "b", "-1", "c", "0", "-1", "-1"});
  struct Case {
    std::string label, leader, chosen;
    std::optional<json> expected;
  };
  // A result exists only when the leader is found in the line-up and the chosen card is not yet in
  // it. For example, b already stands at index 3, so putting it at index 0 would field it twice.
  const std::vector<Case> cases = {
      {"the leader's position only", "L", "N", json::array({"N", "a", "0", "b", "-1", "c", "0", "-1", "-1"})},
      {"no current leader: nothing", "", "N", std::nullopt},
      {"the same card: nothing", "L", "L", std::nullopt},
      {"a card standing elsewhere: nothing, never twice", "L", "b", std::nullopt},
      {"a leader not in the line-up: nothing", "X", "N", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(cx::exchangedAlignment(team, c.leader, c.chosen), c.expected);
  }
  EXPECT_EQ(cx::alignParam(team), "L_a_-1_b_-1_c_-1_-1_-1");
}

TEST(OldCaptainExchange, TheSixValuesComeFromTheTopLevelElseFromAttrs) {
  EXPECT_EQ(cx::exchangeValues({{"hp", 1}, {"speed", 2}, {"matk", 3}, {"mdef", 4}, {"patk", 5}, {"pdef", 6}}),
            (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
  // The result's order is hp, speed, matk, mdef, patk, pdef. Under attrs there is a single atk,
  // which fills both the third and the fifth place, so 30 appears twice.
  EXPECT_EQ(cx::exchangeValues({{"attrs", {{"hp", 10}, {"speed", 20}, {"atk", 30}, {"mdef", 40}, {"pdef", 60}}}}),
            (std::array<double, 6>{10, 20, 30, 40, 30, 60}));
}

class OldCaptainScene : public HeroScreens {
 protected:
  // Marks two characters as leaders so that there is a second leader card to exchange with.
  // GoogleTest builds the fixture anew for each test, so the table is written before the body
  // opens a screen.
  OldCaptainScene() {
    json info = *ctx->config.getConfigTable("character_info");
    info["1"]["is_leader"] = 1;
    info["11"]["is_leader"] = 1;
    writeConfig("character_info", info);
  }
};

TEST_F(OldCaptainScene, AnExchangeSendsTheNewLineUpAndTheStoreFollowsOnlyTheReply) {
  const auto leaders = store().getAllLeaderCardsId();
  ASSERT_GE(leaders.size(), 2u);
  const std::string current = std::string(A);
  // The expected line-up below replaces A, so A has to be the current leader in the sample data.
  ASSERT_EQ(loose::idText(field(*store().getLeaderCard().card, "id")).value_or(""), current);
  open("game_captain/captain_exchange", game::makeParams({{"cur_leader_id", current}}));
  frames(2);
  auto* view = dynamic_cast<cx::game_captain_exchange_view*>(root()->m_view.get());
  ASSERT_TRUE(view);
  // The gallery opens on page 1; show the other leader card.
  auto* model = dynamic_cast<cx::game_captain_exchange_model*>(root()->m_model.get());
  // Looks for a leader card that holds no position, since the exchange refuses one already in the
  // line-up. With several candidates the last one is kept.
  std::string other;
  for (const auto& id : leaders) {
    bool standing = false;
    for (const auto& e : team()) standing = standing || loose::idText(e).value_or("") == id;
    if (!standing) other = id;
  }
  ASSERT_FALSE(other.empty());
  // The selection is set directly on the model, and fillCard draws the view for it. The exchange
  // message carries no id, so the card sent is the one held here.
  model->m_selLeaderId = other;
  view->fillCard(other);
  EXPECT_TRUE(view->m_layout->getMember("btn_exchange")->isVisible());
  const json before = team();
  root()->updateMsg("exchange_leader");
  frames(3);
  ASSERT_EQ(sent("cards.set_alignment"), 1);
  // Built from the line-up before the press, with only the current leader's entry changed, then
  // put through alignParam to get the text form the request uses.
  json expected = before;
  for (auto& e : expected) {
    if (loose::idText(e).value_or("") == current) e = other;
  }
  EXPECT_EQ(paramOf(0, "align"), cx::alignParam(expected));
  // Refused: the stored line-up is as it was.
  requests->answer(R"({"status": "1", "msg": "no"})");
  frames(3);
  EXPECT_EQ(team(), before);
  // The same card as the current leader sends nothing.
  model->m_selLeaderId = current;
  root()->updateMsg("exchange_leader");
  frames(3);
  // The refused request has been answered by now, so a pending one could come only from this
  // press.
  EXPECT_EQ(requests->pending.size(), 0u);
  // Accepted: the floating tip tells the player.
  model->m_selLeaderId = other;
  root()->updateMsg("exchange_leader");
  frames(3);
  ASSERT_EQ(requests->pending.size(), 1u);
  requests->answer(R"({"status": "0", "msg": "", "data": {}})");
  frames(3);
  // A std::function captured by reference lets the lambda call itself. It searches depth first and
  // stops at the first label with exactly this text.
  std::function<bool(const engine::Node&)> shows = [&](const engine::Node& n) {
    if (auto* label = dynamic_cast<const engine::LabelTTF*>(&n); label && label->getString() == "替换成功！") return true;
    for (const auto& child : n.getChildren())
      if (shows(*child)) return true;
    return false;
  };
  EXPECT_TRUE(shows(*eng.director.getRunningScene())) << "the tip \"替换成功！\"";
}

}  // namespace
}  // namespace game_test
