// The town's tutorial check: plays the town's rules of the tutorial chain (the screen
// "game_main_scene" of game/guide/guide_chain.h, the one table of the tutorial's steps) for
// the reached step, through the town's guide stage: its targets are members of the interface
// layer, a board goes to the quest tracker, and a walk whose first step names a building makes
// the campaign button walk the avatar there behind a full-screen touch lock, the dialogue
// following the arrival. The walk always ends (see gotoBuilding), so the lock is always lifted.
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/platform/loose.h"
#include "game/context.h"
#include "game/guide/game_guide_controller.h"
#include "game/guide/guide_chain.h"
#include "game/ui/game_main_scene/town_map_view.h"
#include "host/anim/layout_node.h"

namespace game::ui::game_main_scene {

namespace {

constexpr int kTouchLockPriority = 1;
const json kTeam = 1;

}  // namespace

// What the chain's town rules act on.
class TownGuideStage : public guide::GuideStage, public std::enable_shared_from_this<TownGuideStage> {
 public:
  explicit TownGuideStage(std::weak_ptr<viewBase> view) : view_(std::move(view)) {}

  engine::NodePtr guideTarget(std::string_view target) override {
    auto v = view();
    return v && v->m_layout ? v->m_layout->getMember(target) : nullptr;
  }
  // The task board of a step on the quest tracker; a step without a row shows nothing.
  void guideBoard(int step) override {
    auto v = view();
    if (!v) return;
    json row = v->ctx().game_guide_controller.getGuideCfgById(kTeam, step);
    if (!row.is_object()) return;
    v->showTaskMenu();
    v->updateMsg("update_task",
                 {{"title", engine::loose::field(row, "mission_name")},
                  {"des", engine::loose::field(row, "mission_board")},
                  {"cfg", row}},
                 kTracker);
  }
  // Without a building in the walk's first row the rest follows at once; with one the
  // campaign button shows that step and, once pressed, walks the avatar there first.
  void guideWalk(const guide::GuideWalk& walk) override {
    auto v = view();
    if (!v) return;
    AppContext& c = v->ctx();
    const std::vector<guide::GuideAction> rest = guide::walkRest(walk);
    std::weak_ptr<guide::GuideStage> self = weak_from_this();
    json row = c.game_guide_controller.getGuideCfgById(kTeam, walk.showStep);
    std::optional<double> npc = engine::loose::toNumber(engine::loose::field(row, "npc_id"));
    if (!npc) {
      guide::runGuideActions(c, rest, self);
      return;
    }
    v->setCampaignCaption(kCaptionWalk);
    const int building = engine::loose::wholeInt(*npc);
    std::weak_ptr<viewBase> weakView = view_;
    v->setPendingWalk([weakView, building, rest, self] {
      auto view = std::static_pointer_cast<MapView>(weakView.lock());
      if (!view) return;
      view->updateMsg("close", nullptr, kGuidePointer);
      view->runGuidedWalk(building, [weakView, rest, self] {
        auto arrived = std::static_pointer_cast<MapView>(weakView.lock());
        if (!arrived) return;
        arrived->setCampaignCaption(kCaptionStory);
        if (arrived->m_touchLock) {
          arrived->m_touchLock->removeFromParent();
          arrived->m_touchLock.reset();
        }
        guide::runGuideActions(arrived->ctx(), rest, self);
      });
    });
    guide::GuideAction first;
    first.op = guide::GuideOp::Show;
    first.step = walk.showStep;
    first.target = "btn_pve";
    guide::runGuideActions(c, {first}, self);
  }
  void guideOther(const guide::GuideAction& a) override {
    auto v = view();
    if (!v || a.op != guide::GuideOp::Open) return;
    if (ControlPtr ctl = v->control()) ctl->openView(a.target);
  }

 private:
  std::shared_ptr<MapView> view() const { return std::static_pointer_cast<MapView>(view_.lock()); }
  std::weak_ptr<viewBase> view_;
};

void MapView::checkGuide() {
  if (!m_guideStage) m_guideStage = std::make_shared<TownGuideStage>(weak_from_this());
  guide::runGuideRule(ctx(), kViewName, m_guideStage);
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
