// The previews journey: the sample realm's returning player opens the unit previews from the
// reward icons of the missions screen (money, an item) and of the stage pop (its first-win
// rewards: card kind 1011 and equipment kind 2140, and an item of its drops), walks the card
// preview's four pops and the equipment preview's suit preview, then the owned-card pops from
// the member summary and the hero hub, and the skill pops by name in both spellings.
// Owned bonuses never reach a preview: the summary's attribute pop shows card 1's final atk
// 1279, the preview of its kind and its attribute copy the config's 500; 2140 previews at
// level 1 (atk 40, "5.0%") though the worn e0001 is level 6.
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/shared/game_data_util.h"
#include "game/ui/chapter/chapter.h"
#include "game/ui/chapter/stage/stage.h"
#include "game/ui/game_mission_scene/game_mission_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/snap_scroll_view.h"
#include "host/ui/table_view.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

// Drives a headless-style client frame by frame through the Journey fixture and checks what the
// open views show. A step presses a button tag or touches a named member, waits until a view name
// is present or gone, and only then reads labels or goes on. The view names below are therefore
// both the addresses for input and the conditions of the waits. The one test is a single chain: a
// leg closes its pops before the next begins, because a name still present would satisfy the next
// wait at once. ASSERT ends the run where later steps need the result, while EXPECT records a
// wrong value and continues.
constexpr const char* kTown = "game_main_scene";
constexpr const char* kMissions = "game_mission_scene";
constexpr const char* kBranchTab = "game_mission_scene.main_mission";
constexpr const char* kChapter = "chapter";
constexpr const char* kStage = "chapter.stage";
constexpr const char* kStagePop = "pops.stage_raid_pop";
constexpr const char* kItem = "unit_description";
constexpr const char* kCard = "unit_description.card_description";
constexpr const char* kAttrCopy = "unit_description.card_description.hero_property2nd_pop";
constexpr const char* kStepCopy = "unit_description.card_description.card_step_up_detail_pop";
constexpr const char* kChainCopy = "unit_description.card_description.formation_summary_chain_pop";
constexpr const char* kProfession = "pops.profession_tips_pop";
constexpr const char* kEquip = "unit_description.equip_description";
constexpr const char* kSuit = "unit_description.equip_description.suit_description";
constexpr const char* kFrame = "game_formation";
constexpr const char* kLineUp = "game_formation.formation_alignment_new";
constexpr const char* kSummary = "game_formation.formation_summary";
constexpr const char* kAttrPop = "hero_new.hero_property2nd_pop";
constexpr const char* kStepPop = "hero_new.card_step_up_detail_pop";
constexpr const char* kHub = "hero_new.hero_info_scene";

// Relative to the working directory of the run, so "previews" becomes journey_shots/previews under
// wherever the test binary was started.
std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

class PreviewsJourney : public ::testing::Test {
 protected:
  // The expected numbers further down, such as the atk of 1279 and the level 6 of e0001, belong to
  // this sample account; another account would need other values.
  PreviewsJourney() : j({.shotDir = shotDir("previews"), .account = journey::kSampleAccount, .settings = {}}) {}

