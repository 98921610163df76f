// The tutorial and story-quest pops over the real game against the realm: a new account takes
// the login road to the first battle, whose fight is held before its first step (so the pops
// below are the test's own),
// then runs the opening dialogue, the town's rule at step 3 (a report and a board-3 report under
// one tag, each answered), the completion and start pops, the pointer on a real button, the
// quest tracker, and a story quest taken and handed in through the realm's quest methods. Every
// pop is driven by real touches and photographed as it opens.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/game_url_config.h"
#include "game/guide/game_guide_controller.h"
#include "game/guide/guide_chain.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/network.h"
#include "game/shared/request_layer.h"
#include "game/task/task_controller.h"
#include "game/task/task_manager.h"
#include "game/ui/battle/battle.h"
#include "host/ui/control_button.h"
#include "realm/handlers.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;
using nlohmann::json;

constexpr const char* kDrama = "guide/drama_dialog_pop";
constexpr const char* kPointer = "guide/guide_dialog_pop";
constexpr const char* kStart = "guide.task_start_pop";
constexpr const char* kComplete = "guide.task_complete_pop";
constexpr const char* kTracker = "pops.task_pop_menu";

std::filesystem::path shotDir(const char* name) { return std::filesystem::current_path() / "journey_shots" / name; }

void touchAt(Journey& j, engine::Vec2 p) {
  engine::TouchDispatcher& t = j.ctx().engine.director.getTouchDispatcher();
  t.touchBegan(1, p);
  t.touchEnded(1, p);
  j.frame();
}

// A request of the journey's own and its wait. The reply callback shares this with the wait, so
// a reply that comes after the wait gave up (a refused or slow one) writes nothing dead.
struct Asked {
  bool answered = false;
  bool ok = false;
  json data;  // the reply's "data" when ok
};
std::shared_ptr<Asked> ask(Journey& j, const std::string& url, json params, const char* tag) {
  auto asked = std::make_shared<Asked>();
  j.ctx().network->sendHttpRequest(
      [asked](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
        asked->ok = code == game::kNetOk && reply;
        if (asked->ok) asked->data = engine::loose::field(reply.value(), "data");
        asked->answered = true;
      },
      url, "GET", std::move(params), tag, game::kLoadingNone, true);
  j.waitFor([&] { return asked->answered; }, 300, tag);
  return asked;
}

int reportsOf(Journey& j, int step) {
  int n = 0;
  for (const realm::Request& r : j.realm().requests()) {
    if (r.method == "user.guide" && r.param("guide_id") == std::to_string(step)) ++n;
  }
  return n;
}

// What the town would be for the tutorial and the quests: the button the chain points at, the
// tracker fed from guide rows and from the quest machine, and the visits to quest buildings
// confirmed with the realm.
class Town : public game::guide::GuideStage, public game::TaskController {
 public:
  explicit Town(game::AppContext& ctx) : ctx_(ctx) {
    button = host::ControlButton::create("", "Helvetica", 20);
    button->setPreferredSize({160, 60});
    button->setPosition(760, 120);
    // The button stays in the scene after the helper is gone (a journey that stops early): its
    // handler owns the count it keeps.
    button->setTouchUpInsideHandler([presses = pressed](host::ControlButton&) { ++*presses; });
    ctx.framework.static_rootControl->getRootWin()->addChild(button);
  }

  engine::NodePtr guideTarget(std::string_view target) override { return target == "btn_pve" ? button : nullptr; }
  void guideBoard(int row) override {
    const json cfg = ctx_.game_guide_controller.getGuideCfgById(1, row);
    track({{"title", engine::loose::field(cfg, "mission_name")}, {"des", engine::loose::field(cfg, "mission_board")}, {"cfg", cfg}});
  }
  void guideWalk(const game::guide::GuideWalk& w) override {
    walks.push_back(w.showStep);
    // The walk starts by pointing at the fight button.
    ctx_.game_guide_controller.gameGuide("show", 1, w.showStep, game::guideParams(button));
  }

  void acceptTask(int npc) override { visit("active_mission", npc); }
  void submitTask(int npc) override { visit("misson_reward", npc); }
  void updateTaskInfo() override {
    game::TaskInfo info = ctx_.task_manager.getTaskInfo();
    track({{"title", info.title.value_or("")}, {"des", info.des.value_or("")}, {"cfg", ctx_.task_manager.getTaskCfg()}});
  }
  void doAction(const json& action) override { actions.push_back(action); }

