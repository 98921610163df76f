/*
 * Builds the root layers of screens and pop-ups, wires their touch handling and takes pop-ups down
 * again. Both create methods set m_rootView and register the touch handler before onCreate, so a
 * derived view can already add its layout to the root there. Touch then flows from the layer's
 * handler to the control: a scene passes the event on to onTouch, while a pop-up decides by itself
 * and at most asks the control to close. Handlers hold weak pointers and do nothing once their
 * target is gone.
 */
#include "game/like_oo/oo_viewBase.h"

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "game/context.h"
#include "game/like_oo/oo_controlBase.h"
#include "game/like_oo/oo_dataBase.h"
#include "game/shared/trackback.h"

namespace game {

namespace {

const char* eventName(engine::TouchEvent e) {
  switch (e) {
    case engine::TouchEvent::Began: return "began";
    case engine::TouchEvent::Moved: return "moved";
    case engine::TouchEvent::Ended: return "ended";
    case engine::TouchEvent::Cancelled: return "cancelled";
  }
  return "";
}

// Gives nullptr for an empty pointer as well as for a node that is no Layer, so callers need just
// one test.
engine::Layer* asLayer(const engine::NodePtr& node) {
  return dynamic_cast<engine::Layer*>(node.get());
}

}  // namespace

// ---- viewBase ------------------------------------------------------------------------------

viewBase::~viewBase() = default;

AppContext& viewBase::ctx() const { return *ctx_; }

// Once the control is gone the message is dropped silently.
void viewBase::updateMsg(MsgKey msg, json data, std::string_view target,
                         std::optional<int> alias) {
  if (ControlPtr c = control()) c->updateMsg(std::move(msg), std::move(data), target, alias);
}

void viewBase::onCreate() { cclog("viewBase onCreate"); }
void viewBase::onEnter() { cclog("viewBase onEnter"); }

engine::NodePtr viewBase::makeRootLayer() const { return engine::Layer::create(); }

void viewBase::lockTouch() {
  // One mask at a time: repeated locks do not nest, so a single unlockTouch ends them all. Before
  // create there is no root to cover and the call has no effect.
  if (!m_rootView || m_maskView) return;
  auto mask = engine::Layer::create();
  mask->registerScriptTouchHandler(
      guarded("touch mask", [](engine::TouchEvent e, float, float) {
        return e == engine::TouchEvent::Began;
      }),
      false, -100, true);
  mask->setCoversBeneath(true);
  mask->setTouchEnabled(true);
  m_rootView->addChild(mask);
  m_maskView = mask;
}

void viewBase::unlockTouch() {
  if (!m_maskView) return;
  m_maskView->removeFromParentAndCleanup(true);
  // Clearing the pointer is what lets a later lockTouch add a new mask.
  m_maskView.reset();
}

// ---- sceneBase -----------------------------------------------------------------------------

sceneBase::~sceneBase() = default;

engine::NodePtr sceneBase::create() {
  m_rootView = makeRootLayer();
  ControlPtr c = control();
  // Without an offer from the control no handler is registered and touch is not switched on here.
  if (c && c->offersTouch()) {
    std::weak_ptr<controlBase> weak = c;
    if (engine::Layer* layer = asLayer(m_rootView)) {
      layer->registerScriptTouchHandler(
          guarded("scene touch",
                  [weak](engine::TouchEvent e, float x, float y) {
                    ControlPtr ctl = weak.lock();
                    if (!ctl) return false;
                    cclog("scene touch", eventName(e), x, y);
                    return ctl->onTouch(e, x, y);
                  }),
          false, 1, true);
      layer->setTouchEnabled(true);
    }
  }
  onCreate();
  return m_rootView;
}

void sceneBase::destroy() { cclog("sceneBase destroy"); }

void sceneBase::consumeTouch(bool flag) {
  if (engine::Layer* layer = asLayer(m_rootView)) layer->setTouchEnabled(flag);
}

// ---- popBase -------------------------------------------------------------------------------

popBase::~popBase() = default;

engine::NodePtr popBase::create() {
  m_rootView = makeRootLayer();
  // The view owns the root and the root's layer keeps this handler, so a shared pointer captured
  // here would form a cycle and keep the view alive. weak_from_this needs the view to be held by a
  // shared_ptr already when create runs.
  std::weak_ptr<viewBase> weak = weak_from_this();
  if (engine::Layer* layer = asLayer(m_rootView)) {
    layer->registerScriptTouchHandler(
        guarded("pop-up touch",
                [weak](engine::TouchEvent e, float x, float y) {
                  auto self = std::static_pointer_cast<popBase>(weak.lock());
                  if (!self || !self->m_rootView) return false;
                  ControlPtr ctl = self->control();
                  if (e == engine::TouchEvent::Began) {
                    cclog("pop-up touch began", ctl && ctl->m_model ? ctl->m_model->getName() : "");
                    // The box is in the parent's coordinates, so the touch point is converted to
                    // them first. With an unscaled parent at (100,50), a touch at (120,60) is
                    // tested as (20,10).
                    const engine::NodePtr& root = self->m_rootView;
                    engine::Vec2 p(x, y);
                    if (engine::Node* parent = root->getParent()) p = parent->convertToNodeSpace(p);
                    return root->boundingBox().containsPoint(p);
                  }
                  // The end point is not tested: a touch that began inside the root closes the
                  // pop-up wherever it is lifted. The local shared pointers keep view and control
                  // alive until closeView returns.
                  if (e == engine::TouchEvent::Ended && self->m_selfClose && ctl) ctl->closeView();
                  return false;
                }),
        false, 1, true);
    // It takes a touch before every handler drawn beneath the pop-up, whatever their numbers
    // (engine/core/touch.h, covers): the screen and the pops under it never see a touch that
    // begins inside the root while its touch handling is on.
    layer->setCoversBeneath(true);
    layer->setTouchEnabled(true);
  }
  onCreate();
  return m_rootView;
}

void popBase::consumeTouch(bool flag) {
  if (engine::Layer* layer = asLayer(m_rootView)) layer->setTouchEnabled(flag);
}

void popBase::hidePopView() {
  // Without the m_hidden test a second call would save the already disabled touch state, and
  // showPopView would then bring the pop-up back deaf to touches.
  if (!m_rootView || m_hidden) return;
  m_hidden = true;
  if (engine::Layer* layer = asLayer(m_rootView)) {
    m_touchBeforeHide = layer->isTouchEnabled();
    layer->setTouchEnabled(false);
  }
  m_rootView->setVisible(false);
}

void popBase::showPopView() {
  if (!m_rootView || !m_hidden) return;
  m_hidden = false;
  m_rootView->setVisible(true);
  if (engine::Layer* layer = asLayer(m_rootView)) layer->setTouchEnabled(m_touchBeforeHide);
}

void popBase::setPriority(int z) {
  m_priority = z;
  // Before the root has a parent only m_priority is kept, for whoever attaches it to read through
  // getPriority.
  if (m_rootView && m_rootView->getParent()) m_rootView->getParent()->reorderChild(m_rootView, z);
}

void popBase::destroy() {
  // The hook runs first, while the root is still attached and its children can be reached.
  onDestroy();
  if (!m_rootView) return;
  if (engine::Layer* layer = asLayer(m_rootView)) layer->setTouchEnabled(false);
  m_rootView->removeFromParentAndCleanup(true);
}

}  // namespace game