  // Runs a fixed number of frames and checks nothing, so it cannot fail. It follows waits whose
  // condition only says that a view is there, not that its movement or layout has come to rest.
  void settle(int n = 6) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  std::string label(const char* view, const std::string& name) {
    auto l = j.member<engine::LabelTTF>(view, name);
    return l ? l->getString() : "<none>";
  }
  // The result is taken before the settling frames and returned after them, so those frames run on
  // a timeout too and do not change the answer.
  bool opened(const char* view, const char* what) {
    const bool ok = j.waitFor([&] { return j.hasPop(view); }, 300, what);
    settle(8);
    return ok;
  }
  // Unlike opened, this adds no settling frames: the next step starts as soon as the name is gone.
  bool closed(const char* view, const char* what) { return j.waitFor([&] { return !j.hasPop(view); }, 120, what); }
  // A touch that begins and ends at a point outside every panel (the top-left corner).
  void tapCorner() { j.tapAt({4, 636}); }
  // Taps reward icon n (0-based, labels skipped) of the branch tab's row of a mission id.
  bool tapMissionReward(const std::string& id, size_t n) {
    // Goes from the tab's control to its view and list. A wrong or missing type at either cast
    // gives a null pointer and then false, so the caller's ASSERT reports it rather than a crash.
    auto tab = j.control(kBranchTab);
    auto c = std::dynamic_pointer_cast<game::ui::game_mission_scene::TabControl>(tab);
    auto v = c ? std::dynamic_pointer_cast<game::ui::game_mission_scene::TabView>(c->m_view) : nullptr;
    if (!v || !v->m_list) return false;
    const auto& rows = c->rows();
    // The model's rows and the table's cells share their index, so the position of the id in
    // rows() is also the index of its cell.
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].id != id) continue;
      // Nothing is scrolled here: if the table has no cell for that index, item and rewards stay
      // null and the result is false.
      auto cell = v->m_list->cellAtIndex(static_cast<int>(i));
      auto item = cell && !cell->getChildren().empty() ? std::dynamic_pointer_cast<host::LayoutNode>(cell->getChildren().front()) : nullptr;
      engine::NodePtr rewards = item ? item->getMember("rewar_node") : nullptr;
      if (!rewards) return false;
      size_t k = 0;
      // k counts only children that are not labels. With the children icon, label, icon and n = 1,
      // the first icon moves k from 0 to 1, the label is skipped, and the second icon matches and
      // is tapped.
      for (const auto& icon : rewards->getChildren()) {
        if (std::dynamic_pointer_cast<engine::LabelTTF>(icon)) continue;
        if (k++ != n) continue;
        // The bounding box is in the coordinates of the icon's parent, so its middle has to be
        // converted by rewards and not by the icon itself.
        const engine::Rect box = icon->boundingBox();
        j.tapAt(rewards->convertToWorldSpace({box.midX(), box.midY()}));
        return true;
      }
    }
    return false;
  }
  // Neither this nor stageView checks for null. Call them only while the control exists; the waits
  // below test j.control first in their && chain for that reason.
  game::ui::chapter::View& chapterView() { return static_cast<game::ui::chapter::View&>(*j.control(kChapter)->m_view); }
  game::ui::chapter_stage::View& stageView() { return static_cast<game::ui::chapter_stage::View&>(*j.control(kStage)->m_view); }

  Journey j;
};

