// The town's interface layer: the layout's buttons and red dots, the online reward countdown,
// the campaign caption and the pop-ups the town keeps open.
#include "engine/platform/loose.h"
#include "engine/render/label_bmfont.h"
#include "engine/render/label_ttf.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/game_mark_data.h"
#include "game/shared/debug.h"
#include "game/shared/game_util.h"
#include "game/shared/trackback.h"
#include "game/ui/game_main_scene/game_main_scene.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"
#include "host/ui/countdown_label.h"

namespace game::ui::game_main_scene {

namespace {

constexpr std::string_view kLayout = "ccb/ui_main_scene.ccbi";
constexpr std::string_view kShowTimeline = "show";
constexpr engine::Color3B kCountdownColor{255, 0, 0};
constexpr float kCountdownScale = 0.7f;
constexpr int kOnlineDone = 2;  // "online_award_status" third element: every reward taken

// Gives a pointer into kTownButtons itself, not to a copy, and null for a tag the table lacks.
// pressed() relies on that null to ignore unknown tags.
const TownButton* buttonOf(int tag) {
  for (const TownButton& b : kTownButtons) {
    if (b.tag == tag) return &b;
  }
  return nullptr;
}

}  // namespace

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  ctx().engine.frames.addSpriteFramesWithFile(std::string(kTownSheet));
  m_layout = host::LayoutNode::create(kLayout);
  if (!m_layout) {
    // m_layout stays empty from here on, which is why the other methods test it before touching
    // the layout.
    cclog("town: no layout", std::string(kLayout));
    return;
  }
  m_rootView->addChild(m_layout);
  // The layout belongs to this view and keeps the callbacks, so a shared pointer captured in them
  // would form a cycle and keep both alive.
  std::weak_ptr<viewBase> weak = weak_from_this();
  auto onPress = [weak](host::ControlButton& sender) {
    if (auto self = std::static_pointer_cast<View>(weak.lock())) self->pressed(sender.getTag());
  };
  // Tags 101, 102, 103, 110 and 1000 report through the first callback, 200 to 204 through
  // the second; both end in the same table.
  m_layout->bindCallback("functionBtnPressed", guarded("town function button", onPress));
  m_layout->bindCallback("bottomBtnPressed", guarded("town bottom button", onPress));
}

void View::onEnter() {
  ControlPtr c = control();
  if (!c) return;
  // Both pop-ups open before the layout is tested, so they appear even when the layout could not
  // be made.
  c->openView(kTopBar);
  c->openView(kPopMenu);
  if (!m_layout) return;
  std::weak_ptr<viewBase> weak = weak_from_this();
  // Registered before the timeline starts, so that its report cannot arrive while nobody listens.
  // The report for "show" is what starts checkGuide().
  m_layout->registerAnimFunc(guarded("town layout animation", [weak](const std::string& timeline) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    if (self && timeline == kShowTimeline) self->checkGuide();
  }));
  m_layout->runAnimations(kShowTimeline);
}

void View::pressed(int tag) {
  const TownButton* b = buttonOf(tag);
  if (!b) return;
  if (tag == 200 && m_pendingWalk) {
    // A waiting walk replaces the usual message of button 200, once. It is moved to a local and
    // the member cleared before the call, so a new walk stored by walk() itself is not wiped
    // afterwards.
    auto walk = std::move(m_pendingWalk);
    m_pendingWalk = nullptr;
    walk();
    return;
  }
  updateMsg(std::string(b->message));
}

void View::updateRedPointData1() {
  if (m_layout && ctx().game_mark_data && ctx().game_util) {
    for (const TownButton& b : kTownButtons) {
      // An entry without a dot kind or a layout member carries no red dot.
      if (b.dotKind.empty() || b.member.empty()) continue;
      std::shared_ptr<host::ControlButton> button = m_layout->getControlButton(b.member);
      if (!button) continue;
      ctx().game_util->addRedPointOnParent(button.get(), ctx().game_mark_data->getTipsStatus(b.dotKind));
    }
  }
  // Sent outside the test above: the pop-up menu is told even when the town's own dots could not
  // be updated.
  updateMsg("redpoint", nullptr, kPopMenu);
}

void View::refresh_online_reward(const json& status) {
  if (!status.is_array() || status.size() < 3) return;
  // With every reward taken the holder is left as it is. An unreadable third element does not
  // equal 2, so the countdown is still built.
  if (engine::loose::toNumber(status[2]) == static_cast<double>(kOnlineDone)) return;
  if (!m_layout || !ctx().game_util) return;
  engine::NodePtr holder = m_layout->getMember("tmpNode");
  if (!holder) return;
  // The wait is the second element minus the first, an unreadable one counting as 0: [100, 400, 1]
  // gives 300 seconds, [400, 400, 1] gives 0 and shows the claim text at once.
  const double seconds = engine::loose::toNumber(status[1]).value_or(0) - engine::loose::toNumber(status[0]).value_or(0);
  holder->removeAllChildren();
  m_onlineCountdown = ctx().game_util->createCountdownLabel(seconds, [](host::CountdownLabel& label) {
    label.setString(std::string(kClaimOnlineReward));
  });
  if (!m_onlineCountdown) return;
  m_onlineCountdown->setColor(kCountdownColor);
  m_onlineCountdown->setScale(kCountdownScale);
  // A countdown started at zero calls nothing: it reads the claim text at once.
  if (seconds <= 0) m_onlineCountdown->setString(std::string(kClaimOnlineReward));
  holder->addChild(m_onlineCountdown);
}

void View::showTaskMenu() {
  if (m_taskMenuOpen) return;
  ControlPtr c = control();
  if (!c) return;
  // Set only once a control is there, so a call that opened nothing can be repeated.
  m_taskMenuOpen = true;
  c->openView(kTracker);
}

void View::closeTaskPopMenu() {
  if (!m_taskMenuOpen) return;
  m_taskMenuOpen = false;
  updateMsg("close", nullptr, kTracker);
}

void View::setCampaignCaption(std::string_view text) {
  if (!m_layout) return;
  if (auto label = m_layout->getLabelBMFont("change_lb")) label->setString(std::string(text));
}

}  // namespace game::ui::game_main_scene
