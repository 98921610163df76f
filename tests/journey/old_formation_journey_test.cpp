// The older member summary and assistants screens over the town, opened by name (no live screen
// opens them). The summary of position 1 from the town: the empty core slot's picker puts on
// e0012, the one-key enhance and one-key equip go to the realm, the level-up pop opens and comes
// back, and the replace button's card picker puts another card at position 1, after which the
// summary saves the line-up again and closes. Then the town's formation button and, over it,
// the older assistants: card 1 dragged onto slot 4, slot 5 tapped and given a card through the
// picker, and the close button saves and takes the formation back to the town. Real touches
// throughout, a screenshot of each screen; the realm's equipment rows, line-up and assistants are
// checked against the client's after each change.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_formation/explain_info_node/equip_info_pop/equip_info_pop.h"
#include "game/ui/game_formation/formation_summary_backup/formation_summary_backup.h"
#include "host/anim/layout_node.h"
#include "host/ui/table_view.h"
#include "tests/journey/gallery_touches.h"
#include "tests/journey/journey_runner.h"
#include "tests/realm/realm_client.h"
#include "tests/support/sample_tokens.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kFrame = "game_formation";
constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kOld = "game_formation.formation_summary_backup";
constexpr const char* kOldAssist = "game_formation.formation_assistant_backup";
constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";
constexpr const char* kCardPicker = "game_formation.formation_alignment_pop";
constexpr const char* kAssistPicker = "game_formation.formation_assistant_select_pop";
constexpr const char* kLevelUp = "hero_new.card_level_up";
constexpr const char* kTrigger = "lianxie_trigger_pop";
constexpr const char* kNewMember = "1130-261204080012-a00012";
constexpr const char* kNewAssistant = "1120-261203080011-a00011";

class OldFormationJourney : public ::testing::Test {
 protected:
  OldFormationJourney()
      : j({.shotDir = std::filesystem::current_path() / "journey_shots" / "old_formation", .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  void settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  // Swipes a picker's gallery to the page of the cell, shoots it and taps the cell.
  bool tapCell(const char* view, int index) {
    if (!journey::swipeGalleryToCell(j, view, index)) return false;
    j.shootNow();
    return journey::tapGalleryCell(j, view, index);
  }
  bool idle() {
    return j.waitFor([&] { return j.ctx().network && !j.hasPop("small_loading_pop"); }, 300, "the requests");
  }
  // Lets a chain trigger pop that a change opened close by itself.
  void afterAnyTrigger() {
    settle(6);
    j.waitFor([&] { return !j.hasPop(kTrigger); }, 400, "any trigger pop closing");
  }
  void openByName(const char* view, json params = nullptr) {
    game::ControlPtr root = j.ctx().framework.static_rootControl;
    ASSERT_TRUE(root);
    root->openView(view, params.is_null() ? nullptr : game::makeParams(params));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(view); }, 120, view));
    settle(10);
    j.shootNow();
  }
  std::shared_ptr<host::LayoutNode> oldLayout() {
    game::ControlPtr c = j.control(kOld);
    auto v = c ? std::dynamic_pointer_cast<game::ui::game_formation_formation_summary_backup::View>(c->m_view) : nullptr;
    return v ? v->m_layout : nullptr;
  }
  // The button in one of the older summary's bar holders.
  engine::NodePtr barButton(const char* holder) {
    engine::NodePtr h = j.member(kOld, holder);
    return h && !h->getChildren().empty() ? h->getChildren().front() : nullptr;
  }
  json server() {
    json env = realm_test::envelope(realm_test::get(j.realm(), realm::Server::game, std::string("/api/?method=cards.open&user_token=") + rc_test::kSampleToken));
    return env["data"];
  }
  void expectRealmEqualsClient(const char* when) {
    SCOPED_TRACE(when);
    json s = server();
    EXPECT_EQ(s["alignment"], *store().getTeamData());
    EXPECT_EQ(s["assistant"], *store().getAssistant());
    EXPECT_EQ(s["equip_pos"], *store().getEquipPosData());
    for (auto it = s["equip"].begin(); it != s["equip"].end(); ++it) {
      EXPECT_EQ((*it)["level"], (*store().getEquipData())[it.key()]["level"]) << it.key();
    }
  }

  Journey j;
};

