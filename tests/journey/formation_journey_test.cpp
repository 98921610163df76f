// The formation journey: the sample realm's returning player goes from the town's formation
// button through the line-up tab (a drag onto an empty reserve, a refused drop on a locked
// one, the card picker and its announced chain), the member summary (an empty slot's picker,
// the slot action pop and its exchange picker, the one-key buttons, the equipment master and
// chain pops), the leader picker and its success pop, the assistants tab (the assistant
// picker, an activation, a swap) and back to the town; then the town's team icon opens the
// summary and its replace button the card picker. After each change the combat label and the
// summary show the refreshed state's values, and the realm's lists, rows, levels and leader
// equal the client's.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/game_data_util.h"
#include "game/shared/table_view_helper.h"
#include "game/ui/game_formation/explain_info_node/equip_info_pop/equip_info_pop.h"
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
constexpr const char* kPicker = "game_formation.formation_alignment_pop";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* kSlotPicker = "game_formation.explain_info_node.equip_info_pop";
constexpr const char* kSlotPop = "game_formation.formation_summary_equip_pop";
constexpr const char* kMasterPop = "game_formation.formation_summary_equip_master_pop";
constexpr const char* kChainList = "game_formation.formation_summary_chain_pop";
constexpr const char* kLeader = "game_formation.formation_leader_select_pop";
constexpr const char* kLeaderDone = "game_formation.formation_leader_success_anim_pop";
constexpr const char* kTrigger = "lianxie_trigger_pop";
constexpr const char* kAssist = "game_formation.formation_assistant";
constexpr const char* kAssistPicker = "game_formation.formation_assistant_select_pop";
constexpr const char* G = "1070-261207080006-a00006";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

std::string floorText(double v) { return engine::loose::numberText(std::floor(v)); }

class FormationJourney : public ::testing::Test {
 protected:
  FormationJourney() : j({.shotDir = shotDir("formation"), .account = journey::kSampleAccount}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  json team() { return *store().getTeamData(); }
  std::string label(const char* view, const char* name) {
    auto l = j.member<engine::LabelTTF>(view, name);
    return l ? l->getString() : "<none>";
  }
  std::string combatNow() { return floorText(static_cast<double>(j.ctx().game_data_util->getTotalCombat())); }
  bool settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
    return true;
  }
  bool idle() {
    return j.waitFor([&] { return j.ctx().network && !j.hasPop("small_loading_pop"); }, 300, "the requests");
  }
  // The realm's state of the player.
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
    EXPECT_EQ(s["leader_card_id"], store().getLeaderIdData().value_or(""));
    for (auto it = s["equip"].begin(); it != s["equip"].end(); ++it) {
      EXPECT_EQ((*it)["level"], (*store().getEquipData())[it.key()]["level"]) << it.key();
    }
  }
  // The chain the trigger pop shows, then waits for it to close itself.
  std::string announced() {
    if (!j.waitFor([&] { return j.hasPop(kTrigger); }, 300, "the chain trigger pop")) return "";
    settle(20);
    std::string name = label(kTrigger, "chain_name");
    j.waitFor([&] { return !j.hasPop(kTrigger); }, 400, "the trigger pop closing");
    return name;
  }

  Journey j;
};