TEST_F(PreviewsJourney, FromTheRewardIconsThroughEveryPreviewAndTheOwnedPops) {
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 1500, "the town"));
  settle(30);
  // The first team entry. It is compared with the card behind position 1 of the formation and is
  // the card passed to the hub, so both legs speak of the same card.
  const std::string card1 = (*j.ctx().game_data->getTeamData())[0];

  // The missions screen: money of mission 3001, the item of mission 4001.
  ASSERT_TRUE(j.press(kTown, 103));
  // The tab alone is not enough: the wait also requires loading_pop to be gone before a reward in
  // the rows is tapped.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kBranchTab) && !j.hasPop("loading_pop"); }, 600, "the missions"));
  settle(20);
  ASSERT_TRUE(tapMissionReward("3001", 0));
  ASSERT_TRUE(opened(kItem, "the money preview"));
  EXPECT_EQ(label(kItem, "item_name"), "Quorath币");
  EXPECT_EQ(label(kItem, "item_detail_label"), "Quorath星的通用货币,可以用来强化角色和装备等");
  j.shootNow();
  tapCorner();
  ASSERT_TRUE(closed(kItem, "the money preview closing"));
  ASSERT_TRUE(tapMissionReward("4001", 1));
  ASSERT_TRUE(opened(kItem, "the item preview"));
  EXPECT_EQ(label(kItem, "item_name"), "中级经验芯片");
  j.shootNow();
  // The money preview was closed by a touch outside it, this one by its button, so both ways of
  // closing the same view are exercised.
  ASSERT_TRUE(j.press(kItem, 99999));
  ASSERT_TRUE(closed(kItem, "the item preview closing"));
  ASSERT_TRUE(j.press(kMissions, 99999));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kMissions); }, 120, "the missions closing"));
  settle(10);

  // The stage pop of 10202: its first-win rewards.
  ASSERT_TRUE(j.press(kTown, 200));
  // The strip must exist and accept touches, since the very next step taps its centred card. The
  // stage map below waits for its bottom layer in the same way.
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kChapter && j.control(kChapter) && chapterView().m_strip &&
                                     chapterView().m_strip->isTouchEnabled(); },
                        900, "the chapter map"));
  settle(20);
  ASSERT_TRUE(j.tap(chapterView().m_strip->getCenteredCard()));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kStage && j.control(kStage) && stageView().m_bottomLayer &&
                                     stageView().m_bottomLayer->isTouchEnabled(); },
                        900, "the stage map"));
  settle(40);
  ASSERT_TRUE(j.tap(stageView().getBlockByStageid("10202")->picture));
  ASSERT_TRUE(opened(kStagePop, "the stage pop"));

  // 801: card kind 1011 -> the card preview and its four pops.
  ASSERT_TRUE(j.press(kStagePop, 801));
  ASSERT_TRUE(opened(kCard, "the card preview"));
  EXPECT_EQ(label(kCard, "name_label"), "雷霆");
  EXPECT_EQ(label(kCard, "life_label_2"), "500") << "the config's atk, not card 1's";
  EXPECT_EQ(label(kCard, "life_label_1"), "2500");
  j.shootNow();
  // The same touch that closes the other pops must leave this one open. The four frames give it
  // the chance to close before the check looks.
  tapCorner();
  settle(4);
  EXPECT_TRUE(j.hasPop(kCard)) << "only 99999 closes the preview";
  ASSERT_TRUE(j.press(kCard, 1001));
  // The copies opened from the preview are named under card_description, the owned pops under
  // hero_new, so waiting on this name also proves which of the two was opened.
  ASSERT_TRUE(opened(kAttrCopy, "the attribute copy"));
  EXPECT_EQ(label(kAttrCopy, "atk_label"), "500");
  EXPECT_EQ(label(kAttrCopy, "hp_label"), "2500");
  EXPECT_EQ(label(kAttrCopy, "pdef_label"), "250");
  EXPECT_EQ(label(kAttrCopy, "mdef_label"), "250");
  EXPECT_EQ(label(kAttrCopy, "speed_label"), "101");
  j.shootNow();
  tapCorner();
  ASSERT_TRUE(closed(kAttrCopy, "the attribute copy closing"));
  ASSERT_TRUE(j.press(kCard, 10031));
  ASSERT_TRUE(opened(kStepCopy, "the step copy"));
  j.shootNow();
  tapCorner();
  ASSERT_TRUE(closed(kStepCopy, "the step copy closing"));
  ASSERT_TRUE(j.press(kCard, 1004));
  ASSERT_TRUE(opened(kChainCopy, "the chain copy"));
  j.shootNow();
  tapCorner();
  ASSERT_TRUE(closed(kChainCopy, "the chain copy closing"));
  ASSERT_TRUE(j.press(kCard, 900));
  ASSERT_TRUE(opened(kProfession, "the profession tips"));
  j.shootNow();
  // Here a touch on one of the pop's own nodes closes it; the hub leg closes the same pop by a
  // touch in the corner.
  ASSERT_TRUE(j.touch(kProfession, "profession_node_1"));
  ASSERT_TRUE(closed(kProfession, "the profession tips closing"));
  ASSERT_TRUE(j.press(kCard, 99999));
  ASSERT_TRUE(closed(kCard, "the card preview closing"));

  // 802: equipment kind 2140 -> the equipment preview -> 1004 -> the suit preview.
  ASSERT_TRUE(j.press(kStagePop, 802));
  ASSERT_TRUE(opened(kEquip, "the equipment preview"));
  EXPECT_EQ(label(kEquip, "equip_level_label"), "Lv.1");
  // Read from the store to show that the owned piece really has a different level from the one in
  // the label above; without that difference the Lv.1 check would prove little.
  EXPECT_EQ((*j.ctx().game_data->getEquipDataById("e0001").equip)["level"], 6) << "the worn piece of this kind";
  std::vector<std::string> values;
  for (const auto& r : j.member(kEquip, "property_total_node")->getChildren()) {
    auto row = std::dynamic_pointer_cast<host::LayoutNode>(r);
    // Rows whose single_attr_node is hidden are left out. The vector comparison below then checks
    // the texts, their order and that exactly two rows are visible.
    if (row && row->getMember("single_attr_node")->isVisible()) values.push_back(row->getLabelTTF("attr_value")->getString());
  }
  EXPECT_EQ(values, (std::vector<std::string>{"40", "5.0%"}));
  j.shootNow();
  ASSERT_TRUE(j.press(kEquip, 1004));
  ASSERT_TRUE(opened(kSuit, "the suit preview"));
  EXPECT_EQ(label(kSuit, "suit_name"), "先锋套装");
  j.shootNow();
  tapCorner();
  ASSERT_TRUE(closed(kSuit, "the suit preview closing"));
  // Closing the suit preview must take away only the top view, since the next press goes to the
  // equipment preview beneath it.
  EXPECT_TRUE(j.hasPop(kEquip));
  ASSERT_TRUE(j.press(kEquip, 99999));
  ASSERT_TRUE(closed(kEquip, "the equipment preview closing"));
  // The second press is tried only when the first returns false, so one accepted button is enough.
  ASSERT_TRUE(j.press(kStagePop, 99999) || j.press(kStagePop, 1));
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStagePop); }, 120, "the stage pop closing"));
  settle(10);

  // The owned pops: the town -> the formation -> position 1 -> the summary's attribute area.
  j.ctx().framework.openView(kTown);
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 900, "the town again"));
  settle(30);
  ASSERT_TRUE(j.press(kTown, 203));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kFrame && j.hasPop(kLineUp); }, 300, "the formation"));
  settle(10);
  ASSERT_TRUE(j.touch(kLineUp, "formation_pos_1"));
  ASSERT_TRUE(opened(kSummary, "the summary"));
  ASSERT_TRUE(j.touch(kSummary, "layer_shuxing"));
  ASSERT_TRUE(opened(kAttrPop, "the attribute pop"));
  // Floored because the label holds a whole number. The first check ties the label to the game's
  // own calculation, the second to a fixed 1279, so a calculation and a label that went wrong
  // together would still be noticed.
  const double atk = std::floor(j.ctx().game_data_util->getCardAttrsById(card1).get("atk"));
  EXPECT_EQ(label(kAttrPop, "atk_label"), engine::loose::numberText(atk));
  EXPECT_EQ(label(kAttrPop, "atk_label"), "1279");
  j.shootNow();
  tapCorner();
  ASSERT_TRUE(closed(kAttrPop, "the attribute pop closing"));
  ASSERT_TRUE(j.press(kSummary, 99999));
  ASSERT_TRUE(closed(kSummary, "the summary closing"));

  // The hub by name -> 1001, 10031, 900.
  j.ctx().framework.static_rootControl->openView(kHub, game::makeParams({{"cardId", card1}}));
  ASSERT_TRUE(opened(kHub, "the hub"));
  ASSERT_TRUE(j.press(kHub, 1001));
  ASSERT_TRUE(opened(kAttrPop, "the hub's attribute pop"));
  EXPECT_EQ(label(kAttrPop, "atk_label"), "1279");
  tapCorner();
  ASSERT_TRUE(closed(kAttrPop, "the hub's attribute pop closing"));
  ASSERT_TRUE(j.press(kHub, 10031));
  ASSERT_TRUE(opened(kStepPop, "the step overview"));
  j.shootNow();
  tapCorner();
  ASSERT_TRUE(closed(kStepPop, "the step overview closing"));
  ASSERT_TRUE(j.press(kHub, 900));
  ASSERT_TRUE(opened(kProfession, "the hub's profession tips"));
  tapCorner();
  ASSERT_TRUE(closed(kProfession, "the hub's profession tips closing"));
  ASSERT_TRUE(j.press(kHub, 99999));
  ASSERT_TRUE(closed(kHub, "the hub closing"));

  // The skill pops by name over the town, both spellings, open types 0, 1 and 2.
  j.ctx().framework.openView(kTown);
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.hasPop("game_main_scene/user_info_node"); }, 900, "the town once more"));
  settle(30);
  // A row of the table is a view name and its opening parameters. The single pop takes skill_id,
  // the _2 pop takes skill_id_1 and skill_id_2. The name is used unchanged for opening, waiting
  // and member lookup, so these have to accept the dot and the slash alike.
  struct Pop {
    const char* name;
    json params;
  } pops[] = {{"pops.skill_details_pop", {{"skill_id", 13}, {"skill_open_type", 0}}},
              {"pops/skill_details_pop", {{"skill_id", 11}, {"skill_open_type", 2}}},
              {"pops.skill_details_pop_2", {{"skill_id_1", 13}, {"skill_id_2", 14}, {"skill_open_type", 1}}},
              {"pops/skill_details_pop_2", {{"skill_id_1", 15}, {"skill_id_2", 16}, {"skill_open_type", 0}}}};
  for (const Pop& p : pops) {
    // Adds the pop's name to a failure inside the loop, where the messages are the same for the
    // four rows.
    SCOPED_TRACE(p.name);
    j.ctx().framework.static_rootControl->openView(p.name, game::makeParams(p.params));
    ASSERT_TRUE(opened(p.name, "a skill pop"));
    // The single pop's members have no suffix, the double pop's first side ends in _1:
    // open_type_label against open_type_label_1.
    const std::string first = p.params.contains("skill_id") ? "" : "_1";
    // Visible is expected for open type 0 alone, so for the first and last rows of the table;
    // types 2 and 1 in the middle rows must hide it.
    EXPECT_EQ(j.member(p.name, "open_type_label" + first)->isVisible(), p.params["skill_open_type"] == 0) << "the first side's open rows";
    j.shootNow();
    ASSERT_TRUE(j.touch(p.name, std::string(p.params.contains("skill_id") ? "skill_name_label" : "skill_name_label_1")));
    ASSERT_TRUE(closed(p.name, "a skill pop closing"));
  }
}

}  // namespace
