// The leader-mode journey: over the town, the captain detail opened by name (no live screen
// opens it): captain 1 activated with exactly its fragments, captain 2 set to fight, the second
// attributes closed by a touch outside, a skill slot of each kind; the step-up through a slot, a
// pick, the request, the celebration and the success pop; the skin-up of captain 2 and the
// refusal of captain 4; back to the detail and closed. Then the level-up by name (a tap, a 2 s
// hold, confirm), the four small pops and the hero's success pop by name. A second journey logs
// in the tutorial account at step 605 and steps up twice through 607 and 612, and the close at
// 614 opens the town; a third loses the second step-up's reply after the realm stepped up, and
// the refused retry still reaches 614 and the town.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/http_client.h"
#include "engine/platform/loose.h"
#include "engine/render/label_ttf.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/network.h"
#include "game/ui/game_captain_new/captain_detail/captain_detail.h"
#include "game/ui/game_captain_new/captain_levelup/captain_levelup.h"
#include "game/ui/game_captain_new/captain_skinup/captain_skinup.h"
#include "game/ui/game_captain_new/captain_stepup/captain_stepup.h"
#include "game/ui/game_captain_new/captain_stepup_sel_material_pop/captain_stepup_sel_material_pop.h"
#include "host/ui/table_view.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/gallery_touches.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kDetail = "game_captain_new.captain_detail";
constexpr const char* kAttrs = "game_captain_new.captain_detail_property_2nd_pop";
constexpr const char* kLevelUp = "game_captain_new.captain_levelup";
constexpr const char* kSkinUp = "game_captain_new.captain_skinup";
constexpr const char* kStepUp = "game_captain_new.captain_stepup";
constexpr const char* kPicker = "game_captain_new.captain_stepup_sel_material_pop";
constexpr const char* kSuccess = "game_captain_new.captain_stepup_success_pop";
constexpr const char* kSkill = "pops/skill_details_pop";
constexpr const char* kSkill2 = "pops/skill_details_pop_2";
constexpr const char* kDrama = "guide/drama_dialog_pop";
constexpr const char* kPointer = "guide/guide_dialog_pop";

