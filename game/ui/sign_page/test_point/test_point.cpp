/*
 * Draws a Bezier curve through its samples and lets the user reshape it by dragging the control
 * points. m_points holds the curve's data and m_handles the sprite for each point, under the same
 * index. A touch reaches onDrag, which moves one point and its sprite together and has drawCurve
 * rebuild the marks from m_points.
 */
#include "game/ui/sign_page/test_point/test_point.h"

#include "engine/core/layer.h"
#include "engine/core/touch.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "game/context.h"
#include "game/like_oo/make_screen.h"
#include "game/shared/trackback.h"
#include "host/anim/layout_node.h"
#include "host/ui/control_button.h"

namespace game::ui::sign_page_test_point {

void View::onCreate() {
  ctx().engine.frames.addSpriteFramesWithFile("public_res/public_res.plist");
  m_layout = host::LayoutNode::create("ccb/ui_activity_thousandway_scene.ccbi");
  if (m_layout) {
    m_rootView->addChild(m_layout);
    std::weak_ptr<viewBase> weak = weak_from_this();
    m_layout->bindCallback("onMainBtnClick", guarded("curve test button", [weak](host::ControlButton& sender) {
      if (auto self = weak.lock()) self->updateMsg(sender.getTag());
    }));
  }
  // The backdrop takes the default z-order; the marks at 1, the handles at 2 and the touch layer
  // at 3 stack above it.
  m_rootView->addChild(engine::LayerColor::create({0, 0, 0, 255}, 1200, 1000));
  for (const BezierPoint& p : m_points) {
    auto handle = engine::Sprite::createWithSpriteFrameName("icon_reward.png");
    // A missing frame still yields a sprite, so m_handles keeps one entry for each control point
    // and the shared index holds.
    if (!handle) handle = std::make_shared<engine::Sprite>();
    handle->setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    m_rootView->addChild(handle, 2);
    m_handles.push_back(handle);
  }
  m_marks = std::make_shared<engine::Node>();
  m_marks->setName("marks");
  m_rootView->addChild(m_marks, 1);
  // Needs m_marks, which drawCurve empties and refills.
  drawCurve();
  m_touch = engine::Layer::create();
  m_rootView->addChild(m_touch, 3);
  std::weak_ptr<viewBase> weak = weak_from_this();
  m_touch->registerScriptTouchHandler(guarded("curve test touch", [weak](engine::TouchEvent e, float x, float y) {
    auto self = std::static_pointer_cast<View>(weak.lock());
    return self ? self->onDrag(static_cast<int>(e), x, y) : false;
  }), false, -128, true);
  m_touch->setTouchEnabled(true);
}

void View::drawCurve() {
  m_marks->removeAllChildren();
  for (const BezierPoint& p : BezierCurve3::ComputeBezierByTogetherPoint(m_points, kSamples)) {
    auto mark = engine::Sprite::createWithSpriteFrameName("icon_reward.png");
    if (!mark) mark = std::make_shared<engine::Sprite>();
    mark->setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
    // Zero at a height of 200, which gives scales of 1 and 0.15. At 300 the lift is 0.05, giving
    // 0.95 and 0.10; at 50 it is -0.075, giving 1.075 and 0.225.
    const float lift = static_cast<float>((p.y - 200) / 200 * 0.1);
    mark->setScaleX(1 - lift);
    mark->setScaleY(0.15f - lift);
    m_marks->addChild(mark);
  }
}

bool View::onDrag(int event, float x, float y) {
  const auto e = static_cast<engine::TouchEvent>(event);
  if (e == engine::TouchEvent::Began) {
    m_held = -1;
    for (size_t i = 0; i < m_handles.size(); ++i) {
      // The handles are children of m_rootView, so their boxes are in its space and the touch is
      // converted to match. Where handles overlap, the lowest index wins.
      if (m_handles[i]->boundingBox().containsPoint(m_rootView->convertToNodeSpace({x, y}))) {
        m_held = static_cast<int>(i);
        break;
      }
    }
    return true;
  }
  // A touch that began off the handles is still claimed, but drags nothing.
  if (m_held < 0) return true;
  if (e == engine::TouchEvent::Moved) {
    const engine::Vec2 at = m_rootView->convertToNodeSpace({x, y});
    m_points[static_cast<size_t>(m_held)] = {at.x, at.y};
    m_handles[static_cast<size_t>(m_held)]->setPosition(at);
    drawCurve();
  } else {
    // Any event other than a start or a move, such as the finger lifting, lets go of the point.
    m_held = -1;
  }
  return true;
}

void Control::onHandle(const MsgKey& msg, const json& data) {
  if (msg == 99999) {
    closeView();
  } else if (msg == "lookMessage") {
    openView("pops/message_pop", makeParams(data));
  } else if (msg == "receive") {
    // The cast is unchecked and relies on the factory below pairing this control with Model.
    static_cast<Model&>(*m_model).m_messages = data;
  }
}

ScreenFactory screenFactory() { return makeScreen<Model, Control, View>(); }

}  // namespace game::ui::sign_page_test_point
