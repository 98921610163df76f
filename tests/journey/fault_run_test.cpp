// The fault run: roads of the game played by real touches against the realm with the HTTP
// client's fault injector on ("http_fault_seed", engine/platform/http_faults.h), so a share of
// the requests is dropped, loses its answer after the realm did the work, or is answered with
// HTTP 500, an empty body, a cut body, "{}" or the failure status "1". The player is played
// as a person would: every alert's main button is pressed (OK, "重新连接", "继续下载",
// "重新下载"), and an action whose goal did not come is tried again once the game is idle (no
// request out, no alert). A road fails on a dead end: a goal that neither the alerts nor the
// tries again bring, which is the screen left without a way on.
//
// It stands beside the login road's fault matrix (tests/game/login_faults/), which stages each
// fault on each request of the road one at a time. Here each road runs with one seed in the
// ordinary run; RC_FAULT_SWEEP=N runs seeds 1..N of every road instead (the whole sweep, on
// demand: `RC_FAULT_SWEEP=40 ctest -R FaultRun`).
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/http_client.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/game_data.h"
#include "game/guide/game_guide_controller.h"
#include "game/shared/network.h"
#include "game/ui/battle/battle.h"
#include "game/ui/battle/skill_bar.h"
#include "host/ui/control_button.h"
#include "tests/journey/battle_steps.h"
#include "tests/journey/journey_runner.h"

namespace {

using journey::Journey;

constexpr const char* kTown = "game_main_scene";
constexpr const char* kAlert = "global_pop";
constexpr const char* kDrama = "guide/drama_dialog_pop";
constexpr const char* kPointer = "guide/guide_dialog_pop";
constexpr const char* kStepUp = "game_captain_new.captain_stepup";
constexpr const char* kStepUpSuccess = "game_captain_new.captain_stepup_success_pop";
constexpr int kFaultPercent = 25;
// Frames without a request out and without an alert before an action is tried again, and how
// often it may be.
constexpr int kIdleFrames = 90;
constexpr int kTries = 8;

// A phone of the fault run: the journey's client with the injector on.
class FaultPhone {
 public:
  FaultPhone(std::uint32_t seed, const char* account) : j(optionsOf(seed, account)), seed_(seed) {}

  // Steps frames until `goal` holds, playing through every fault on the way (see the header).
  // `again` is the action whose goal this is, done once more whenever the game went idle
  // without it. False (and the test fails) on a dead end.
  bool reach(const std::function<bool()>& goal, const char* what, const std::function<void()>& again = {},
             int budget = 20000) {
    int idle = 0, tries = 0;
    const bool reached = j.waitFor(goal, budget, what, [&] {
      if (j.hasPop(kDrama) && j.frames() % 20 == 0) journey::touchDialogue(j);
      if (j.hasPop(kAlert)) {
        idle = 0;
        if (j.frames() % 6 == 0) pressAlert();
        return;
      }
      auto net = std::dynamic_pointer_cast<game::Network>(j.ctx().network);
      if ((net && net->pendingCount() > 0) || j.hasPop("loading_pop") || j.hasPop("small_loading_pop")) {
        idle = 0;
        return;
      }
      if (++idle < kIdleFrames) return;
      idle = 0;
      if (!again || tries >= kTries) return;
      ++tries;
      again();
    });
    if (!reached) deadEnd(what, tries >= kTries ? "tried again without a way on" : "no way on within the budget");
    return reached;
  }

  std::uint32_t seed() const { return seed_; }

  Journey j;

 private:
  static journey::Options optionsOf(std::uint32_t seed, const char* account) {
    journey::Options options;
    options.render = false;
    options.account = account ? account : "";
    options.settings = {{"http_fault_seed", seed}, {"http_fault_percent", kFaultPercent}};
    return options;
  }
  // An alert's main button (OK, or cancel where it is alone).
  void pressAlert() {
    auto ok = j.button(kAlert, 2);
    if (ok && ok->isVisible()) {
      j.press(kAlert, 2);
    } else {
      j.press(kAlert, 3);
    }
  }
  bool deadEnd(const char* what, const char* why) {
    auto net = std::dynamic_pointer_cast<game::Network>(j.ctx().network);
    const engine::HttpFaultInjector* faults = net ? net->client().faults() : nullptr;
    ADD_FAILURE() << "dead end with seed " << seed_ << ": " << what << " (" << why << "); now on \"" << j.screen()
                  << "\"" << (j.hasPop(kAlert) ? " with an alert" : "") << "; " << (faults ? faults->faulted() : 0)
                  << " of " << (faults ? faults->drawn() : 0) << " requests spoiled";
    return false;
  }

