// The fault run: roads of the game played by real touches against the realm with the HTTP
// client's fault injector on ("http_fault_seed", engine/platform/http_faults.h), so a share of
// the requests is dropped, loses its answer after the realm did the work, or is answered with
// HTTP 500, an empty body, a cut body, "{}" or the failure status "1". The player is played
// as a person would: every alert's main button is pressed (OK, "重新连接", "继续下载",
// "重新下载"), and an action whose goal did not come is tried again once the game is idle (no
// request out, no alert). A road fails on a dead end: a goal that neither the alerts nor the
// tries again bring, which is the screen left without a way on. Before a step is called a dead
// end, a tutorial pointer's skip ("确定跳过这阶段引导吗？", OK) is tried, as a stuck player would:
// a skipped tutorial is a way on, and the road ends there.
//
// It stands beside the login road's fault matrix (tests/game/login_faults/), which stages each
// fault on each request of the road one at a time. The injector's draw for a request depends on
// the seed, the request's path and method and that request's count, so from the first request on
// every road of a seed meets the same faults on the login road's requests; each road therefore runs
// with its own seed from the first request and with a seed whose faults start after the
// post-login download's `cards_open` ("http_fault_after"), so that they fall on the road past
// the login. RC_FAULT_SWEEP=N runs seeds 1..N of every road both ways instead (the whole sweep,
// on demand: `RC_FAULT_SWEEP=40 ctest -R FaultRun`).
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
// The request after which the faults of the "past the login" runs begin.
constexpr const char* kFaultsAfter = "cards_open";
constexpr int kPointerSkipTag = 1;  // the pointer pop's skip button

// A phone of the fault run: the journey's client with the injector on.
class FaultPhone {
 public:
  FaultPhone(std::uint32_t seed, const char* account, const char* faultsAfter)
      : j(optionsOf(seed, account, faultsAfter)), seed_(seed) {}

  // Steps frames until `goal` holds, playing through every fault on the way (see the header).
  // `again` is the action whose goal this is, done once more whenever the game went idle
  // without it. When the tries are spent (or there is no action) and a tutorial pointer stands,
  // its skip is tried: a skipped tutorial is a way on (`skipped()`, the road ends). False (and
  // the test fails) on a dead end.
  bool reach(const std::function<bool()>& goal, const char* what, const std::function<void()>& again = {},
             int budget = 20000) {
    int idle = 0, tries = 0;
    bool skipPressed = false;
    const auto skippedNow = [&] { return skipPressed && !j.hasPop(kPointer) && !j.hasPop(kAlert); };
    const bool reached = j.waitFor([&] { return goal() || skippedNow(); }, budget, what, [&] {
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
      if (again && tries < kTries) {
        ++tries;
        again();
        return;
      }
      if (!skipPressed && j.hasPop(kPointer)) {
        auto skip = j.button(kPointer, kPointerSkipTag);
        if (skip && skip->isVisible()) skipPressed = j.press(kPointer, kPointerSkipTag);
      }
    });
    if (!reached) {
      deadEnd(what, skipPressed ? "the tutorial's skip led nowhere"
                                : tries >= kTries ? "tried again without a way on" : "no way on within the budget");
    } else if (!goal() && skippedNow()) {
      skipped_ = what;
    }
    return reached;
  }

  // The step at which the player skipped the tutorial, or nullptr.
  const char* skipped() const { return skipped_; }
  std::uint32_t seed() const { return seed_; }

  Journey j;

