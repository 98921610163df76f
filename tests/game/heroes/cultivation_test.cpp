// Cultivation: the roll's decision (no mode, item 35 first, money, coin, ten times the costs),
// the bars at, above and below the cap, the change labels; the pop over the real framework:
// the roll's request, its labels, the re-roll's count and mode, the quick buy's whole cost.
#include <gtest/gtest.h>

#include "engine/render/label_ttf.h"
#include "game/heroes/cultivation_rules.h"
#include "game/ui/hero_new/hero_info_scene/hero_cultivate/hero_cultivate.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/ext_progress_time.h"
#include "tests/game/heroes/hero_screen_fixture.h"

namespace game_test {
namespace {

namespace h = game::heroes;
namespace cu = game::ui::hero_new_hero_info_scene_hero_cultivate;
using h::RollDecision;

constexpr const char* kCultivate = "hero_new.hero_info_scene.hero_cultivate";
constexpr const char* A = "1011-261201080000-a00000";  // level 10: caps 200 / 100 / 100 / 1000

// Each case gives mode, count, then the item, money and coin held, against a cost of 1 item and
// 2000 of the currency per roll. The count multiplies both parts: five rolls in mode 1 need 5
// items and 10000 money, so 9999 is short and 10000 sends. The unused currency is set to 0 in the
// two send cases, to show it plays no part.
TEST(CultivationRules, TheRollDecidesItemFirstThenTheModesCurrency) {
  const h::RollCost cost{1, 2000};
  struct Case {
    const char* name;
    int mode, count;
    double item, money, coin;
    RollDecision want;
  } cases[] = {
      {"no mode", 0, 1, 99, 1e9, 1e9, RollDecision::noMode},
      {"item short comes first, coin short too", 2, 1, 0, 1e9, 0, RollDecision::itemShort},
      {"ten rolls need ten items", 1, 10, 9, 1e9, 1e9, RollDecision::itemShort},
      {"mode 1 pays money", 1, 5, 5, 9999, 1e9, RollDecision::moneyShort},
      {"mode 1, enough", 1, 5, 5, 10000, 0, RollDecision::send},
      {"mode 3 pays coin", 3, 1, 1, 1e9, 1999, RollDecision::coinShort},
      {"mode 2, enough coin, no money", 2, 1, 1, 0, 2000, RollDecision::send},
  };
  for (const Case& c : cases) EXPECT_EQ(h::decideRoll(c.mode, c.count, cost, c.item, c.money, c.coin), c.want) << c.name;
}

// The arguments are the kept value, the pending change and the cap. A missing value counts as
// nothing as long as the other is there: 33 with no pending gives 33. With both missing, or a cap
// of 0, the result is empty rather than 0, so callers must test for it.
TEST(CultivationRules, BarsAreUnclampedAndLabelsCarryTheirSign) {
  EXPECT_EQ(h::barPercent(100, 0, 100), 100) << "at the cap";
  EXPECT_EQ(h::barPercent(100, 50, 100), 150) << "above the cap, not cut";
  EXPECT_EQ(h::barPercent(33, std::nullopt, 100), 33) << "below, kept only";
  EXPECT_EQ(h::barPercent(std::nullopt, -7, 100), -7) << "pending only, negative";
  EXPECT_EQ(h::barPercent(1, 0, 3), 33) << "floored";
  EXPECT_EQ(h::barPercent(std::nullopt, std::nullopt, 100), std::nullopt);
  EXPECT_EQ(h::barPercent(5, 5, 0), std::nullopt) << "no cap, no bar";
  // Zero takes the plus sign and the colour of a gain; a negative number brings its own minus.
  const h::ChangeLabel zero = h::changeLabel(0), minus = h::changeLabel(-3);
  EXPECT_EQ(zero.text, "+0");
  EXPECT_EQ(zero.color, (engine::Color3B{9, 233, 0}));
  EXPECT_EQ(minus.text, "-3");
  EXPECT_EQ(minus.color, (engine::Color3B{238, 35, 35}));
}

class CultivatePop : public HeroScreens {
 protected:
  // The pop asks for its record when it opens, so the request must be pending before it can be
  // answered, and the labels and bars exist only after the frames that follow. The ASSERT leaves
  // this helper only: the calling test still runs on.
  void openPop(json record) {
    addScreen("opener", popSpec());
    open("opener");
    open(kCultivate, game::makeParams({{"card_id", A}, {"openType", "opener"}}));
    frames(1);
    ASSERT_EQ(sent("strengthen.index"), 1);
    answer(std::move(record));
    frames(3);
  }
  std::shared_ptr<cu::View> view() {
    auto c = screen(kCultivate);
    return c ? std::dynamic_pointer_cast<cu::View>(c->m_view) : nullptr;
  }
  // Hands the tag straight to the screen with no touch involved, so a button's position or enabled
  // state is not tested here. Tags 1, 5 and 10 are roll counts; 1000 to 1002 choose the mode.
  void press(int tag) {
    screen(kCultivate)->updateMsg(tag);
    frames(3);
  }
  std::string changeOf(const char* attr) {
    auto holder = member(kCultivate, "total_attr_node");
    auto l = std::dynamic_pointer_cast<engine::LabelTTF>(holder->getChildByName(std::string("change_") + attr));
    return l ? l->getString() : "<none>";
  }
  bool commitShown() { return member(kCultivate, "commit_node")->isVisible(); }
};

TEST_F(CultivatePop, RollsTheirLabelsBarsAndTheReRoll) {
  // With the caps of level 10, pdef is 50 of 100, so 50, and hp is 100 of 1000, so 10. The bars
  // stand in the order atk, pdef, mdef, hp.
  openPop({{"strengthen_attrs", {{"atk", 200}, {"pdef", 50}, {"mdef", 0}, {"hp", 100}}},
           {"strengthen_temp", {{"atk", 100}, {"pdef", 0}, {"mdef", 0}, {"hp", 0}}}});
  ASSERT_TRUE(view());
  // The bars count the pending changes: atk 300 of 200 asks for 150.
  EXPECT_EQ(view()->bars()[0]->getCurValue(), 150) << "the client does not cut it";
  EXPECT_EQ(view()->bars()[0]->getPercentage(), 100) << "the bar draws at most full";
  EXPECT_EQ(view()->bars()[1]->getCurValue(), 50);
  EXPECT_EQ(view()->bars()[3]->getCurValue(), 10);
  press(1);
  EXPECT_TRUE(sceneShows("请选择改造类型!"));
  EXPECT_FALSE(commitShown());
  EXPECT_EQ(sent("strengthen.strengthen"), 0);

  press(1000);
  press(5);
  EXPECT_TRUE(commitShown()) << "the commit group comes before the costs are tested";
  ASSERT_EQ(sent("strengthen.strengthen"), 1);
  EXPECT_EQ(paramOf(0, "count"), "5");
  EXPECT_EQ(paramOf(0, "strengthen_id"), "1");
  answer({{"strengthen_attrs", {{"atk", 200}, {"pdef", 50}, {"mdef", 0}, {"hp", 100}}},
          {"strengthen_temp", {{"atk", -3}, {"pdef", 0}, {"mdef", 7}, {"hp", 0}}}});
  frames(2);
  EXPECT_EQ(changeOf("atk"), "-3");
  EXPECT_EQ(changeOf("pdef"), "+0");
  EXPECT_EQ(changeOf("mdef"), "+7");
  EXPECT_EQ(view()->bars()[2]->getCurValue(), 7);
  // The re-roll button repeats the count with the mode chosen now.
  auto reroll = std::dynamic_pointer_cast<host::ControlButton>(member(kCultivate, "replace_btn"));
  EXPECT_EQ(reroll->getTag(), 5);
  press(1001);
  press(reroll->getTag());
  // One again, not two: the answered roll has left the pending list, so index 0 is the re-roll.
  ASSERT_EQ(sent("strengthen.strengthen"), 1);
  EXPECT_EQ(paramOf(0, "count"), "5");
  EXPECT_EQ(paramOf(0, "strengthen_id"), "2");
  requests->fail(-3);
  frames(3);
  EXPECT_TRUE(commitShown()) << "a failed roll keeps the commit state";
  EXPECT_EQ(changeOf("atk"), "-3") << "and the previous labels";
  // Cancel sends nothing and removes the labels.
  press(cu::kTagCancel);
  EXPECT_FALSE(commitShown());
  EXPECT_EQ(changeOf("atk"), "<none>");
  EXPECT_TRUE(requests->pending.empty());
}

TEST_F(CultivatePop, ShortagesReturnToTheRollGroup) {
  openPop({{"strengthen_attrs", {{"atk", 0}, {"pdef", 0}, {"mdef", 0}}}, {"strengthen_temp", json::object()}});
  EXPECT_EQ(std::dynamic_pointer_cast<engine::LabelTTF>(member(kCultivate, "before_atk_label"))->getString(), "0")
      << "hp missing: all four show 0";
  // The status is copied, changed and set back through the store, so the other fields keep their
  // sample values.
  json status = player["user_status"];
  status["money"] = 100;
  status["coin"] = 0;
  store().setUserStatusDataByJsonData(status);
  press(1000);
  press(10);
  // The commit group is shown before the costs are tested, so a shortage has to switch back to the
  // roll buttons. Without that the player would be asked to confirm a roll that was never sent.
  EXPECT_FALSE(commitShown());
  EXPECT_TRUE(isOpen("quick_to_buy.quick_buy_money"));
  EXPECT_EQ(sent("strengthen.strengthen"), 0);
  press(1002);
  press(1);
  EXPECT_TRUE(sceneShows("钻石不足!"));
  (*store().getItemsData())["35"] = json::array({0});
  // The coin is still 0 here, so the item's message also shows that the item is tested before the
  // currency.
  press(1);
  EXPECT_TRUE(sceneShows("精炼能量体数量不足!"));
  EXPECT_EQ(sent("strengthen.strengthen"), 0);
}

}  // namespace
}  // namespace game_test