engine::Vec2 worldCentre(const engine::NodePtr& n) {
  if (!n) return {};
  const engine::Size s = n->getContentSize();
  return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

class LeaderJourney : public ::testing::Test {
 protected:
  explicit LeaderJourney(const char* account = journey::kSampleAccount, const char* shots = "leader")
      : j({.shotDir = shotDir(shots), .account = account}) {}

  game::GameData& store() { return *j.ctx().game_data; }
  const json& info() { return *store().getLeaderInfoData(); }
  void settle(int n = 4) {
    for (int i = 0; i < n; ++i) j.frame();
  }
  bool idle() {
    return j.waitFor([&] { return !j.hasPop("small_loading_pop"); }, 300, "the requests");
  }
  bool toTown() {
    j.startClient();
    const bool ok = j.waitFor([&] { return j.screen() == kTown; }, 1500, "the town");
    settle(30);
    return ok;
  }
  bool openByName(const char* view, game::ScreenParamsPtr params = nullptr) {
    game::ControlPtr town = j.control(kTown);
    if (!town) return false;
    town->openView(view, std::move(params));
    const bool ok = j.waitFor([&] { return j.hasPop(view); }, 120, view);
    settle(6);
    return ok;
  }
  bool closed(const char* view) { return j.waitFor([&] { return !j.hasPop(view); }, 120, view); }
  // A real touch on the list cell at position `index` of the view's captain list.
  bool tapCell(const char* view, int index) {
    host::TableView* list = journey::tableViewOf(j, view);
    if (!list) return false;
    for (const auto& child : list->getContainer()->getChildren()) {
      auto cell = std::dynamic_pointer_cast<host::TableViewCell>(child);
      if (!cell || cell->getIdx() != index) continue;
      const engine::Size size = list->getContentSize();
      j.tapAt(cell->convertToWorldSpace({size.width / 2, size.height / 8}));
      settle();
      return true;
    }
    return false;
  }
  // Any touch closes a skill pop.
  bool dismiss(const char* view) {
    j.tapAt({20, 20});
    return closed(view);
  }
  bool tipShown(const std::string& text) {
    bool found = false;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
      if (auto l = dynamic_cast<const engine::LabelTTF*>(n); l && l->getString() == text) found = true;
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    if (auto scene = j.ctx().engine.director.getRunningScene()) walk(scene);
    return found;
  }

  Journey j;
};

TEST_F(LeaderJourney, TheCaptainScreensOverTheTown) {
  ASSERT_TRUE(toTown());
  ASSERT_TRUE(openByName(kDetail));
  auto* detail = dynamic_cast<game::ui::game_captain_new_captain_detail::Model*>(j.control(kDetail)->m_model.get());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->getLeaderIdTable(), (std::vector<std::string>{"4", "2", "3", "1"}));

  // Captain 1 (last in the list) owns exactly its fragments: the confirm, OK, the activation.
  const double money = store().getUserStatusData()->at("money").get<double>();
  ASSERT_TRUE(tapCell(kDetail, 3));
  EXPECT_EQ(detail->m_selLeaderId, "1");
  ASSERT_TRUE(j.press(kDetail, 13));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop("global_pop"); }, 60, "the confirm"));
  settle(4);
  ASSERT_TRUE(j.press("global_pop", 2));
  ASSERT_TRUE(idle());
  settle(30);
  EXPECT_EQ(info()["leader"]["1"]["actived"], true);
  EXPECT_EQ(store().getUserStatusData()->at("money").get<double>(), money - 1000);
  EXPECT_EQ(detail->m_selLeaderId, "1") << "the selection followed the captain";
  EXPECT_EQ(detail->m_selIndex, 3);

  // Captain 2 (second) to fight.
  ASSERT_TRUE(tapCell(kDetail, 1));
  EXPECT_EQ(detail->m_selLeaderId, "2");
  ASSERT_TRUE(j.press(kDetail, 12));
  ASSERT_TRUE(idle());
  settle(10);
  EXPECT_EQ(info()["leader_in_use"], 2);
  EXPECT_EQ(detail->m_selIndex, 1) << "the captain in fight moved ahead";
  EXPECT_TRUE(j.member(kDetail, "icon_yichuzhan")->isVisible());

  // The second attributes, closed by a touch outside the panel.
  ASSERT_TRUE(j.press(kDetail, 11));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kAttrs); }, 60, "the second attributes"));
  settle(6);
  j.tapAt({40, 600});
  ASSERT_TRUE(closed(kAttrs));

  // A skill slot of each kind (captain 2: general attack, locked, state 1, state 2, ultimate).
  struct Slot {
    const char* node;
    const char* pop;
  };
  for (const Slot& s : {Slot{"skill_node_0", kSkill}, Slot{"skill_node_1", kSkill}, Slot{"skill_node_2", kSkill2},
                        Slot{"skill_node_3", kSkill}, Slot{"skill_node_4", kSkill}}) {
    SCOPED_TRACE(s.node);
    ASSERT_TRUE(j.touch(kDetail, s.node));
    ASSERT_TRUE(j.waitFor([&] { return j.hasPop(s.pop); }, 60, s.pop));
    settle(6);
    ASSERT_TRUE(dismiss(s.pop));
  }

  // The step-up: slot 1, a pick, the request, the celebration, the success pop.
  ASSERT_TRUE(j.press(kDetail, 103));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStepUp) && !j.hasPop(kDetail); }, 120, "the step-up"));
  settle(10);
  ASSERT_TRUE(j.touch(kStepUp, "material_node_1"));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPicker); }, 60, "the picker"));
  settle(10);
  game::ControlPtr picker = j.control(kPicker);
  auto pickerView = std::dynamic_pointer_cast<game::ui::game_captain_new_captain_stepup_sel_material_pop::View>(picker->m_view);
  ASSERT_TRUE(pickerView);
  auto* pickerModel =
      dynamic_cast<game::ui::game_captain_new_captain_stepup_sel_material_pop::Model*>(picker->m_model.get());
  ASSERT_TRUE(pickerModel && pickerModel->material_id_table.size() >= 5);
  const std::string picked = pickerModel->material_id_table[4];
  pickerView->tapCell(4);  // the fifth candidate into slot 1
  ASSERT_TRUE(closed(kPicker));
  settle(4);
  auto* stepModel = dynamic_cast<game::ui::game_captain_new_captain_stepup::Model*>(j.control(kStepUp)->m_model.get());
  ASSERT_TRUE(stepModel);
  EXPECT_EQ(stepModel->materialIdTable[0], picked);
  ASSERT_TRUE(j.press(kStepUp, 1102));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSuccess); }, 600, "the celebration and the success pop"));
  settle(30);
  EXPECT_EQ(info()["leader_c_id"], 3002);
  j.tapAt({480, 320});
  ASSERT_TRUE(closed(kSuccess));
  settle(10);
  EXPECT_TRUE(j.member(kStepUp, "node_all_property")->isVisible()) << "ready again";

  // The skin-up: captain 2 raised, captain 4 refused.
  ASSERT_TRUE(j.press(kStepUp, 104));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSkinUp) && !j.hasPop(kStepUp); }, 120, "the skin-up"));
  settle(10);
  auto skin = std::dynamic_pointer_cast<game::ui::game_captain_new_captain_skinup::View>(j.control(kSkinUp)->m_view);
  ASSERT_TRUE(skin);
  ASSERT_TRUE(tapCell(kSkinUp, 0));
  EXPECT_EQ(skin->state().m_leader_id, "2");
  ASSERT_TRUE(j.press(kSkinUp, 1102));
  ASSERT_TRUE(idle());
  settle(90);
  EXPECT_EQ(info()["leader"]["2"]["skin_step"], 4);
  ASSERT_TRUE(tapCell(kSkinUp, 1));
  EXPECT_EQ(skin->state().m_leader_id, "4");
  ASSERT_TRUE(j.press(kSkinUp, 1102));
  settle(6);
  EXPECT_TRUE(tipShown("等级不足！"));
  EXPECT_EQ(info()["leader"]["4"]["skin_step"], 10);
  ASSERT_TRUE(j.press(kSkinUp, 101));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kDetail) && !j.hasPop(kSkinUp); }, 120, "the detail again"));
  settle(10);
  ASSERT_TRUE(j.press(kDetail, 99999));
  ASSERT_TRUE(closed(kDetail));

  // The level-up by name: a tap, a 2 s hold, confirm.
  ASSERT_TRUE(openByName(kLevelUp));
  auto lv = std::dynamic_pointer_cast<game::ui::game_captain_new_captain_levelup::View>(j.control(kLevelUp)->m_view);
  ASSERT_TRUE(lv);
  ASSERT_TRUE(j.touch(kLevelUp, "material_node_1"));
  settle(12);
  EXPECT_EQ(lv->shownCounts()[0], 43) << "one of the two stacks' 44";
  ASSERT_TRUE(j.hold(kLevelUp, "material_node_4", 120));
  settle(12);
  const double preview = lv->previewLevel();
  EXPECT_GT(preview, 10);
  ASSERT_TRUE(j.press(kLevelUp, 1102));
  ASSERT_TRUE(j.waitFor([&] { return info()["leader_lv"].get<double>() == preview; }, 300, "the new level"));
  settle(90);
  ASSERT_TRUE(j.press(kLevelUp, 99999));
  ASSERT_TRUE(closed(kLevelUp));

  // The four small pops and the hero's success pop, by name.
  ASSERT_TRUE(openByName("game_captain_new.captain_levelup_pop"));
  ASSERT_TRUE(j.press("game_captain_new.captain_levelup_pop", 99999));
  ASSERT_TRUE(closed("game_captain_new.captain_levelup_pop"));
  ASSERT_TRUE(openByName("game_captain_new.captain_skinup_pop", game::makeParams({{"leader_id", "2"}})));
  EXPECT_EQ(j.member<engine::LabelTTF>("game_captain_new.captain_skinup_pop", "cost_label")->getString(), "2500");
  ASSERT_TRUE(j.press("game_captain_new.captain_skinup_pop", 99999));
  ASSERT_TRUE(closed("game_captain_new.captain_skinup_pop"));
  ASSERT_TRUE(openByName("game_captain_new.captain_stepup_pop"));
  ASSERT_TRUE(j.press("game_captain_new.captain_stepup_pop", 99999));
  ASSERT_TRUE(closed("game_captain_new.captain_stepup_pop"));
  ASSERT_TRUE(openByName("game_captain_new.captain_detail_patch_pop", game::makeParams()));
  j.tapAt({480, 320});
  ASSERT_TRUE(closed("game_captain_new.captain_detail_patch_pop"));
  ASSERT_TRUE(openByName(kSuccess, game::makeParams({{"pre_card_cid", 1010}, {"pre_card_lv", 35}, {"openType", "card_stepup"}})));
  EXPECT_EQ(j.member<engine::LabelTTF>(kSuccess, "bmlabel_step_2")->getString(), "+1");
  j.tapAt({480, 320});
  ASSERT_TRUE(closed(kSuccess));
  EXPECT_EQ(j.screen(), kTown);
}