TEST_F(FormationJourney, FromTheTownThroughEveryFormationScreenAndBack) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town"));
  settle(30);

  // The town's formation button.
  ASSERT_TRUE(j.press(kTown, 203));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kFrame && j.hasPop(kLineUp); }, 300, "the formation"));
  settle(10);
  EXPECT_EQ(label(kLineUp, "zhandouli_lb"), combatNow());

  // Reserve 7 onto the empty 8, then onto the locked 9.
  ASSERT_TRUE(j.drag(kLineUp, "formation_pos_7", "formation_pos_8"));
  settle();
  EXPECT_EQ(team()[6], "0");
  EXPECT_EQ(team()[7], G);
  ASSERT_TRUE(j.drag(kLineUp, "formation_pos_8", "formation_pos_9"));
  settle();
  EXPECT_EQ(team()[7], G);
  EXPECT_EQ(team()[8], "-1");

  // The emptied 7 opens the card picker; the card of character 11 joins the assisting 10.
  ASSERT_TRUE(j.touch(kLineUp, "formation_pos_7"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 120, "the card picker"));
  settle(10);
  std::optional<int> index = store().getIndexByCardId("1110-261202080010-a00010");
  ASSERT_TRUE(index);
  ASSERT_TRUE(journey::tapGalleryCell(j, kPicker, *index));
  EXPECT_EQ(announced(), "空陆");
  ASSERT_TRUE(idle());
  EXPECT_FALSE(j.hasPop(kPicker));
  expectRealmEqualsClient("after the pick");

  // Position 2: the summary, after the line-up was saved.
  const std::string card2 = team()[1];
  ASSERT_TRUE(j.touch(kLineUp, "formation_pos_2"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 300, "the summary"));
  settle(10);
  auto attrs = j.ctx().game_data_util->getCardAttrsById(card2);
  EXPECT_EQ(label(kSummary, "attr_atk_label"), floorText(attrs.get("atk")));
  const double pdef = attrs.get("pdef");

  // The empty armour slot: its picker, the armour e0009, the chain "坚甲", a higher pdef.
  ASSERT_TRUE(j.touch(kSummary, "equip_node_2"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPicker); }, 120, "the slot picker"));
  settle(10);
  auto picker = std::dynamic_pointer_cast<game::ui::game_formation_explain_info_node_equip_info_pop::Model>(
      j.control(kSlotPicker)->m_model);
  auto at = std::find(picker->m_candidates.begin(), picker->m_candidates.end(), "e0009");
  ASSERT_NE(at, picker->m_candidates.end());
  ASSERT_TRUE(journey::tapGalleryCell(j, kSlotPicker, static_cast<int>(at - picker->m_candidates.begin()) + 1));
  EXPECT_EQ(announced(), "坚甲");
  ASSERT_TRUE(idle());
  const double pdefNow = j.ctx().game_data_util->getCardAttrsById(card2).get("pdef");
  EXPECT_GT(pdefNow, pdef);
  EXPECT_EQ(label(kSummary, "attr_pdef_label"), floorText(pdefNow));
  expectRealmEqualsClient("after the put-on");

  // The weapon slot: the action pop, its exchange, the picker naming e0001's wearer.
  ASSERT_TRUE(j.touch(kSummary, "equip_node_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPop); }, 120, "the slot action pop"));
  settle(10);
  ASSERT_TRUE(j.press(kSlotPop, 104));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSlotPicker) && !j.hasPop(kSlotPop); }, 120, "the exchange picker"));
  settle(10);
  ASSERT_TRUE(j.press(kSlotPicker, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSlotPicker); }, 120, "the picker closing"));

  // One-key enhance, one-key equip, the equipment master pop and the chain list.
  ASSERT_TRUE(j.press(kSummary, 104));
  settle(6);
  ASSERT_TRUE(idle());
  settle(6);
  expectRealmEqualsClient("after the one-key enhance");
  ASSERT_TRUE(j.press(kSummary, 106));
  settle(6);
  ASSERT_TRUE(idle());
  settle(6);
  expectRealmEqualsClient("after the one-key equip");
  j.waitFor([&] { return !j.hasPop(kTrigger); }, 400, "any trigger pop closing");
  ASSERT_TRUE(j.press(kSummary, 107));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kMasterPop); }, 120, "the master pop"));
  settle(10);
  j.ctx().engine.director.getTouchDispatcher().touchBegan(1, {5, 5});
  j.ctx().engine.director.getTouchDispatcher().touchEnded(1, {5, 5});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kMasterPop); }, 120, "the master pop closing"));
  ASSERT_TRUE(j.touch(kSummary, "layer_skill_chain"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kChainList); }, 120, "the chain list"));
  settle(10);
  j.ctx().engine.director.getTouchDispatcher().touchBegan(1, {5, 5});
  j.ctx().engine.director.getTouchDispatcher().touchEnded(1, {5, 5});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kChainList); }, 120, "the chain list closing"));
  ASSERT_TRUE(j.press(kSummary, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kSummary); }, 120, "the summary closing"));
  settle(130);  // the label rolls to the new total over 2 s
  EXPECT_EQ(label(kLineUp, "zhandouli_lb"), combatNow());

  // The leader: position 2, confirmed; the success pop closes itself.
  ASSERT_TRUE(j.press(kLineUp, 201));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLeader); }, 300, "the leader picker"));
  settle(10);
  ASSERT_TRUE(j.touch(kLeader, "formation_pos_2"));
  settle();
  ASSERT_TRUE(j.press(kLeader, 1001));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kLeaderDone); }, 300, "the leader success pop"));
  settle(30);
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kLeaderDone); }, 400, "the success pop closing"));
  EXPECT_EQ(store().getLeaderIdData().value_or(""), card2);
  expectRealmEqualsClient("after the leader");

  // The assistants: position 4 gets a card, is activated, then card 1 moves onto 5.
  ASSERT_TRUE(j.press(kFrame, 102));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kAssist); }, 120, "the assistants tab"));
  settle(10);
  ASSERT_TRUE(j.touch(kAssist, "formation_pos_4"));
  settle();
  ASSERT_TRUE(j.press(kAssist, 104));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kAssistPicker); }, 120, "the assistant picker"));
  settle(10);
  std::optional<int> free = store().getIndexByCardId("1120-261203080011-a00011");
  ASSERT_TRUE(free);
  ASSERT_TRUE(journey::tapGalleryCell(j, kAssistPicker, *free));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kAssistPicker); }, 120, "the assistant picker closing"));
  EXPECT_EQ((*store().getAssistant())[3], "1120-261203080011-a00011");
  ASSERT_TRUE(j.press(kAssist, 20));
  settle(6);
  ASSERT_TRUE(idle());
  settle(4);
  EXPECT_EQ((*store().getAssisActiveData())[3], true);
  ASSERT_TRUE(j.drag(kAssist, "formation_pos_1", "formation_pos_5"));
  settle();
  EXPECT_EQ((*store().getAssistant())[0], "0");

  // Back: the assistants are saved and the town comes back.
  ASSERT_TRUE(j.press(kAssist, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown; }, 600, "the town again"));
  settle(10);
  expectRealmEqualsClient("after the assistants");
  EXPECT_EQ(server()["assis_active"], *store().getAssisActiveData());

  // The town's team icon 1: the summary, its replace button, a card, and the summary closes
  // after saving once more.
  j.control(kTown)->updateMsg("heroclick", {{"num", 1}});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSummary); }, 120, "the summary from the town"));
  settle(10);
  EXPECT_EQ(label(kSummary, "attr_atk_label"), floorText(j.ctx().game_data_util->getCardAttrsById(team()[0]).get("atk")));
  ASSERT_TRUE(j.press(kSummary, 105));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 120, "the picker from the summary"));
  settle(10);
  std::optional<int> other = store().getIndexByCardId("1130-261204080012-a00012");
  ASSERT_TRUE(other);
  ASSERT_TRUE(journey::tapGalleryCell(j, kPicker, *other));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPicker) && !j.hasPop(kSummary); }, 600, "the picker and summary closing"));
  EXPECT_EQ(team()[0], "1130-261204080012-a00012");
  settle(6);
  expectRealmEqualsClient("after the town's replacement");
  EXPECT_GE(j.shots().size(), 12u);
}

}  // namespace
