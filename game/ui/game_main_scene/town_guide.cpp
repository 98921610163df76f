// The town's tutorial check: plays the town's part of the tutorial chain for the reached step
// (the plans are in game/town/town_guide_plan.h), with the guided walk of a sequence whose
// first step names a building: the campaign button then walks the avatar there behind a
// full-screen touch lock, and the dialogue follows the arrival. The walk always ends (see
// gotoBuilding), so the lock is always lifted.
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/guide/game_guide_controller.h"
#include "game/town/town_guide_plan.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_main_scene {

namespace {

constexpr int kTouchLockPriority = 1;
constexpr std::string_view kRenamePop = "game_main_scene.user_rename_pop";
const json kTeam = 1;

}  // namespace

void MapView::checkGuide() {
  AppContext& c = ctx();
  GameGuideController& guide = c.game_guide_controller;
  std::optional<town::GuidePlan> plan = town::townGuidePlan(guide.getIdByTeam(kTeam));
  if (!plan) return;
  ControlPtr ctl = control();
  if (!ctl) return;
  if (plan->rename) {
    ctl->openView(kRenamePop);
    return;
  }
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<MapView>(weak.lock()); };
  // The task board of a step on the quest tracker; a step without a row shows nothing.
  auto board = [self](int step) {
    auto v = self();
    if (!v || step == town::kNoStep) return;
    json row = v->ctx().game_guide_controller.getGuideCfgById(kTeam, step);
    if (!row.is_object()) return;
    v->showTaskMenu();
    v->updateMsg("update_task",
                 {{"title", engine::loose::field(row, "mission_name")},
                  {"des", engine::loose::field(row, "mission_board")},
                  {"cfg", row}},
                 kTracker);
  };
  auto pointAt = [self](int step, std::string_view target) {
    auto v = self();
    if (!v || !v->m_layout) return;
    v->ctx().game_guide_controller.gameGuide("show", kTeam, step, guideParams(v->m_layout->getMember(target)));
  };
  auto dramaThen = [self](int step, std::function<void()> then) {
    auto v = self();
    if (!v) return;
    v->ctx().game_guide_controller.gameGuide("drama", kTeam, step, guideThen(std::move(then)));
  };
  // The drama-then-pointer sequence.
  auto runSequence = [self, board, pointAt, dramaThen](town::GuideSequence s) {
    auto v = self();
    if (!v) return;
    auto finish = [board, pointAt, s] {
      board(s.board);
      pointAt(s.pointer, s.target);
    };
    json row = v->ctx().game_guide_controller.getGuideCfgById(kTeam, s.a);
    std::optional<double> npc = engine::loose::toNumber(engine::loose::field(row, "npc_id"));
    if (!npc) {
      dramaThen(s.drama, finish);
      return;
    }
    v->setCampaignCaption(kCaptionWalk);
    const int building = engine::loose::wholeInt(*npc);
    std::weak_ptr<viewBase> weakView = v;
    v->setPendingWalk([weakView, building, s, dramaThen, finish] {
      auto view = std::static_pointer_cast<MapView>(weakView.lock());
      if (!view) return;
      view->updateMsg("close", nullptr, kGuidePointer);
      view->runGuidedWalk(building, [weakView, s, dramaThen, finish] {
        auto arrived = std::static_pointer_cast<MapView>(weakView.lock());
        if (!arrived) return;
        arrived->setCampaignCaption(kCaptionStory);
        if (arrived->m_touchLock) {
          arrived->m_touchLock->removeFromParent();
          arrived->m_touchLock.reset();
        }
        dramaThen(s.drama, finish);
      });
    });
    pointAt(s.a, "btn_pve");
  };

  if (plan->sendFirst != town::kNoStep) guide.gameGuide("send", kTeam, plan->sendFirst);
  board(plan->board);
  std::function<void()> then;
  if (plan->sequence) {
    then = [runSequence, s = *plan->sequence] { runSequence(s); };
  } else {
    then = [pointAt, step = plan->pointer, target = plan->pointerTarget] { pointAt(step, target); };
  }
  if (plan->drama != town::kNoStep) dramaThen(plan->drama, then);
  else then();
}

void MapView::runGuidedWalk(int building, std::function<void()> arrival) {
  // Every touch stops here until the walk has arrived.
  m_touchLock = engine::Layer::create();
  m_touchLock->setContentSize(ctx().engine.director.winSize());
  m_touchLock->registerScriptTouchHandler([](engine::TouchEvent, float, float) { return true; }, false,
                                          kTouchLockPriority, true);
  // Before every button beneath it (the town's at 0 included), whatever their numbers.
  m_touchLock->setCoversBeneath(true);
  m_touchLock->setTouchEnabled(true);
  m_rootView->addChild(m_touchLock, 100);
  gotoBuilding(building, true, std::move(arrival));
}

}  // namespace game::ui::game_main_scene