class LeaderTutorialJourney : public LeaderJourney {
 protected:
  LeaderTutorialJourney() : LeaderJourney("sample_10605", "leader_tutorial") {}
  // Lets dialogues, pointers and pops pass until `done` holds.
  bool through(const std::function<bool()>& done, const char* what) {
    return j.waitFor(done, 2400, what, [&] {
      if (j.hasPop(kDrama) && j.frames() % 20 == 0) journey::touchDialogue(j);
    });
  }
};

TEST_F(LeaderTutorialJourney, TwoStepUpsThroughTheTutorial) {
  ASSERT_TRUE(toTown());
  game::GameGuideController& guide = j.ctx().game_guide_controller;
  EXPECT_EQ(guide.getIdByTeam(1), 605);
  ASSERT_TRUE(openByName(kStepUp));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPointer); }, 120, "the pointer on the step-up button"));
  settle(6);

  ASSERT_TRUE(j.press(kStepUp, 1102));
  ASSERT_TRUE(through([&] { return j.hasPop(kSuccess) && !j.hasPop(kDrama); }, "607 and the success pop"));
  EXPECT_EQ(guide.getIdByTeam(1), 612);
  settle(20);
  // The pointer lets through only touches on its target, the step-up button; one there closes
  // the success pop (its layer claims it first).
  j.tapAt(worldCentre(j.member(kStepUp, "btn_stepup")));  // hidden with its frame during the success pop
  ASSERT_TRUE(closed(kSuccess));
  settle(10);
  EXPECT_EQ(store().getLeaderInfoData()->at("leader_c_id"), 3002);

  ASSERT_TRUE(j.press(kStepUp, 1102));
  ASSERT_TRUE(through([&] { return j.hasPop(kSuccess); }, "the second success pop"));
  EXPECT_EQ(guide.getIdByTeam(1), 614);
  settle(20);
  j.tapAt(worldCentre(j.member(kStepUp, "close_btn")));
  ASSERT_TRUE(closed(kSuccess));
  settle(10);
  EXPECT_EQ(store().getLeaderInfoData()->at("leader_c_id"), 3003);
  auto view = std::dynamic_pointer_cast<game::ui::game_captain_new_captain_stepup::View>(j.control(kStepUp)->m_view);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->highedStep()) << "the top step";

  // Closing at 614 opens the town afresh.
  const auto before = j.control(kTown);
  ASSERT_TRUE(j.press(kStepUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.control(kTown) != before && !j.hasPop(kStepUp); }, 600,
                        "the town"));
}