  std::shared_ptr<host::ControlButton> button;
  std::shared_ptr<int> pressed = std::make_shared<int>(0);
  std::vector<int> walks;
  std::vector<json> actions;
  std::vector<int> visits;

 private:
  void track(json data) {
    auto root = ctx_.framework.static_rootControl;
    if (!root->hasChild(kTracker)) ctx_.framework.openView(kTracker);
    root->updateMsg("update_task", std::move(data), kTracker);
  }
  void visit(const char* key, int npc) {
    visits.push_back(npc);
    game::AppContext* ctx = &ctx_;
    ctx_.network->sendHttpRequest(
        [ctx](const std::string&, const host::util_json& reply, int code, const std::string&, const std::string&) {
          game::TaskManager& tm = ctx->task_manager;
          if (code != game::kNetOk || !reply) {
            tm.cancelAction();
            return;
          }
          tm.response_data = engine::loose::field(reply.value(), "data");
          if (auto t = tm.transition()) t();
        },
        *ctx_.game_url->getUrlForKey(key), "GET", json{{"award_id", ctx_.task_manager.taskid().value_or("")}}, key,
        game::kLoadingSmall, true);
  }
  game::AppContext& ctx_;
};

TEST(GuidePopsJourney, TutorialAndQuestPopsOverTheRealGame) {
  Journey j({.shotDir = shotDir("guide_pops")});
  // Test hooks of the realm: give the player a quest, and meet its objective as a win on its
  // stage does.
  j.realm().set_handler(realm::Server::game, "test.quest", [](const realm::Request& r, realm::Player& p) {
    if (r.has("money")) return realm::Reply::ok({{"money", p.data["user_status"]["money"]}});
    if (r.has("met")) {
      realm::quest_objective_met(r, p);
    } else {
      p.data["quest"] = {{"id", r.param("id")}, {"status", -1}};
    }
    return realm::Reply::ok();
  });
  j.startClient();
  ASSERT_TRUE(j.waitFor([&] { return j.screen() == "battle"; }, 6000, "the login road"));
  {
    // The first battle's entrance ends; its fight is held there, so it opens no pops of its own.
    auto battle = std::dynamic_pointer_cast<game::ui::battle::Control>(j.control("battle"));
    ASSERT_TRUE(battle && battle->loop());
    ASSERT_TRUE(j.waitFor([&] { return battle->loop()->status() == 1; }, 600, "the first battle's start"));
    battle->loop()->switchStatusLoop(false);
  }
  game::AppContext& ctx = j.ctx();
  ASSERT_TRUE(ctx.framework.static_rootControl);
  EXPECT_EQ(ctx.game_guide_controller.getIdByTeam(1), 0) << "a new player starts the chain at 0";
  auto town = std::make_shared<Town>(ctx);

  // ---- The opening dialogue (after the rename): three lines, one touch each ----
  ctx.game_guide_controller.gameGuide("drama", 1, 3);
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kDrama); }, 600, "dialogue 3"));
  for (int i = 0; i < 3; ++i) touchAt(j, {480, 400});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kDrama); }, 600, "dialogue 3's end"));

  // ---- The town at step 3: send 4, board 98, dialogue 99 whose drama first reports 99 ----
  ASSERT_TRUE(game::guide::runGuideRule(ctx, "game_main_scene", town));
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kComplete); }, 600, "the completion pop of step 99"));
  EXPECT_TRUE(j.waitFor([&] { return reportsOf(j, 4) == 1 && reportsOf(j, 99) == 1; }, 600, "both reports"));
  EXPECT_TRUE(j.hasPop(kTracker)) << "board 98 on the tracker";
  // Both replies were handled: each refreshed the player; the last one recorded step 99.
  EXPECT_EQ(engine::loose::field(ctx.game_data->getUserStatusDataByKey("guide"), "1"), 99);
  auto complete = j.control(kComplete);
  // Step 99 completes nothing the tutorial announced: its reply grants nothing, so the pop
  // gets no reward and shows nothing.
  EXPECT_EQ(complete->m_model->m_params->get("data")["drama_mission_reward"], json::array());
  EXPECT_FALSE(complete->m_model->m_params->get("data").contains("reward"));
  touchAt(j, {480, 320});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kDrama); }, 600, "dialogue 99 after the completion pop"));
  for (int i = 0; i < 2; ++i) touchAt(j, {480, 400});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStart); }, 600, "the start pop after dialogue 99"));
  touchAt(j, {480, 320});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kPointer); }, 600, "the pointer of the walk"));
  EXPECT_EQ(town->walks, std::vector<int>{100});
  EXPECT_EQ(ctx.game_guide_controller.getIdByTeam(1), 100);

  // The pointer lets only the highlighted button take a touch.
  touchAt(j, {500, 500});
  EXPECT_EQ(*town->pressed, 0);
  touchAt(j, {760, 120});
  EXPECT_EQ(*town->pressed, 1);
  ctx.framework.static_rootControl->updateMsg("close", nullptr, kPointer);
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kPointer); }, 600, "the pointer's close"));

  // ---- A story quest with a giver and a hand-in building ----
  game::TaskManager& tm = ctx.task_manager;
  tm.setController(town);
  auto mainPage = [&] {
    std::shared_ptr<Asked> page = ask(j, *ctx.game_url->getUrlForKey("main_page"), json::object(), "main_page");
    if (page->ok) tm.handleData(engine::loose::field(page->data, "mission"));
    return page->answered;
  };
  auto hook = [&](json params) {
    return ask(j, ctx.game_url->LOGIC_URL + "/api/?method=test.quest&" + ctx.game_url->CommonQueryParams(),
               std::move(params), "test.quest")
        ->answered;
  };
  ASSERT_TRUE(hook({{"id", "101"}}));
  ASSERT_TRUE(mainPage());
  EXPECT_EQ(tm.current(), "ready") << "restored silently";
  town->updateTaskInfo();
  j.frame();
  j.frame();

  tm.doAction();  // the tracker's tap: walk to the giver, confirmed by the realm
  EXPECT_EQ(town->visits, std::vector<int>{3});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kDrama); }, 600, "the start drama"));
  EXPECT_EQ(tm.current(), "going");
  touchAt(j, {480, 400});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStart); }, 600, "the quest's start pop"));
  touchAt(j, {480, 320});
  ASSERT_TRUE(j.waitFor([&] { return !j.hasPop(kStart); }, 600, "the start pop's close"));
  EXPECT_TRUE(tm.response_data.is_null());

  ASSERT_TRUE(hook({{"met", 1}}));
  ASSERT_TRUE(mainPage());
  EXPECT_EQ(tm.current(), "done");
  // The baseline once every earlier reply is in: on a loaded machine a tutorial report's reward
  // can still be on its way.
  auto net = std::dynamic_pointer_cast<game::Network>(ctx.network);
  ASSERT_TRUE(net);
  ASSERT_TRUE(j.waitFor([&] { return reportsOf(j, 4) > 0 && net->pendingCount() == 0; }, 600,
                        "the report of step 4 and every earlier reply"));
  // The baseline is the realm's record: the two reports of step 3's rule travel side by side,
  // so the player record the client applied last may be the older of the two replies.
  std::shared_ptr<Asked> money =
      ask(j, ctx.game_url->LOGIC_URL + "/api/?method=test.quest&" + ctx.game_url->CommonQueryParams(),
          json{{"money", 1}}, "test.quest");
  ASSERT_TRUE(money->answered) << "the realm's money";
  const json moneyBefore = engine::loose::field(money->data, "money");
  ASSERT_TRUE(moneyBefore.is_number());
  tm.doAction();  // hand it in at building 8
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kDrama); }, 600, "the finish drama"));
  EXPECT_TRUE(tm.isTaskOver());
  touchAt(j, {480, 400});
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kComplete); }, 600, "the quest's completion pop"));
  EXPECT_EQ(ctx.game_data->getUserStatusDataByKey("money"), json(moneyBefore.get<long long>() + 3000));
  touchAt(j, {480, 320});
  // The reward reply names quest 102 (no buildings): it is offered, its drama "0" ends at once
  // and it is accepted on the spot.
  ASSERT_TRUE(j.waitFor([&] { return j.hasPop(kStart); }, 600, "quest 102's start pop"));
  EXPECT_EQ(tm.taskid(), "102");
  EXPECT_EQ(tm.current(), "going");
  touchAt(j, {480, 320});
  EXPECT_EQ(town->visits, (std::vector<int>{3, 8}));

  // Every pop was photographed as it opened.
  std::string shots;
  for (const auto& p : j.shots()) shots += p.filename().string() + " ";
  for (const char* part : {"drama_dialog_pop", "task_complete_pop", "task_start_pop", "guide_dialog_pop", "task_pop_menu"}) {
    EXPECT_NE(shots.find(part), std::string::npos) << part << " in " << shots;
  }
  tm.setController({});
}

}  // namespace
