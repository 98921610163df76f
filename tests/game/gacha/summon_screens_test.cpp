// The summon draw pops over the real framework with the sample player: what a draw reply
// caches (a ten draw keeps the single type's countdown), the free single with no diamonds,
// "gacha_again" drawing without a check, and the equipment tutorial reply opening no result.
#include <gtest/gtest.h>

#include "engine/platform/loose.h"
#include "game/gacha/gacha_rules.h"
#include "game/ui/gacha/summon_support.h"
#include "tests/game/formation/formation_screen_fixture.h"

namespace game_test {
namespace {

namespace gs = game::ui::gacha_support;
using game::gacha::Twin;
using game::gacha::twinInfo;

// The same path that openerOf gives for the card's diamond buttons.
constexpr const char* kDiamond = "gacha.card_gacha.card_taikongquan_gacha";
constexpr const char* kEquipEnergy = "gacha.equip_gacha.equip_energy_gacha";

// Opens the draw pops on their own by filling the cache that the panel would have filled. The last
// panel test goes the whole way through a real reply instead.
class SummonScreens : public FormationScreens {
 protected:
  void setCoin(double coin) {
    json status = player["user_status"];
    status["coin"] = coin;
    store().setUserStatusDataByJsonData(status);
  }
  // Stores an offer under the panel's key as if its list reply had come in. The running countdown
  // is cached separately, so a test that depends on it has to set that too.
  void panelReply(const char* key, double freeSeconds) {
    gs::cacheReply(*ctx, key,
                   {{"gacha_all", {{"1001", 1}, {"4001", 1}, {"2001", 1}, {"3001", 1}}},
                    {"gacha_freetimes", {{"2001", freeSeconds}}},
                    {"energy_slot", 40}});
  }
  // A screen that is not open ends this helper early but not the test, which then goes on and
  // fails at its next check.
  void press(const char* view, game::MsgKey msg, json data = json::object()) {
    auto c = screen(view);
    ASSERT_TRUE(c);
    c->updateMsg(std::move(msg), std::move(data));
    frames(3);
  }
  // Looks through the pending requests from the oldest on, so a draw left unanswered hides any
  // later one. Tests that draw twice clear the list in between.
  std::string drawnType() {
    for (auto& p : requests->pending) {
      if (p.url.find("get_gacha") != std::string::npos) return engine::loose::idText(p.params["gacha_type"]).value_or("");
    }
    return "";
  }
};

TEST_F(SummonScreens, ATenDrawReplyKeepsTheSingleCountdownAndFeedsThePanel) {
  panelReply("card_gacha_card", 500);
  gs::cacheCountdown(*ctx, twinInfo(Twin::Card), 500);
  // Enough for the ten's price, so the request below comes from a paid draw.
  setCoin(9999);
  open(kDiamond);
  frames(3);
  press(kDiamond, 300);
  ASSERT_EQ(drawnType(), "3001");
  // The reply differs from the seeded cache in both values watched: the countdown goes from 500 to
  // 777 and the slot from 40 to 50. An unchanged cache would therefore be noticed.
  answer({{"new_card", json::array()},
          {"continue", "3001"},
          {"gacha_all", {{"2001", 1}, {"3001", 1}}},
          {"gacha_freetimes", {{"2001", 777}}},
          {"energy_slot", 50}});
  frames(3);
  EXPECT_EQ(gs::cachedCountdown(*ctx, twinInfo(Twin::Card)), 777) << "the ten reply names only the single's countdown";
  EXPECT_EQ(gs::cachedReply(*ctx, "card_gacha_card")["energy_slot"], 50);
  // One reply has to reach two entries, the panel's and the pop's own; otherwise the panel would
  // show the old slot once the pop is closed.
  EXPECT_EQ(gs::cachedReply(*ctx, "card_gacha_taikongquan")["energy_slot"], 50);
}

TEST_F(SummonScreens, TheSingleFollowsTheCountdownNowAndAgainDrawsUnchecked) {
  panelReply("card_gacha_card", 0);
  gs::cacheCountdown(*ctx, twinInfo(Twin::Card), 0);
  setCoin(0);
  open(kDiamond);
  frames(3);
  press(kDiamond, 200);
  EXPECT_EQ(drawnType(), "2001") << "free with no diamonds";
  // Drops the free draw's request, so the checks that follow can see only what the later presses
  // send.
  requests->pending.clear();

  // The pop stays open while the cached countdown changes from 0 to 12. The next press must
  // already refuse, so the countdown is read at the press and not kept from opening.
  gs::cacheCountdown(*ctx, twinInfo(Twin::Card), 12);
  press(kDiamond, 200);
  EXPECT_EQ(drawnType(), "") << "counting and short: the tip only";
  press(kDiamond, 300);
  EXPECT_EQ(drawnType(), "") << "no diamonds and no ticket";

  // The continue type comes from the pop's own cached reply. Coins are still 0, so button 300 has
  // just been refused; the same button through gacha_again draws all the same.
  gs::cacheReply(*ctx, "card_gacha_taikongquan", {{"continue", "3001"}, {"gacha_all", {{"3001", 1}}}});
  press(kDiamond, "gacha_again", {{"btnIndex", 300}});
  EXPECT_EQ(drawnType(), "3001") << "again draws the continue type without a check";
}

// The card panel offers the tutorial's free draw first; once an energy draw is made the panel
// beneath shows the offer after it: the energy single's price and the energy blocks left.
TEST_F(SummonScreens, ThePanelShowsTheOfferAfterTheTutorialDraw) {
  const char* panel = "gacha.card_gacha";
  const char* energyPop = "gacha.card_gacha.card_energy_gacha";
  const json after = {{"1001", 1}, {"4001", 1}, {"2001", 1}, {"3001", 1}};
  // The two offers differ only in 999, which takes the single slot from 1001 for as long as it is
  // present.
  json before = after;
  before["999"] = 1;
  open(panel);
  ASSERT_EQ(sent("gacha.get_all_gacha"), 1);
  answer({{"gacha_all", before}, {"gacha_freetimes", {{"2001", 0}}}, {"energy_slot", 0}});
  frames(3);
  ASSERT_TRUE(isOpen(panel));
  // Captures the panel, so the labels are read from the screen beneath, also after the pop has
  // opened and closed over it.
  auto label = [&](const char* name) {
    engine::NodePtr n = member(panel, name);
    auto t = std::dynamic_pointer_cast<engine::LabelTTF>(n);
    return t ? t->getString() : std::string("<none>");
  };
  EXPECT_EQ(label("cost_one_energy_label"), "0") << "the tutorial's draw is free";
  // Item and price are taken from the configured row, at positions 1 and 2 of its first consume
  // entry, so the test holds when the price is changed.
  const json& single = ctx->config.getConfigTable("gacha")->at("1001");
  const std::string item = engine::loose::idText(single.at("consume").at(0).at(1)).value_or("");
  const std::string price = engine::loose::numberText(single.at("consume").at(0).at(2).get<double>());
  // Set before the draw, so the 4 can show up later only if the panel looks up the item of the new
  // single's row.
  store().updateMoreItemDataByJsonData({{item, {4}}});  // the blocks left after the draw
  // Button numbers belong to the screen that gets them: on the panel 300 opens the energy pop,
  // while in the diamond pop it is the ten draw.
  press(panel, 300);
  ASSERT_TRUE(isOpen(energyPop));
  press(energyPop, 400);
  ASSERT_EQ(drawnType(), "999");
  // The reply no longer lists 999, so the single slot falls back to 1001, and with it the price
  // and the item the panel has to show.
  answer({{"new_card", json::array()}, {"continue", "1001"}, {"gacha_all", after},
          {"gacha_freetimes", {{"2001", 0}}}, {"energy_slot", 10}});
  frames(3);
  requests->pending.clear();
  // Message 99999 closes the pop; the labels are read only after that, when the panel is on top
  // again.
  press(energyPop, 99999);
  ASSERT_FALSE(isOpen(energyPop));
  EXPECT_EQ(label("cost_one_energy_label"), price) << "the energy single, not the tutorial's draw";
  EXPECT_EQ(label("own_energy_label"), "4") << "the energy blocks, not the tutorial row's item";
}

TEST_F(SummonScreens, TheEquipmentTutorialReplyOpensNoResult) {
  panelReply("equip_gacha_equip", 0);
  open(kEquipEnergy);
  frames(3);
  // Passes a finished draw to the pop as message 1000. Button and equipment are the same in both
  // calls, but the tutorial type 999 must open nothing, while 1001, which also names a continue
  // type, opens the result.
  press(kEquipEnergy, 1000, {{"gacha_type", "999"}, {"btntag", 400}, {"data", {{"new_equip", {{2120, "x"}}}}}});
  EXPECT_FALSE(isOpen("gacha.equip_gacha.equip_gacha_pop"));
  press(kEquipEnergy, 1000, {{"gacha_type", "1001"}, {"btntag", 400}, {"data", {{"new_equip", {{2120, "x"}}}, {"continue", "1001"}}}});
  EXPECT_TRUE(isOpen("gacha.equip_gacha.equip_gacha_pop"));
}

}  // namespace
}  // namespace game_test