 private:
  static journey::Options optionsOf(std::uint32_t seed, const char* account, const char* faultsAfter) {
    journey::Options options;
    options.render = false;
    options.account = account ? account : "";
    options.settings = {{"http_fault_seed", seed}, {"http_fault_percent", kFaultPercent}};
    if (faultsAfter) options.settings["http_fault_after"] = faultsAfter;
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
  const char* skipped_ = nullptr;
};

// A step of a road: fails the test on a dead end, and ends the road where the player skipped
// the tutorial.
#define REACH(phone, ...)                 \
  do {                                    \
    ASSERT_TRUE((phone).reach(__VA_ARGS__)); \
    if ((phone).skipped()) return;        \
  } while (0)

// ---- The roads -------------------------------------------------------------------------------

// A new account from start-up to the town: the login, the config download, the story, the
// post-login download, the scripted first battle (its guided combiner tapped), the town.
void newPlayerToTheTown(FaultPhone& p) {
  Journey& j = p.j;
  j.startClient();
  REACH(p, [&] { return j.screen() == "battle" && j.hasPop(kPointer); }, "the first battle's guide");
  for (int i = 0; i < 30; ++i) j.frame();
  auto tapCombiner = [&] {
    auto* c = journey::battleControl(j);
    if (c && c->view() && c->view()->skillView()) j.tap(c->view()->skillView()->getFirstSkillNode());
  };
  tapCombiner();
  REACH(p, [&] { return j.screen() == kTown; }, "the town after the first battle", [&] {
    if (j.screen() == "battle" && j.hasPop(kPointer)) tapCombiner();
  });
}

// The sample realm's returning player from start-up to the town.
void returningPlayerToTheTown(FaultPhone& p) {
  Journey& j = p.j;
  j.startClient();
  REACH(p, [&] { return j.screen() == kTown; }, "the town");
}

// The leader tutorial from step 605: two step-ups through 607 and 612, the close at 614, the
// town opened afresh.
void leaderTutorial(FaultPhone& p) {
  Journey& j = p.j;
  j.startClient();
  REACH(p, [&] { return j.screen() == kTown; }, "the town");
  game::GameGuideController& guide = j.ctx().game_guide_controller;
  ASSERT_EQ(guide.getIdByTeam(1), 605);
  // No live screen opens the step-up: it is opened by name over the town, as its journey does.
  auto open = [&] {
    if (!j.hasPop(kStepUp) && j.control(kTown)) j.control(kTown)->openView(kStepUp);
  };
  open();
  REACH(p, [&] { return j.hasPop(kStepUp) && j.hasPop(kPointer); }, "the pointer on the step-up", open);
  for (int i = 0; i < 6; ++i) j.frame();
  auto stepUp = [&] {
    if (j.hasPop(kStepUp) && !j.hasPop(kStepUpSuccess)) j.press(kStepUp, 1102);
  };
  stepUp();
  REACH(p, [&] { return j.hasPop(kStepUpSuccess) && !j.hasPop(kDrama); }, "the first step-up", stepUp);
  REACH(p, [&] { return guide.getIdByTeam(1) == 612; }, "step 612");
  for (int i = 0; i < 20; ++i) j.frame();
  auto closeSuccess = [&] {
    if (!j.hasPop(kStepUpSuccess)) return;
    if (auto n = j.member(kStepUp, "btn_stepup")) {
      const engine::Size s = n->getContentSize();
      j.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
  };
  closeSuccess();
  REACH(p, [&] { return !j.hasPop(kStepUpSuccess); }, "the success pop closed", closeSuccess);
  for (int i = 0; i < 10; ++i) j.frame();
  stepUp();
  REACH(p, [&] { return j.hasPop(kStepUpSuccess) && guide.getIdByTeam(1) == 614; }, "the second step-up",
                      stepUp);
  for (int i = 0; i < 20; ++i) j.frame();
  auto closeAtTop = [&] {
    if (!j.hasPop(kStepUpSuccess)) return;
    if (auto n = j.member(kStepUp, "close_btn")) {
      const engine::Size s = n->getContentSize();
      j.tapAt(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
  };
  closeAtTop();
  REACH(p, [&] { return !j.hasPop(kStepUpSuccess); }, "the second success pop closed", closeAtTop);
  for (int i = 0; i < 10; ++i) j.frame();
  const auto before = j.control(kTown);
  auto close = [&] {
    if (j.hasPop(kStepUp)) j.press(kStepUp, 99999);
  };
  close();
  REACH(p, [&] { return j.screen() == kTown && j.control(kTown) != before && !j.hasPop(kStepUp); },
                      "the town after the tutorial", close);
}

struct Road {
  const char* name;
  const char* account;  // nullptr: a new account
  void (*play)(FaultPhone&);
  std::uint32_t seed;  // the ordinary run's seed from the first request
  std::vector<std::uint32_t> seedsAfter;  // the ordinary run's seeds with faults after kFaultsAfter
};

// The ordinary run's first-request seeds were picked from a sweep, when the injector drew in
// request order, as the first of each road that met a dead end before they were mended (the
// town's first request after the first battle and after the login, the second step-up's lost
// answer); with the keyed draw they spoil 16, 48 and 43 of their roads' requests. Its seed past
// the login is, of seeds 1..8, the first of each road that spoils the most of its requests past
// the login (2, 1 and 3 of them; one a road keeps the run's time near what it was: each run plays
// the whole road from start-up).
const std::vector<Road>& roads() {
  static const std::vector<Road> list = {
      {"new_player_to_the_town", nullptr, newPlayerToTheTown, 1, {4}},
      {"returning_player_to_the_town", journey::kSampleAccount, returningPlayerToTheTown, 4, {3}},
      {"leader_tutorial", "sample_10605", leaderTutorial, 2, {2}},
  };
  return list;
}

struct RoadRun {
  std::uint32_t seed;
  const char* faultsAfter;  // nullptr: faults from the first request
  bool ordinary;            // a seed of the ordinary run, picked to meet faults
};

// Seeds 1..RC_FAULT_SWEEP both ways (the whole sweep), or the road's own seeds.
std::vector<RoadRun> runsOf(const Road& road) {
  const char* sweep = std::getenv("RC_FAULT_SWEEP");
  const int n = sweep ? std::atoi(sweep) : 0;
  std::vector<RoadRun> runs;
  if (n <= 0) {
    runs.push_back({road.seed, nullptr, true});
    for (std::uint32_t s : road.seedsAfter) runs.push_back({s, kFaultsAfter, true});
    return runs;
  }
  // A sweep's seed may meet no fault past the login (a short road): it counts, and proves less.
  for (const char* after : {static_cast<const char*>(nullptr), kFaultsAfter})
    for (int s = 1; s <= n; ++s) runs.push_back({static_cast<std::uint32_t>(s), after, false});
  return runs;
}

class FaultRun : public ::testing::TestWithParam<Road> {};

TEST_P(FaultRun, EveryFaultLeavesAWayOn) {
  const Road& road = GetParam();
  for (const RoadRun& run : runsOf(road)) {
    const std::string name = std::to_string(run.seed) + (run.faultsAfter ? std::string("_after_") + run.faultsAfter : "");
    SCOPED_TRACE(testing::Message() << road.name << " with seed " << name);
    FaultPhone phone(run.seed, road.account, run.faultsAfter);
    road.play(phone);
    if (HasFatalFailure()) return;
    const engine::HttpFaultInjector* faults =
        std::dynamic_pointer_cast<game::Network>(phone.j.ctx().network)->client().faults();
    ASSERT_TRUE(faults) << "the setting switched the injector on";
    EXPECT_TRUE(faults->started()) << "the request the faults wait for was sent";
    if (run.ordinary) {
      EXPECT_GT(faults->faulted(), 0u) << "the road met faults";
    }
    RecordProperty("faults_seed_" + name, static_cast<int>(faults->faulted()));
    if (phone.skipped()) RecordProperty("skipped_seed_" + name, phone.skipped());
  }
}

// A step whose goal never comes while a tutorial pointer stands is not called a dead end before
// the pointer's skip was tried: the skip (and its confirmation) is pressed, the tutorial moves
// on, and the road ends there as a way on. The faults wait for a request no road sends, so that
// only the step's own goal is missing.
TEST(FaultRunSkip, AStuckTutorialStepTriesTheSkipFirst) {
  FaultPhone p(1, "sample_10605", "no_such_request");
  Journey& j = p.j;
  j.startClient();
  ASSERT_TRUE(p.reach([&] { return j.screen() == kTown; }, "the town"));
  game::GameGuideController& guide = j.ctx().game_guide_controller;
  ASSERT_EQ(guide.getIdByTeam(1), 605);
  j.control(kTown)->openView(kStepUp);
  ASSERT_TRUE(p.reach([&] { return j.hasPop(kStepUp) && j.hasPop(kPointer); }, "the pointer on the step-up"));
  EXPECT_FALSE(p.skipped());
  ASSERT_TRUE(p.reach([] { return false; }, "a goal that never comes", {}, 3000));
  ASSERT_TRUE(p.skipped());
  EXPECT_STREQ(p.skipped(), "a goal that never comes");
  EXPECT_FALSE(j.hasPop(kPointer));
  EXPECT_TRUE(j.waitFor([&] { return guide.getIdByTeam(1) > 605; }, 600, "the tutorial moved on"));
}

INSTANTIATE_TEST_SUITE_P(Roads, FaultRun, ::testing::ValuesIn(roads()),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