  std::uint32_t seed_;
};

// ---- The roads -------------------------------------------------------------------------------

// A new account from start-up to the town: the login, the config download, the story, the
// post-login download, the scripted first battle (its guided combiner tapped), the town.
void newPlayerToTheTown(FaultPhone& p) {
  Journey& j = p.j;
  j.startClient();
  ASSERT_TRUE(p.reach([&] { return j.screen() == "battle" && j.hasPop(kPointer); }, "the first battle's guide"));
  for (int i = 0; i < 30; ++i) j.frame();
  auto tapCombiner = [&] {
    auto* c = journey::battleControl(j);
    if (c && c->view() && c->view()->skillView()) j.tap(c->view()->skillView()->getFirstSkillNode());
  };
  tapCombiner();
  ASSERT_TRUE(p.reach([&] { return j.screen() == kTown; }, "the town after the first battle", [&] {
    if (j.screen() == "battle" && j.hasPop(kPointer)) tapCombiner();
  }));
}

// The sample realm's returning player from start-up to the town.
void returningPlayerToTheTown(FaultPhone& p) {
  Journey& j = p.j;
  j.startClient();
  ASSERT_TRUE(p.reach([&] { return j.screen() == kTown; }, "the town"));
}

// The leader tutorial from step 605: two step-ups through 607 and 612, the close at 614, the
// town opened afresh.
void leaderTutorial(FaultPhone& p) {
  Journey& j = p.j;
  j.startClient();
  ASSERT_TRUE(p.reach([&] { return j.screen() == kTown; }, "the town"));
  game::GameGuideController& guide = j.ctx().game_guide_controller;
  ASSERT_EQ(guide.getIdByTeam(1), 605);
  // No live screen opens the step-up: it is opened by name over the town, as its journey does.
  auto open = [&] {
    if (!j.hasPop(kStepUp) && j.control(kTown)) j.control(kTown)->openView(kStepUp);
  };
  open();
  ASSERT_TRUE(p.reach([&] { return j.hasPop(kStepUp) && j.hasPop(kPointer); }, "the pointer on the step-up", open));
  for (int i = 0; i < 6; ++i) j.frame();
  auto stepUp = [&] {
    if (j.hasPop(kStepUp) && !j.hasPop(kStepUpSuccess)) j.press(kStepUp, 1102);
  };
  stepUp();
  ASSERT_TRUE(p.reach([&] { return j.hasPop(kStepUpSuccess) && !j.hasPop(kDrama); }, "the first step-up", stepUp));
  ASSERT_TRUE(p.reach([&] { return guide.getIdByTeam(1) == 612; }, "step 612"));
  for (int i = 0; i < 20; ++i) j.frame();
  auto closeSuccess = [&] {
    if (!j.hasPop(kStepUpSuccess)) return;
    if (auto n = j.member(kStepUp, "btn_stepup")) {
      const engine::Size s = n->getContentSize();
      j.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
  };
  closeSuccess();
  ASSERT_TRUE(p.reach([&] { return !j.hasPop(kStepUpSuccess); }, "the success pop closed", closeSuccess));
  for (int i = 0; i < 10; ++i) j.frame();
  stepUp();
  ASSERT_TRUE(p.reach([&] { return j.hasPop(kStepUpSuccess) && guide.getIdByTeam(1) == 614; }, "the second step-up",
                      stepUp));
  for (int i = 0; i < 20; ++i) j.frame();
  auto closeAtTop = [&] {
    if (!j.hasPop(kStepUpSuccess)) return;
    if (auto n = j.member(kStepUp, "close_btn")) {
      const engine::Size s = n->getContentSize();
      j.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
  };
  closeAtTop();
  ASSERT_TRUE(p.reach([&] { return !j.hasPop(kStepUpSuccess); }, "the second success pop closed", closeAtTop));
  for (int i = 0; i < 10; ++i) j.frame();
  const auto before = j.control(kTown);
  auto close = [&] {
    if (j.hasPop(kStepUp)) j.press(kStepUp, 99999);
  };
  close();
  ASSERT_TRUE(p.reach([&] { return j.screen() == kTown && j.control(kTown) != before && !j.hasPop(kStepUp); },
                      "the town after the tutorial", close));
}

struct Road {
  const char* name;
  const char* account;  // nullptr: a new account
  void (*play)(FaultPhone&);
  std::uint32_t seed;  // the ordinary run's seed
};

// The ordinary run's seeds were picked from a sweep as the first of each road that met a dead
// end before they were mended (the town's first request after the first battle and after the
// login, the second step-up's lost answer).
const std::vector<Road>& roads() {
  static const std::vector<Road> list = {
      {"new_player_to_the_town", nullptr, newPlayerToTheTown, 1},
      {"returning_player_to_the_town", journey::kSampleAccount, returningPlayerToTheTown, 4},
      {"leader_tutorial", "sample_10605", leaderTutorial, 2},
  };
  return list;
}

// Seeds 1..RC_FAULT_SWEEP (the whole sweep), or the road's own seed.
std::vector<std::uint32_t> seedsOf(const Road& road) {
  const char* sweep = std::getenv("RC_FAULT_SWEEP");
  const int n = sweep ? std::atoi(sweep) : 0;
  if (n <= 0) return {road.seed};
  std::vector<std::uint32_t> seeds;
  for (int s = 1; s <= n; ++s) seeds.push_back(static_cast<std::uint32_t>(s));
  return seeds;
}

class FaultRun : public ::testing::TestWithParam<Road> {};

TEST_P(FaultRun, EveryFaultLeavesAWayOn) {
  const Road& road = GetParam();
  for (std::uint32_t seed : seedsOf(road)) {
    SCOPED_TRACE(testing::Message() << road.name << " with seed " << seed);
    FaultPhone phone(seed, road.account);
    road.play(phone);
    if (HasFatalFailure()) return;
    const engine::HttpFaultInjector* faults =
        std::dynamic_pointer_cast<game::Network>(phone.j.ctx().network)->client().faults();
    ASSERT_TRUE(faults) << "the setting switched the injector on";
    EXPECT_GT(faults->faulted(), 0u) << "the road met faults";
    RecordProperty(std::string("faults_seed_") + std::to_string(seed), static_cast<int>(faults->faulted()));
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, FaultRun, ::testing::ValuesIn(roads()),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