TEST_F(OldFormationJourney, TheOlderSummaryAndAssistantsOverTheTown) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town"));
  settle(30);

  // The older summary of position 1, as the town would open it.
  openByName(kOld, {{"posIndex", 1}, {"openType", "main_scene"}});
  const std::string member = (*store().getTeamData())[0];
  EXPECT_FALSE(j.member(kOld, "equip_icon_4")->isVisible());

  // The empty core slot: its picker, e0012; the picker's answer to the live summary's name
  // reaches the older pop, which shows the piece.
  ASSERT_TRUE(j.touch(kOld, "equip_node_4"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPicker); }, 120, "the slot picker"));
  settle(10);
  auto picker = std::dynamic_pointer_cast<game::ui::game_formation_explain_info_node_equip_info_pop::Model>(j.control(kSlotPicker)->m_model);
  ASSERT_TRUE(picker);
  auto at = std::find(picker->m_candidates.begin(), picker->m_candidates.end(), "e0012");
  ASSERT_NE(at, picker->m_candidates.end());
  ASSERT_TRUE(tapCell(kSlotPicker, static_cast<int>(at - picker->m_candidates.begin()) + 1));
  ASSERT_TRUE(idle());
  afterAnyTrigger();
  EXPECT_FALSE(j.hasPop(kSlotPicker));
  EXPECT_EQ((*store().getEquipPosData())["0"][3], "e0012");
  EXPECT_TRUE(j.member(kOld, "equip_icon_4")->isVisible());
  EXPECT_EQ(j.member<engine::LabelTTF>(kOld, "equip_level_4")->getString(),
            engine::loose::idText((*store().getEquipData())["e0012"]["level"]).value_or("?"));
  j.shootNow();
  expectRealmEqualsClient("after the put-on");

  // One-key enhance (104), then one-key equip (106).
  const double levelBefore = engine::loose::toNumber((*store().getEquipData())["e0001"]["level"]).value_or(0);
  ASSERT_TRUE(j.tap(barButton("node_btn_yijianqianghua")));
  settle(6);
  ASSERT_TRUE(idle());
  settle(6);
  j.shootNow();
  EXPECT_GT(engine::loose::toNumber((*store().getEquipData())["e0001"]["level"]).value_or(0), levelBefore);
  expectRealmEqualsClient("after the one-key enhance");
  ASSERT_TRUE(j.tap(barButton("node_btn_yijianhuanzhuang")));
  settle(6);
  ASSERT_TRUE(idle());
  afterAnyTrigger();
  j.shootNow();
  expectRealmEqualsClient("after the one-key equip");

  // Level-up (102): the pop opens over the hidden summary, and its back button brings it back.
  ASSERT_TRUE(j.tap(barButton("node_btn_shengji")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLevelUp); }, 300, "the level-up pop"));
  settle(10);
  j.shootNow();
  EXPECT_FALSE(oldLayout()->isVisible());
  ASSERT_TRUE(j.press(kLevelUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLevelUp); }, 300, "the level-up pop closing"));
  settle(6);
  EXPECT_TRUE(oldLayout()->isVisible());

  // Replace (105): the card picker puts another card at position 1; the summary saves the
  // line-up once more and closes.
  ASSERT_TRUE(j.tap(barButton("node_btn_tihuan")));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kCardPicker); }, 120, "the card picker"));
  settle(10);
  std::optional<int> index = store().getIndexByCardId(kNewMember);
  ASSERT_TRUE(index);
  ASSERT_TRUE(tapCell(kCardPicker, *index));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kCardPicker) && !j.hasPop(kOld); }, 600, "the picker and the summary closing"));
  ASSERT_TRUE(idle());
  settle(6);
  EXPECT_EQ((*store().getTeamData())[0], kNewMember);
  EXPECT_NE(member, kNewMember);
  j.shootNow();
  expectRealmEqualsClient("after the replacement");

  // The formation from the town's button, and the older assistants over it.
  ASSERT_TRUE(j.press(kTown, 203));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kFrame && j.hasPop(kLineUp); }, 300, "the formation"));
  settle(10);
  openByName(kOldAssist);
  const json before = *store().getAssistant();
  ASSERT_TRUE(j.drag(kOldAssist, "formation_pos_1", "formation_pos_4"));
  settle();
  j.shootNow();
  EXPECT_EQ((*store().getAssistant())[0], "0");
  EXPECT_EQ((*store().getAssistant())[3], before[0]);
  ASSERT_TRUE(j.touch(kOldAssist, "formation_pos_5"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kAssistPicker); }, 120, "the assistant picker"));
  settle(10);
  std::optional<int> free = store().getIndexByCardId(kNewAssistant);
  ASSERT_TRUE(free);
  ASSERT_TRUE(tapCell(kAssistPicker, *free));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kAssistPicker); }, 120, "the assistant picker closing"));
  afterAnyTrigger();
  EXPECT_EQ((*store().getAssistant())[4], kNewAssistant);
  EXPECT_NE(j.member(kOldAssist, "formation_pos_5")->getChildByTag(30), nullptr);
  j.shootNow();

  // Close: the list is saved and the formation goes back to the town.
  ASSERT_TRUE(j.press(kOldAssist, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town again"));
  settle(10);
  j.shootNow();
  expectRealmEqualsClient("after the assistants");
}

}  // namespace