// The second step-up's reply is lost after the realm has already stepped the leader up, and the
// state read after it fails too. The player
// tries again and the realm refuses the retry ("已达到最高阶！"): that refusal of a step the realm
// already did ends the tutorial step, and the close opens the town.
TEST_F(LeaderTutorialJourney, ARefusedRetryOfAStepUpTheRealmDidEndsTheTutorialStep) {
  ASSERT_TRUE(toTown());
  game::GameGuideController& guide = j.ctx().game_guide_controller;
  ASSERT_TRUE(openByName(kStepUp));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPointer); }, 120, "the pointer on the step-up button"));
  settle(6);
  ASSERT_TRUE(j.press(kStepUp, 1102));
  ASSERT_TRUE(through([&] { return j.hasPop(kSuccess) && !j.hasPop(kDrama); }, "607 and the success pop"));
  ASSERT_EQ(guide.getIdByTeam(1), 612);
  settle(20);
  j.tapAt(worldCentre(j.member(kStepUp, "btn_stepup")));
  ASSERT_TRUE(closed(kSuccess));
  settle(10);

  // The client's transport loses the step-up's answer (the realm did the work) and spoils the
  // next request with HTTP 500.
  auto network = std::dynamic_pointer_cast<game::Network>(j.ctx().network);
  ASSERT_TRUE(network);
  network->client().setFaults(engine::HttpFaultInjector({engine::HttpFault::timedOut, engine::HttpFault::http500}));
  // Presses the alert that shows `text`.
  auto answer = [&](const std::string& text) {
    ASSERT_TRUE(j.waitFor(
        [&] {
          auto label = j.member<engine::LabelTTF>("global_pop", "m_text_label");
          auto only = j.member<engine::LabelTTF>("global_pop", "m_only_text_label");
          return (label && label->isVisible() && label->getString() == text) ||
                 (only && only->isVisible() && only->getString() == text);
        },
        600, text));
    settle(4);
    ASSERT_TRUE(j.press("global_pop", 2));
    settle(4);
  };
  ASSERT_TRUE(j.press(kStepUp, 1102));
  answer("请检查网络");                  // the lost reply
  answer("服务器出错了，请稍后再试！");  // the state read after it
  EXPECT_EQ(guide.getIdByTeam(1), 612);
  EXPECT_EQ(journey::gameCalls(j.realm(), "cards.step_up"), 2) << "the realm has stepped up twice";
  EXPECT_EQ(network->client().faults()->faulted(), 2u) << "the planned faults hit the step-up and the state read";

  ASSERT_TRUE(j.press(kStepUp, 1102));  // the player tries again
  answer("已达到最高阶！");
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kSuccess); }, 600, "the success pop after the refusal"));
  EXPECT_EQ(guide.getIdByTeam(1), 614);
  EXPECT_EQ(store().getLeaderInfoData()->at("leader_c_id"), 3003) << "the store holds the realm's step";
  settle(20);
  j.tapAt(worldCentre(j.member(kStepUp, "close_btn")));
  ASSERT_TRUE(closed(kSuccess));
  settle(10);
  const auto before = j.control(kTown);
  ASSERT_TRUE(j.press(kStepUp, 99999));
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == kTown && j.control(kTown) != before && !j.hasPop(kStepUp); }, 600,
                        "the town"));
}

}  // namespace
